#pragma once

#include <limits>
#include <string_view>

struct TextRecord;

/// Sets the record's count to the whole words of its text that, in the current font, stay narrower than `maxWidth` and
/// within `maxChars` characters, and sets `next` to the text that follows. True when the line ended by itself: at a
/// line break or the end of the text. The caller holds GraphicsMutex.
bool FitTextWidth(TextRecord& line, std::string_view& next, int maxWidth,
                  int maxChars = std::numeric_limits<int>::max());

/// The longest start of the text that is no wider than that in the current font. The caller holds GraphicsMutex.
std::string_view CutTextToWidth(std::string_view text, int maxWidth);
