#pragma once

// The colours of the planet types' surfaces. A ".planets" source describes each type by a few colour stops for each of
// its three temperature bands; from them come its colour table and its translate table, which the game reads by the
// keys "planet.NAME.colortable" and "planet.NAME.translatetable".

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// Cold (-40 degrees and below), temperate (up to 100) and hot.
inline constexpr size_t kTemperatureBands = 3;
inline constexpr size_t kSurfaceLevels = 256;

struct SurfaceTables {
    std::string name;
    bool giant = false;
    std::string where;
    int lowLevel = 0; ///< Of solid ground: the stops spread evenly over these map levels.
    int highLevel = 0;
    /// For each band: the first and the last colour index, then red, green and blue of 0..63 for each.
    std::array<std::string, kTemperatureBands> colours;
    /// For each band: six zero bytes, then the colour index that paints each level of the map.
    std::array<std::string, kTemperatureBands> translations;
};

/// Reads a ".planets" source. Throws at a mistake.
std::vector<SurfaceTables> ReadSurfaces(const std::string& path, std::string_view text);

/// The 8-bit red, green and blue of a map level, as the game paints it.
std::array<uint8_t, 3> PaintedColour(const SurfaceTables& world, size_t band, size_t level);

/// A PNG with a row for each type, in the order of the source: for each band, the levels 0 to 255 through its
/// tables, and beside them a patch of made-up ground in those colours.
std::string SurfacePreview(const std::vector<SurfaceTables>& worlds);
