#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/geometry.h"

/// One star of the galaxy. The catalogue is compiled in, and saved games refer to stars by their number in it.
struct StarRecord {
    std::int16_t x = 0;       ///< Universe units 0..9999, to the right.
    std::int16_t y = 0;       ///< Universe units 0..9999, upward.
    std::uint8_t type = 0;    ///< Colour in bits 5-7, size in bits 3-4, 7 in bits 0-2.
    std::uint8_t special = 0; ///< 0 an ordinary star, else the special system that its generator makes.
    std::uint8_t prefix = 0;  ///< 0 none, else a name prefix 1..14.
    std::uint8_t name = 0;    ///< The cluster's game string.
};

enum class StarSize : std::uint8_t { Dwarf, Giant, Supergiant };

inline constexpr int StarColor(const StarRecord& star) {
    return star.type >> 5;
}

inline constexpr StarSize StarSizeOf(const StarRecord& star) {
    return static_cast<StarSize>((star.type >> 3) & 3);
}

/// The home star, where a new game begins and the starbase orbits, in universe units.
inline constexpr Point kHomeStarPoint{1752, 1450};

inline constexpr int kHyperspaceStarCount = 502;
inline constexpr int kQuasispaceStarCount = 16;
inline constexpr int kCatalogueSize = kHyperspaceStarCount + 1 + kQuasispaceStarCount + 1;

/// The whole table: the stars of hyperspace, a sentinel, those of quasispace and a second sentinel.
std::span<const StarRecord, kCatalogueSize> StarCatalogue();

/// The first star after `after` (from the start of the table when null) that lies within the radii of the point,
/// on each axis, in universe units: 0 asks for that coordinate exactly. Calling it again with the star that it gave
/// lists the whole box, in table order. Searches the stars of quasispace while the flagship is there, else those of
/// hyperspace; a star that is not of that table gives null.
const StarRecord* FindStarNear(const StarRecord* after, Point point, int xRadius, int yRadius);

/// Writes the star's name: its prefix and a blank when it has one, then its cluster's name. Always ends the text
/// with a NUL, cutting it at a character boundary when the buffer is too small.
void BuildStarName(const StarRecord& star, std::span<char> out);

/// Room for any star's full name.
inline constexpr std::size_t kStarNameSize = 64;

/// The star that the flagship is at or in, or null.
inline const StarRecord* CurrentStar = nullptr;

/// The star's position in the catalogue, which saved games and "STARINFO" use.
inline int StarNumber(const StarRecord& star) {
    return static_cast<int>(&star - StarCatalogue().data());
}
