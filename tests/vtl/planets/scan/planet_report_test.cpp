/*
 * Checks how a report is split into pages of placed glyphs and how long each glyph pauses, without
 * drawing anything. LayOut lays a text out in lines of 40 columns with a "(more)" line, and Lines
 * turns the glyphs back into strings for comparison. Spaces and line breaks get no glyph, so gaps
 * exist only as jumps in the column.
 */
#include "vtl/planets/scan/planet_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/utf8.h"

namespace {

constexpr int kLine = 40;

/// The lines of a page as text, each padded to where its characters stand.
std::vector<std::string> Lines(const ReportPage& page) {
    std::vector<std::string> lines;
    for (const ReportGlyph& glyph : page) {
        if (glyph.line >= static_cast<int>(lines.size()))
            lines.resize(static_cast<std::size_t>(glyph.line + 1));
        std::string& line = lines[static_cast<std::size_t>(glyph.line)];
        // Counted in characters, as columns are; a byte count would misplace what follows an
        // accented letter.
        const std::size_t shown = Utf8_Length(line.c_str());
        // Relies on the glyphs of a line coming from left to right, because the subtraction is
        // unsigned.
        line.append(static_cast<std::size_t>(glyph.column) - shown, ' ');
        line.append(glyph.text);
    }
    return lines;
}

std::vector<ReportPage> LayOut(const std::string& text) {
    // The second argument is the number of characters to lay out, not bytes; with 0 there are no
    // pages.
    return LayOutReport(text, static_cast<int>(Utf8_Length(text.c_str())), "(more)\n", kLine);
}

TEST(PlanetReport, WordsThatDoNotFitGoToTheNextLine) {
    const std::string text = "The moon hides a vault.\nIts door is sealed with a lock of old make, rusted shut.";
    const auto pages = LayOut(text);
    ASSERT_EQ(pages.size(), 1U);
    const auto lines = Lines(pages[0]);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], "The moon hides a vault.");
    // These words fill 37 columns, and a space with "make," would need 43, so the word moves down
    // whole.
    EXPECT_EQ(lines[1], "Its door is sealed with a lock of old");
    EXPECT_EQ(lines[2], "make, rusted shut.");
}

TEST(PlanetReport, APageThatGoesOnEndsWithTheContinuationLine) {
    std::string text;
    for (int line = 1; line <= 13; ++line)
        text += "Line " + std::to_string(line) + (line < 13 ? "\n" : "");
    const auto pages = LayOut(text);
    ASSERT_EQ(pages.size(), 2U);
    const auto first = Lines(pages[0]);
    ASSERT_EQ(first.size(), 12U);
    EXPECT_EQ(first[10], "Line 11");
    // Centred: (40 - 6) / 2 leaves 17 columns before the six characters.
    EXPECT_EQ(first[11], std::string(17, ' ') + "(more)");
    const auto second = Lines(pages[1]);
    ASSERT_EQ(second.size(), 2U);
    EXPECT_EQ(second[0], "Line 12");
    EXPECT_EQ(second[1], "Line 13");

    // Ending on the twelfth line itself needs no continuation.
    text.resize(text.rfind('\n'));
    const auto exact = LayOut(text);
    ASSERT_EQ(exact.size(), 1U);
    EXPECT_EQ(Lines(exact[0])[11], "Line 12");
}

TEST(PlanetReport, AWordLongerThanALineIsCutAndTheReportEnds) {
    const std::string text = std::string(41, 'x') + " end";
    const auto pages = LayOut(text);
    ASSERT_EQ(pages.size(), 1U);
    const auto lines = Lines(pages[0]);
    ASSERT_EQ(lines.size(), 2U);
    // The first 40 letters fill the line, and the 41st opens the next one, where "end" still fits.
    EXPECT_EQ(lines[0], std::string(40, 'x'));
    EXPECT_EQ(lines[1], "x end");
}

TEST(PlanetReport, CountsCharactersNotBytes) {
    // Thirteen characters in fifteen bytes, as both accented letters take two.
    const std::string text = "\u00C5ngstr\u00F6m dust";
    const auto pages = LayOut(text);
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(pages[0].size(), 12U);
    // The last letter is glyph 11 but stands in column 12, because the space takes a column
    // without a glyph.
    EXPECT_EQ(pages[0][11].column, 12);
    EXPECT_TRUE(LayOutReport("words", 0, "(more)\n", kLine).empty());
}

TEST(PlanetReport, PunctuationAndWordEndsPauseLonger) {
    // The base pause is 42. A comma takes six times that, and a full stop, exclamation or question
    // mark ten times. The end of a word adds another 42, so a closing full stop takes 420 + 42 =
    // 462.
    const struct {
        char32_t character;
        bool endsWord;
        Ticks delay;
    } cases[] = {{'a', false, 42},  {',', false, 252}, {'.', false, 420}, {'!', false, 420},
                 {'?', false, 420}, {'a', true, 84},   {'.', true, 462}};
    for (const auto& c : cases)
        EXPECT_EQ(ReportCharDelay(c.character, c.endsWord), c.delay) << static_cast<char>(c.character);
    const std::string words = "Go, now.";
    const auto pages = LayOut(words);
    ASSERT_EQ(pages[0].size(), 7U);
    EXPECT_EQ(pages[0][1].delay, 42U);  // "o" is followed by its comma
    EXPECT_EQ(pages[0][2].delay, 294U); // the comma ends the word
    EXPECT_EQ(pages[0][6].delay, 462U);
}

} // namespace
