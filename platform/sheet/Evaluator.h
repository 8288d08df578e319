// Evaluation of a parsed formula against the workbook's current cell values.
#pragma once

#include "platform/sheet/Formula.h"
#include "platform/sheet/Value.h"

#include <functional>

namespace sheet {

class Worksheet;

// Nodes on one path down through the formulas an evaluation passes (a formula, the names it uses,
// the names they use): the evaluation recurses along such a path, so it is bounded, whatever names
// a file defines. The deepest formula the parser accepts fits alone (per level of nesting one node of
// each precedence level, the signs, "%" and the parenthesis or call itself); names within names share
// what is left, and a name past it gives #NAME?.
inline constexpr int MaxEvaluationDepth = 2048;
static_assert(8 * (MaxFormulaNesting + 1) + 2 < MaxEvaluationDepth);

// The cells INDIRECT and OFFSET read are known only once they are evaluated. While a recorder lives,
// every area they give in this thread is passed to its function, in the order they are read, so that
// a calculation can compute those cells before the formula that reads them; the function says
// whether the area holds a formula not computed yet. An area whose call's arguments read such a one
// (through another INDIRECT or OFFSET, or a name holding one) may rest on its stale value: it is
// not passed on, and counts as holding one.
class DynamicReadRecorder {
public:
    using Note = std::function<bool(Worksheet* ws, const Rect& r)>;
    explicit DynamicReadRecorder(Note fn);
    ~DynamicReadRecorder();
    DynamicReadRecorder(const DynamicReadRecorder&) = delete;
    DynamicReadRecorder& operator=(const DynamicReadRecorder&) = delete;
    void note(Worksheet* ws, const Rect& r, bool stale) {
        if (stale || fn_(ws, r)) ++uncertain_;
    }
    // Areas so far that held a formula not computed (or rested on one).
    int uncertainReads() const { return uncertain_; }
    void addUncertain(int count) { uncertain_ += count; }

private:
    Note fn_;
    DynamicReadRecorder* previous_;
    int uncertain_ = 0;
};

// The value of `f` held by cell (row, column) of `host`.
Value evaluateFormula(const Formula& f, Worksheet& host, int row, int column);

// Every reference of `f` as seen from (row, column), those behind the defined names it uses
// included: sheet (host when unnamed) and rectangle.
// References outside the grid are skipped (they evaluate to #REF!). Returns whether `f` or a name it
// uses holds INDIRECT or OFFSET, whose references show only as they are evaluated.
bool forEachReference(const Formula& f, Worksheet& host, int row, int column,
                      const std::function<void(Worksheet* ws, const Rect& r)>& fn);

}  // namespace sheet
