/*
 * Hands the whole input to ExploreArchive as one archive's bytes.
 */
#include "tests/vfs/fixtures/archives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TempMount files;
    ExploreArchive(files, std::string(data, data + size));
    return 0;
}
