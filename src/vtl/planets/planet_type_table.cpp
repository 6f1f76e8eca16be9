/*
 * Builds two read-only tables at compile time: the properties of each planet type and the class of
 * each element. Row and D pack readable arguments into the bytes that the header's accessors, such
 * as DensityClass and ColorCode, take apart again, so a change to the packing must be made on both
 * sides. MakeElementClasses spreads a short list of runs over one byte per element. Both tables
 * are indexed directly by number. Their external linkage comes from the header's extern
 * declarations, so that header must be included here.
 */
#include "vtl/planets/planet_type_table.h"

#include <initializer_list>

namespace {

// Packs one deposit: D(69, 2, 8) holds element 69 and 2 << 4 | 8 = 40, from which 40 >> 4 gives
// back the quality 2 and 40 & 15 the count 8. Quality and count must each stay within 0..15. A
// count of 16 would set the lowest bit of the quality, and a quality of 16 would be cut off by the
// cast.
constexpr DepositPair D(int element, int quality, int count) {
    return {static_cast<std::uint8_t>(element), static_cast<std::uint8_t>(quality << 4 | count)};
}

// Packs one table row from plain numbers. For oolite, kind is 0 | 1 << 2 | 8 << 4 = 132, from
// which SizeClass, TopographyKind and ColorCode get 0, 1 and 8 back; density 4 with atmosphere 2
// gives 4 | 2 << 4 = 36. Only the tectonics base has a whole byte to itself.
constexpr PlanetTypeRow Row(PlanetSize size, int topography, int colorCode, int tectonicsBase, int densityClass,
                            int atmosphereClass, std::array<std::uint16_t, 4> parameters,
                            std::initializer_list<DepositPair> deposits) {
    // Nothing checks the ranges, and a value too wide for its bits spreads into its neighbour: a
    // topography of 4 would land in the lowest bit of the colour code. Since kNoAtmosphere is 15,
    // the most a nibble can hold, no real atmosphere class may use that number.
    PlanetTypeRow row{
        .kind = static_cast<std::uint8_t>(static_cast<int>(size) | topography << 2 | colorCode << 4),
        .tectonicsBase = static_cast<std::uint8_t>(tectonicsBase),
        .densityAndAtmosphere = static_cast<std::uint8_t>(densityClass | atmosphereClass << 4),
        .deposits = {},
        .topography = parameters,
    };
    // A default DepositPair names element 0, which is a real element, so all eight slots are
    // marked empty before the given ones go in. Yttric passes two pairs and keeps kNoDeposit in
    // slots 2 to 7; a gas giant passes none and keeps it in all eight.
    row.deposits.fill({kNoDeposit, 0});
    std::size_t at = 0;
    // Fills from slot 0 in the order given, so empty slots stay at the end. Repeated elements are
    // kept as separate deposits: copper lists element 28 twice. The table is constexpr, so a ninth
    // pair, written past the array, stops the build.
    for (const DepositPair pair : deposits)
        row.deposits[at++] = pair;
    return row;
}

/// Element classes as runs of element ids: each entry is the first id of a run and its class.
struct ClassRun {
    // A run lasts until the element before the next entry's first: {5, 0} followed by {7, 1} gives
    // elements 5 and 6 class 0.
    int first;
    std::uint8_t elementClass;
};

// Entries must rise strictly, because MakeElementClasses compares only the next entry and moves on
// at most once per element. A repeated or out-of-order first would never be matched, and the runs
// after it would be lost. The last entry covers elements 131 and 132.
constexpr ClassRun kClassRuns[] = {
    {0, 0},  {3, 2},  {5, 0},  {7, 1},  {9, 3},  {10, 2}, {13, 0}, {15, 1},  {17, 3},  {18, 2},  {32, 0},
    {34, 1}, {35, 3}, {36, 2}, {42, 6}, {43, 2}, {45, 5}, {47, 2}, {52, 1},  {53, 3},  {54, 2},  {56, 4},
    {71, 2}, {76, 5}, {79, 2}, {83, 6}, {85, 3}, {86, 6}, {94, 0}, {115, 7}, {121, 0}, {127, 7}, {131, 0},
};

// Walks elements and runs side by side, so each element takes the class of the latest run begun.
// At element 3 the next run's first is 3, so the walk moves to {3, 2}; element 4 matches nothing
// and keeps class 2; element 5 moves on to class 0.
constexpr std::array<std::uint8_t, kElementCount> MakeElementClasses() {
    std::array<std::uint8_t, kElementCount> classes{};
    std::size_t run = 0;
    for (int element = 0; element < kElementCount; ++element) {
        // The size test comes first: once the last run is reached there is no next entry to read,
        // and that run holds to the end.
        if (run + 1 < std::size(kClassRuns) && kClassRuns[run + 1].first == element)
            ++run;
        classes[static_cast<std::size_t>(element)] = kClassRuns[run].elementClass;
    }
    return classes;
}

} // namespace

// Saved games and placement store type numbers, so no row may move. Each deposit is D(element, quality, most).
constexpr std::array<PlanetTypeRow, kPlanetTypeCount> PlanetTypeTable{
    /* 0 oolite */ Row(
        PlanetSize::Small, 1, 8, 40, 4, 2, {230, 2, 200, 150},
        {D(66, 1, 4), D(67, 1, 4), D(68, 1, 4), D(69, 1, 4), D(70, 1, 4), D(45, 1, 4), D(46, 1, 4), D(76, 1, 4)}),
    /* 1 yttric */ Row(PlanetSize::Small, 1, 8, 40, 4, 1, {250, 2, 80, 200}, {D(69, 2, 8), D(38, 2, 8)}),
    /* 2 quasidegenerate */ Row(PlanetSize::Small, 0, 1, 80, 4, kNoAtmosphere, {500, 1, 0, 160}, {D(118, 1, 4)}),
    /* 3 lanthanide */
    Row(PlanetSize::Small, 1, 5, 140, 4, 0, {250, 2, 80, 200},
        {D(56, 1, 4), D(57, 1, 4), D(58, 1, 4), D(59, 1, 4), D(60, 1, 4), D(61, 1, 4), D(63, 1, 4), D(64, 1, 4)}),
    /* 4 treasure */
    Row(PlanetSize::Small, 0, 5, 0, 5, 0, {500, 1, 0, 160},
        {D(45, 2, 4), D(46, 2, 4), D(46, 2, 4), D(76, 2, 4), D(78, 2, 4), D(77, 2, 4)}),
    /* 5 urea */ Row(PlanetSize::Small, 1, 5, 140, 2, 2, {230, 2, 200, 150}, {D(98, 0, 4), D(105, 1, 4)}),
    /* 6 metal */
    Row(PlanetSize::Small, 1, 2, 40, 4, 2, {230, 2, 200, 150},
        {D(25, 2, 8), D(27, 2, 4), D(22, 1, 4), D(46, 1, 4), D(91, 2, 4), D(15, 1, 4), D(28, 2, 4)}),
    /* 7 radioactive */
    Row(PlanetSize::Small, 1, 2, 0, 5, 0, {250, 2, 80, 200},
        {D(84, 1, 4), D(86, 1, 4), D(87, 1, 4), D(88, 1, 4), D(89, 1, 4), D(90, 1, 4)}),
    /* 8 opalescent */
    Row(PlanetSize::Small, 1, 6, 40, 2, kNoAtmosphere, {400, 1, 100, 190},
        {D(61, 0, 4), D(63, 0, 4), D(17, 0, 4), D(2, 0, 4), D(13, 0, 4), D(32, 0, 4)}),
    /* 9 cyanic */ Row(PlanetSize::Small, 0, 1, 0, 1, 0, {500, 1, 0, 160}, {D(106, 2, 8)}),
    /* 10 acid */
    Row(PlanetSize::Small, 1, 1, 40, 3, 0, {250, 2, 80, 200},
        {D(100, 2, 4), D(101, 2, 4), D(103, 2, 4), D(102, 2, 4), D(104, 2, 4), D(132, 2, 4)}),
    /* 11 alkali */ Row(PlanetSize::Small, 1, 1, 40, 3, 1, {250, 2, 80, 200}, {D(19, 1, 4), D(55, 1, 4), D(37, 1, 4)}),
    /* 12 halide */
    Row(PlanetSize::Small, 1, 1, 0, 2, 0, {250, 2, 80, 200},
        {D(8, 1, 4), D(34, 1, 4), D(34, 1, 4), D(84, 1, 4), D(52, 1, 4)}),
    /* 13 green */ Row(PlanetSize::Small, 1, 1, 80, 3, 2, {230, 2, 200, 150}, {D(58, 2, 4), D(59, 2, 4)}),
    /* 14 copper */ Row(PlanetSize::Small, 0, 1, 0, 4, 1, {500, 1, 0, 160}, {D(28, 2, 8), D(28, 2, 8)}),
    /* 15 carbide */ Row(PlanetSize::Small, 1, 3, 40, 3, 0, {400, 1, 100, 190}, {D(5, 2, 4), D(5, 2, 4), D(5, 2, 4)}),
    /* 16 ultramarine */
    Row(PlanetSize::Small, 1, 0, 0, 1, 2, {200, 2, 100, 100}, {D(35, 1, 4), D(26, 1, 4), D(66, 1, 4)}),
    /* 17 noble */
    Row(PlanetSize::Small, 1, 0, 0, 1, 0, {250, 2, 80, 200},
        {D(9, 0, 4), D(85, 0, 4), D(17, 0, 4), D(35, 0, 4), D(53, 0, 4), D(1, 0, 4)}),
    /* 18 azure */ Row(PlanetSize::Small, 1, 0, 80, 2, 1, {230, 2, 200, 150}, {D(48, 0, 4), D(41, 0, 4), D(22, 0, 4)}),
    /* 19 chondrite */
    Row(PlanetSize::Small, 1, 7, 140, 3, kNoAtmosphere, {500, 1, 100, 190}, {D(108, 2, 4), D(95, 2, 4)}),
    /* 20 purple */ Row(PlanetSize::Small, 1, 7, 40, 2, 0, {230, 2, 200, 150}, {D(74, 1, 4), D(47, 1, 4)}),
    /* 21 superdense */ Row(PlanetSize::Small, 0, 7, 140, 5, 2, {500, 1, 0, 160}, {D(81, 1, 4), D(75, 1, 4)}),
    /* 22 pellucid */ Row(PlanetSize::Small, 1, 7, 0, 2, 0, {400, 1, 100, 190}, {D(130, 0, 1)}),
    /* 23 dust */ Row(PlanetSize::Small, 1, 3, 40, 2, 1, {250, 2, 80, 200}, {D(82, 0, 4), D(12, 0, 4), D(18, 0, 4)}),
    /* 24 crimson */
    Row(PlanetSize::Small, 1, 3, 0, 3, 2, {230, 2, 200, 150},
        {D(55, 0, 4), D(4, 0, 4), D(3, 0, 4), D(82, 0, 4), D(34, 0, 4)}),
    /* 25 cimmerian */
    Row(PlanetSize::Small, 0, 3, 40, 4, kNoAtmosphere, {500, 1, 0, 160},
        {D(99, 1, 4), D(98, 1, 4), D(107, 1, 4), D(2, 1, 4)}),
    /* 26 infrared */ Row(PlanetSize::Small, 1, 3, 40, 3, 2, {400, 1, 100, 190}, {D(79, 2, 4)}),
    /* 27 selenic */ Row(PlanetSize::Small, 1, 4, 0, 2, 0, {230, 2, 200, 150}, {D(25, 0, 4), D(12, 0, 4), D(19, 1, 4)}),
    /* 28 auric */ Row(PlanetSize::Small, 0, 5, 0, 4, 1, {500, 1, 0, 160}, {D(78, 2, 8), D(78, 2, 8), D(78, 2, 8)}),
    /* 29 fluorescent */
    Row(PlanetSize::Medium, 1, 8, 40, 4, 0, {400, 1, 100, 190}, {D(42, 2, 8), D(9, 2, 8), D(85, 0, 4), D(18, 0, 4)}),
    /* 30 ultraviolet */
    Row(PlanetSize::Medium, 1, 8, 80, 4, 2, {250, 2, 80, 200}, {D(83, 2, 8), D(78, 2, 8), D(14, 2, 8), D(20, 1, 4)}),
    /* 31 plutonic */
    Row(PlanetSize::Medium, 1, 5, 40, 4, 2, {250, 2, 80, 200},
        {D(3, 2, 8), D(4, 2, 8), D(56, 1, 4), D(84, 1, 4), D(86, 1, 4), D(21, 0, 4), D(57, 1, 4)}),
    /* 32 rainbow */
    Row(PlanetSize::Medium, 0, 5, 0, 2, 0, {500, 1, 20, 100},
        {D(88, 2, 4), D(89, 2, 4), D(90, 2, 4), D(92, 2, 4), D(93, 2, 4), D(94, 2, 8), D(94, 2, 8)}),
    /* 33 shattered */
    Row(PlanetSize::Medium, 1, 2, 200, 3, kNoAtmosphere, {500, 1, 0, 185},
        {D(45, 2, 8), D(76, 2, 8), D(42, 2, 8), D(83, 2, 8), D(10, 2, 8), D(24, 2, 8), D(23, 2, 8)}),
    /* 34 sapphire */ Row(PlanetSize::Medium, 0, 6, 0, 2, kNoAtmosphere, {80, 1, 0, 128}, {D(129, 2, 8), D(119, 1, 4)}),
    /* 35 organic */
    Row(PlanetSize::Medium, 0, 6, 80, 3, 0, {500, 1, 0, 160}, {D(95, 2, 4), D(105, 2, 4), D(5, 2, 4), D(96, 2, 4)}),
    /* 36 xenolithic */
    Row(PlanetSize::Medium, 1, 6, 40, 3, 1, {400, 1, 100, 190}, {D(12, 2, 8), D(77, 0, 4), D(31, 0, 1)}),
    /* 37 redux */
    Row(PlanetSize::Medium, 1, 1, 40, 3, 0, {500, 1, 0, 190},
        {D(34, 1, 4), D(7, 1, 4), D(8, 1, 4), D(15, 1, 4), D(16, 1, 4), D(52, 1, 4), D(39, 0, 4)}),
    /* 38 primordial */
    Row(PlanetSize::Medium, 1, 1, 200, 3, 2, {250, 2, 10, 200},
        {D(54, 1, 4), D(55, 1, 4), D(36, 1, 4), D(99, 2, 8), D(98, 2, 8)}),
    /* 39 emerald */ Row(PlanetSize::Medium, 0, 1, 0, 2, kNoAtmosphere, {80, 1, 0, 128}, {D(120, 2, 8), D(127, 1, 4)}),
    /* 40 chlorine */
    Row(PlanetSize::Medium, 1, 1, 140, 3, 0, {500, 1, 0, 190},
        {D(16, 2, 4), D(16, 2, 4), D(101, 2, 4), D(101, 2, 4), D(29, 0, 4), D(30, 0, 1)}),
    /* 41 magnetic */
    Row(PlanetSize::Medium, 1, 1, 140, 4, kNoAtmosphere, {400, 1, 100, 190},
        {D(29, 2, 4), D(27, 1, 4), D(117, 0, 1), D(40, 0, 4), D(25, 2, 4)}),
    /* 42 water */
    Row(PlanetSize::Medium, 1, 0, 40, 3, 1, {500, 1, 0, 190},
        {D(25, 0, 4), D(12, 0, 4), D(49, 0, 4), D(81, 0, 4), D(91, 0, 1), D(41, 0, 1)}),
    /* 43 telluric */
    Row(PlanetSize::Medium, 1, 0, 40, 3, 2, {250, 2, 80, 200}, {D(76, 1, 4), D(43, 1, 4), D(80, 1, 4)}),
    /* 44 hydrocarbon */
    Row(PlanetSize::Medium, 0, 0, 40, 3, 0, {500, 1, 0, 160}, {D(125, 2, 8), D(82, 0, 4), D(72, 0, 1)}),
    /* 45 iodine */
    Row(PlanetSize::Medium, 1, 1, 80, 2, 1, {230, 2, 200, 150}, {D(52, 2, 4), D(11, 0, 4), D(73, 0, 1)}),
    /* 46 vinylogous */
    Row(PlanetSize::Medium, 1, 7, 40, 3, kNoAtmosphere, {400, 1, 100, 190},
        {D(21, 0, 4), D(32, 0, 4), D(18, 0, 4), D(74, 0, 4)}),
    /* 47 ruby */ Row(PlanetSize::Medium, 0, 3, 0, 2, 0, {80, 1, 0, 128}, {D(130, 2, 8), D(116, 1, 4)}),
    /* 48 magma */ Row(PlanetSize::Medium, 0, 3, 200, 4, 0, {500, 1, 0, 160}, {D(81, 0, 4), D(27, 0, 4), D(25, 0, 4)}),
    /* 49 maroon */
    Row(PlanetSize::Medium, 1, 3, 0, 2, 1, {230, 2, 200, 150},
        {D(54, 1, 4), D(13, 1, 4), D(14, 1, 4), D(44, 1, 4), D(47, 1, 4)}),
    /* 50 bluegas */ Row(PlanetSize::GasGiant, 2, 0, 0, 0, 2, {10, 2, 8, 29}, {}),
    /* 51 cyangas */ Row(PlanetSize::GasGiant, 2, 6, 0, 0, 2, {10, 2, 8, 29}, {}),
    /* 52 greengas */ Row(PlanetSize::GasGiant, 2, 1, 0, 0, 2, {10, 2, 8, 29}, {}),
    /* 53 greygas */ Row(PlanetSize::GasGiant, 2, 4, 0, 0, 2, {10, 2, 8, 29}, {}),
    /* 54 orangegas */ Row(PlanetSize::GasGiant, 2, 2, 0, 0, 2, {10, 2, 8, 29}, {}),
    /* 55 purplegas */ Row(PlanetSize::GasGiant, 2, 7, 0, 0, 2, {10, 2, 8, 29}, {}),
    /* 56 redgas */ Row(PlanetSize::GasGiant, 2, 3, 0, 0, 2, {10, 2, 8, 29}, {}),
    /* 57 violetgas */ Row(PlanetSize::GasGiant, 2, 8, 0, 0, 2, {10, 2, 8, 29}, {}),
    /* 58 yellowgas */ Row(PlanetSize::GasGiant, 2, 5, 0, 0, 2, {10, 2, 8, 29}, {}),
};

// kNoDeposit, 255, lies outside this table, so a deposit slot has to be tested for it before its
// element is looked up here.
constexpr std::array<std::uint8_t, kElementCount> ElementClassTable = MakeElementClasses();
