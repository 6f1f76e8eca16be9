/*
 * Checks the cargo display in three steps: how the highlight moves over the rows, how jettisoning
 * changes the hold, and what is drawn, read back as pixels once the draw queue has been drained.
 */
#include "vtl/status/cargo_display.h"

#include <gtest/gtest.h>

#include "graphics/draw_queue.h"
#include "tests/vtl/status/status_fixture.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_capacities.h"

namespace {

using CargoDisplay = StatusTest;

TEST_F(CargoDisplay, TheHighlightWrapsOverTheElementClassesOnly) {
    // The element rows are 0 to 7, and the wrap leaves out the row for biological data. A step of
    // 0 stays put.
    const struct { int row, step, to; } cases[] = {{0, -1, 7}, {7, 1, 0}, {3, 1, 4}, {4, -1, 3}, {5, 0, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(StepCargoRow(c.row, c.step), c.to) << c.row << " " << c.step;
}

TEST_F(CargoDisplay, JettisonedUnitsFreeStorageUntilNoneAreLeft) {
    FlagshipRecord& flagship = GameState.flagship;
    flagship.minerals[2] = 2;
    flagship.minerals[5] = 1;
    flagship.cargoTotal = 3;
    // Not zero, so that the refusal below comes from the kind of row and not from its being empty.
    flagship.biologicalData = 7;
    EXPECT_TRUE(JettisonCargoUnit(2));
    EXPECT_TRUE(JettisonCargoUnit(2));
    EXPECT_FALSE(JettisonCargoUnit(2)); // the refusal: nothing changes
    EXPECT_FALSE(JettisonCargoUnit(kBiologicalDataRow));
    EXPECT_EQ(flagship.minerals[2], 0);
    EXPECT_EQ(flagship.minerals[5], 1);
    // Two units left the hold, so 3 became 1; the two refusals took nothing from the total.
    EXPECT_EQ(flagship.cargoTotal, 1);
    EXPECT_EQ(flagship.biologicalData, 7);
}

TEST_F(CargoDisplay, ShowsTheHoldInItsBlueBox) {
    GameState.flagship.minerals[0] = 120;
    DrawCargoSelection(kWholeCargoDisplay, 0);
    PGX_DrainDrawQueue();
    constexpr Color kBoxBlue{0, 0, 165};
    constexpr Color kHighlight{82, 82, 255};
    EXPECT_TRUE(Shows(ColumnPixels({{20, 44}, {10, 6}}), kBoxBlue));       // the second row, plain
    EXPECT_TRUE(Shows(ColumnPixels({{20, 35}, {4, 7}}), kHighlight));      // the first, highlighted
    EXPECT_TRUE(Shows(ColumnPixels({{40, 35}, {18, 7}}), {82, 255, 255})); // and the units it holds
    // Moves the highlight from row 0 to row 1, nine pixels lower. The old row has to be redrawn
    // plain as well.
    DrawCargoSelection(0, 1);
    PGX_DrainDrawQueue();
    EXPECT_FALSE(Shows(ColumnPixels({{20, 35}, {4, 7}}), kHighlight));
    EXPECT_TRUE(Shows(ColumnPixels({{20, 44}, {4, 7}}), kHighlight));
}

} // namespace
