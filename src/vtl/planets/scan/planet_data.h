#pragma once

// The physical data of the body in orbit, shown above the map window while the scan screen is up: as labelled text
// lines, or as figures beside a panel of icons, as opt_iconicscan says.

#include <array>
#include <string>

struct PlanetRecord;
struct SurfaceInfo;

/// Hundredths with two places and the unit, or with one place from 10 on: "9.99e", "10.0e".
std::string FormatHundredths(const char* unit, long hundredths);

/// "Ultramarine World", "Gas Giant", or the body's own name.
std::string PlanetDataTitle(const PlanetRecord& body);

/// The five rows of each column, the left one first: orbit, atmosphere, temperature, weather, tectonics; mass, radius,
/// gravity, day, tilt.
inline constexpr int kPlanetDataRows = 5;
inline constexpr int kPlanetDataFigures = 2 * kPlanetDataRows;

struct PlanetDataLine {
    const char* label = "";
    std::string value;
};
std::array<PlanetDataLine, kPlanetDataFigures> PlanetDataLines(const SurfaceInfo& info);

/// The same as bare figures, for the icons; the right column holds tilt before day.
std::array<std::string, kPlanetDataFigures> PlanetDataFigures(const SurfaceInfo& info);

/// Draws the data of the CurrentSystem's body in orbit in OrbitContext, in the style that opt_iconicscan chooses.
/// Takes GraphicsMutex for each piece.
void DrawPlanetData();
