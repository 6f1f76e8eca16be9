/*
 * Derives the physical data of a body from its seed, so that the same body in the same place gets
 * the same values again. ComputePlanetCharacteristics seeds the shared generator, lets the helpers
 * draw in turn and puts the caller's state back at the end. Later helpers read what earlier ones
 * stored in SurfaceInfo, above all typeRow, and a draw added, dropped or moved changes the values
 * after it as well as the state returned.
 */
#include "vtl/planets/planet_characteristics.h"

#include <algorithm>
#include <array>

#include "support/random.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// The physical data are drawn one value at a time in a fixed order: the state reached seeds the body's life.
std::uint32_t Rand16() {
    return Random_next() & 0xFFFF;
}

constexpr std::array<std::uint8_t, 6> kEnergyByStarColor{4, 3, 1, 0, 5, 2};
constexpr std::array<std::uint16_t, 6> kDensityByClass{20, 33, 60, 100, 150, 200};
constexpr int kFreezing = 273;
constexpr int kColdLimit = -40;
constexpr int kHotLimit = 100;
constexpr std::uint16_t kOrbitUnit = 512; ///< Shows as 1.00 on the scan screen.

void StarEnergyClass(const SystemVisit& visit, SurfaceInfo& info) {
    info.starSize = visit.star.type;
    // Without a current star colour 0 is taken, which gives energy 4.
    const int color = CurrentStar != nullptr ? StarColor(*CurrentStar) : 0;
    info.starEnergy = kEnergyByStarColor[static_cast<std::size_t>(color) % kEnergyByStarColor.size()];
    const int energy = info.starEnergy + 1;
    // Energy 4 counts as 5, which makes an intensity of 5, 25 or 100 for star size 0, 1 or larger.
    info.starIntensity = static_cast<std::uint16_t>(info.starSize == 0   ? energy
                                                    : info.starSize == 1 ? energy * 5
                                                                         : energy * 20);
}

int GreenhouseBase(int temperature) {
    if (temperature >= kHotLimit)
        return 200;
    return temperature >= kColdLimit ? 20 : 0;
}

std::int16_t BodyTemperature(const SurfaceInfo& info, std::uint16_t orbitDistance, bool greenhouse) {
    // The double root comes to 90, so e is 8310 times the star's intensity.
    const int k = IntegerSqrt(IntegerSqrt(67000000));
    const int e = k * info.starIntensity * 277 / 3;
    // A body can only sit on its star when a special system puts it there; it is then as hot as at one unit.
    const int d = std::max<int>(1, IntegerSqrt(static_cast<std::uint32_t>(orbitDistance) * 10000 / kOrbitUnit));
    // At a distance of 512 the root d is 100. With an intensity of 5, e is 41550 and t is 415 -
    // 273 = 142 degrees.
    int t = e / d - kFreezing;
    const int atmosphere = AtmosphereClassOf(*info.typeRow);
    // The draw below happens just on this branch, so a call without the greenhouse effect sees
    // different numbers in the steps that follow.
    if (greenhouse && atmosphere <= 2) {
        // The base comes from the temperature before warming. At 15 degrees and class 1, m is 20
        // << 1 = 40 and the body warms by 40 to 60. Below -40 m is 0 and nothing is added, but the
        // draw is still used up.
        const int m = GreenhouseBase(t) << atmosphere;
        const auto draw = static_cast<int>(Rand16());
        t += m + draw % (m / 2 + 1);
    }
    return static_cast<std::int16_t>(t);
}

std::uint16_t BodyDayLength(const SurfaceInfo& info) {
    // Gas giants use one draw, for 80 to 159; other bodies use two.
    if (SizeClass(*info.typeRow) == PlanetSize::GasGiant)
        return static_cast<std::uint16_t>(Rand16() % 80 + 80);
    // True for 26 of the 256 byte values, about one body in ten; the length is then 12000 to 59999
    // instead of 150 to 299.
    const auto slow = (Random_next() & 0xFF) % 10 == 0;
    const auto draw = Rand16();
    return static_cast<std::uint16_t>(slow ? draw % 48000 + 12000 : draw % 150 + 150);
}

std::int16_t BodyAxialTilt() {
    // Ten draws of 0 to 18 add up to 0 to 180, so the tilt runs from -90 to 90 and gathers around
    // 0.
    int tilt = -90;
    for (int draw = 0; draw < 10; ++draw)
        tilt += static_cast<int>(Rand16() % 19);
    return static_cast<std::int16_t>(tilt);
}

struct AirClass {
    std::uint16_t weather;
    std::uint16_t base;
};

// Ordered from thin to thick air. Weather is kept in steps of 32, which the final shift by 5 turns
// into a class.
constexpr std::array<AirClass, 4> kAirClasses{{{32, 10}, {64, 75}, {128, 200}, {192, 2500}}};

void AtmosphereClass(SurfaceInfo& info, std::int16_t temperature, std::uint16_t orbitDistance) {
    if (SizeClass(*info.typeRow) == PlanetSize::GasGiant) {
        info.atmosphere = 65535;
        info.weather = 224 >> 5;
        return;
    }
    info.atmosphere = 0;
    info.weather = 0;
    const int typeClass = AtmosphereClassOf(*info.typeRow);
    if (typeClass == kNoAtmosphere)
        return;
    // Cold thins the air by one class and heat thickens it by one. Class 0 in the cold and class 3
    // in the heat fall off the table and leave the body without air. Exactly -40 and 100 degrees
    // change nothing here.
    const int a = typeClass - (temperature < kColdLimit ? 1 : 0) + (temperature > kHotLimit ? 1 : 0);
    if (a < 0 || a > 3)
        return;
    int weather = kAirClasses[static_cast<std::size_t>(a)].weather;
    const int base = kAirClasses[static_cast<std::size_t>(a)].base;
    // Whole units, so anything under 1024 counts as near. The shift of 32 keeps weather within 0
    // to 224, and the class within 0 to 7.
    const int distance = orbitDistance / kOrbitUnit;
    if (distance < 2)
        weather += 32;
    else if (distance > 10)
        weather -= 32;
    const auto draw = static_cast<int>(Rand16());
    // Adds up to half the base: a base of 75 gives 75 to 112.
    info.atmosphere = static_cast<std::uint16_t>(base + draw % (base / 2 + 1));
    info.weather = static_cast<std::uint16_t>(weather >> 5);
}

void BodySize(SurfaceInfo& info) {
    const int base = kDensityByClass[static_cast<std::size_t>(DensityClass(*info.typeRow)) % kDensityByClass.size()];
    const auto densityDraw = static_cast<int>(Rand16());
    // Spreads the density about the base: 100 gives 96 to 105. The smallest base is 20, so the
    // divisor is never 0.
    info.density = static_cast<std::uint16_t>(base + base / 20 - densityDraw % (base / 10));
    const auto radiusDraw = Rand16();
    switch (SizeClass(*info.typeRow)) {
    case PlanetSize::Small:
        info.radius = static_cast<std::uint16_t>(radiusDraw % 13 + 25);
        break;
    case PlanetSize::Medium:
        info.radius = static_cast<std::uint16_t>(radiusDraw % 38 + 75);
        break;
    default:
        info.radius = static_cast<std::uint16_t>(radiusDraw % 1200 + 300);
        break;
    }
}

} // namespace

std::uint32_t ComputePlanetCharacteristics(const SystemVisit& visit, SurfaceInfo& info, const PlanetRecord& body) {
    // An artificial body leaves both info and the generator untouched.
    if (body.type == kArtificialBody)
        return 0;
    const std::uint32_t callerState = Random_seed(body.seed);
    StarEnergyClass(visit, info);
    info.typeRow = &PlanetTypeTable[static_cast<std::size_t>(body.type & 127) % kPlanetTypeCount];
    // A moon takes the distance of the planet it circles, since its own orbitRadius is measured
    // from that planet.
    const bool aroundStar = body.parent == nullptr || body.parent == &visit.star;
    info.orbitDistance = aroundStar ? body.orbitRadius : body.parent->orbitRadius;
    // The address tells the purpose: the greenhouse effect applies just when the visit's own
    // surface record is being filled.
    info.temperature = BodyTemperature(info, info.orbitDistance, &info == &visit.surface);
    BodySize(info);
    info.dayLength = BodyDayLength(info);
    // Needs the radius and density from BodySize: 100 and 100 give a gravity of 100.
    info.gravity = static_cast<std::uint16_t>(info.radius * info.density / 100);
    info.axialTilt = BodyAxialTilt();
    // The cap at 255 keeps the class after the shift at 7 or less: a base of 200 with a draw of 95
    // is cut from 295 to 255.
    const int tectonics = std::min<int>(255, static_cast<int>(Rand16() % 96) + info.typeRow->tectonicsBase);
    info.tectonics = static_cast<std::uint16_t>(tectonics >> 5);
    AtmosphereClass(info, info.temperature, info.orbitDistance);
    // Random_seed hands back the state it replaces, so this one call restores the caller's
    // sequence and returns the state that the draws reached.
    return Random_seed(callerState);
}
