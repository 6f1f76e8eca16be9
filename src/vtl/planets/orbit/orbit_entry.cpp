/*
 * Brings the flagship into orbit in stages: a first picture goes up under GraphicsMutex, then the
 * surface, the music and the nodes are made ready without holding this lock, and last the finished
 * map or view is drawn.
 */
#include "vtl/planets/orbit_entry.h"

#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "vtl/game_sound.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/orbit/orbit_zoom.h"
#include "vtl/planets/scan/surface_node_objects.h"
#include "vtl/planets/surface/planet_surface.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"

void EnterPlanetOrbit(Frame* preparedSurface) {
    SystemVisit& visit = *CurrentSystem;
    // After a load in orbit the view is there at once.
    const bool zoom = !PreviousActivity.has(ActivityFlag::LoadPending);
    {
        MutexGuard graphics{GraphicsMutex};
        CreateOrbitContext();
        if (zoom)
            DrawOrbitView(OrbitViewMode::EnterOrbit);
    }
    HaltGameMusic();
    BuildPlanetSurface(visit, *visit.currentBody, preparedSurface ? Frame_GetFrameSet(preparedSurface) : nullptr);
    PickOrbitMusic(visit.currentBody->type & 127);
    MakeSurfaceNodes();
    StartOrbitMusic();
    if (zoom) {
        ZoomIntoOrbit();
        // ZoomIntoOrbit takes GraphicsMutex itself in each step, so the lock is taken here after
        // it. The planet already stands in its place, and the map now replaces the entry picture.
        MutexGuard graphics{GraphicsMutex};
        DrawOrbitView(OrbitViewMode::MapOnly);
    } else {
        MutexGuard graphics{GraphicsMutex};
        DrawOrbitView(OrbitViewMode::WholeView);
    }
}
