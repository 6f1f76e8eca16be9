/*
 * Turns a run of random draws into a laid-out set of planets or moons. For each body in turn
 * PlaceSystemBodies draws a type that the star's colour accepts, an orbit radius checked against
 * the bodies placed so far, and a facing, which with the radius gives its position and seed. The
 * refusal loops take as many draws as they need, so one changed table entry or test can shift the
 * bodies after it. Sorting comes last, once no more draws are made.
 */
#include "vtl/planets/body_placement.h"

#include <array>
#include <cstdlib>
#include <span>
#include <utility>

#include "support/log.h"
#include "support/random.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr int kStarColors = 6;
constexpr int kMoonTypeCount = 29;
constexpr int kOrbitLimit = 7936; ///< One past the largest planet orbit radius.
constexpr int kBandWidth = 320;
constexpr int kRefusalsBeforeNeighbours = 500;
constexpr int kRefusalsBeforeAnyRadius = 1000;

/// The planet types that never form around a star of a colour, as ranges of type numbers.
struct TypeRange {
    int first;
    int last;
};

using Refusals = std::array<TypeRange, 8>;

// One row for each star colour, padded with {-1, -1} to eight ranges. A row must leave some type
// below 29 free, or DrawType would never end for a moon there.
constexpr std::array<Refusals, kStarColors> kRefusedTypes{{
    {{{19, 26}, {32, 33}, {39, 39}, {44, 49}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
    {{{0, 1}, {23, 26}, {32, 34}, {46, 49}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
    {{{0, 4}, {6, 6}, {8, 9}, {28, 39}, {47, 47}, {-1, -1}, {-1, -1}, {-1, -1}}},
    {{{0, 4}, {7, 15}, {28, 40}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
    {{{13, 26}, {32, 33}, {40, 45}, {48, 49}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
    {{{0, 3}, {29, 34}, {39, 39}, {47, 47}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
}};

using AcceptRow = std::array<std::uint8_t, kPlanetTypeCount>;

/// 255 where a star colour accepts a type, 0 where it never does. Moons read the first 29 columns.
constexpr std::array<AcceptRow, kStarColors> MakeAcceptTable() {
    std::array<AcceptRow, kStarColors> table{};
    for (std::size_t color = 0; color < table.size(); ++color) {
        table[color].fill(255);
        for (const TypeRange range : kRefusedTypes[color])
            for (int type = range.first; type >= 0 && type <= range.last; ++type)
                table[color][static_cast<std::size_t>(type)] = 0;
    }
    return table;
}

constexpr std::array<AcceptRow, kStarColors> PlanetTypeAcceptTable = MakeAcceptTable();

struct MinOrbitRadius {
    int solid;
    int gasGiant;
};

constexpr std::array<MinOrbitRadius, 3> MinOrbitRadiusTable{{{256, 768}, {512, 832}, {1024, 2112}}};

constexpr std::array<int, kMaxMoons> kMoonRadii{35, 55, 75, 95};

// Bands are 320 units wide: 319 is in band 0, 320 in band 1 and the largest radius, 7935, in band
// 24.
int BandOf(int radius) {
    return (radius >> 6) / 5;
}

// The second byte of a draw picks the type and the low byte is held against the accept table:
// 0x2334 gives a moon type 35 % 29 = 6, and its low byte, 52, passes if the colour accepts type 6.
// A kept type still uses up a draw, but nothing in the loop changes it, so a refused one would
// loop for ever.
void DrawType(PlanetRecord& body, const AcceptRow& accepts, bool moons, bool keepType) {
    for (;;) {
        const auto draw = Random_next();
        if (!keepType)
            body.type = static_cast<std::uint8_t>((draw >> 8 & 0xFF) % (moons ? kMoonTypeCount : kPlanetTypeCount));
        // A kept type stands as if drawn with a low byte of 0, so a drawn type whose low byte is 255 is refused
        // even by a colour that accepts it.
        const auto lowByte = keepType ? 0U : draw & 0xFF;
        if (lowByte < accepts[static_cast<std::size_t>(body.type & 127) % kPlanetTypeCount])
            return;
    }
}

/// The spacing rule can leave a crowded system no free band. Then the neighbour rule goes, and at last any radius.
bool RadiusFits(std::span<const PlanetRecord> placed, int radius, int refusals) {
    if (refusals >= kRefusalsBeforeAnyRadius)
        return true;
    // A planet at 1000 is in band 3, so at first radii 640 to 1599 are refused, and 960 to 1279
    // once the neighbour rule is gone.
    const int closest = refusals >= kRefusalsBeforeNeighbours ? 0 : 1;
    for (const PlanetRecord& other : placed)
        if (std::abs(BandOf(other.orbitRadius) - BandOf(radius)) <= closest)
            return false;
    return true;
}

void DrawPlanetRadius(PlanetRecord& body, std::span<const PlanetRecord> placed, int starSize) {
    const MinOrbitRadius& minimum = MinOrbitRadiusTable[static_cast<std::size_t>(starSize) % 3];
    const int least = (body.type & 127) >= kFirstGasGiantType ? minimum.gasGiant : minimum.solid;
    for (int refusals = 0;; ++refusals) {
        // Runs from least to 7935. For a gas giant at star size 0, least is 768, so a draw of
        // 10000 gives 768 + 10000 % 7168 = 3600.
        const int radius =
            least + static_cast<int>((Random_next() & 0xFFFF) % static_cast<unsigned>(kOrbitLimit - least));
        if (RadiusFits(placed, radius, refusals)) {
            if (refusals >= kRefusalsBeforeNeighbours)
                LogPrint(LogLevel::Warning, "A crowded star system placed a planet at radius %d after %d refusals.",
                         radius, refusals);
            body.orbitRadius = static_cast<std::uint16_t>(radius);
            return;
        }
    }
}

void DrawMoonRadius(PlanetRecord& moon, std::span<const PlanetRecord> placed) {
    for (int refusals = 0;; ++refusals) {
        const int radius = kMoonRadii[(Random_next() & 0xFFFF) % kMoonRadii.size()];
        bool taken = false;
        for (const PlanetRecord& other : placed)
            taken = taken || other.orbitRadius == radius;
        // Two moons can share a radius only after 1000 refusals.
        if (!taken || refusals >= kRefusalsBeforeAnyRadius) {
            moon.orbitRadius = static_cast<std::uint16_t>(radius);
            moon.moonCount = 0;
            return;
        }
    }
}

/// An exchange sort, as the records of taken nodes are matched to bodies by their sorted place.
void SortByOrbitRadius(std::span<PlanetRecord> bodies) {
    // Equal radii can change places: 5a, 5b, 3 becomes 3, 5b, 5a, as the first swap carries 5a to
    // the end. A stable sort would order such bodies differently.
    for (std::size_t i = 0; i + 1 < bodies.size(); ++i)
        for (std::size_t j = bodies.size() - 1; j > i; --j)
            if (static_cast<std::int16_t>(bodies[i].orbitRadius) > static_cast<std::int16_t>(bodies[j].orbitRadius))
                std::swap(bodies[i], bodies[j]);
}

} // namespace

Point OrbitPosition(int radius, int facing) {
    // The shift rounds down, so a product of -1 gives -1 where a division would give 0. Seeds are
    // packed from these values, so the rounding counts.
    const int x = radius * SineTable[static_cast<std::size_t>(WrapAngle(facing + 16))] >> 14;
    const int y = radius * SineTable[static_cast<std::size_t>(WrapAngle(facing))] >> 14;
    return {x, y};
}

void PlaceSystemBodies(SystemVisit& visit, int count, PlanetRecord* records, bool keepTypes) {
    // Only the address tells moons from planets, so records must be the start of the visit's own
    // array.
    const bool moons = records == visit.moons.data();
    if (count == kRandomBodyCount) {
        do
            count = static_cast<int>((Random_next() & 0xFFFF) % 10);
        while (count == 0);
        visit.star.moonCount = static_cast<std::uint8_t>(count);
    }
    const std::span<PlanetRecord> bodies{records, static_cast<std::size_t>(count)};
    const int color = CurrentStar != nullptr ? StarColor(*CurrentStar) : 0;
    const AcceptRow& accepts = PlanetTypeAcceptTable[static_cast<std::size_t>(color) % kStarColors];
    for (std::size_t index = 0; index < bodies.size(); ++index) {
        PlanetRecord& body = bodies[index];
        DrawType(body, accepts, moons, keepTypes);
        if (moons)
            DrawMoonRadius(body, bodies.first(index));
        else
            DrawPlanetRadius(body, bodies.first(index), visit.star.type);
        const Point at = OrbitPosition(body.orbitRadius, static_cast<int>(Random_next() & 63));
        body.x = at.x;
        body.y = at.y;
        body.seed = PackBodySeed(at.x, at.y);
    }
    SortByOrbitRadius(bodies);
}
