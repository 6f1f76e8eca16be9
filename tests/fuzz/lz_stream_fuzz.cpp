#include <cstdlib>

#include "tests/support/fixtures/lz_memory.h"

/// Any bytes may be decoded without harm, and any bytes survive a round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LzExpand({data, size});
    const std::string original(data, data + size);
    if (LzExpand(LzCompress(original)) != original)
        std::abort();
    return 0;
}
