/*
 * Keeps one drawing context for the map window, made when first asked for, and draws the map, the
 * revealed nodes and the landing cursor through it. The landing price also lives here and is
 * worked out from the surface gravity of the current system.
 */
#include "vtl/planets/scan/scan_context.h"

#include <algorithm>
#include <utility>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "vtl/planets/orbit/orbit_layout.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/scan/landing_cursor.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/starsystem/system_visit.h"

namespace {

DrawContext* scanContext = nullptr;

constexpr std::uint32_t kMostLandingFuel = 300;

} // namespace

DrawContext* GetScanContext(bool* made) {
    const bool making = scanContext == nullptr;
    if (making)
        scanContext = NewScreenContext(&kMapWindowClip);
    if (made)
        *made = making;
    return scanContext;
}

void FreeScanContext() {
    FreeContext(scanContext);
}

void RestoreRectFromExtra(const Rect& rect) {
    Rect clip{};
    Context_GetClipRect(clip);
    Rect area{rect.corner + clip.corner, rect.extent};
    // Evenness is judged on the rect's own y, before the clip corner is added. A rect at y 5 with
    // height 10 goes to y 4 with height 11, so its bottom edge stays put.
    if ((rect.corner.y & 1) != 0) {
        area.corner.y = static_cast<std::int16_t>(area.corner.y - 1);
        area.extent.height = static_cast<std::int16_t>(area.extent.height + 1);
    }
    Screen_RestoreFromExtra(&area);
}

void RefreshSurfaceMap(const LandingPoint* landing) {
    MutexGuard graphics{GraphicsMutex};
    ContextScope context{GetScanContext()};
    DrawBatch batch;
    DrawSurfaceMapWindow(0, kBlack);
    DrawMarkedNodes(true);
    if (landing) {
        PlaceLandingCursor(*landing);
        DrawLandingCursor();
    }
}

std::uint32_t LanderFuelCost() {
    // Gravity 100 costs 200; from gravity 150 up the cap of 300 holds.
    return std::min<std::uint32_t>(2U * CurrentSystem->surface.gravity, kMostLandingFuel);
}
