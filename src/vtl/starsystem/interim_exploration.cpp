#include "graphics/color_map.h"
#include "support/random.h"
#include "vtl/planets/orbit/orbit_menu.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/screen/screen_fades.h"
#include "vtl/starsystem/exploration.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/travel/stars/star_catalogue.h"

// Until the system view is flown, a visit to a star system goes straight into the orbit of its first inhabited
// world (the home planet, at home) and ends when the player leaves that orbit.

namespace {

constexpr int kHomeSystem = 1;
constexpr int kHomeWorld = 2;
constexpr std::uint32_t kInterimSystemSeed = 1234;

} // namespace

void ExploreSolarSys() {
    SystemVisit visit{};
    CurrentSystem = &visit;
    const int special = CurrentStar ? CurrentStar->special : kHomeSystem;
    visit.generator = &SelectSystemGenerator(static_cast<std::uint8_t>(special));
    for (PlanetRecord& planet : visit.planets)
        planet.parent = &visit.star;
    Random_seed(kInterimSystemSeed);
    visit.generator->makePlanets(visit);
    PlanetRecord& planet = visit.planets[special == kHomeSystem ? kHomeWorld : 0];
    for (PlanetRecord& moon : visit.moons)
        moon.parent = &planet;
    Random_seed(planet.seed);
    visit.generator->nameBody(visit, planet);
    visit.generator->makeMoons(visit, planet);
    visit.currentBody = &planet;

    // A new game begins here: the screen comes up from black.
    PreviousActivity = Activity{};
    CMap_FadeScreen(FadeKind::ToNormal, 0);
    visit.generator->orbitContents(visit, planet);
    RunOrbitMenu();
    ReleasePlanetData();
    CurrentSystem = nullptr;
}
