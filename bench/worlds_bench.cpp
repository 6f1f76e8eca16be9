// A star system entered: its planets placed, the physical data of every body, and the moons of every planet.

#include "bench/harness/figures.h"
#include "bench/harness/timing.h"
#include "support/random.h"
#include "vtl/planets/planet_characteristics.h"
#include "vtl/starsystem/default_bodies.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

int BuildSystem(const StarRecord& star) {
    SystemVisit visit{};
    CurrentStar = &star;
    visit.star.type = static_cast<std::uint8_t>(StarSizeOf(star));
    // The seed packs the low 16 bits of y above those of x: x = 5 and y = 2 give 0x00020005. The
    // masks keep a negative x from spilling into the half for y. The previous seed is put back at
    // the end.
    const auto caller = Random_seed(static_cast<std::uint32_t>(star.y & 0xFFFF) << 16 | (star.x & 0xFFFF));
    Random_next();
    DefaultPlanets(visit);
    int bodies = 0;
    for (int index = 0; index < visit.star.moonCount; ++index) {
        PlanetRecord& planet = visit.planets[static_cast<std::size_t>(index)];
        planet.parent = &visit.star;
        SurfaceInfo info;
        ComputePlanetCharacteristics(visit, info, planet);
        // The moons draw from the planet's own seed, and the outer seed then returns, so what
        // DefaultMoons draws does not shift the sequence outside it.
        const auto outer = Random_seed(planet.seed);
        DefaultMoons(visit, planet);
        Random_seed(outer);
        for (int m = 0; m < planet.moonCount; ++m) {
            // The moon array is shared by all planets, so these moons must be worked out before
            // the loop reaches the next planet.
            visit.moons[static_cast<std::size_t>(m)].parent = &planet;
            ComputePlanetCharacteristics(visit, info, visit.moons[static_cast<std::size_t>(m)]);
        }
        bodies += 1 + planet.moonCount;
    }
    Random_seed(caller);
    CurrentStar = nullptr;
    return bodies;
}

void WholeSystems(benchmark::State& state) {
    double seconds = 0;
    double systems = 0;
    for (auto _ : state) {
        const CpuStopwatch stopwatch;
        int bodies = 0;
        for (int number = 0; number < kHyperspaceStarCount; ++number)
            bodies += BuildSystem(StarCatalogue()[static_cast<std::size_t>(number)]);
        seconds += stopwatch.seconds();
        systems += kHyperspaceStarCount;
        if (bodies < kHyperspaceStarCount)
            state.SkipWithError("a system had no planet");
    }
    // The limit is a tenth of a thirtieth of a second, about 3,333 microseconds for each system.
    RecordFigure("building a whole star system", 1e6 * seconds / systems, "us", AtMost(1e6 / 30 / 10));
}
BENCHMARK(WholeSystems)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
