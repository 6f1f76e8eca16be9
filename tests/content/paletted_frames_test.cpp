// Builds paletted frames with make_content, into an add-on whose files stay loose, and draws them as the game does:
// through whichever map is installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/color_map.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/gfx_resources.h"
#include "resources/string_table.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/sketches.h"
#include "tests/resources/fixtures/temp_content.h"

namespace {

using OwnedTable = Owned<StringTable, StringTable_Destroy>;

// The slot named by "slot 7" in the palette written below. The build carries it into the frame
// list and into the first two bytes of each map.
constexpr int kSlot = 7;

// Each test starts from the sources the constructor writes and may overwrite one of them before it
// calls build(). Resources are defined and loaded only after that, because they name files under
// out/.
class PalettedFrames : public testing::Test {
protected:
    PalettedFrames() {
        // Red, a blue a little off the palette's, and a clear pixel.
        content.write("src/addons/mine/swatch.svg",
                      "<svg xmlns='http://www.w3.org/2000/svg'><g id='swatch'>"
                      "<rect x='0' y='0' width='2' height='1' fill='#f00'/>"
                      "<rect x='2' y='0' width='2' height='1' fill='#1010e0'/></g></svg>");
        // The box is five pixels wide while the two rectangles cover four, so the fifth pixel
        // stays clear and must come out as index 0.
        content.write("src/addons/mine/swatch.art",
                      "key swatch.maps = BINTAB:./swatch.ct\n"
                      "frames swatch palette=swatch.palette\n  swatch box=0,0,5,1 samples=1\n");
        // After the slot line, each line becomes one entry of the table: entry 0 has red and blue
        // at indexes 1 and 2, entry 1 has green and white there.
        content.write("src/addons/mine/swatch.palette", "slot 7\n0:#000 1:#f00 2:#00f 3-9:#fff\n"
                                                        "0:#000 1:#0f0 2:#fff\n");
        StringTable_RegisterTypes();
        Gfx_RegisterResourceTypes();
    }

    /// Whether the build succeeded. What it said is in `log`.
    bool build() {
        // The command runs inside the temporary folder, so src, out and cache are relative to it.
        // Only the error stream goes to the log.
        const std::string command =
            "cd '" + content.path() + "' && '" VANTREL_CONTENT_DIR "/../make_content' build src out cache 2>log";
        const bool succeeded = std::system(command.c_str()) == 0;
        // Read on success and failure alike, so a failed assertion on build() can print it.
        log = content.read("log");
        return succeeded;
    }

    // Declared first, so it is destroyed last; frame sets held by a test body are gone before it.
    HeadlessGraphics graphics;
    TempContent content;
    std::string log;
};

TEST_F(PalettedFrames, AFrameKeepsItsIndexesAndShowsTheColoursOfTheInstalledMap) {
    ASSERT_TRUE(build()) << log;
    EXPECT_EQ(content.read("out/addons/mine/swatch/frames.ani"), "0.png 0 7 0 0\n");
    Res_define("swatch", "GFXRES:out/addons/mine/swatch/frames.ani");
    Res_define("swatch.maps", "BINTAB:out/addons/mine/swatch.ct");
    const OwnedFrameSet set{LoadFrameSetResource("swatch")};
    const OwnedTable maps{GetStringTableResource("swatch.maps")};
    ASSERT_NE(set, nullptr);
    ASSERT_NE(maps, nullptr);
    Frame* frame = FrameSet_FirstFrame(set.get());

    std::vector<uint8_t> indexes(5);
    ASSERT_TRUE(Frame_ReadIndexes(frame, indexes, 5, 1));
    // The off-palette blue #1010e0 is stored as index 2, the entry for #00f.
    EXPECT_EQ(indexes, (std::vector<uint8_t>{1, 1, 2, 2, 0}));

    ASSERT_EQ(maps->entries.size(), 2U);
    const struct {
        size_t entry;
        Sketch shown;
    } cases[] = {{1, {"GGWW."}}, {0, {"RRBB."}}};
    // Entry 1 goes first because its colours differ from the drawing's: a frame that kept its own
    // red and blue would fail at once. Entry 0 then has to replace a map already in the slot.
    for (const auto& c : cases) {
        const ColorMapBlob blob = CMap_DataOf(&maps->entries[c.entry]);
        // Two slot bytes, first and last, then 256 colours of three bytes: 770 in all.
        ASSERT_EQ(blob.size(), 2U + 3 * 256);
        EXPECT_EQ(blob[0], kSlot);
        EXPECT_EQ(blob[1], kSlot);
        ASSERT_TRUE(SetColorMap(blob));
        // Paints over the previous case, so the clear pixel shows black and not what was drawn
        // before.
        DCQ_PushRect(nullptr, kBlack, {}, Screen::Main);
        Draw_Stamp({{0, 0}, frame});
        EXPECT_EQ(SketchOfScreen({{0, 0}, {5, 1}}), c.shown) << "entry " << c.entry;
    }
}

TEST_F(PalettedFrames, APaletteWithoutASlotStaysOneEntryOfItsMapsSideBySide) {
    content.write("src/addons/mine/swatch.palette", "0:#000 1:#f00 2:#00f\n#000..#fff\n");
    ASSERT_TRUE(build()) << log;
    EXPECT_EQ(content.read("out/addons/mine/swatch/frames.ani"), "0.png 0 0 0 0\n");
    Res_define("swatch.maps", "BINTAB:out/addons/mine/swatch.ct");
    const OwnedTable maps{GetStringTableResource("swatch.maps")};
    ASSERT_NE(maps, nullptr);
    ASSERT_EQ(maps->entries.size(), 1U);
    const ColorMapBlob blob = CMap_DataOf(&maps->entries[0]);
    // Two maps in one entry share a single pair of slot bytes: 2 + 2 * 768 = 1538.
    ASSERT_EQ(blob.size(), 2U + 2 * 3 * 256);
    EXPECT_EQ(blob[0], 0);
    EXPECT_EQ(blob[1], 1);
    EXPECT_EQ(blob[2 + 3 * 1], 255) << "map 0, index 1 is red";
    // Map 1 starts at byte 2 + 768 = 770, and the red of its index 255 lies 765 further on, at
    // 1535.
    EXPECT_EQ(blob[2 + 3 * 256 + 3 * 255], 255) << "map 1 glides to white";
}

// Drawing asks for the map of the frame's slot, and a slot that was never filled ends the process. The game's screens
// install their maps before they stamp such frames.
TEST_F(PalettedFrames, AFrameWhoseMapWasNeverInstalledEndsTheProcessWhenStamped) {
    // No other test here fills this slot, so the result does not depend on which tests ran earlier
    // in the same process.
    content.write("src/addons/mine/swatch.palette", "slot 123\n0:#000 1:#f00 2:#00f\n");
    ASSERT_TRUE(build()) << log;
    Res_define("swatch", "GFXRES:out/addons/mine/swatch/frames.ani");
    const OwnedFrameSet set{LoadFrameSetResource("swatch")};
    ASSERT_NE(set, nullptr);
    // The stamp runs in a child process, which must exit with code 1 and print the message to its
    // error stream; the test process itself goes on.
    EXPECT_EXIT(Draw_Stamp({{0, 0}, FrameSet_FirstFrame(set.get())}), testing::ExitedWithCode(1), "map not present");
}

} // namespace
