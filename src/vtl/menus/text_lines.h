#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "resources/string_pool.h"
#include "support/owned.h"

using OwnedStringPool = Owned<StringPool, StringPool_Free>;

/// The first `maxLines` lines of a text, kept in the pool. A line too long for the pool is empty.
inline std::vector<const char*> SplitIntoLines(std::string_view text, std::size_t maxLines, StringPool* pool) {
    // The extra piece takes whatever follows the last line.
    std::vector<const char*> lines(maxLines + 1);
    const auto count = static_cast<std::size_t>(StringPool_Split(text, '\n', lines, pool));
    lines.resize(std::min(count, maxLines));
    std::ranges::replace(lines, nullptr, +"");
    return lines;
}
