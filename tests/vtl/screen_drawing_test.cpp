/*
 * Compares a bevelled box with character sketches, and checks how much text one line takes under
 * limits on width and on characters. Each test builds its headless fixture first, and measuring
 * needs a font set before it. Both then walk a small table of cases.
 */
#include "vtl/screen/screen_drawing.h"

#include <gtest/gtest.h>

#include "graphics/context.h"
#include "graphics/font.h"
#include "tests/graphics/fixtures/sketches.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/core_content.h"
#include "vtl/screen/word_wrap.h"

namespace {

TEST(BevelBox, IsLitFromTheTopLeftAndFilledInsideItsEdge) {
    const HeadlessGraphics graphics;
    const Rect box{{3, 4}, {6, 5}};
    // Indexed by border width. The top right corner takes the light colour and the bottom left the
    // dark one. Without a border the fill shrinks to the two pixels that a border of 2 leaves.
    const Sketch byBorder[] = {
        {"......", "......", "..GG..", "......", "......"},
        {"WWWWWW", "WGGGGB", "WGGGGB", "WGGGGB", "BBBBBB"},
        {"WWWWWW", "WWWWWB", "WWGGBB", "WBBBBB", "BBBBBB"},
    };
    for (int border = 0; border <= 2; ++border) {
        DrawBevelBox(box, border, kWhite, kSketchBlue, kSketchGreen);
        EXPECT_EQ(SketchOfScreen(box), byBorder[border]) << border;
    }
}

TEST(WordWrap, TakesWholeWordsUpToABreakTheWidthOrTheCount) {
    const HeadlessGame game;
    Context_SetFont(ZarnithFont);
    TextRecord twoWords{{}, "øne two"};
    Rect bounds;
    Font_TextRect(twoWords, bounds);
    const int width = bounds.extent.width;

    // The width limit is exclusive: "øne two" needs width + 1. A character limit cuts inside a
    // word and next skips the rest of it, while a first word that is too wide is taken whole.
    const struct {
        const char* text;
        int maxWidth;
        int maxChars;
        int count;
        const char* next;
        bool ended;
    } cases[] = {
        {"øne two three", width + 1, 99, 7, "three", false},
        {"øne two three", width, 99, 3, "two three", false},
        {"øne two", width + 1, 99, 7, "", true},
        {"øne\ntwo", width + 1, 99, 3, "two", true},
        {"øne two three", 999, 5, 5, "three", false},
        {"unbreakable word", 1, 99, 11, "word", false},
        {"", 999, 99, 0, "", true},
    };
    for (const auto& c : cases) {
        TextRecord line{{}, c.text};
        std::string_view next;
        EXPECT_EQ(FitTextWidth(line, next, c.maxWidth, c.maxChars), c.ended) << c.text;
        EXPECT_EQ(line.count, c.count) << c.text;
        EXPECT_EQ(next, c.next) << c.text;
    }
}

} // namespace
