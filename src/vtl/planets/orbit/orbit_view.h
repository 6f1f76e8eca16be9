#pragma once

// The orbit view of the body that the flagship circles: the planet turning in the upper part of the space window and
// the surface map below it. It is loaded by EnterPlanetOrbit, driven by RunOrbitMenu and freed by ReleasePlanetData.
// All of it runs on the game thread.

#include "graphics/color.h"

struct DrawContext;
struct SystemVisit;

/// OrbitContext: the screen, clipped to the space window above the map window. It exists from orbit entry to release.
void CreateOrbitContext();
void DeleteOrbitContext();

/// The context of the map window, made on first use and freed with the orbit view.
DrawContext* MapWindowContext();
void FreeMapWindowContext();

enum class OrbitViewMode {
    MapOnly,    ///< The map window alone.
    WholeView,  ///< The frame, the planet and the map, cross-faded in.
    EnterOrbit, ///< The frame and the picture of the way in, cross-faded in.
};

/// Draws the view and saves its area to the extra screen, from which the zoom erases. The caller holds GraphicsMutex.
void DrawOrbitView(OrbitViewMode mode);

/// The map, with rows 0..`scannedRow` under a tint of `tint`; opaque black for the plain map. The caller holds
/// GraphicsMutex with the map window's context current.
void DrawSurfaceMapWindow(int scannedRow, Color tint);

/// Stamps every element that a scan has revealed, from the head of the queue or from its tail. The caller holds
/// GraphicsMutex.
void DrawMarkedNodes(bool forward);

/// The bevelled bar above the map window. The caller holds GraphicsMutex.
void DrawMapWindowFrame();

/// Frees the whole orbit view of the current system, and stops the music of the orbit.
void ReleasePlanetData();

/// Chooses the track of the orbit for a planet type; its music is loaded on first use and kept.
void PickOrbitMusic(int type);
/// Plays the chosen track, unless music plays already.
void StartOrbitMusic();
/// Frees the orbit's music, when a game ends.
void FreeOrbitMusic();

/// The lander's font, for the reports of special places.
void LoadReportFont(SystemVisit& visit);
void FreeReportFont(SystemVisit& visit);
