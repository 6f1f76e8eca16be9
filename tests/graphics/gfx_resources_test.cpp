/*
 * Checks how image lists and fonts are loaded from directories and zip archives, and how text is
 * measured and drawn. The tests write small images from letter sketches into temporary content,
 * load them through the resource or file functions, and compare metrics, log text or a sketch read
 * back from the screen. Drawing goes through a queue, so a font may be gone by the time its text
 * appears. A font made by useFont is current only while the returned owner lives.
 */
#include "graphics/gfx_resources.h"

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/sketches.h"
#include "tests/resources/fixtures/temp_content.h"
#include "tests/support/fixtures/log_capture.h"

#include <gtest/gtest.h>

namespace {

using OwnedFont = Owned<Font, Font_Destroy>;

class GfxResources : public testing::Test {
protected:
    // The file name without its extension is the character code in hexadecimal, so "font/41.bmp"
    // becomes 'A'.
    void writeSolidGlyph(std::string_view path, int width, int height) {
        content.write(path, ImageFileFromSketch(Sketch(height, std::string(width, 'W'))));
    }

    /// Makes a font current whose 'A' and U+20AC are 5 x 8, and whose 'L' is 2 x 2.
    OwnedFont useFont() {
        // With the one-pixel gap after each glyph, 'A' and U+20AC advance by 6 and 'L' by 3. The
        // expected widths below build on these numbers.
        writeSolidGlyph("font/41.bmp", 5, 8);
        writeSolidGlyph("font/20ac.bmp", 5, 8);
        content.write("font/4c.bmp", ImageFileFromSketch({"W.", "WW"}, true));
        OwnedFont font{Font_LoadFile("font")};
        Context_SetFont(font.get());
        return font;
    }

    HeadlessGraphics graphics;
    TempContent content;
};

TEST_F(GfxResources, AListGivesAFrameForEachLineWhoseImageLoads) {
    content.write("art/true.bmp", ImageFileFromSketch({"R."}));
    content.write("art/indexed.bmp", ImageFileFromSketch({"RG"}, true));
    content.write("art/broken.bmp", "BM but no more");
    // The list mixes a CRLF ending, an empty line, lines with fields left out, a line of 5000
    // characters and a last line without a newline. Only the two true.bmp and the two indexed.bmp
    // lines give frames, hence the count of 4.
    content.write("art/list.ani", "true.bmp 0 -1 1 0\r\n\nmissing.bmp 0 -1 0 0\nbroken.bmp\n" + std::string(5000, 'x') +
                                      "\ntrue.bmp\nindexed.bmp 1 250\nindexed.bmp -1 249 0 0");
    content.zip("packed/list.ani", "art");
    // Only map 249 exists, so the line that asks for map 250 is logged and its frame is drawn
    // without a map.
    SetColorMap(FlatColorMaps(249, 249, kSketchBlue));
    Gfx_RegisterResourceTypes();
    Res_define("loose", "GFXRES:art/list.ani");
    Res_define("packed", "GFXRES:packed/list.ani");

    for (const char* key : {"loose", "packed"}) {
        // A fresh capture for each key makes both the loose and the packed list log their own
        // failures.
        LogCapture log;
        const OwnedFrameSet set{LoadFrameSetResource(key)};
        ASSERT_EQ(Frame_Count(FrameSet_FirstFrame(set.get())), 4) << log.text();
        EXPECT_TRUE(log.contains("Unable to load image!"));
        EXPECT_TRUE(log.contains("colour map 250"));

        // On white, a transparent pixel shows as W and an opaque black one as a dot. Row 0 has key
        // 0 and a hot spot of 1, so R lands at x = 0 and the black pixel vanishes. Row 1 has no
        // key and keeps its black. Row 2 leaves out colour 1, the red, and row 3 is turned blue by
        // map 249.
        DCQ_PushRect(nullptr, kWhite, {}, Screen::Main);
        for (Frame& frame : set->frames)
            Draw_Stamp({{1, frame.index}, &frame});
        EXPECT_EQ(SketchOfScreen({{0, 0}, {3, 4}}), (Sketch{"RWW", "WR.", "WWG", "WBB"})) << key;
        EXPECT_EQ(LoadFontResource(key), nullptr);
    }
    EXPECT_FALSE(FileExistsInDir(ContentDirHandle, "packed/true.bmp")) << "the archive is still mounted";
}

TEST_F(GfxResources, WhatCannotBeLoadedIsLoggedAndGivesNothing) {
    content.write("art/a.bmp", ImageFileFromSketch({"R"}));
    content.write("useless.ani", "nothing.bmp 0 0 0 0\n");
    content.write("damaged.ani", "PK\x03\x04 and then nothing");
    content.zip("listless.ani", "art");
    // In order: no such file, a directory, a list without one loadable image, a broken archive
    // that starts like a zip, and a sound archive that holds no list.
    for (const char* path : {"missing.ani", "art", "useless.ani", "damaged.ani", "listless.ani"}) {
        LogCapture log;
        EXPECT_EQ(FrameSet_LoadFile(path), nullptr) << path;
        EXPECT_TRUE(log.contains(path)) << path;
    }
    for (const char* path : {"missing.fon", "damaged.ani"}) {
        LogCapture log;
        EXPECT_EQ(Font_LoadFile(path), nullptr) << path;
        EXPECT_TRUE(log.contains(path)) << path;
    }
}

TEST_F(GfxResources, AFontTakesItsMetricsFromTheImagesWithProperNames) {
    for (const int height : {5, 8, 9, 12})
        writeSolidGlyph("glyphs/" + std::to_string(height) + ".bmp", 6, height);
    // A wrong extension, a name of five digits and a name that is not hexadecimal. Each image is
    // 30 x 30, so taking in any of them would push maxWidth past 7.
    for (const char* ignored : {"glyphs/5.png", "glyphs/10000.bmp", "glyphs/about.bmp"})
        writeSolidGlyph(ignored, 30, 30);
    content.zip("fonts/packed.fon", "glyphs");

    for (const char* path : {"glyphs", "fonts/packed.fon"}) {
        const OwnedFont font{Font_LoadFile(path)};
        ASSERT_NE(font, nullptr) << path;
        EXPECT_EQ(font->leading, 14);
        EXPECT_EQ(font->maxWidth, 7);
        ASSERT_EQ(font->pages.size(), 1U);
        const FontPage& page = font->pages.front();
        for (const auto& [code, baseline] : {std::pair{0x5, 5}, {0x8, 7}, {0x9, 7}, {0x12, 9}})
            EXPECT_EQ(page.glyphs.at(code - page.first).hotSpot.y, baseline);
    }
}

TEST_F(GfxResources, TextIsMeasuredInCharactersWithoutTheLastGap) {
    const OwnedFont font = useFont();
    const std::string longText(150, 'A');
    // The width is the sum of the advances less the gap of the last character: 6 + 6 - 1 = 11 for
    // two glyphs, and 100 * 6 - 1 = 599 at the length limit. A character without a glyph counts
    // but has no advance, so "L?" ends on 0 and keeps the gap of the 'L', giving 3.
    const struct {
        TextRecord text;
        Rect rect;
        int count;
    } cases[] = {
        {{{20, 10}, "A\u20ac"}, {{20, 3}, {11, 9}}, 2},
        {{{20, 10}, "AA", TextAlign::Center}, {{15, 3}, {11, 9}}, 2},
        {{{20, 10}, "AAA", TextAlign::Right, 1}, {{15, 3}, {5, 9}}, 1},
        {{{20, 10}, "B\U0001F600L?", TextAlign::Left, 9}, {{20, 8}, {3, 3}}, 4},
        {{{20, 10}, longText}, {{20, 3}, {599, 9}}, kMaxTextLength},
        {{{20, 10}, "?"}, {{20, 10}, {0, 0}}, 1},
    };
    // Copied because measuring writes the number of characters used back into the record.
    for (auto c : cases) {
        Rect rect;
        EXPECT_EQ(Font_TextRect(c.text, rect), !c.rect.empty());
        EXPECT_EQ(rect, c.rect) << c.text.text;
        EXPECT_EQ(c.text.count, c.count) << c.text.text;
    }

    TextRecord text{{}, "A?LAAA"};
    Rect rect;
    // Four slots for six characters: measuring ends with the slots, and the fourth character loses
    // its gap, 6 - 1 = 5.
    std::array<uint8_t, 4> advances{};
    Font_TextRect(text, rect, advances);
    EXPECT_EQ(advances, (std::array<uint8_t, 4>{6, 0, 3, 5}));
}

TEST_F(GfxResources, QueuedTextKeepsItsColoursAndOutlivesItsFont) {
    OwnedFont font = useFont();
    const OwnedFrameSet stripes = FrameFromSketch({"GGG", "BBB"}, SketchFormat::Keyed);
    Context_SetFgColor(kSketchRed);
    Font_DrawText({{0, 3}, "LL"});
    Font_DrawOutlinedText({{7, 3}, "L"}, kWhite, kSketchBlue);
    Context_SetFontEffect(FrameSet_FirstFrame(stripes.get()));
    Font_DrawText({{11, 3}, "L"});
    // The font goes before the queue has been drawn. The text must still appear, and the context
    // must not keep a pointer to the destroyed font.
    font.reset();
    EXPECT_EQ(Context_GetFont(), nullptr);
    EXPECT_EQ(SketchOfScreen({{0, 0}, {13, 4}}), (Sketch{"......BBB....", //
                                                         "R..R..BWBB.G.", //
                                                         "RR.RR.BWWB.BB", //
                                                         "......BBBB..."}));
}

TEST_F(GfxResources, ShadowedTextIsRingedOnEverySideAndCastsItsShadowDownAndRight) {
    OwnedFont font = useFont();
    Font_DrawShadowedText({{1, 3}, "L"}, kWhite, kSketchBlue);
    // The ring around the three white pixels reaches only column 3 and row 3. The blue in column 4
    // and row 4 is the shadow.
    EXPECT_EQ(SketchOfScreen({{0, 0}, {6, 6}}), (Sketch{"BBB...", //
                                                        "BWBB..", //
                                                        "BWWB..", //
                                                        "BBBBB.", //
                                                        "..BBB.", //
                                                        "......"}));
}

} // namespace
