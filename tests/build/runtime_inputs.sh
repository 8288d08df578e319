#!/bin/sh
# Usage: runtime_inputs.sh NINJA BUILD_DIR. Fails when the runtime target misses a program of the suite or
# reaches a test, a benchmark or a developer tool.
set -e
inputs=$("$1" -C "$2" -t inputs runtime)
for program in cadhost conflictor phaseplanner headplacer hatcher; do
  echo "$inputs" | grep -q "CMakeFiles/$program.dir/main.cpp.o" || { echo "runtime does not build $program"; exit 1; }
done
extra=$(echo "$inputs" | grep -E '^(tests|bench|tools)/|gtest|/suite_test_runtime' || true)
[ -z "$extra" ] || { echo "runtime builds more than running needs:"; echo "$extra" | head -20; exit 1; }
echo "runtime: $(echo "$inputs" | grep -c "\.o$") objects"
