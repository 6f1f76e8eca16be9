#pragma once

// The solar-system activity: the flagship flies among a star's bodies, the view zooms towards the star, a planet shows
// its moons, a body reached is orbited, and flying out of the whole system's view leaves it. The place in the system
// is recorded so that a saved game resumes in the same view, or in orbit.

#include <cstddef>
#include <span>

struct PlanetRecord;
struct SystemVisit;

/// Runs the activity until the flagship leaves, an encounter starts, a load or abort is asked for, or the flagship is
/// lost. Game thread.
void ExploreSolarSys();

/// Builds the star's planets from its seed, chains them for drawing, restores the recorded place and sets the
/// steering. Returns the body to go back into orbit of, or null. The caller's random sequence goes on unchanged.
PlanetRecord* SetUpSystem(SystemVisit& visit);

/// The frame function of the activity's input loop: false to end.
bool DoSystemInput(void* state);

/// Draws the view and the ships again and cross-fades the space window to them. The caller holds GraphicsMutex and has
/// the space window selected.
void RedrawWithCrossFade(SystemVisit& visit);

/// Stores the flagship's place into the location fields before a save, or before an encounter from inside.
void RecordSystemPosition();

/// The place of a saved game's summary: the body's own name where it has one, else the location name, with "-A" and
/// on for a moon when the buffer has room. Always ends with a NUL.
void FormatBodyName(std::span<char> buffer);
