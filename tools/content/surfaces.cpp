/*
 * Expands a few colour stops per temperature band into the table pairs for planet surfaces, and
 * draws a preview from them. ReadSurfaces walks the lines of a source: a header starts a world,
 * then its three bands follow in fixed order. Each band becomes 256 level colours through
 * SolidLevel or GiantLevel, which MakeTables packs into a colour table and a translate table.
 * PaintedColour reads that pair back, and SurfacePreview paints only through it, so the preview
 * shows the rounding of the tables too.
 */
#include "surfaces.h"

#include "art/picture.h"
#include "sources.h"
#include "syntax.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

// The order matters twice: a source must list its bands in it, and a band's position here is its
// index in the tables.
constexpr std::array<std::string_view, kTemperatureBands> kBandNames{"cold", "temperate", "hot"};
// MakeTables writes this many zero bytes before the level entries, and PaintedColour skips them.
constexpr size_t kTranslateHeader = 6;
constexpr int kMostComponent = 63;

using Rgb = std::array<double, 3>; // 0..255

Rgb Mix(const Rgb& a, const Rgb& b, double part) {
    return {a[0] + (b[0] - a[0]) * part, a[1] + (b[1] - a[1]) * part, a[2] + (b[2] - a[2]) * part};
}

Rgb Scaled(const Rgb& colour, double factor) {
    return {std::min(255.0, colour[0] * factor), std::min(255.0, colour[1] * factor),
            std::min(255.0, colour[2] * factor)};
}

/// A solid world's levels: the stops are spread evenly over the levels that its ground mostly reaches, and the end
/// colours go on beyond them.
Rgb SolidLevel(const std::vector<Rgb>& stops, int low, int high, size_t level) {
    // With the ground at 100..200 and three stops, level 125 gives 0.5, halfway between the first
    // two stops, and level 150 gives 1.0, the middle stop. ReadHeader makes sure that `high` is
    // above `low`, so the division is sound.
    const double at = std::clamp((static_cast<double>(level) - low) / (high - low), 0.0, 1.0) * (stops.size() - 1.0);
    // At `high` and beyond, `at` is the index of the last stop. Holding `stop` one lower keeps
    // `stop + 1` in range, and the mix then takes the last stop whole. This needs at least two
    // stops, which ReadBand checks.
    const auto stop = std::min(static_cast<size_t>(at), stops.size() - 2);
    return Mix(stops[stop], stops[stop + 1], at - static_cast<double>(stop));
}

// A gas giant's map holds its bands at the levels 32, 96, 160 and 224, roughened around them, and storms just above
// each multiple of 64.
constexpr int kBandSpacing = 64;
// The middle of each span of 64 levels, so band n sits at 64 * n + 32.
constexpr int kBandLevel = 32;
constexpr int kBandPlateau = 7; ///< How far from its level a band keeps its own colour.
constexpr int kStormTop = 12;   ///< The storms' rings reach this far above the multiple of 64.
constexpr size_t kGiantBands = 4;
constexpr size_t kGiantColours = kGiantBands + 2; ///< The bands, then the storms' rim and their eye.

/// Bands keep their colour near their level, lit a little above it, and blend into the next band between levels.
Rgb GiantLevel(const std::vector<Rgb>& colours, size_t level) {
    // Level 101 is band 1 at offset 37.
    const int band = static_cast<int>(level) / kBandSpacing;
    const int offset = static_cast<int>(level) % kBandSpacing;
    // Offsets 0 to 12 run from the rim to the eye, whichever band they lie in: level 70 has offset
    // 6 and is an even mix of the two.
    if (offset <= kStormTop)
        return Mix(colours[kGiantBands], colours[kGiantBands + 1], static_cast<double>(offset) / kStormTop);
    const int fromLevel = offset - kBandLevel;
    // Offsets 25 to 39 keep the band's colour, at 0.86 to 1.14 of its brightness. Level 101 lies 5
    // above its band's level and gets 1.10.
    if (std::abs(fromLevel) <= kBandPlateau)
        return Scaled(colours[static_cast<size_t>(band)], 1.0 + 0.02 * fromLevel);
    // The remaining offsets blend two neighbours. Below the plateau the lower neighbour is the
    // previous band, and above it the band itself.
    const int below = fromLevel < 0 ? band - 1 : band;
    // Adding the count before the remainder turns -1 into 3, so the levels under the first band
    // blend from the last one.
    const auto from = static_cast<size_t>((below + static_cast<int>(kGiantBands)) % static_cast<int>(kGiantBands));
    const auto to = (from + 1) % kGiantBands;
    const int start = kBandLevel + kBandPlateau;
    const int span = kBandSpacing - 2 * kBandPlateau;
    // Measured from the top of the lower band's plateau. Level 20 gives 20 + 64 - 39 = 45 of 50,
    // so nine tenths of the upper band's colour.
    const int into = (fromLevel < 0 ? offset + kBandSpacing : offset) - start;
    // The factors 1.14 and 0.86 equal the brightness at the plateaus' edges, so the blend joins
    // them without a jump.
    return Mix(Scaled(colours[from], 1.0 + 0.02 * kBandPlateau), Scaled(colours[to], 1.0 - 0.02 * kBandPlateau),
               static_cast<double>(into) / span);
}

// Rounds 0..255 to 0..63: 255 gives 63 and 128 gives 32.
int Component(double channel) {
    return std::clamp(static_cast<int>(std::lround(channel * kMostComponent / 255.0)), 0, kMostComponent);
}

/// The colour entry holds each distinct colour of the levels once, in the order in which the levels first use it.
void MakeTables(SurfaceTables& world, size_t band, const std::vector<Rgb>& levels) {
    // Keyed by the rounded components, so levels whose colours differ only before rounding share
    // one entry.
    std::map<std::array<int, 3>, size_t> indexOf;
    std::string palette;
    std::string translation(kTranslateHeader, '\0');
    for (const Rgb& colour : levels) {
        const std::array<int, 3> components{Component(colour[0]), Component(colour[1]), Component(colour[2])};
        // The size is taken before the insertion, so a new colour gets the next free index and a
        // known one keeps its own.
        const auto [found, added] = indexOf.try_emplace(components, indexOf.size());
        if (added)
            for (const int component : components)
                palette += static_cast<char>(component);
        // There are 256 levels at most, so the index fits a byte.
        translation += static_cast<char>(found->second);
    }
    // The braces build a string of two characters, which keeps the leading zero byte. Three
    // distinct colours give the bytes 0 and 2, then nine components.
    world.colours[band] = std::string{'\0', static_cast<char>(indexOf.size() - 1)} + palette;
    world.translations[band] = translation;
}

std::vector<Rgb> ReadColours(const Words& words) {
    std::vector<Rgb> colours;
    for (const std::string& word : words) {
        const std::vector<double> channels = ParseColour(word);
        colours.push_back({channels[0], channels[1], channels[2]});
    }
    return colours;
}

// Splits at tabs as well as spaces, unlike SplitAtBlanks.
Words WordsOf(const std::string& line) {
    std::istringstream in{line};
    Words words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

struct WorldHeader {
    SurfaceTables world;
};

WorldHeader ReadHeader(const Words& words) {
    WorldHeader header;
    header.world.name = words.size() > 1 ? words[1] : "";
    if (words.size() == 3 && words[2] == "giant") {
        header.world.giant = true;
        return header;
    }
    // Anything but a four-word "solid" header leaves the range empty, so all malformed headers end
    // in the one error below.
    const Words range = words.size() == 4 && words[2] == "solid" ? Split(words[3], "..") : Words{};
    if (range.size() != 2)
        throw std::runtime_error{"expected 'world NAME solid LOW..HIGH' or 'world NAME giant'"};
    const auto low = static_cast<int>(ParseNumber(range[0]));
    const auto high = static_cast<int>(ParseNumber(range[1]));
    header.world.lowLevel = low;
    header.world.highLevel = high;
    // Equal levels are refused as well, because SolidLevel divides by their difference.
    if (low < 0 || high > static_cast<int>(kSurfaceLevels) - 1 || low >= high)
        throw std::runtime_error{"the levels of the ground run from 0 to 255, the lower first"};
    return header;
}

void ReadBand(WorldHeader& header, size_t band, const Words& words) {
    const std::vector<Rgb> stops = ReadColours({words.begin() + 1, words.end()});
    // These counts guard the indexing in GiantLevel and SolidLevel, so they must be checked before
    // the levels are made.
    if (header.world.giant ? stops.size() != kGiantColours : stops.size() < 2)
        throw std::runtime_error{header.world.giant ? "a giant's band has four band colours, a rim and an eye"
                                                    : "a band of solid ground has at least two colours"};
    std::vector<Rgb> levels;
    for (size_t level = 0; level < kSurfaceLevels; ++level)
        levels.push_back(header.world.giant ? GiantLevel(stops, level)
                                            : SolidLevel(stops, header.world.lowLevel, header.world.highLevel, level));
    MakeTables(header.world, band, levels);
}

} // namespace

// `current` is the world being read and `bands` the number of its bands so far, which is also the
// index of the next one expected.
std::vector<SurfaceTables> ReadSurfaces(const std::string& path, std::string_view text) {
    std::vector<SurfaceTables> worlds;
    std::optional<WorldHeader> current;
    size_t bands = 0;
    // Runs at each new header and once after the last line. It does nothing before the first
    // world, and refuses one whose bands are incomplete.
    auto finish = [&] {
        if (!current)
            return;
        if (bands != kTemperatureBands)
            throw SourceError{current->world.where,
                              "the world '" + current->world.name + "' needs its cold, temperate and hot bands"};
        worlds.push_back(std::move(current->world));
    };
    for (const SourceLine& line : MeaningfulLines(path, text)) {
        const Words words = WordsOf(line.text);
        if (words[0] == "world") {
            finish();
            current = AtPlace(line.where, [&] { return ReadHeader(words); });
            // ReadHeader does not know the line, so the place is set here; `finish` needs it for
            // its error.
            current->world.where = line.where;
            bands = 0;
            continue;
        }
        // The test for a full world must come before the lookup, since kBandNames has no entry at
        // index 3. A fourth band is reported with the last name.
        if (!current || bands == kTemperatureBands || words[0] != kBandNames[bands])
            throw SourceError{line.where, "expected 'world' or the band '" +
                                              std::string{kBandNames[std::min(bands, kTemperatureBands - 1)]} + "'"};
        AtPlace(line.where, [&] { ReadBand(*current, bands, words); });
        ++bands;
    }
    finish();
    return worlds;
}

std::array<uint8_t, 3> PaintedColour(const SurfaceTables& world, size_t band, size_t level) {
    // The cast to an unsigned byte keeps indexes above 127 from turning negative where char is
    // signed.
    const auto index = static_cast<uint8_t>(world.translations[band][kTranslateHeader + level]);
    std::array<uint8_t, 3> painted{};
    for (size_t channel = 0; channel < painted.size(); ++channel) {
        // Skips the two range bytes, then three components per colour: index 5, green, is byte 2 +
        // 15 + 1 = 18.
        const auto v = static_cast<uint8_t>(world.colours[band][2 + 3 * index + channel]);
        // Drops the lowest of the six bits and fills the low three from the top ones. 63 gives 248
        // + 7 = 255, while 32 and 33 both give 132.
        painted[channel] = static_cast<uint8_t>((v >> 1) << 3 | v >> 3);
    }
    return painted;
}

namespace {

// The preview's made-up ground: fault lines for solid worlds, spread over the levels that the stops cover; bands and a
// storm for giants. It only shows how the colours sit together, and is no map that the game would make.
constexpr int kPatchWidth = 256;
constexpr int kPatchHeight = 40;
constexpr int kStripHeight = 6;
constexpr int kGap = 4;
constexpr int kColumns = 2;

// A xorshift generator with a fixed start, so the same worlds give the same preview on each run.
class PreviewNoise {
public:
    // The added 1 gives seed 0 a nonzero state; from zero, the shifts would yield zero for ever.
    explicit PreviewNoise(uint32_t seed) : state{seed * 2654435761U + 1} {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below(int bound) { return static_cast<int>(next() % static_cast<uint32_t>(bound)); }

private:
    uint32_t state;
};

// Each line raises one side of the patch by a step and lowers the other, so a cell ends as the sum
// of 300 steps of 1 up or down.
std::vector<int> SolidPatch(PreviewNoise& noise, int low, int high) {
    constexpr int kLines = 300;
    std::vector<int> cells(static_cast<size_t>(kPatchWidth * kPatchHeight), 0);
    for (int line = 0; line < kLines; ++line) {
        const int top = noise.below(kPatchWidth);
        const int bottom = noise.below(kPatchWidth);
        const int width = 1 + noise.below(kPatchWidth - 1);
        const int step = noise.below(2) == 0 ? -1 : 1;
        for (int y = 0; y < kPatchHeight; ++y) {
            const int start = top + (bottom - top) * y / kPatchHeight;
            for (int x = 0; x < kPatchWidth; ++x) {
                // The distance to the right of the line, wrapped round the patch: x 10 with a
                // start of 20 gives 246.
                const int into = ((x - start) % kPatchWidth + kPatchWidth) % kPatchWidth;
                cells[static_cast<size_t>(y * kPatchWidth + x)] += into < width ? step : -step;
            }
        }
    }
    // Such sums typically stray by about the root of the number of lines, here 17. Dividing by it
    // makes that a quarter of the range: for 80..180 a sum of 17 lands near level 154.
    const double spread = (high - low) / 4.0 / std::sqrt(static_cast<double>(kLines));
    for (int& cell : cells)
        cell = std::clamp(static_cast<int>((low + high) / 2.0 + cell * spread), 0, 255);
    return cells;
}

// Every six rows the ground moves one band up or down, wrapping from 224 to 32 and back. The first
// and last rows of a band swirl to roughen its edges.
std::vector<int> GiantPatch(PreviewNoise& noise) {
    constexpr int kBandRows = 6;
    std::vector<int> cells(static_cast<size_t>(kPatchWidth * kPatchHeight));
    int level = kBandLevel + kBandSpacing * noise.below(4);
    for (int y = 0; y < kPatchHeight; ++y) {
        if (y % kBandRows == 0 && y > 0)
            level = (level + (noise.below(2) == 0 ? kBandSpacing : 256 - kBandSpacing)) % 256;
        const bool edge = y % kBandRows == 0 || y % kBandRows == kBandRows - 1;
        const double phase = noise.below(100) / 10.0;
        for (int x = 0; x < kPatchWidth; ++x) {
            const int swirl = edge ? static_cast<int>(14 * std::sin(x / 7.0 + phase) * std::sin(x / 23.0)) : 0;
            cells[static_cast<size_t>(y * kPatchWidth + x)] = level + noise.below(8) - 3 + swirl;
        }
    }
    // A multiple of 64 or 4 above it. With at most 8 added inside the rings, the storm stays
    // within kStormTop and so in the storm colours.
    const int stormLevel = kBandSpacing * noise.below(4) + 4 * noise.below(2);
    for (int y = 10; y < 30; ++y)
        for (int x = 100; x < 160; ++x) {
            const double r = std::hypot((x - 130) / 30.0, (y - 20) / 10.0);
            if (r <= 1)
                cells[static_cast<size_t>(y * kPatchWidth + x)] = stormLevel + (r > 0.8    ? 0
                                                                                : r > 0.55 ? 2
                                                                                : r > 0.3  ? 4
                                                                                           : 8);
        }
    for (int& cell : cells)
        cell = (cell % 256 + 256) % 256;
    return cells;
}

Pixel PixelOf(const std::array<uint8_t, 3>& colour) {
    return {colour[0] / kFullChannel, colour[1] / kFullChannel, colour[2] / kFullChannel, 1};
}

} // namespace

std::string SurfacePreview(const std::vector<SurfaceTables>& worlds) {
    constexpr int kBandWidth = kPatchWidth + kGap;
    constexpr int kRowHeight = kStripHeight + kPatchHeight + kGap;
    // Rounded up, and the left column fills first: five worlds give three rows, with worlds 0 to 2
    // on the left and 3 and 4 on the right.
    const int rows = static_cast<int>((worlds.size() + kColumns - 1) / kColumns);
    Picture sheet{{0, 0, kColumns * (static_cast<int>(kTemperatureBands) * kBandWidth + 3 * kGap), rows * kRowHeight},
                  kBlack};
    for (size_t w = 0; w < worlds.size(); ++w) {
        const SurfaceTables& world = worlds[w];
        const int left = static_cast<int>(w) / rows * (static_cast<int>(kTemperatureBands) * kBandWidth + 3 * kGap);
        const int top = static_cast<int>(w) % rows * kRowHeight;
        PreviewNoise noise{static_cast<uint32_t>(w)};
        // Made once per world, so its three bands colour the same ground and can be compared.
        std::vector<int> patch;
        if (world.giant) {
            patch = GiantPatch(noise);
        } else {
            patch = SolidPatch(noise, world.lowLevel, world.highLevel);
        }
        for (size_t band = 0; band < kTemperatureBands; ++band) {
            const int x0 = left + static_cast<int>(band) * kBandWidth;
            // The strip is as wide as there are levels, so x is the level itself.
            for (int x = 0; x < kPatchWidth; ++x)
                for (int y = 0; y < kStripHeight; ++y)
                    sheet.at(x0 + x, top + y) = PixelOf(PaintedColour(world, band, static_cast<size_t>(x)));
            for (int y = 0; y < kPatchHeight; ++y)
                for (int x = 0; x < kPatchWidth; ++x)
                    sheet.at(x0 + x, top + kStripHeight + y) = PixelOf(PaintedColour(
                        world, band, static_cast<size_t>(patch[static_cast<size_t>(y * kPatchWidth + x)])));
        }
    }
    return EncodePng(sheet, false);
}
