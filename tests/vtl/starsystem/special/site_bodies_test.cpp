// The moons that the story's sites lie on exist in the systems as the flagship finds them: a site on a moon that its
// planet lacks could never be reached.

#include <gtest/gtest.h>

#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/starsystem/system_exploration.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

class SiteBodies : public testing::Test {
protected:
    // The member game is built before this body runs, so the new state is made on top of it.
    SiteBodies() { InitNewGameState(); }
    ~SiteBodies() override {
        // CurrentSystem last pointed at a visit local to the loop, so it must not outlive the
        // test.
        CurrentSystem = nullptr;
        CurrentStar = nullptr;
        FreeGameQueues();
    }

    HeadlessGame game;
};

TEST_F(SiteBodies, EveryMoonASiteLiesOnIsThere) {
    const struct {
        const char* site;
        int special;
        // Planets and moons are counted from 0.
        int planet;
        int moon;
    } cases[] = {
        {"the starbase", 1, 2, 0},      {"the lunar strongbox", 1, 2, 1},      {"the Umbrith device", 25, 1, 2},
        {"the Brannoc bomb", 22, 5, 1}, {"the stronghold's guards", 29, 4, 0}, {"the Naddrin caster", 19, 0, 0},
        {"the Tizzek caster", 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        int stars = 0;
        for (const StarRecord& star : StarCatalogue()) {
            if (star.special != c.special)
                continue;
            ++stars;
            SystemVisit visit;
            CurrentStar = &star;
            CurrentSystem = &visit;
            visit.generator = &SelectSystemGenerator(star.special);
            // A cleared location holds no saved planet or orbit, so set-up puts the flagship in no
            // orbit.
            GameState.global.location = {};
            SetUpSystem(visit);
            ASSERT_LT(c.planet, visit.star.moonCount) << "star " << StarNumber(star);
            // The moon index must be below the count: moon 1 of the bomb's planet needs at least
            // two moons.
            EXPECT_GT(int{visit.planets[static_cast<std::size_t>(c.planet)].moonCount}, c.moon)
                << "star " << StarNumber(star);
        }
        // Without this, a special number that no star carries would pass with nothing checked.
        EXPECT_GT(stars, 0);
    }
}

} // namespace
