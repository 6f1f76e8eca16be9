/*
 * Reads palettes of colour maps from text, compiles them into binary tables, and converts pictures
 * between full colour and palette indexes. ReadPalette does all the checking, and CompilePalette
 * builds on it. Quantised matches pixels against the first map only, while Coloured and
 * EncodePalettedPng take whichever map the caller passes. Index 0 is clear in both Quantised and
 * Coloured.
 */
#include "palette.h"

#include "sources.h"
#include "syntax.h"
#include "tables.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <png.h>
#include <stdexcept>

namespace {

constexpr size_t kMostMaps = 250;
constexpr int kClear = 0;
constexpr float kHalfCovered = 0.5F;

/// "A-B:GRADIENT" spreads the gradient over the indexes A to B; a plain gradient spreads over all of them.
void ReadRun(ColourMap& map, const std::string& word) {
    int first = 0;
    int last = kColoursInMap - 1;
    std::string gradient = word;
    if (const size_t colon = word.find(':'); colon != std::string::npos) {
        const Words ends = Split(word.substr(0, colon), "-");
        // A single index such as "7:GRADIENT" is a run of one, and "16-31:GRADIENT" spreads over
        // 16 indexes.
        first = static_cast<int>(ParseNumber(ends[0]));
        last = ends.size() == 2 ? static_cast<int>(ParseNumber(ends[1])) : first;
        // Checked before the loop below, which writes to the map without looking at its bounds.
        if (ends.size() > 2 || first < 0 || last < first || last >= kColoursInMap)
            throw std::runtime_error{"'" + word + "' names no run of indexes within 0-255"};
        gradient = word.substr(colon + 1);
    }
    const int count = last - first + 1;
    for (int i = 0; i < count; ++i) {
        const auto channels = ParseColour(ValueAtStep(gradient, i, count));
        for (size_t c = 0; c < channels.size(); ++c)
            map.colours[first + i][c] = static_cast<uint8_t>(channels[c]);
        // Keeps a colour that was set apart from one left at its default, which NearestIndex must
        // not choose.
        map.given[first + i] = true;
    }
}

ColourMap ReadMap(const std::string& line) {
    ColourMap map;
    // Words apply from left to right, so a later run overwrites the indexes it shares with an
    // earlier one.
    for (const std::string& word : SplitAtBlanks(line))
        ReadRun(map, word);
    return map;
}

std::string MapBytes(const ColourMap& map) {
    std::string bytes;
    for (const MapColour& colour : map.colours)
        bytes.append(colour.begin(), colour.end());
    return bytes;
}

int DistanceSquared(const MapColour& a, const std::array<int, 3>& b) {
    int sum = 0;
    for (size_t c = 0; c < a.size(); ++c)
        sum += (a[c] - b[c]) * (a[c] - b[c]);
    return sum;
}

// Skips index 0, so that an opaque pixel does not turn clear, and skips colours that were not
// given. Of equally near colours the lowest index wins. A map that gives no other colour yields 0,
// which ReadPalette rules out for the first map.
uint8_t NearestIndex(const ColourMap& map, const std::array<int, 3>& colour) {
    int best = kClear;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = kClear + 1; i < kColoursInMap; ++i)
        if (const int distance = DistanceSquared(map.colours[i], colour); map.given[i] && distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    return static_cast<uint8_t>(best);
}

} // namespace

Palette ReadPalette(const std::string& path, std::string_view source) {
    Palette palette;
    for (const SourceLine& line : MeaningfulLines(path, source)) {
        // Errors thrown while reading a line are tied to that line's place in the source.
        AtPlace(line.where, [&] {
            if (!line.text.starts_with("slot ")) {
                palette.maps.push_back(ReadMap(line.text));
                return;
            }
            const double slot = ParseNumber(line.text.substr(line.text.find(' ') + 1));
            if (!palette.maps.empty() || palette.slot || slot < 0 || slot >= static_cast<double>(kMostMaps))
                throw std::runtime_error{"'slot N' comes once, before the maps, with N from 0 to 249"};
            palette.slot = static_cast<int>(slot);
        });
    }
    // Without a slot the limit shrinks by frameMap(), so a value of 100 there leaves room for 150
    // maps.
    const size_t most = palette.slot ? kMostMaps : kMostMaps - static_cast<size_t>(palette.frameMap());
    if (palette.maps.empty() || palette.maps.size() > most)
        throw SourceError{path, "a palette holds 1 to " + std::to_string(most) + " maps"};
    // Starts past index 0, since a colour there is never matched to a pixel. Quantised needs at
    // least one other colour to choose from.
    if (std::ranges::none_of(palette.maps[0].given.begin() + 1, palette.maps[0].given.end(), std::identity{}))
        throw SourceError{path, "the first map gives no colour beside index 0, which is clear"};
    return palette;
}

std::string CompilePalette(const std::string& path, const std::string& source) {
    const Palette palette = ReadPalette(path, source);
    const auto slot = static_cast<char>(palette.frameMap());
    // Without a slot all maps share one table entry; with one, each map becomes an entry of its
    // own, and all of those carry the same slot.
    if (!palette.slot) {
        std::string entry{slot, static_cast<char>(palette.maps.size() - 1)};
        for (const ColourMap& map : palette.maps)
            entry += MapBytes(map);
        return BinaryTable({entry});
    }
    std::vector<std::string> entries;
    for (const ColourMap& map : palette.maps)
        entries.push_back(std::string{slot, slot} + MapBytes(map));
    return BinaryTable(entries);
}

PalettedPicture Quantised(const Picture& picture, const Palette& palette) {
    // All pixels start clear, so the loop only has to fill in the covered ones.
    PalettedPicture paletted{picture.box, std::vector<uint8_t>(picture.pixels.size(), kClear)};
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const Pixel pixel = picture.pixels[i];
        // Indexes know no partial cover: a pixel at exactly half counts as opaque, and anything
        // less stays clear.
        if (pixel.a < kHalfCovered)
            continue;
        const auto byte = [](float channel) {
            // Clamped before scaling, so channels outside 0 to 1 cannot leave the range of a byte.
            return static_cast<int>(std::lround(std::clamp(channel, 0.0F, 1.0F) * kFullChannel));
        };
        // Needs at least one map, which ReadPalette guarantees.
        paletted.indexes[i] = NearestIndex(palette.maps[0], std::array{byte(pixel.r), byte(pixel.g), byte(pixel.b)});
    }
    return paletted;
}

// Clear pixels keep the value a new Picture gives them; all others become fully opaque, so soft
// edges do not come back after Quantised.
Picture Coloured(const PalettedPicture& picture, const ColourMap& map) {
    Picture coloured{picture.box};
    for (size_t i = 0; i < picture.indexes.size(); ++i) {
        if (picture.indexes[i] == kClear)
            continue;
        const MapColour& colour = map.colours[picture.indexes[i]];
        coloured.pixels[i] = {colour[0] / kFullChannel, colour[1] / kFullChannel, colour[2] / kFullChannel, 1};
    }
    return coloured;
}

std::string EncodePalettedPng(const PalettedPicture& picture, const ColourMap& map) {
    std::vector<png_byte> colours;
    for (const MapColour& colour : map.colours)
        colours.insert(colours.end(), colour.begin(), colour.end());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.box.width);
    image.height = static_cast<png_uint_32>(picture.box.height);
    // Pixels are one-byte indexes into a table of RGB colours. The format has no alpha, so index 0
    // is written with its plain colour.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = kColoursInMap;
    // An upper bound for the encoded size, so one write is enough. The call then sets the size to
    // the bytes really used, and the return cuts off the rest.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(size, '\0');
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.indexes.data(), 0, colours.data()) == 0)
        throw std::runtime_error{image.message};
    return bytes.substr(0, size);
}
