/*
 * Draws the outer and inner views of a solar system and owns the pictures they need. Each view
 * first places its bodies, then draws the star background, orbits and bodies into a prepared
 * off-screen frame, and stamps that frame into the current context. StampViewFrame can repeat the
 * last step without redrawing. The background and the prepared frame are made once and reused
 * until freed, so LoadSystemGraphics and MakeStarBackground should run before the first view is
 * drawn.
 */
#include "vtl/starsystem/system_view.h"

#include <cstddef>
#include <span>

#include "graphics/color_map.h"
#include "graphics/context.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "resources/string_table.h"
#include "support/log.h"
#include "support/random.h"
#include "vtl/content_handles.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/screen/clipped_ellipse.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/game_state.h"
#include "vtl/status/status_titles.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// Together with kSystemViewSize this gives orbits a ratio of 4 to 1, the same that DrawInnerBodies
// passes for its planet's orbit.
constexpr int kOuterVerticalFactor = kSystemViewSize / 4;
/// Every other set of an orbit's points is left out, so that orbits are dotted.
constexpr int kOrbitDotSkip = 1;

// How many of each kind of background star one view shows: a few bright ones and many faint ones.
constexpr int kBrightStarKinds = 8;
// Counts are per kind: the 8 bright kinds give 40 stars in all.
constexpr int kBrightStarsEach = 5;
constexpr int kFaintStarsEach = 30;

Frame* StarBackground = nullptr;
Frame* PreparedViewFrame = nullptr;

std::span<const PlanetTypeRow> PlanetTypeRows() {
    return PlanetTypeTable;
}

/// The prepared frame, made to the size of the current clip whenever there is none.
Frame* PreparedFrame() {
    // The clip is read only when the frame is made; a later change of clip does not resize a frame
    // that exists.
    if (!PreparedViewFrame) {
        Rect clip;
        Context_GetClipRect(clip);
        PreparedViewFrame =
            FrameSet_FirstFrame(FrameSet_New(FrameSetFlag::Pixmap, clip.extent.width, clip.extent.height, 1));
    }
    return PreparedViewFrame;
}

void DrawOrbit(const PlanetRecord& body, int size, int verticalFactor, int scale) {
    Context_SetFgColor(body.orbitColor);
    DrawClippedEllipse(OrbitRect(body, size, verticalFactor, scale), kOrbitDotSkip);
}

void StampBody(const PlanetRecord& body, Point at) {
    Draw_Stamp({.origin = at, .frame = body.frame});
}

// Needs visit.currentBody to be set. The orbits are drawn first so that the planet and its moons
// cover them.
void DrawInnerBodies(const SystemVisit& visit) {
    const PlanetRecord& planet = *visit.currentBody;
    DrawOrbit(planet, 4 * kSystemViewSize, kSystemViewSize, planet.orbitRadius);
    for (int i = 0; i < planet.moonCount; ++i)
        DrawOrbit(visit.moons[static_cast<std::size_t>(i)], 2, 1, 2);

    if (IsShieldedBody(planet.type)) {
        Draw_Stamp({.origin = kSystemViewCentre, .frame = Frame_AtIndex(SystemArt.background, kShieldedPlanetFrame)});
    } else {
        SetBodyColorMap(planet);
        StampBody(planet, kSystemViewCentre);
    }
    for (int i = 0; i < planet.moonCount; ++i) {
        const PlanetRecord& moon = visit.moons[static_cast<std::size_t>(i)];
        // A shielded moon sets no colour map, so the one set last stays current while it is
        // stamped.
        if (!IsShieldedBody(moon.type))
            SetBodyColorMap(moon);
        StampBody(moon, moon.displayPosition);
    }
}

void DrawOuterBodies(const SystemVisit& visit) {
    const int scale = visit.star.orbitRadius;
    for (int i = 0; i < visit.star.moonCount; ++i)
        DrawOrbit(visit.planets[static_cast<std::size_t>(i)], kSystemViewSize, kOuterVerticalFactor, scale);

    // The draw order is a chain of planet indices in which a negative index stands for the star.
    // With three planets, the chain 2, 0, -1, 1 draws planets 2 and 0, then the star, then planet
    // 1 over it. The loop runs once more than there are planets to make room for the star, and
    // ends by count, not by a closing link.
    std::int16_t index = visit.firstInDrawOrder;
    for (int drawn = 0; drawn <= visit.star.moonCount; ++drawn) {
        if (index < 0) {
            if (CurrentStar)
                SetColorMap(CMap_DataOf(StringEntry_AtIndex(SystemArt.starMaps, StarColor(*CurrentStar))));
            StampBody(visit.star, visit.star.displayPosition);
            index = visit.star.nextInDrawOrder;
        } else {
            const PlanetRecord& planet = visit.planets[static_cast<std::size_t>(index)];
            SetBodyColorMap(planet);
            StampBody(planet, planet.displayPosition);
            index = planet.nextInDrawOrder;
        }
    }
}

/// Draws into the prepared frame, then shows it in the current context.
template <class DrawBodies>
void DrawSystemView(DrawBodies drawBodies) {
    // Fetched before FrameDrawing starts, because a new frame takes its size from the caller's
    // clip. The inner scope ends the off-screen drawing, so that the stamp after it lands in the
    // caller's context.
    Frame* prepared = PreparedFrame();
    {
        FrameDrawing offScreen{prepared};
        Draw_Stamp({.origin = {}, .frame = StarBackground});
        drawBodies();
    }
    StampViewFrame();
}

} // namespace

bool LoadSystemGraphics() {
    // The background picture marks the set as loaded, so a further call loads nothing.
    if (SystemArt.background)
        return true;
    SystemArt.background = LoadFirstFrame("graphics.orbitbackground");
    SystemArt.flagship = LoadFirstFrame("graphics.flagship");
    SystemArt.planetMaps = LoadFirstString("colortable.orbplan");
    SystemArt.planets = LoadFirstFrame("graphics.planets");
    SystemArt.starMaps = LoadFirstString("colortable.truespace");
    SystemArt.suns = LoadFirstFrame("graphics.truespacesun");
    SystemArt.music = GetMusicResource("music.space");
    // Only the four pictures decide the result; missing colour maps or music are not reported
    // here.
    const bool complete = SystemArt.background && SystemArt.flagship && SystemArt.planets && SystemArt.suns;
    if (!complete)
        LogPrint(LogLevel::Warning, "LoadSystemGraphics(): the system view lacks pictures");
    return complete;
}

void UnloadSystemGraphics() {
    FreeFrames(SystemArt.background);
    FreeFrames(SystemArt.flagship);
    FreeStrings(SystemArt.planetMaps);
    FreeFrames(SystemArt.planets);
    FreeStrings(SystemArt.starMaps);
    FreeFrames(SystemArt.suns);
    FreeMusic(SystemArt.music);
    // Resetting the whole struct also clears the mark that LoadSystemGraphics tests, so the next
    // call loads again.
    SystemArt = {};
}

BodyArt SystemBodyArt() {
    return {.types = PlanetTypeRows(),
            .planets = SystemArt.planets,
            .background = SystemArt.background,
            .suns = SystemArt.suns};
}

void SetBodyColorMap(const PlanetRecord& body) {
    // The low seven bits select the row: type 0x85 uses row 5. Artificial bodies and types beyond
    // the table leave the current colour map alone.
    const std::size_t type = body.type & 0x7F;
    if (IsArtificialBody(body.type) || type >= PlanetTypeRows().size())
        return;
    // The upper bits of kind number the colour map: a kind of 0x32 gives map 3.
    const int colorCode = PlanetTypeRows()[type].kind >> 4;
    SetColorMap(CMap_DataOf(StringEntry_AtIndex(SystemArt.planetMaps, colorCode)));
}

void MakeStarBackground(std::uint32_t starSeed) {
    // An existing background is kept even if the seed differs; free it first to get another sky.
    if (StarBackground)
        return;
    Rect clip;
    Context_GetClipRect(clip);
    const int width = clip.extent.width;
    const int height = clip.extent.height;
    StarBackground = FrameSet_FirstFrame(FrameSet_New(FrameSetFlag::Pixmap, width, height, 1));
    // Width and height are divisors below, so neither may be zero.
    if (!StarBackground || width <= 0 || height <= 0)
        return;

    FrameDrawing offScreen{StarBackground};
    Context_SetBgColor(kBlack);
    Context_Clear();
    // Seeding makes the sky repeat for the same seed and size. The caller's generator state is
    // kept and put back at the end, so drawing stars does not disturb other random draws.
    const std::uint32_t callersState = Random_seed(starSeed);
    for (int kind = 0; kind < kBackgroundStarFrames; ++kind) {
        Frame* star = Frame_AtIndex(SystemArt.background, kind);
        const int count = kind < kBrightStarKinds ? kBrightStarsEach : kFaintStarsEach;
        for (int i = 0; i < count; ++i) {
            // One draw gives both coordinates, x from the low 16 bits and y from the high 16. With
            // r = 0x00030140 and a width of 300, x is 320 % 300 = 20 and y is 3. Adding or
            // dropping a draw moves every star after it.
            const std::uint32_t r = Random_next();
            const int x = static_cast<int>((r & 0xFFFF) % static_cast<std::uint32_t>(width));
            const int y = static_cast<int>((r >> 16) % static_cast<std::uint32_t>(height));
            Draw_Stamp({.origin = {x, y}, .frame = star});
        }
    }
    Random_seed(callersState);
}

void FreeStarBackground() {
    FreeFrames(StarBackground);
}

void StampStarBackground() {
    if (StarBackground)
        Draw_Stamp({.origin = {}, .frame = StarBackground});
}

void FreePreparedViewFrame() {
    FreeFrames(PreparedViewFrame);
}

bool HasPreparedViewFrame() {
    return PreparedViewFrame != nullptr;
}

void DrawOuterView(SystemVisit& visit) {
    // Placing comes first, since the drawing reads each body's frame, position and place in the
    // draw order.
    PlaceOuterBodies(visit, SystemBodyArt());
    DrawSystemView([&visit] { DrawOuterBodies(visit); });
    // Written after the stamp and not into the prepared frame, so StampViewFrame alone does not
    // bring the coordinates back.
    if (CurrentStar)
        DrawStarCoordinates({CurrentStar->x, CurrentStar->y});
}

// Needs visit.currentBody, whose moons are the ones drawn from visit.moons. The title, like the
// outer view's coordinates, is not part of the prepared frame.
void DrawInnerView(SystemVisit& visit) {
    PlaceInnerBodies(visit, SystemBodyArt());
    DrawSystemView([&visit] { DrawInnerBodies(visit); });
    DrawStatusTitleText(GameState.flagship.locationName.data());
}

// Shows the view drawn last; HasPreparedViewFrame tells whether there is a frame to stamp.
void StampViewFrame() {
    Draw_Stamp({.origin = {}, .frame = PreparedViewFrame});
}
