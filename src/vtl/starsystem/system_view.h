#pragma once

// The pictures of the system view: what it loads once a game, the star background and the prepared view frame of a
// visit, and the drawing of the outer view (star and planets) and of an inner view (a planet and its moons). The
// caller holds GraphicsMutex for all of it.

#include "sound/music.h"
#include "vtl/starsystem/system_geometry.h"

struct Frame;
struct StringEntry;
struct SystemVisit;

/// Loaded by LoadSystemGraphics and kept until the game ends.
struct SystemViewArt {
    Frame* background = nullptr;       ///< "graphics.orbitbackground": stars, artificial bodies, the shield.
    Frame* flagship = nullptr;         ///< Sixteen facings.
    StringEntry* planetMaps = nullptr; ///< "colortable.orbplan": one colour map for each planet colour code.
    Frame* planets = nullptr;
    StringEntry* starMaps = nullptr; ///< "colortable.truespace": one for each star colour.
    Frame* suns = nullptr;
    MusicRef music = nullptr;
};
inline SystemViewArt SystemArt;

/// Loads what is not loaded yet; nothing when the background stars are. False when a picture is missing.
bool LoadSystemGraphics();
void UnloadSystemGraphics();
/// The frames and planet types that body placement uses.
BodyArt SystemBodyArt();

/// Installs the colour map of the body's colour code.
void SetBodyColorMap(const PlanetRecord& body);

/// The star field behind the view, the same for every visit of a star. Made when there is none.
void MakeStarBackground(std::uint32_t starSeed);
void FreeStarBackground();
/// Stamps the star field at the corner of the current context; nothing while there is none.
void StampStarBackground();
/// The frame of background, orbits and bodies that each flight frame stamps. Freeing nulls it, and the next drawing
/// makes a new one.
void FreePreparedViewFrame();
bool HasPreparedViewFrame();

/// Draws the view into the prepared frame and then into the current context.
void DrawOuterView(SystemVisit& visit);
void DrawInnerView(SystemVisit& visit);
/// Stamps the prepared view frame at the corner of the current context.
void StampViewFrame();
