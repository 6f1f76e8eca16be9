#pragma once

// Colour maps, and the frames that are drawn through them.

#include "art/picture.h"

#include <array>
#include <cstdint>
#include <optional>

constexpr int kColoursInMap = 256;

using MapColour = std::array<uint8_t, 3>;

/// One colour map, and which of its indexes the source gives. Index 0 of a paletted frame is always clear.
struct ColourMap {
    std::array<MapColour, kColoursInMap> colours{};
    std::array<bool, kColoursInMap> given{};
};

/// A ".palette" source. Without a slot its maps install side by side from map 0 on; with one, each is an entry of its
/// own that installs into that slot.
struct Palette {
    std::optional<int> slot;
    std::vector<ColourMap> maps;

    /// The map that paletted frames name.
    [[nodiscard]] int frameMap() const { return slot.value_or(0); }
};

Palette ReadPalette(const std::string& path, std::string_view source);

/// The game's colour table: one entry of all maps, or with a slot an entry a map.
std::string CompilePalette(const std::string& path, const std::string& source);

/// A frame as colour indexes. Index 0 is clear.
struct PalettedPicture {
    Box box;
    std::vector<uint8_t> indexes;
};

/// Each pixel that is at least half covered becomes the nearest given colour of the palette's first map, over black;
/// the others become clear.
PalettedPicture Quantised(const Picture& picture, const Palette& palette);

/// The frame in the colours of one map.
Picture Coloured(const PalettedPicture& picture, const ColourMap& map);

/// An 8-bit PNG whose palette is the map.
std::string EncodePalettedPng(const PalettedPicture& picture, const ColourMap& map);
