/*
 * Draws the orbit view in layers and keeps what belongs to it: the contexts, the tinted map, the
 * report font and the orbit music. DrawOrbitView puts the frame, the planet and the map into one
 * batch, fades it in and saves the result to the extra screen, where the zoom finds its
 * background. Map drawing goes through the map window's context, while the frame and bar use
 * SpaceContext. Contexts and surface data last for one orbit and go in ReleasePlanetData; loaded
 * music tracks outlive it until FreeOrbitMusic.
 */
#include "vtl/planets/orbit/orbit_view.h"

#include <algorithm>
#include <array>
#include <utility>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/gfx_resources.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "sound/music.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/content_handles.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/planets/orbit/orbit_layout.h"
#include "vtl/planets/scan/scan_context.h"
#include "vtl/planets/scan/surface_node_objects.h"
#include "vtl/planets/surface/planet_sphere.h"
#include "vtl/planets/surface/planet_surface.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/screen_frame.h"
#include "vtl/status/status_titles.h"

namespace {

constexpr FrameSetFlags kOpaqueFrames{FrameSetFlag::Pixmap};
constexpr Color kBarGrey = Color{82, 82, 82};
constexpr Color kShadowGrey = Color{66, 66, 66};
constexpr Color kLightGrey = Color{132, 132, 132};
constexpr DrawMode kHalfAdditive{.kind = DrawKind::Additive, .factor = 127};

DrawContext* NewScreenContext(const Rect& clip) {
    DrawContext* context = Context_New();
    // The scope makes the new context current just for the two settings below and then gives the
    // caller's context back.
    ContextScope scope{context};
    Context_SetFrame(ScreenFrame);
    Context_SetClipRect(&clip);
    return context;
}

void FillRect(Color color, Rect rect) {
    Context_SetFgColor(color);
    Draw_FilledRect(rect);
}

Rect Box(int x, int y, int width, int height) {
    return {{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)},
            {static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)}};
}

/// The tinted copy of the map, made again when the tint changes.
void TintMap(OrbitViewData& orbit, Color tint) {
    // Just the colour is compared, so the copy holds as long as mapImage keeps its picture.
    if (orbit.tintFrame && orbit.tintColor == tint)
        return;
    if (!orbit.tintFrame)
        orbit.tintFrame = FrameSet_FirstFrame(FrameSet_New(kOpaqueFrames, kMapWidth, kMapHeight, 1));
    ContextScope context{MessageContext};
    // MessageContext is borrowed to draw off the screen; its frame and draw mode are put back
    // below, as it has other users.
    Frame* oldFrame = Context_SetFrame(orbit.tintFrame);
    const Rect whole = Context_FrameRect();
    Context_SetClipRect(nullptr);
    Draw_Stamp({{0, 0}, orbit.mapImage});
    const DrawMode oldMode = Context_SetDrawMode(kHalfAdditive);
    FillRect(tint, whole);
    Context_SetDrawMode(oldMode);
    Context_SetFrame(oldFrame);
    orbit.tintColor = tint;
}

constexpr int kOrbitTracks = 5;

// One slot for each track, null until PickOrbitMusic first needs it. The slots own the music.
std::array<Music*, kOrbitTracks> orbitTracks{};
// Points at one of the tracks above and owns nothing, so FreeOrbitMusic must clear it along with
// them.
Music* orbitMusic = nullptr;

/// The orbit view lies over the system's own star field, which lasts as long as the visit.
void ClearSpaceWindow() {
    ClearToColor(kBlack);
    StampStarBackground();
}

void DrawViewFrame() {
    // The old screen is copied before anything new is drawn, as it is what the cross-fade in
    // DrawOrbitView starts from.
    Screen_CopyToTransition(nullptr);
    DrawScreenFrame();
    DrawFlagshipMessage("");
    DrawStatusTitleText(GameState.flagship.locationName.data());
    // The clearing comes before the bar, which it would otherwise wipe out.
    ClearSpaceWindow();
    DrawMapWindowFrame();
}

} // namespace

void CreateOrbitContext() {
    // An older context is not freed here, so DeleteOrbitContext has to come between two calls.
    OrbitContext = NewScreenContext(kOrbitViewClip);
}

void DeleteOrbitContext() {
    Context_Delete(std::exchange(OrbitContext, nullptr));
}

DrawContext* MapWindowContext() {
    return GetScanContext();
}

void FreeMapWindowContext() {
    FreeScanContext();
}

void DrawMapWindowFrame() {
    ContextScope context{SpaceContext};
    Rect clip{};
    Context_GetClipRect(clip);
    const Rect oldClip = clip;
    // The clip grows by a pixel on the left, the right and below, so that the bevel can lie on the
    // edge of the window. Drawing positions count from the clip's corner, so x = 0 is now one
    // pixel left of the window.
    clip.corner.x = static_cast<std::int16_t>(clip.corner.x - 1);
    clip.extent.width = static_cast<std::int16_t>(clip.extent.width + 2);
    clip.extent.height = static_cast<std::int16_t>(clip.extent.height + 1);
    Context_SetClipRect(&clip);
    const int w = clip.extent.width;
    // With H as the window's own height, h is H + 1. The shadow line is row H - 80, the bar rows H
    // - 79 to H - 77 and the light line row H - 76, which leaves the 75 rows from H - 75 to the
    // map.
    const int h = clip.extent.height;
    {
        DrawBatch batch;
        const Color oldColor = Context_SetFgColor(kBarGrey);
        FillRect(kBarGrey, Box(0, h - kMapWindowRows, w, 3));
        FillRect(kShadowGrey, Box(1, h - kMapWindowRows - 1, w - 1, 1));
        FillRect(kShadowGrey, Box(w - 1, h - 77, 1, 77));
        FillRect(kLightGrey, Box(0, h - 77, 1, 77));
        FillRect(kLightGrey, Box(0, h - 77, w, 1));
        Context_SetFgColor(oldColor);
    }
    // SpaceContext is shared, so it must get its own clip back.
    Context_SetClipRect(&oldClip);
}

void DrawSurfaceMapWindow(int scannedRow, Color tint) {
    OrbitViewData& orbit = CurrentSystem->orbit;
    DrawBatch batch;
    if (tint == kBlack) {
        Draw_Stamp({{0, 0}, orbit.mapImage});
        return;
    }
    TintMap(orbit, tint);
    // At row 74 or beyond the tinted copy covers all 75 rows, and the plain map below it would be
    // drawn for nothing.
    if (scannedRow < kMapHeight - 1)
        Draw_Stamp({{0, 0}, orbit.mapImage});
    if (scannedRow < 0)
        return;
    Rect clip{};
    Context_GetClipRect(clip);
    const Rect oldClip = clip;
    // Row numbers start at 0, so a scannedRow of 20 shows 21 tinted rows. The minimum keeps the
    // clip from growing past the window.
    clip.extent.height = static_cast<std::int16_t>(std::min<int>(clip.extent.height, scannedRow + 1));
    Context_SetClipRect(&clip);
    Draw_Stamp({{0, 0}, orbit.tintFrame});
    Context_SetClipRect(&oldClip);
}

void DrawMarkedNodes(bool forward) {
    const auto stampIfRevealed = [](const Element& element) {
        if (element.flags.has(kRevealedNode))
            Draw_Stamp({element.current.position, element.current.frame});
    };
    // Later stamps cover earlier ones, so the direction decides which of two overlapping nodes
    // lies on top.
    if (forward) {
        for (const Element& element : ElementQueue)
            stampIfRevealed(element);
        return;
    }
    for (const Element* element = ElementQueue.tail; element; element = element->pred)
        stampIfRevealed(*element);
}

void LoadReportFont(SystemVisit& visit) {
    visit.reportFont = LoadFontResource("font.lander");
    visit.reportFontEffect = LoadFirstFrame("graphics.landerfonteffect");
}

void FreeReportFont(SystemVisit& visit) {
    Font_Delete(std::exchange(visit.reportFont, nullptr));
    FreeFrames(visit.reportFontEffect);
}

void DrawOrbitView(OrbitViewMode mode) {
    ContextScope space{SpaceContext};
    Rect clip{};
    Context_GetClipRect(clip);
    {
        // The batch closes before the transition starts and before the area is saved, so both come
        // after the complete picture.
        DrawBatch batch;
        if (mode != OrbitViewMode::MapOnly)
            DrawViewFrame();
        if (mode == OrbitViewMode::EnterOrbit) {
            ContextScope map{MapWindowContext()};
            Frame* picture = LoadFirstFrame("graphics.orbitenter");
            Draw_Stamp({{0, 0}, picture});
            FreeFrames(picture);
        } else {
            if (mode == OrbitViewMode::WholeView)
                DrawPlanetAtCentre(CurrentSystem->orbit);
            ContextScope map{MapWindowContext()};
            DrawSurfaceMapWindow(0, kBlack);
        }
    }
    // MapOnly skipped DrawViewFrame and so has no copy of the old screen to fade from.
    if (mode != OrbitViewMode::MapOnly)
        Screen_StartTransition(kCrossFade, &clip);
    // In EnterOrbit mode no planet has been drawn, so the saved area holds bare stars where the
    // zoom will erase with it.
    Screen_SaveToExtra(&clip);
}

void PickOrbitMusic(int type) {
    // Types share tracks by remainder: type 7 plays track 2. The type must not be negative, or the
    // index would leave the array.
    const auto track = static_cast<std::size_t>(type % kOrbitTracks);
    if (!orbitTracks[track])
        orbitTracks[track] = LoadOrbitMusic(static_cast<int>(track));
    orbitMusic = orbitTracks[track];
}

void StartOrbitMusic() {
    if (orbitMusic && !MusicPlaying(kAnyMusic))
        StartGameMusic(orbitMusic, true, kBackgroundPriority);
}

void FreeOrbitMusic() {
    orbitMusic = nullptr;
    for (Music*& track : orbitTracks)
        FreeMusic(std::exchange(track, nullptr));
}

void ReleasePlanetData() {
    SystemVisit& visit = *CurrentSystem;
    // Playback stops here but the tracks stay loaded for the next orbit.
    HaltGameMusic();
    MutexGuard graphics{GraphicsMutex};
    for (Frame*& objects : visit.surfaceObjects)
        FreeFrames(objects);
    // The surface puts a glow that the throbbing shield set aside back before it frees the glow, once.
    FreeOrbitSurface(visit);
    FreeStrings(visit.report);
    FreeReportFont(visit);
    // A context that is about to be deleted must not stay current, so SpaceContext takes over
    // first.
    Context_MakeCurrent(SpaceContext);
    DeleteOrbitContext();
    FreeMapWindowContext();
}
