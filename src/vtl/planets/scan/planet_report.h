#pragma once

// A report of something special found on the surface, typed out in the map window: green letters on a dim grid of
// cells, one at a time with a click, pausing at punctuation, a page at a time. A key shows the rest at once.

#include <string_view>
#include <vector>

#include "support/clock.h"

struct StringEntry;

/// A page holds this many lines of kReportLineLength characters; the last line of a page that goes on says so.
inline constexpr int kReportPageLines = 12;

/// Where one character of a report goes, and how long typing waits after it.
struct ReportGlyph {
    std::string_view text; ///< The character's UTF-8.
    int line = 0;
    int column = 0;
    Ticks delay = 0;
};
using ReportPage = std::vector<ReportGlyph>;

/// Splits the first `count` characters of a text into pages of lines of `lineLength` columns: words go whole to the
/// next line, only a word longer than a line is cut. The twelfth line of a page that does not end the text is
/// `continuation`, centred, and the next page begins with what that line would have held. The glyphs point into both
/// texts.
std::vector<ReportPage> LayOutReport(std::string_view text, int count, std::string_view continuation, int lineLength);

/// The pause after a character: longer after a comma and longer still after a full stop, and longer at a word's end.
Ticks ReportCharDelay(char32_t character, bool endsWord);

/// Shows the visit's report in the map window, and puts back what was there. The caller holds GraphicsMutex, which is
/// given up while typing waits and while a page waits for a key.
void ShowReport(const StringEntry* clickSound);

/// The black window with its grid of cells. The caller holds GraphicsMutex with the scan context current.
void ClearReportWindow();

/// Types a report of `count` characters into the current context, in its font. The caller holds GraphicsMutex.
void TypeReport(std::string_view text, int count, const StringEntry* clickSound);
