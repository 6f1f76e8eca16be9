#pragma once

#include <limits>

struct TextRecord;

/// Sets the record's count to the whole words of its text that, in the current
/// font, stay narrower than `maxWidth` and within `maxChars` characters, and
/// points `next` at the following line. True when the line ended by itself: at
/// a line break or the end of the text.
bool FitTextWidth(TextRecord &line, const char *&next, int maxWidth,
                  int maxChars = std::numeric_limits<int>::max());
