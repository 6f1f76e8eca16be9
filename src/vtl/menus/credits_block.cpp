/*
 * Renders one credits entry into a single-frame pixmap. The number at its head picks a font, the
 * next token gives up to five tab stops, and the remaining text is split into pieces, one for each
 * column of each line. The picture is made only after the pieces are placed, since its height
 * follows from the last baseline.
 */
#include "vtl/menus/credits_block.h"

#include <string>
#include <vector>

#include "graphics/context.h"
#include "graphics/gfx_resources.h"
#include "support/integer_text.h"
#include "support/text_scan.h"
#include "support/utf8.h"
#include "vtl/core_content.h"
#include "vtl/screen/screen_drawing.h"

namespace {

// Rows must rise in size and match the order of the font array: the first row that is large enough
// wins, so 14 takes the 17 row, while 46 finds none.
struct FontChoice {
    int largestSize;
    const char* key;
};
constexpr std::array<FontChoice, 3> kFonts{
    {{13, "credits.font.pt13"}, {17, "credits.font.pt17"}, {45, "credits.font.pt45"}}};

constexpr std::size_t kMaxPieces = 50;
constexpr std::size_t kMaxTextBytes = 2047;

struct TabStop {
    TextAlign align = TextAlign::Left;
    int x = ScreenWidth / 64;
};
using TabStops = std::array<TabStop, 5>;

int BlankWidth() {
    TextRecord blank{{}, " "};
    Rect bounds;
    Font_TextRect(blank, bounds);
    return bounds.extent.width;
}

/// Reads "C", "L" or "R", which "/x" may follow. Any other letter leaves the alignment as it is.
void ReadTabStop(const std::string& text, TabStop& stop) {
    if (text.starts_with('C'))
        stop = {TextAlign::Center, ScreenWidth / 2};
    else if (text.starts_with('L'))
        stop = {TextAlign::Left, BlankWidth()};
    else if (text.starts_with('R'))
        stop = {TextAlign::Right, ScreenWidth - BlankWidth()};

    // A slash counts only right after the letter. "R/150" gives right alignment at 150; without a
    // readable number the letter's own position stays.
    if (text.find('/') == 1) {
        const char* position = text.c_str() + 2;
        stop.x = ReadInteger(position).value_or(stop.x);
    }
}

TabStops ReadTabStops(std::string_view word) {
    TabStops stops;
    for (TabStop& stop : stops)
        ReadTabStop(std::string{TakeToken(word, ",")}, stop);
    return stops;
}

/// The pieces of the text, line by line and column by column. Every line gives at least one.
std::vector<TextRecord> LayOut(std::string_view text, const TabStops& stops, int leading) {
    std::vector<TextRecord> pieces;
    int baseline = 0;
    do {
        std::string_view line = TrimEnd(TakeLine(text), "\r\n");
        baseline += leading;
        // Columns beyond the fifth are dropped. A line that runs out breaks off early, and SkipOne
        // steps over the tab between columns.
        for (const TabStop& stop : stops) {
            pieces.push_back({{stop.x, baseline}, TakeUntil(line, "\t"), stop.align});
            if (pieces.size() == kMaxPieces)
                return pieces;
            if (line.empty())
                break;
            SkipOne(line);
        }
    } while (!text.empty());
    return pieces;
}

} // namespace

CreditsTypesetter::CreditsTypesetter() {
    for (std::size_t i = 0; i < fonts.size(); ++i)
        fonts[i].reset(LoadFontResource(kFonts[i].key));
}

Font* CreditsTypesetter::fontOfSize(int size) const {
    for (std::size_t i = 0; size > 0 && i < fonts.size(); ++i)
        if (size <= kFonts[i].largestSize)
            return fonts[i].get();
    return nullptr;
}

CreditsTypesetter::Block CreditsTypesetter::render(const char* entry) const {
    Font* font = fontOfSize(ReadInteger(entry).value_or(0));
    std::string_view text = entry;
    const std::string_view stops = TakeToken(text, kWhiteSpace);
    if (!font || stops.empty())
        return nullptr;
    SkipAny(text, kWhiteSpace);

    ContextScope scope{MessageContext};
    // The font must be set before the tab stops are read: BlankWidth measures a blank without
    // naming a font.
    Context_SetFont(font);
    const std::vector<TextRecord> pieces =
        LayOut(Utf8_Truncate(text, kMaxTextBytes), ReadTabStops(stops), font->leading);
    // Half a line is added below the last baseline: three lines with a leading of 16 give 48 + 8 =
    // 56 rows. LayOut returns at least one piece, so back() has something to read.
    const int height = pieces.back().baseline.y + font->leading / 2;
    if (height <= 0)
        return nullptr;

    Block block{FrameSet_New(FrameSetFlag::Pixmap, ScreenWidth, height, 1)};
    Frame* frame = FrameSet_FirstFrame(block.get());
    Frame_SetTransparentColor(frame, kBlack);
    Context_SetFrame(frame);
    Context_SetClipRect(nullptr);
    ClearToColor(kBlack);
    for (const TextRecord& piece : pieces)
        DrawPlainText(piece, font, kWhite);
    return block;
}
