#include <gtest/gtest.h>

#include "graphics/frame.h"
#include "tests/vtl/status/status_fixture.h"
#include "vtl/content_handles.h"
#include "vtl/core_content.h"
#include "vtl/state/game_state.h"

namespace {

using RaceMarks = StatusTest;

// The status column stands escorts 16 pixels apart in width, and the star map writes a race's label on its sphere.
TEST_F(RaceMarks, EveryRaceHasASmallIconAndALabelThatFitsItsSphere) {
    int races = 0;
    for (const RaceListEntry& race : GameState.global.raceList) {
        ++races;
        SCOPED_TRACE(races - 1);
        const char* name = TextAt(race.strings, 0);
        ASSERT_NE(race.icons, nullptr) << name;
        EXPECT_LE(race.icons->size.width, 16) << name;
        EXPECT_LE(race.icons->size.height, 16) << name;
        EXPECT_GE(Frame_Count(race.icons), 2) << name;
        EXPECT_NE(std::string_view{name}, "") << name;
        EXPECT_LE(std::string_view{name}.size(), 79U) << name;
        EXPECT_LE(TextWidth(TextAt(race.strings, 1), TinyFont), 50) << name;
    }
    EXPECT_EQ(races, kRaceCount);
}

} // namespace
