#include <gtest/gtest.h>

#include "support/options.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/scan/surface_node_objects.h"
#include "vtl/starsystem/system_exploration.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/starsystem/view_geometry.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr int kHomeStar = 82;

/// A new game in the home system, with text menus and the keys of a player.
class OrbitScan : public ScreenTest {
protected:
    OrbitScan() {
        InitNewGameState();
        CreateCalendar();
        opt_textmenu = PresentationStyle::Pc;
        CurrentStar = &StarCatalogue()[kHomeStar];
        ActivityWord = Activity{ActivityCode::SolarSystem};
    }
    ~OrbitScan() override {
        UnloadSystemGraphics();
        FreeOrbitMusic();
        CurrentStar = nullptr;
        DestroyCalendar();
        FreeGameQueues();
    }

    static int Revealed() {
        int revealed = 0;
        for (const Element& element : ElementQueue)
            revealed += element.flags.has(kRevealedNode) ? 1 : 0;
        return revealed;
    }
};

TEST_F(OrbitScan, AWorldReachedIsScannedFromItsOrbitMenuUntilThePlayerLeavesOrbit) {
    player.wait(200).then([] {
        ASSERT_NE(CurrentSystem, nullptr);
        GameState.global.location.systemPosition = PlanetOrbitPoint(CurrentSystem->star.moonCount - 1);
    });
    // The flagship faces the planet in the middle of its inner view: thrust reaches it.
    player.wait(500).press(SDLK_UP).wait(20000).release(SDLK_UP).then([] {
        ASSERT_NE(CurrentSystem, nullptr);
        EXPECT_EQ(CurrentSystem->orbitRequested, 1U);
        EXPECT_NE(CurrentSystem->orbit.mapImage, nullptr) << "the orbit menu waits for the player";
        EXPECT_EQ(Revealed(), 0);
    });
    // Scan, the first item, opens on "scan all"; a key hurries each sweep.
    player.tap(SDLK_RETURN).wait(1000).tap(SDLK_RETURN);
    for (int sweep = 0; sweep < 3; ++sweep)
        player.wait(300).tap(SDLK_SPACE);
    player.wait(2000).then([] { EXPECT_GT(Revealed(), 0) << "the sweeps revealed the world's nodes"; });
    // Out of the scan screen, then Navigate, the last item, leaves orbit.
    player.tap(SDLK_ESCAPE).wait(1000).tap(SDLK_UP).tap(SDLK_RETURN).wait(3000).then([] {
        ASSERT_NE(CurrentSystem, nullptr);
        EXPECT_EQ(CurrentSystem->orbitRequested, 0U);
        EXPECT_EQ(CurrentSystem->orbit.mapImage, nullptr);
        ActivityWord.set(ActivityFlag::Abort);
    });
    ExploreSolarSys();
}

} // namespace
