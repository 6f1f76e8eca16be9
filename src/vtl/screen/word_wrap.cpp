/*
 * Fits text to a width by measuring it in the current font, adding words one by one for a line or
 * cutting from the end for a single string.
 */
#include "vtl/screen/word_wrap.h"

#include "graphics/font.h"
#include "support/text_scan.h"
#include "support/utf8.h"

namespace {

int CharCount(std::string_view text) {
    return static_cast<int>(Utf8_LengthRange(text.data(), text.data() + text.size()));
}

// The record is a copy, so trying a count leaves the caller's last fitting count alone.
int TextWidth(TextRecord line, int count) {
    line.count = static_cast<std::int16_t>(count);
    Rect bounds;
    Font_TextRect(line, bounds);
    return bounds.extent.width;
}

} // namespace

bool FitTextWidth(TextRecord& line, std::string_view& next, int maxWidth, int maxChars) {
    std::string_view rest = line.text.substr(0, line.text.find('\0'));
    line.count = 0;
    // The increment counts the space between words. If "to be or" has room for "to be", the count
    // goes 2, then 5; "or" would make 8, so the count stays 5 and `next` starts at "or".
    for (int counted = 0;; ++counted) {
        const std::string_view fromWord = rest;
        const bool firstWord = counted == 0;
        counted += CharCount(TakeUntil(rest, " \n\r"));
        const int shown = std::min(counted, maxChars);
        // A first word that is too wide stays, or no line would ever take it.
        if (!firstWord && TextWidth(line, shown) >= maxWidth) {
            next = fromWord;
            return false;
        }
        line.count = static_cast<std::int16_t>(shown);
        const bool lineEnds = !rest.starts_with(' ');
        SkipOne(rest);
        if (lineEnds || counted >= maxChars) {
            next = rest;
            return lineEnds && counted <= maxChars;
        }
    }
}

std::string_view CutTextToWidth(std::string_view text, int maxWidth) {
    // A text exactly maxWidth wide is kept.
    while (!text.empty() && TextWidth({.baseline = {}, .text = text}, kWholeText) > maxWidth)
        text = Utf8_Truncate(text, text.size() - 1);
    return text;
}
