/*
 * Supplies the fixed hash and bucket sizing on which the map's iteration order rests.
 */
#include "vfs/str_map.h"

#include <algorithm>
#include <bit>
#include <cmath>

uint32_t StrMap_Hash(std::string_view key) {
    constexpr int kRotation = 4;
    constexpr int kFold = 10;
    uint32_t hash = 0;
    // Bytes from 0x80 up are sign-extended. The order of keys in saved files depends on it.
    for (const char byte : key)
        hash = std::rotl(hash, kRotation) ^ static_cast<uint32_t>(int32_t{static_cast<int8_t>(byte)});
    return hash ^ (hash >> kFold) ^ (hash >> 2 * kFold);
}

// With no entries and factors 0.85 and 0.9, 4 / 0.9 rounds up to 5 and then to 8 buckets, with a
// shrink threshold of 4 and a growth threshold of 7. The bucket count must be a power of two
// because bucketOf uses it as a mask.
StrMapSizing StrMap_SizingFor(size_t entries, double shrinkFactor, double growFactor) {
    constexpr size_t kFewestEntries = 4;
    const double wanted = std::ceil(static_cast<double>(std::max(entries, kFewestEntries)) / growFactor);
    const size_t buckets = std::bit_ceil(static_cast<size_t>(wanted));
    const size_t half = buckets / 2;
    return {
        .bucketCount = buckets,
        .shrinkThreshold = static_cast<size_t>(std::ceil(static_cast<double>(half) * shrinkFactor)),
        .growThreshold = static_cast<size_t>(static_cast<double>(buckets) * growFactor),
    };
}
