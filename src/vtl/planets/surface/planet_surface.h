#pragma once

// A body's surface, made on entering its orbit: the elevation map from its seed, the coloured map of the orbit view
// and the scan screen, the lander's four times larger surface, the relief that shades the sphere and the sphere
// itself. The same body always gives the same map, elevation and relief; only the lander's fine detail differs.

#include <cstdint>
#include <span>

#include "vtl/planets/surface/topography.h"

struct Frame;
struct FrameSet;
struct OrbitViewData;
struct PlanetRecord;
struct PlanetTypeRow;
struct SystemVisit;

/// The topography kinds of PlanetTypeRow::kind.
enum class Topography : std::uint8_t { Craters = 0, DitheredCraters = 1, Bands = 2 };
Topography TopographyOf(const PlanetTypeRow& row);

/// The entry of a type's colour and translate tables for that temperature: 0 at -40 and colder, 1 up to 100, else 2.
int SurfaceTableEntry(int temperature);

/// The elevation map (zeroed), the colour array, the scratch buffer and the two sphere frames; the map images and
/// the glow are made later. Everything is freed by FreeOrbitSurface.
void AllocOrbitSurface(OrbitViewData& orbit);

/// Frees what BuildPlanetSurface made, the colour and translate tables included, and nulls every pointer. A glow
/// set aside by the throbbing style is put back first. The caller holds GraphicsMutex.
void FreeOrbitSurface(SystemVisit& visit);

/// Loads the colour and translate entries of the body's type for the visit's temperature into the visit, which
/// must hold none. Either may be missing; FreeOrbitSurface frees them.
void LoadSurfaceTables(SystemVisit& visit, const PlanetRecord& body);

/// Paints the map into the frame through the visit's translate and colour tables. Nothing is painted without a
/// translate entry of 256 levels; a cell whose colour is not in the colour entry is left as it was.
/// The caller holds GraphicsMutex.
void PaintTopography(const SystemVisit& visit, Frame* frame, const ElevationMap& map);

/// Builds the whole surface of `body`, which the visit's surface data describe, into the visit's orbit view. With a
/// prepared set, its first frame is the map and a second one, if any, gives the elevations; the set then belongs
/// to the surface. Restores the generator and returns the state it reached. Takes GraphicsMutex.
std::uint32_t BuildPlanetSurface(SystemVisit& visit, const PlanetRecord& body, FrameSet* prepared);
