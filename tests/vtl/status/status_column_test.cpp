/*
 * Checks the status column beside the space window: gauges, status line, escorts, fitted modules,
 * cargo bars and the frame around it all. Tests change the flagship in GameState, call the drawing
 * function and read pixels back. ColumnPixels counts from the column's corner, while ScreenPixel
 * needs kColumn added to x. Several tests compare a drawing with an earlier one or with a painted
 * mark, to show what was redrawn and what was left alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "support/options.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/sketches.h"
#include "tests/vtl/status/status_fixture.h"
#include "vtl/core_content.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_capacities.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/screen_frame.h"
#include "vtl/status/status_line.h"

namespace {

using enum FlagshipModule;

// The column's left edge on the screen, 320 - 64 = 256.
constexpr int kColumn = ScreenWidth - kStatusStripWidth;

using StatusColumn = StatusTest;

// UpdateFlagshipGauges takes changes, not new amounts. A loss larger than the stock ends at 0
// instead of wrapping round in the unsigned fields, and a gain stops at the capacity for crew and
// fuel.
TEST_F(StatusColumn, GaugesStayWithinZeroAndTheCapacities) {
    const struct {
        std::int32_t crew, fuel, units;
        std::uint16_t crewAfter;
        std::uint32_t fuelAfter, unitsAfter;
    } cases[] = {
        {-49, -999, -99, 1, 1, 1},             // from 50 crew, 1000 fuel and 100 units
        {-50, -1000, -100, 0, 0, 0},           // exactly all of it
        {-30000, -30000, -30000, 0, 0, 0},     // more than there is
        {1000, 30000, 30000, 50, 6000, 30100}, // one pod holds 50; 1000 + one tank of 5000; units have no limit
        {kRedrawGauge, kRedrawGauge, kRedrawGauge, 50, 1000, 100},
        {0, 0, 0, 50, 1000, 100},
    };
    for (const auto& c : cases) {
        // Each case changes the amounts, so all three are set again first.
        GameState.flagship.crew = 50;
        GameState.flagship.fuel = 1000;
        GameState.flagship.resourceUnits = 100;
        // kRedrawGauge in place of a change draws the gauge and leaves its amount as it is.
        UpdateFlagshipGauges(c.crew, c.fuel, c.units);
        EXPECT_EQ(GameState.flagship.crew, c.crewAfter) << c.crew;
        EXPECT_EQ(GameState.flagship.fuel, c.fuelAfter) << c.fuel;
        EXPECT_EQ(GameState.flagship.resourceUnits, c.unitsAfter) << c.units;
    }
}

TEST_F(StatusColumn, TheFuelNumberIsRedrawnOnlyWhenItsWholeUnitsChange) {
    // Draws every number once, so that later calls have a shown value to compare with.
    UpdateFlagshipGauges(kRedrawGauge, kRedrawGauge, kRedrawGauge);
    // False asks for the fuel number's box, true for the crew's.
    const Rect box = GaugeNumberRect(false);
    // Paints over the number. The blue survives in the box's first pixel until the number is drawn
    // again.
    const auto mark = [&] {
        const ContextScope status{StatusContext};
        Context_SetFgColor(kSketchBlue);
        Draw_FilledRect(box);
    };
    mark();
    // Fuel is kept in hundredths: 1000 + 99 = 1099 still shows 10, and one more makes 1100, which
    // shows 11.
    UpdateFlagshipGauges(0, 99, 0); // 10.00 to 10.99 units
    EXPECT_EQ(ColumnPixels(box).front(), kSketchBlue);
    UpdateFlagshipGauges(0, 1, 0);
    EXPECT_NE(ColumnPixels(box).front(), kSketchBlue);
    EXPECT_TRUE(Shows(ColumnPixels(box), {156, 0, 0}));

    mark();
    // The amount has not changed, yet the number must come back: a forced redraw skips the
    // comparison.
    UpdateFlagshipGauges(0, kRedrawGauge, 0);
    EXPECT_TRUE(Shows(ColumnPixels(box), {156, 0, 0}));

    // The digits keep within the box that is cleared for them, so none of an old number is left behind.
    for (const bool crew : {false, true}) {
        const Rect number = GaugeNumberRect(crew);
        // The row of pixels just above the box. A digit drawn too high would leave its colour
        // here, where clearing the box does not reach.
        const Rect around{{number.corner.x, number.corner.y - 1}, {number.extent.width, 1}};
        EXPECT_FALSE(Shows(ColumnPixels(around), crew ? Color{0, 115, 0} : Color{156, 0, 0})) << crew;
    }
}

TEST_F(StatusColumn, TheStatusLineShowsTheDateTheUnitsOrTheCredit) {
    std::array<char, 128> text{};
    GameState.flagship.resourceUnits = 1234;
    // The credit is kept in two parts, the high one counting 256s: 1 * 256 + 44 = 300.
    SetState(State::CreditLow, 44);
    SetState(State::CreditHigh, 1);
    const struct {
        StatusLineMode mode;
        int refit;
        PresentationStyle menus;
        std::string shown;
    } cases[] = {
        {StatusLineMode::Date, 0, PresentationStyle::Pc, "Feb 17\u00B72155"},
        {StatusLineMode::ResourceUnits, 0, PresentationStyle::Pc, "1234 RU"},
        {StatusLineMode::ResourceUnits, 1, PresentationStyle::Pc, "1234 RU"},
        {StatusLineMode::ResourceUnits, kRefitUnderWay, PresentationStyle::Pc, "Free RU"},
        {StatusLineMode::ResourceUnits, kRefitDone, PresentationStyle::ThreeDo, "\u221E RU"},
        {StatusLineMode::TradeCredit, 0, PresentationStyle::Pc, "300 credit"},
    };
    // The loop changes this global option, so it is kept here and put back afterwards.
    const PresentationStyle menus = opt_textmenu;
    for (const auto& c : cases) {
        SetStatusLineMode(c.mode);
        SetState(State::FlagshipRefit, c.refit);
        opt_textmenu = c.menus;
        FormatStatusLine(text);
        EXPECT_EQ(text.data(), c.shown);
    }
    opt_textmenu = menus;
    // Setting a mode returns the one it replaces, here the mode of the last case. The call also
    // leaves the line showing the date again.
    EXPECT_EQ(SetStatusLineMode(StatusLineMode::Date), StatusLineMode::TradeCredit);
}

TEST_F(StatusColumn, TheStatusLineIsDrawnInItsGreenBox) {
    DrawStatusLine("1234 RU");
    const std::vector<Color> box = ColumnPixels(StatusMessageRect());
    // The first pixel is a corner of the box, clear of the text, so it shows the background.
    EXPECT_EQ(box.front(), (Color{0, 66, 0}));
    EXPECT_TRUE(Shows(box, {0, 132, 0}));
}

TEST_F(StatusColumn, EscortsStandInTheOrderOfTheirQueue) {
    auto& escorts = GameState.global.escortQueue;
    // Empties the queue, so that the two ships below are the only escorts.
    ResetLinkPool(escorts);
    const OwnedFrameSet red = FrameFromSketch({"RR", "RR"});
    const OwnedFrameSet green = FrameFromSketch({"GG", "GG"});
    FleetShipEntry* first = CloneRaceShip(Race::Earthling, escorts);
    FleetShipEntry* second = CloneRaceShip(Race::Earthling, escorts);
    ASSERT_TRUE(first && second);
    // The first ship gets the higher position on purpose: it must still stand on the left, as the
    // queue's order decides and not this field.
    first->position = 5;
    first->icons = FrameSet_FirstFrame(red.get());
    second->position = 0;
    second->icons = FrameSet_FirstFrame(green.get());
    DrawEscortIcons();
    EXPECT_EQ(ScreenPixel(kColumn + 3, 62), kSketchRed);
    EXPECT_EQ(ScreenPixel(kColumn + 45, 62), kSketchGreen);
    // The icons belong to the two frame sets of this test, so the queue is emptied before they are
    // freed and its entries point at nothing.
    ResetLinkPool(escorts);
}

TEST_F(StatusColumn, ModulesDrivesAndJetsShowOnlyWhereFitted) {
    auto& flagship = GameState.flagship;
    UpdateFlagshipGauges(kRedrawGauge, kRedrawGauge, kRedrawGauge);
    // The whole upper part of the column with the starting ship's outfit, kept as the picture to
    // get back to.
    const std::vector<Color> fitted = ColumnPixels({{0, 0}, {64, 139}});
    std::ranges::fill(flagship.moduleSlots, EmptyModuleSlot);
    std::ranges::fill(flagship.driveSlots, EmptyDriveSlot);
    std::ranges::fill(flagship.jetSlots, EmptyJetSlot);
    UpdateFlagshipGauges(kRedrawGauge, kRedrawGauge, kRedrawGauge);
    const std::vector<Color> bare = ColumnPixels({{0, 0}, {64, 139}});
    EXPECT_NE(fitted, bare);

    // The starting ship's drives, in slots 5 and 6, and its jets, in slots 0 and 6, are back in place.
    flagship.driveSlots.at(5) = flagship.driveSlots.at(6) = DriveUnit;
    flagship.jetSlots.at(0) = flagship.jetSlots.at(6) = JetUnit;
    // Fitted again by hand, slot for slot. The picture must match the first exactly, so a module
    // drawn in the wrong place, or a trace of the bare ship, would show.
    flagship.moduleSlots.at(1) = FuelTank;
    flagship.moduleSlots.at(2) = CrewPodModule;
    flagship.moduleSlots.at(8) = StorageBay;
    flagship.moduleSlots.at(15) = GunModule1;
    UpdateFlagshipGauges(kRedrawGauge, kRedrawGauge, kRedrawGauge);
    EXPECT_EQ(ColumnPixels({{0, 0}, {64, 139}}), fitted);
}

TEST_F(StatusColumn, CargoBarsFillBayByBay) {
    auto& flagship = GameState.flagship;
    // The starting ship has a bay in slot 8 already, so this makes the second.
    flagship.moduleSlots.at(9) = StorageBay; // two bays: bars at x 29 and 32
    const Color full{82, 82, 82};
    const Color empty{49, 49, 49};
    const struct {
        std::uint16_t cargo;
        int firstFilled, secondFilled; // pixels from the bottom
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {125, 1, 0}, {126, 2, 0}, {500, 4, 0}, {501, 4, 1}, {1000, 4, 4}};
    for (const auto& c : cases) {
        flagship.cargoTotal = c.cargo;
        DrawCargoBars(true);
        // Rows count upwards from the bar's lowest pixel, at y 126.
        for (const auto& [x, filled] : {std::pair{29, c.firstFilled}, std::pair{32, c.secondFilled}})
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(ScreenPixel(kColumn + x, 126 - row), row < filled ? full : empty)
                    << c.cargo << " x " << x << " row " << row;
    }
}

TEST_F(StatusColumn, TheScreenFrameLeavesTheSpaceWindowBlackAndFramesIt) {
    DrawScreenFrame();
    // The window covers x 7 to 248 and y 10 to 236. Both corner pixels are tested as black below,
    // and x 249 as the first column of the frame.
    EXPECT_EQ(kSpaceWindow, (Rect{{7, 10}, {242, 227}}));
    EXPECT_EQ(kColumn, 256);
    const struct {
        int x, y;
        Color color;
    } cases[] = {
        {3, 100, {82, 82, 82}}, {6, 100, {132, 132, 132}}, {100, 100, kBlack}, {7, 10, kBlack},
        {248, 236, kBlack},     {249, 100, {66, 66, 66}},  {255, 50, kBlack},  {0, 0, {66, 66, 66}},
        {30, 5, {0, 0, 165}},   {200, 5, {0, 0, 165}},     {319, 139, kBlack}, {0, 239, {132, 132, 132}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenPixel(c.x, c.y), c.color) << c.x << ", " << c.y;
    // Drawing the frame leaves the space window's context current, so whatever is drawn next
    // without choosing a context lands there.
    EXPECT_EQ(CurrentContext, SpaceContext);
}

} // namespace
