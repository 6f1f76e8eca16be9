// The worlds and suns of the system view are paletted frames; the view recolours them with the map of a world's
// colour code or of its star's colour. With VANTREL_PICTURES naming a folder, every row of worlds through every map,
// and every sun through every map, is written there as a PNG file for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/color_map.h"
#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/gfx_resources.h"
#include "graphics/image.h"
#include "resources/string_table.h"
#include "tests/graphics/fixtures/png_file.h"
#include "tests/graphics/fixtures/sketches.h"
#include "tests/vtl/fixtures/headless_game.h"

namespace {

using OwnedTable = Owned<StringTable, StringTable_Destroy>;

// One frame for each sixteenth of a turn, so neighbouring lightings are 22.5 degrees apart.
constexpr int kLightings = 16;
constexpr int kRows = 6;
constexpr int kColourCodes = 9;
constexpr int kStarColours = 6;
constexpr int kSunFrames = 5;
constexpr int kRampEnd = 32; ///< The brightest index of the shading ramp.
constexpr int kGap = 3;

struct Paletted {
    const char* frames;
    const char* maps;
    int frameCount;
    int mapCount;
};

// The frames are stored row after row, 6 * 16 = 96 in all: frame row * 16 + lighting.
constexpr Paletted kWorlds{"graphics.planets", "colortable.orbplan", kRows* kLightings, kColourCodes};
constexpr Paletted kSuns{"graphics.truespacesun", "colortable.truespace", kSunFrames, kStarColours};

// The tests check the shipped frames and maps in three ways: that they share one slot and have a
// rising ramp, that the stored indexes light the right side, and that drawing through a map gives
// that map's colours.
class SystemViewColours : public testing::Test {
protected:
    // A load that fails leaves a null pointer here; each test asserts on the pointers it uses
    // before it follows them.
    SystemViewColours()
        : worlds{LoadFrameSetResource(kWorlds.frames)}, suns{LoadFrameSetResource(kSuns.frames)},
          worldMaps{GetStringTableResource(kWorlds.maps)}, sunMaps{GetStringTableResource(kSuns.maps)} {}

    // Must stay the first member: members are built in this order, and the loads that follow need
    // the game to be up.
    HeadlessGame game;
    OwnedFrameSet worlds;
    OwnedFrameSet suns;
    OwnedTable worldMaps;
    OwnedTable sunMaps;
};

// One index for each pixel, row by row, so the pixel at x, y is at y * width + x. A failed read is
// reported but does not stop the caller, which then gets zeros.
std::vector<uint8_t> IndexesOf(const Frame& frame) {
    std::vector<uint8_t> indexes(static_cast<size_t>(frame.size.width * frame.size.height));
    EXPECT_TRUE(Frame_ReadIndexes(&frame, indexes, frame.size.width, frame.size.height));
    return indexes;
}

// The sum of the three channels, 0 to 765. The colour of index 32 starts at byte 2 + 96 = 98. It
// reads the first map of the blob only.
int Brightness(ColorMapBlob blob, int index) {
    const auto at = static_cast<size_t>(2 + 3 * index);
    return blob[at] + blob[at + 1] + blob[at + 2];
}

/// Frames laid out in rows on black, each row `perRow` frames long, drawn through the installed maps.
class Sheet {
public:
    Sheet(int width, int height)
        : set{FrameSet_New(FrameSetFlag::Pixmap, width, height, 1)}, context{Context_New()}, scope{context} {
        // Stamps go to the sheet's own frame instead of the screen. It is cleared to black because
        // the pixel check expects black wherever a frame is clear.
        Context_SetFrame(&set->frames[0]);
        Context_SetBgColor(kBlack);
        Context_Clear();
    }
    ~Sheet() { Context_Delete(context); }
    // A copy would delete the same context a second time.
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    /// Stamps the frame with its top left corner at the point.
    void stamp(Frame& frame, Point corner) { Draw_Stamp({corner + frame.hotSpot, &frame}); }

    [[nodiscard]] std::vector<Color> pixels() const {
        const Extent size = set->frames[0].size;
        std::vector<Color> colours(static_cast<size_t>(size.width * size.height));
        EXPECT_TRUE(Frame_ReadColors(&set->frames[0], colours, size.width, size.height));
        return colours;
    }

    [[nodiscard]] int width() const { return set->frames[0].size.width; }

private:
    // The order matters: the context must exist before the scope that is built from it.
    OwnedFrameSet set;
    DrawContext* context;
    ContextScope scope;
};

void WritePicture(const Sheet& sheet, const std::string& name) {
    if (const char* folder = std::getenv("VANTREL_PICTURES"); folder != nullptr) {
        EXPECT_TRUE(WritePngFile(std::string{folder} + "/" + name + ".png", sheet.pixels(), sheet.width(), 2));
    }
}

TEST_F(SystemViewColours, WorldsAndSunsArePalettedAndEachMapFillsTheirSlot) {
    for (const auto& [paletted, set, maps] :
         {std::tuple{kWorlds, worlds.get(), worldMaps.get()}, std::tuple{kSuns, suns.get(), sunMaps.get()}}) {
        ASSERT_NE(set, nullptr) << paletted.frames;
        ASSERT_NE(maps, nullptr) << paletted.maps;
        ASSERT_EQ(Frame_Count(FrameSet_FirstFrame(set)), paletted.frameCount) << paletted.frames;
        ASSERT_EQ(maps->entries.size(), static_cast<size_t>(paletted.mapCount)) << paletted.maps;
        // Taken from the first frame and required of all the others: installing one map must
        // recolour the whole set.
        const int slot = set->frames[0].image->colorMapIndex;
        for (const Frame& frame : set->frames) {
            EXPECT_TRUE(PGX_DrawCanvas_IsPaletted(frame.image->normal)) << paletted.frames << " " << frame.index;
            EXPECT_EQ(frame.image->colorMapIndex, slot) << paletted.frames << " " << frame.index;
        }
        for (int map = 0; map < paletted.mapCount; ++map) {
            const ColorMapBlob blob = CMap_DataOf(&maps->entries[static_cast<size_t>(map)]);
            ASSERT_EQ(blob.size(), 2U + 3 * 256) << paletted.maps << " " << map;
            EXPECT_EQ(blob[0], slot) << paletted.maps << " " << map;
            EXPECT_EQ(blob[1], slot) << paletted.maps << " " << map;
            // Each step from index 1 to 32 must be strictly brighter. The lighting test depends on
            // this when it takes a high index for a bright pixel.
            for (int index = 2; index <= kRampEnd; ++index)
                EXPECT_GT(Brightness(blob, index), Brightness(blob, index - 1)) << paletted.maps << " " << map;
        }
    }
}

TEST_F(SystemViewColours, TheRowsGrowAndTheLitSideTurnsClockwiseFromBelow) {
    ASSERT_NE(worlds, nullptr);
    // The first frame of each row stands for the row: frames 0, 16, 32 and so on must widen.
    for (int row = 1; row < kRows; ++row)
        EXPECT_GT(worlds->frames[static_cast<size_t>(row * kLightings)].size.width,
                  worlds->frames[static_cast<size_t>((row - 1) * kLightings)].size.width)
            << row;
    // In frame n the star lies n sixteenths of a turn clockwise from straight below: there the brightest day is.
    for (const int row : {3, 5}) {
        for (int lighting = 0; lighting < kLightings; ++lighting) {
            const Frame& frame = worlds->frames[static_cast<size_t>(row * kLightings + lighting)];
            const std::vector<uint8_t> indexes = IndexesOf(frame);
            // The sum of the offsets of all bright pixels from the hot spot. Only its direction is
            // used, so it need not be divided by their number.
            double x = 0;
            double y = 0;
            for (int line = 0; line < frame.size.height; ++line)
                for (int column = 0; column < frame.size.width; ++column)
                    if (indexes[static_cast<size_t>(line * frame.size.width + column)] > kRampEnd / 2) {
                        // The half moves the point from the pixel's corner to its centre; without
                        // it the sum would lean up and to the left.
                        x += column - frame.hotSpot.x + 0.5;
                        y += line - frame.hotSpot.y + 0.5;
                    }
            // With y growing downwards, atan2(x, -y) gives 0 for up, 90 for right and 180 for
            // below.
            const double clockwiseFromUp = std::atan2(x, -y) * 180 / std::numbers::pi;
            // Lighting 4 gives 270, which is straight left: a quarter turn clockwise from below.
            const double expected = 180 + 22.5 * lighting;
            // Brings the difference into -180 to 180. For lighting 12 the expected angle is 450
            // while a star on the right measures 90; the difference of -360 becomes 0.
            const double off = std::remainder(clockwiseFromUp - expected, 360);
            // The limit is little more than half a step of 22.5 degrees, so a frame in its
            // neighbour's place fails.
            EXPECT_LT(std::abs(off), 12) << "row " << row << ", lighting " << lighting << " at " << clockwiseFromUp;
        }
    }
}

/// Draws every frame through every map and checks each pixel against the map's colour of its index.
void DrawThroughEveryMap(FrameSet& set, const StringTable& maps, int perRow, const std::string& picture) {
    int widest = 0;
    int rowsHeight = 0;
    // A first pass that only measures, because the sheet needs its full size before anything is
    // stamped. The last row may be shorter than perRow.
    for (size_t first = 0; first < set.frames.size(); first += static_cast<size_t>(perRow)) {
        int width = 0;
        int height = 0;
        for (size_t i = first; i < first + static_cast<size_t>(perRow) && i < set.frames.size(); ++i) {
            width += set.frames[i].size.width + kGap;
            height = std::max(height, static_cast<int>(set.frames[i].size.height));
        }
        widest = std::max(widest, width);
        rowsHeight += height + kGap;
    }
    // One block for each map. Each row already counts the gap below it; the extra one is the gap
    // above the first row.
    const int blockHeight = rowsHeight + kGap;
    Sheet sheet{widest + kGap, blockHeight * static_cast<int>(maps.entries.size())};
    struct Placed {
        const Frame* frame;
        Point corner;
        size_t map;
    };
    // Remembers where each frame went and through which map, so that all the checking can wait
    // until the sheet is complete.
    std::vector<Placed> placed;
    for (size_t map = 0; map < maps.entries.size(); ++map) {
        // The maps share one slot, so each is installed just before its own block is stamped. A
        // later map that changed an earlier block would show up as wrong pixels below.
        ASSERT_TRUE(SetColorMap(CMap_DataOf(&maps.entries[map])));
        Point corner{kGap, static_cast<int>(map) * blockHeight + kGap};
        int rowHeight = 0;
        for (Frame& frame : set.frames) {
            // Starts a new row at each multiple of perRow, for worlds at 16, 32 and so on. Frame 0
            // is left out because the corner already stands at the start of the block.
            if (frame.index % perRow == 0 && frame.index > 0) {
                corner = {kGap, corner.y + rowHeight + kGap};
                rowHeight = 0;
            }
            sheet.stamp(frame, corner);
            placed.push_back({&frame, corner, map});
            corner.x += frame.size.width + kGap;
            rowHeight = std::max(rowHeight, static_cast<int>(frame.size.height));
        }
    }
    const std::vector<Color> pixels = sheet.pixels();
    int wrong = 0;
    for (const Placed& p : placed) {
        const ColorMapBlob blob = CMap_DataOf(&maps.entries[p.map]);
        const std::vector<uint8_t> indexes = IndexesOf(*p.frame);
        for (int i = 0; i < static_cast<int>(indexes.size()); ++i) {
            const int index = indexes[static_cast<size_t>(i)];
            const Point at = p.corner + Point{i % p.frame->size.width, i / p.frame->size.width};
            const Color shown = pixels[static_cast<size_t>(at.y * sheet.width() + at.x)];
            const auto channel = static_cast<size_t>(2 + 3 * index);
            // Index 0 is the clear pixel, so the sheet's black must show through, whatever colour
            // the map holds there.
            const Color expected = index == 0 ? kBlack : Color{blob[channel], blob[channel + 1], blob[channel + 2]};
            // Counted, not asserted one by one, so a wrong map gives one failure instead of
            // thousands. Alpha is not compared.
            wrong += shown.r != expected.r || shown.g != expected.g || shown.b != expected.b ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << picture;
    // Reached even when pixels were wrong, since the check above does not return; the picture can
    // then show what went wrong.
    WritePicture(sheet, picture);
}

TEST_F(SystemViewColours, EveryFrameShowsTheColoursOfTheInstalledMap) {
    ASSERT_TRUE(worlds && suns && worldMaps && sunMaps);
    // An assertion that fails inside the helper returns from the helper only, so the suns are
    // still drawn and checked after a failure among the worlds.
    DrawThroughEveryMap(*worlds, *worldMaps, kLightings, "planets_by_colour_code");
    DrawThroughEveryMap(*suns, *sunMaps, kSunFrames, "suns_by_star_colour");
}

} // namespace
