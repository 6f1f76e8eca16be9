// The screen of saved games. With VANTREL_PICTURES naming a folder, each look is also written there as a PNG file,
// for a person to look at.

#include "vtl/menus/save_load_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/context.h"
#include "graphics/graphics_lock.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/png_file.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/core_content.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/screen_frame.h"

namespace {

// There are 50 slots, 0 to 49, and a page is five. A page move stops at the end of the list first
// and wraps only from there: 46 goes to 49, and 49 then goes on to 0. In the middle it moves by
// exactly five, as from 12 to 7.
TEST(SaveSlotMoves, PagesAndStepsWrapAtBothEnds) {
    const struct {
        int slot;
        SlotMove move;
        int to;
    } cases[] = {
        {3, SlotMove::PageBack, 0}, {0, SlotMove::PageBack, 49}, {12, SlotMove::PageBack, 7},
        {46, SlotMove::PageOn, 49}, {49, SlotMove::PageOn, 0},   {43, SlotMove::PageOn, 48},
        {0, SlotMove::Back, 49},    {49, SlotMove::On, 0},       {20, SlotMove::On, 21},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveSaveSlot(c.slot, c.move), c.to) << c.slot << " by " << static_cast<int>(c.move);
}

// The two axes run opposite ways: x = 0 shows 000.0, but y = 0 shows 999.9 and y = 191988 shows
// 000.0. Whole parts are padded to three digits, and a large x is not clamped, so 400000 reads
// 2504.0.
TEST(SavedLocation, TheViewOriginShowsAsTheUniversePoint) {
    const struct {
        std::int32_t x, y;
        const char* shown;
    } cases[] = {
        {27987, 164141, "175.2 : 145.0"},
        {0, 0, "000.0 : 999.9"},
        {159728, 191988, "999.9 : 000.0"},
        {400000, 0, "2504.0 : 999.9"}, // A product that passes 2^31.
    };
    for (const auto& c : cases) {
        char text[32];
        FormatUniversePoint(text, SavedUniversePoint(c.x, c.y));
        EXPECT_STREQ(text, c.shown) << c.x << ", " << c.y;
    }
}

class SaveLoadScreenTest : public testing::Test {
protected:
    // The members are built first, so game is up before InitNewGameState runs. The date is set
    // after that call so that the saved summaries carry a known one.
    SaveLoadScreenTest() {
        InitNewGameState();
        GameState.global.clock = {.day = 17, .month = 2, .year = 2155};
        ActivityWord = Activity{ActivityCode::Hyperspace};
    }

    /// Draws the screen as the menu does, and writes it out when pictures are asked for.
    void Show(const std::string& name, int slot, bool saving) {
        data.saving = saving;
        {
            // The lock covers only the drawing and is given up before ScreenPixels copies the
            // result.
            const MutexGuard graphics{GraphicsMutex};
            DrawScreenFrame();
            const ContextScope space{SpaceContext};
            SelectSpaceWindow();
            DrawSaveLoadScreen(data, slot);
            DrawSaveLoadTitle(saving);
        }
        pixels = ScreenPixels({{0, 0}, {ScreenWidth, ScreenHeight}});
        if (const char* folder = std::getenv("VANTREL_PICTURES")) {
            EXPECT_TRUE(WritePngFile(std::string{folder} + "/" + name + ".png", pixels, ScreenWidth, 2));
        }
    }

    // Counts in the copy taken by the latest Show, not on the live screen. Rows are ScreenWidth
    // long, so on a 320-wide screen the point (3, 2) is entry 643. The area must lie wholly on the
    // screen, as it indexes the copy directly.
    int CountOf(Color color, const Rect& area) const {
        int count = 0;
        for (int y = area.corner.y; y < area.corner.y + area.extent.height; ++y)
            for (int x = area.corner.x; x < area.corner.x + area.extent.width; ++x)
                count += pixels[static_cast<std::size_t>(y * ScreenWidth + x)] == color;
        return count;
    }

    HeadlessGame game;
    SaveLoadMenuData data;
    std::vector<Color> pixels;
};

TEST_F(SaveLoadScreenTest, FullAndEmptySlotsShowTheirSummaries) {
    GameState.flagship.resourceUnits = 48210;
    GameState.flagship.minerals = {120, 40, 0, 9, 300, 2, 0, 77};
    GameState.flagship.biologicalData = 15;
    for (const Race race : {Race::Pembrik, Race::Yib, Race::Kapreth})
        CloneRaceShip(race, GameState.global.escortQueue);
    SetState(State::CreditLow, 0x34);
    SetState(State::CreditHigh, 0x02);
    // Slot 2 is written in hyperspace and slot 3 in a solar system, so the two saves differ in
    // their activity.
    ASSERT_TRUE(WriteSaveSlot(2, data.summaries[2]));
    ActivityWord = Activity{ActivityCode::SolarSystem};
    ASSERT_TRUE(WriteSaveSlot(3, data.summaries[3]));
    // Reads the slots back from disk; one that was never written gets year 0, the mark of an empty
    // slot.
    ReadAllSaveSummaries(data);
    ASSERT_EQ(data.summaries[2].year, 2155);
    ASSERT_EQ(data.summaries[4].year, 0);

    // The slot list sits below the summary, in the space window; the current row is magenta.
    const Rect list{kSpaceWindow.corner + Point{1, 160}, {240, 65}};
    Show("save_menu_full_slot", 2, true);
    const int magentaFull = CountOf({222, 0, 222}, list);
    EXPECT_GT(magentaFull, 0);
    EXPECT_GT(CountOf({0, 0, 165}, list), 0) << "the other rows";
    EXPECT_GT(CountOf({132, 0, 132}, {kSpaceWindow.corner + Point{150, 80}, {90, 60}}), 0)
        << "the resource units and trade credit";

    Show("load_menu_system_slot", 3, false);
    Show("load_menu_empty_slot", 4, false);
    EXPECT_EQ(CountOf({132, 0, 132}, {kSpaceWindow.corner + Point{150, 80}, {90, 60}}), 0)
        << "an empty slot has no summary";

    // While the alliance supplies the ship, two marks stand in for the cargo, the lander and the resource units.
    data.summaries[6] = data.summaries[2];
    // Changed in memory alone, which is enough because Show draws from data.
    data.summaries[6].flags |= SummaryFlag::RefitUnderWay;
    Show("load_menu_supplied_slot", 6, false);
    const Rect resourceUnits{kSpaceWindow.corner + Point{150, 92}, {90, 12}};
    // Both strips lie inside the area checked for the full slot: rows 92 to 103 must be blank
    // here, while rows 116 to 127 still hold the credit.
    EXPECT_EQ(CountOf({132, 0, 132}, resourceUnits), 0);
    EXPECT_GT(CountOf({132, 0, 132}, {kSpaceWindow.corner + Point{150, 116}, {90, 12}}), 0) << "the trade credit";

    // A damaged summary is drawn as an empty slot, not from its counts.
    data.summaries[5] = data.summaries[2];
    // Only three escorts were cloned, so 13 stands for a spoilt count; this one field must be
    // enough to blank the whole summary.
    data.summaries[5].escortCount = 13;
    Show("load_menu_damaged_slot", 5, false);
    EXPECT_EQ(CountOf({132, 0, 132}, {kSpaceWindow.corner + Point{150, 80}, {90, 60}}), 0);
}

} // namespace
