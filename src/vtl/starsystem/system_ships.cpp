#include "vtl/starsystem/system_ships.h"

#include <algorithm>
#include <array>

#include "graphics/frame.h"
#include "vtl/battle/engine/arena.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/engine/sized_images.h"
#include "vtl/battle/engine/velocity.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/starsystem/group_flight.h"
#include "vtl/starsystem/system_flight.h"
#include "vtl/starsystem/system_geometry.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/starsystem/view_geometry.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/groups/ship_groups.h"

namespace {

/// Every this many frames the element behind the flagship goes to the end of the list, so that the groups take
/// turns at being drawn on top.
constexpr std::uint8_t kDrawOrderTurn = 42;
/// How long a group that has met the flagship waits before it may meet it again.
constexpr std::uint16_t kWaitAfterEncounter = 100;
constexpr int kGroupIconFrame = 1;

SizedImages FlagshipImages;

/// A group element's flight, its icon and the shape it collides with.
struct GroupElement {
    Element* element = nullptr;
    GroupFlight flight;
    Frame* icon = nullptr;
    SizedImages shape;
};
std::array<GroupElement, kSystemGroupCount> GroupElements;

/// Where the camera shows a pixel of the window: it rests at the closest zoom while no ship is followed.
Point ElementPosition(Point display) {
    const Point corner{kArenaCentre.x - PixelsToWorld(kPlayArea.width) / 2,
                       kArenaCentre.y - PixelsToWorld(kPlayArea.height) / 2};
    return corner + PixelsToWorld(display);
}

int OuterScale() {
    return CurrentSystem ? CurrentSystem->star.orbitRadius : kWholeSystemScale;
}

GroupSky CurrentSky() {
    const FlagshipLocation& location = GameState.global.location;
    GroupSky sky{.shownView = InnerViewPlanet(), .outerScale = OuterScale(), .flagship = location.systemPosition};
    if (CurrentSystem)
        sky.flagshipEntry = {CurrentSystem->star.x, CurrentSystem->star.y};
    return sky;
}

// The flagship element keeps the view it was last in and its draw-order count in bytes that it has no other use for.
std::uint8_t& ShownView(Element& flagship) {
    return flagship.colorStep;
}
std::uint8_t& DrawOrderCount(Element& flagship) {
    return flagship.turnCounter;
}

/// The element behind the flagship, unless it is the last one, goes to the end of the list.
void RotateDrawOrder(Element& flagship) {
    Element* behind = flagship.succ;
    if (!behind || !behind->succ)
        return;
    DetachLink(ElementQueue, *behind);
    InsertLinkBefore(ElementQueue, *behind, nullptr);
}

bool EncounterRequested() {
    return ActivityWord.has(ActivityFlag::StartEncounter);
}

/// The slot of that element, or with null a free slot; null when there is none.
GroupElement* GroupElementOf(const Element* element) {
    const auto found = std::ranges::find(GroupElements, element, &GroupElement::element);
    return found != GroupElements.end() ? &*found : nullptr;
}

Point GroupDisplayPoint(const SystemGroup& group) {
    return OrbitToDisplayPoint(Point{group.x, group.y}, SystemViewScale(group.view, OuterScale()));
}

/// Whichever of the two elements hears of the touch second starts the encounter.
void MarkTouch(Element& self, Element& other) {
    if (other.flags.has(ElementFlag::Collided)) {
        other.flags.clear(ElementFlag::Collided);
        ActivityWord.set(ActivityFlag::StartEncounter);
    } else {
        self.flags.set({ElementFlag::Collided, ElementFlag::NonSolid});
    }
}

void ShowGroupIcon(Element& self) {
    const GroupElement* slot = GroupElementOf(&self);
    if (slot && slot->icon && self.prim().kind == PrimKind::Stamp)
        self.prim().frame = slot->icon;
}

} // namespace

int InnerViewPlanet() {
    const SystemVisit* visit = CurrentSystem;
    if (!visit || !ShowsInnerView(*visit) || !visit->currentBody)
        return 0;
    return static_cast<int>(visit->currentBody - visit->planets.data()) + 1;
}

void FlagshipSystemFrame(Element& self) {
    if (--DrawOrderCount(self) == 0) {
        RotateDrawOrder(self);
        DrawOrderCount(self) = kDrawOrderTurn;
    }
    FlagshipLocation& location = GameState.global.location;
    const int view = InnerViewPlanet();
    // The steering's speeds count whole orbit units a frame: taken in world units, as battles take them, the
    // flagship would need minutes to cross the view of a whole system.
    const Vec2 step =
        StepVelocityXY(GameState.global.flagshipVelocity, kVelocityScale) / SystemMovementDivisor(view, OuterScale());
    const int scale = SystemViewScale(view, OuterScale());
    self.current.position = ElementPosition(OrbitToDisplayPoint(location.systemPosition, scale));
    location.systemPosition += step;
    location.displayPosition = OrbitToDisplayPoint(location.systemPosition, scale);
    self.next.position = ElementPosition(location.displayPosition);
    self.next.frame = Frame_AtIndex(SystemArt.flagship, location.frameIndex);
    self.flags.set(ElementFlag::Changed);
    self.life = 1;

    // A new view is entered untouched: what the flagship met in the last one is not where it is now.
    self.flags.clear(ElementFlag::NonSolid);
    if (view != ShownView(self)) {
        ShownView(self) = static_cast<std::uint8_t>(view);
        self.flags.set(ElementFlag::NonSolid);
    }
    const int grace = GetState(State::TouchGraceFrames);
    if (grace != 0 && !EncounterRequested()) {
        self.flags.set(ElementFlag::NonSolid);
        SetState(State::TouchGraceFrames, grace - 1);
    }
    RebuildTrack(self);
}

void FlagshipGroupCollision(Element& self, Element& other, ContactPoints /*contact*/) {
    if (!EncounterRequested())
        MarkTouch(self, other);
}

Element* MakeFlagshipSystemElement() {
    FlagshipImages = {SystemArt.flagship, SystemArt.flagship, SystemArt.flagship};
    const FlagshipLocation& location = GameState.global.location;
    ElementFlags flags{ElementFlag::Anchored, ElementFlag::Appearing};
    if (GetState(State::TouchGraceFrames) != 0)
        flags.set(ElementFlag::NonSolid);
    Element* flagship = AppendElement({
        .flags = flags,
        .life = 1,
        .hitPoints = 1,
        .massPoints = 1,
        .position = ElementPosition(location.displayPosition),
        .look = PrimKind::Stamp,
        .images = &FlagshipImages,
        .frameIndex = location.frameIndex,
        .preprocess = FlagshipSystemFrame,
        .collision = FlagshipGroupCollision,
    });
    if (flagship) {
        ShownView(*flagship) = static_cast<std::uint8_t>(InnerViewPlanet());
        DrawOrderCount(*flagship) = kDrawOrderTurn;
    }
    return flagship;
}

void SystemGroupFrame(Element& self) {
    GroupElement* slot = GroupElementOf(&self);
    if (!slot) {
        RetireElement(self);
        return;
    }
    SystemGroup& group = *slot->flight.group;
    ReviveElement(self, 1);
    self.flags.clear(ElementFlag::NonSolid);
    self.current.position = ElementPosition(GroupDisplayPoint(group));

    const GroupFrame frame = FlySystemGroup(slot->flight, CurrentSky());
    if (frame.gone) {
        slot->element = nullptr;
        RetireElement(self);
        return;
    }
    self.next.position = ElementPosition(GroupDisplayPoint(group));
    if (!frame.solid)
        self.flags.set(ElementFlag::NonSolid);
    self.prim().kind = frame.shown ? PrimKind::Stamp : PrimKind::None;
    self.flags.set(ElementFlag::Changed);
    RebuildTrack(self);
}

void GroupElementCollision(Element& self, Element& other, ContactPoints /*contact*/) {
    GroupElement* slot = GroupElementOf(&self);
    if (EncounterRequested() || !slot)
        return;
    if (other.elem_collision == FlagshipGroupCollision) {
        SystemGroup& group = *slot->flight.group;
        PendingEngagement = group.slot;
        group.task |= kGroupWaiting;
        group.wait = kWaitAfterEncounter;
        SetRaceGroupOrders(group.race, 255);
        MarkTouch(self, other);
        return;
    }
    const GroupElement* otherSlot = GroupElementOf(&other);
    if (!otherSlot)
        return;
    // Two groups do not fly through each other: the one that runs into a moving group steps back. A group moves
    // in orbit space, where a slow one may move less than a pixel.
    const SystemGroup& otherGroup = *otherSlot->flight.group;
    const bool otherMoved = otherSlot->flight.startPosition != Point{otherGroup.x, otherGroup.y};
    if (self.flags.has(ElementFlag::Collided) || !otherMoved) {
        self.flags.clear(ElementFlag::Collided);
        return;
    }
    other.flags.set(ElementFlag::Collided);
    StepGroupBack(slot->flight);
    self.next.position = self.current.position;
}

Element* MakeSystemGroupElement(SystemGroup& group) {
    GroupElement* slot = GroupElementOf(nullptr);
    if (!slot)
        return nullptr;
    Frame* icon = Frame_AtIndex(group.icons, kGroupIconFrame);
    // Groups touch by a small shape of their own, whatever their race's icon looks like.
    Frame* shapes = StarsFrame ? StarsFrame : icon;
    Frame* shape = StarsFrame ? Frame_Prev(StarsFrame) : icon;
    *slot = {.flight = {.group = &group}, .icon = icon, .shape = {shapes, shapes, shapes}};
    Element* element = AppendElement({
        .flags = {ElementFlag::Anchored, ElementFlag::FiniteLife, ElementFlag::Changed},
        .life = 0,
        .hitPoints = 1,
        .massPoints = 1,
        .position = ElementPosition(GroupDisplayPoint(group)),
        .look = PrimKind::Stamp,
        .images = &slot->shape,
        .frameIndex = shape ? Frame_Index(shape) : 0,
        .postprocess = ShowGroupIcon,
        .collision = GroupElementCollision,
        .death = SystemGroupFrame,
    });
    slot->element = element;
    return element;
}

void SpawnSolarSystemShips() {
    GroupElements = {};
    MakeFlagshipSystemElement();
    if (PendingRaceOrder >= 0) {
        SetRaceGroupOrders(PendingRaceOrder, 0);
        PendingRaceOrder = -1;
    }
    for (SystemGroup& group : GameState.global.systemGroupQueue)
        if (group.alive != 0)
            MakeSystemGroupElement(group);
}
