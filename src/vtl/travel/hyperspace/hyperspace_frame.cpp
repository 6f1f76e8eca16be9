/*
 * Builds the hyperspace scene anew around the flagship on every frame. HyperspaceFrameHook moves
 * the calendar and the counter on, then HyperspaceFrame works out the flagship's universe point
 * and the radar scroll once and hands both to the drawing steps. Stars and open portals in radar
 * reach are stamped on the radar, and the near ones also become elements with a life of 1, so they
 * have to be made again next time. The flagship's stored position and the SpaceLayer and OwnPortal
 * states decide what appears and which shape it collides with.
 */
#include "vtl/travel/hyperspace/hyperspace_frame.h"

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "support/random.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/engine/element.h"
#include "vtl/core_content.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/fuel_warning.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/hyperspace/hyperspace_groups.h"
#include "vtl/travel/hyperspace/hyperspace_radar.h"
#include "vtl/travel/hyperspace/hyperspace_view.h"
#include "vtl/travel/hyperspace/space_objects.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

/// Stars and portals within this many universe units on each axis show on the radar...
constexpr Extent kRadarReach{504, 400};
/// ...and within this many they are elements that the flagship may touch.
constexpr Extent kTouchReach{42, 33};

constexpr int kSparkleChance = 7; ///< A mask: one frame in eight.
constexpr int kPortalFrame = 18;  ///< The first of the portal's sizes in the hyperspace set.
constexpr int kStarFramesPerSize = 6;

constexpr int kLongSparkleLife = 14;
constexpr int kShortSparkleLife = 12;

/// Where the portal that a device opened stands: where the flagship was when it was used.
Point PlayerPortalPoint;

// The limits count as inside: at a reach of 504, a point 504 units away still shows.
bool Within(Point a, Point b, Extent reach) {
    return std::abs(a.x - b.x) <= reach.width && std::abs(a.y - b.y) <= reach.height;
}

// The last picture of the ambient set doubles as the small collision shape.
int LastAmbientFrame() {
    return Frame_Count(HyperspaceGraphics.ambient.large) - 1;
}

/// The object collides only in the small shape at its centre, so that the flagship must fly right onto it.
void UseSmallShape(Element& element) {
    // Start and end are the same pixel, so the shape stands still.
    const Point pixels = WorldToPixels(element.current.position);
    element.track = {.end = pixels,
                     .start = {pixels, Frame_AtIndex(HyperspaceGraphics.ambient.large, LastAmbientFrame())}};
}

void UseOwnShape(Element& element) {
    element.track = StandingTrack(element.current);
}

void DrawOnRadar(Point universe, Point origin, int frame) {
    Draw_Stamp({RadarPoint(universe, origin), Frame_AtIndex(HyperspaceGraphics.ambient.large, frame)});
}

void LinkAtHead(Element& element) {
    InsertLinkBefore(ElementQueue, element, ElementQueue.head);
}

struct PortalSight {
    Point where;
    int frame;
};

/// The natural portal first, then the player's; only those that are open.
int OpenPortals(std::array<PortalSight, 2>& portals, Point flagship) {
    // Each of the two blocks below adds at most one portal, which is why an array of two is
    // enough.
    int count = 0;
    const int size = GetState(State::PortalSize);
    if (size != 0) {
        // Two steps of the size share a picture. In hyperspace size 5 gives 2 + 18, picture 20; in
        // quasispace it gives picture 2, without the offset.
        if (InQuasispace())
            portals[count++] = {kQuasispacePortal, size >> 1};
        else
            portals[count++] = {kHyperspacePortal, (size >> 1) + kPortalFrame};
    }
    const int opening = GetState(State::OwnPortal);
    if (opening != 0) {
        // Only the first step records the place, so the portal stays there while the flagship
        // flies on.
        if (opening == 1)
            PlayerPortalPoint = flagship;
        // Steps 1 and 2 show picture 18 and step 3 shows 19. The state goes up by one with each
        // call until kPlayerPortalFull, so calling this twice in a frame would open the portal
        // twice as fast.
        portals[count++] = {PlayerPortalPoint, ((opening - 1) >> 1) + kPortalFrame};
        if (opening < kPlayerPortalFull)
            SetState(State::OwnPortal, opening + 1);
    }
    return count;
}

void ShowPortals(Point flagship, Point origin) {
    std::array<PortalSight, 2> portals{};
    const int count = OpenPortals(portals, flagship);
    for (int i = 0; i < count; ++i) {
        const PortalSight& portal = portals[i];
        if (!Within(portal.where, flagship, kRadarReach))
            continue;
        DrawOnRadar(portal.where, origin, kRadarPortalFrame);
        if (!Within(portal.where, flagship, kTouchReach))
            continue;
        Element* element = MakeHyperspaceObject(portal.where);
        // Without a free element the portal still shows on the radar but cannot be touched in this
        // frame.
        if (!element)
            continue;
        element->showFrame(portal.frame);
        element->current.frame = element->next.frame;
        element->elem_collision = PortalCollision;
        const int layer = GetState(State::SpaceLayer);
        // PassPortal leaves the layer at 3 or 0, so right after a passage the portals get the
        // small shape. In layers 1 and 2 they collide with their whole picture and have
        // PortalElementExpired as their death function.
        if (layer == 1 || layer == 2) {
            element->elem_death = PortalElementExpired;
            UseOwnShape(*element);
        } else {
            UseSmallShape(*element);
        }
        LinkAtHead(*element);
    }
}

Point RadarPosition(const StarRecord& star) {
    return {star.x, star.y};
}

// The meeting in quasispace shows as a supergiant whatever its record says. This holds for the
// radar alone; MakeStarElement uses the size from the record.
int RadarSize(const StarRecord& star) {
    if (InQuasispace() && RadarPosition(star) == kQuasispaceMeeting)
        return static_cast<int>(StarSize::Supergiant);
    return static_cast<int>(StarSizeOf(star));
}

void MakeStarElement(const StarRecord& star) {
    Element* element = MakeHyperspaceObject(RadarPosition(star));
    if (!element)
        return;
    // The pictures lie by size, then by colour: size 2 and colour 3 give 2 * 6 + 3, picture 15.
    element->showFrame(static_cast<int>(StarSizeOf(star)) * kStarFramesPerSize + StarColor(star));
    element->current.frame = element->next.frame;
    element->elem_collision = StarCollision;
    // Compares addresses, so CurrentStar must point at the very record that the search returns.
    // That star gets its whole picture as its shape, unless the player's portal is open.
    if (&star == CurrentStar && GetState(State::OwnPortal) == 0) {
        element->elem_death = StarElementExpired;
        UseOwnShape(*element);
    } else {
        UseSmallShape(*element);
    }
    LinkAtHead(*element);
}

void ShowStars(Point flagship, Point origin) {
    // Each search goes on from the star found before, and null ends the walk.
    for (const StarRecord* star = FindStarNear(nullptr, flagship, kRadarReach.width, kRadarReach.height); star;
         star = FindStarNear(star, flagship, kRadarReach.width, kRadarReach.height)) {
        DrawOnRadar(RadarPosition(*star), origin, kRadarStarFrame + RadarSize(*star));
        if (Within(RadarPosition(*star), flagship, kTouchReach))
            MakeStarElement(*star);
    }
}

std::int32_t WrapInto(std::int32_t value, std::int32_t size) {
    // The remainder takes the sign of the value, hence the added size: -5 in a size of 100 gives
    // 95, and so does -105.
    return (value % size + size) % size;
}

} // namespace

Point FlagshipViewPoint() {
    return DisplayToUniverse({GameState.flagship.x, GameState.flagship.y});
}

// Adds the element's distance from the middle of the window to the stored position. With the
// flagship right at kFlightCentre this equals FlagshipViewPoint.
Point FlagshipUniversePoint(const Element& flagship) {
    return DisplayToUniverse({flagship.next.position.x - kFlightCentre.x + GameState.flagship.x,
                              flagship.next.position.y - kFlightCentre.y + GameState.flagship.y});
}

Element* MakeHyperspaceObject(Point universe) {
    const DisplayPoint display = UniverseToDisplay(universe);
    // The reverse of FlagshipUniversePoint, wrapped so that an object left of or above the arena's
    // origin still gets a position inside it.
    const Point position{WrapInto(display.x + kFlightCentre.x - GameState.flagship.x, kArenaWidth),
                         WrapInto(display.y + kFlightCentre.y - GameState.flagship.y, kArenaHeight)};
    return MakeElement({
        .flags = {ElementFlag::FiniteLife, ElementFlag::Changed},
        .life = 1,
        .massPoints = 1,
        .position = position,
        .look = PrimKind::Stamp,
        .images = &SpaceObjectImages(),
    });
}

void MakeAmbientSparkle() {
    constexpr int kFieldWidth = ScreenWidth - kStatusStripWidth;
    // One draw serves for everything: the low byte gives x, the next byte y, and the three bits
    // above them the kind, long in seven cases of eight.
    const std::uint32_t r = Random_next();
    const int offsetX = static_cast<int>(r & 0xFF) % kFieldWidth - kFieldWidth / 2;
    const int offsetY = static_cast<int>((r >> 8) & 0xFF) % ScreenHeight - ScreenHeight / 2;
    const bool longRun = ((r >> 16) & 7) != 0;
    Element* element = MakeElement({
        .flags = kEffectFlags,
        .life = longRun ? kLongSparkleLife : kShortSparkleLife,
        .thrustCounter = 0,
        .position = {kFlightCentre.x + 4 * offsetX, kFlightCentre.y + 4 * offsetY},
        .look = PrimKind::Stamp,
        .images = &HyperspaceGraphics.ambient,
        .frameIndex = longRun ? kLongSparkleFrame : kShortSparkleFrame,
        .preprocess = AnimateFrameCycle,
    });
    if (element)
        LinkAtHead(*element);
}

void HyperspaceFrame() {
    const Point flagship = FlagshipViewPoint();
    const Point origin = RadarOrigin(flagship);
    {
        const ContextScope radar{RadarContext};
        const DrawBatch batch;
        DrawRadarGrid(flagship.y, flagship.x, origin);
        // Both steps link at the head of the queue, so the portals, made second, end up ahead of
        // the stars.
        ShowStars(flagship, origin);
        ShowPortals(flagship, origin);
        // Takes the origin first, unlike the two calls above; both arguments are Points, so the
        // compiler would not notice a swap.
        UpdateEncounterGroups(origin, flagship);
        DrawRadarFrame();
    }
    // Set after the radar scope has closed, and left current on return.
    Context_MakeCurrent(StatusContext);
    if ((Random_next() & kSparkleChance) == 0)
        MakeAmbientSparkle();
    DrawShownCoordinates(flagship);
}

void HyperspaceFrameHook() {
    CalendarTick();
    StepHyperspaceCounter();
    // Asked after the calendar and the counter have moved. When the game is being left the scene
    // is skipped, but the fuel warning still gets its turn.
    if (!IsLeavingGame())
        HyperspaceFrame();
    BlinkFuelWarning(false);
}
