// libFuzzer entry for the DXF writer and its text encoder: a drawing read from any input is saved,
// and the saved file must read back as the same drawing, or the run aborts.
#include "tests/platform/cad/dxf/SavedReading.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString differs = cadtest::savedReadingDiffers(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!differs.isEmpty()) {
        std::fprintf(stderr, "%s", differs.toUtf8().constData());
        std::abort();
    }
    return 0;
}
