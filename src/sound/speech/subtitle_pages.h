#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SubtitlePage {
    std::optional<std::string> text; ///< none for a stretch of the clip beyond the last line
    /// Negative for "to the end of the clip"; the magnitude then only counts if the clip is missing.
    std::int32_t milliseconds = 0;
};

/// A page for each of the first 50 lines, with a reading time. A sentence cut by a line break gets dots on both sides.
std::vector<SubtitlePage> SplitSubtitlePages(std::string_view text);

/// Replaces the reading times by recorded ones. There are always one more pages than timestamps afterwards.
void ApplyTimestamps(std::vector<SubtitlePage>& pages, std::string_view timestamps);
