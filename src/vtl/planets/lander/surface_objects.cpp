/*
 * Steps everything on the surface during a trip: nodes such as creatures and deposits, and the
 * hazards, shots and explosion that the trip itself makes. StepSurfaceObjects rolls for new
 * hazards, walks ElementQueue, frees what is spent, runs each object's callback, moves it and
 * rebuilds DrawOrderList for drawing and collisions. The callbacks handle flashes, pictures and
 * creature steering. Element fields are reused: massPoints holds a HazardKind, a creature kind
 * with its aware bit, or the worth of a stunned creature, so kTripMade and hitPoints have to be
 * tested before it is read.
 */
#include "vtl/planets/lander/surface_objects.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/frame.h"
#include "support/random.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/battle/engine/velocity.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/lander/planet_side.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/game_state.h"

// clang-format off
const std::array<CreatureKind, kCreatureKinds> CreatureKindTable{{
    {0, 17},   {0, 22},   {64, 19},  {128, 53}, {0, 162},  {18, 33},  {21, 88},  {80, 34},  {146, 131},
    {212, 250},{100, 51}, {37, 18},  {98, 34},  {168, 100},{226, 201},{120, 19}, {57, 17},  {176, 135},
    {121, 47}, {113, 17}, {82, 38},  {89, 36},  {64, 88},  {192, 17}, {18, 16},
    // The beast that guards one special world: it comes at the lander, takes fifteen shots and is worth fifteen.
    {216, 255},
}};
// clang-format on

namespace {

constexpr std::array<Color, 7> kFlashColours{{
    {255, 255, 255},
    {222, 0, 0},
    {255, 57, 0},
    {255, 115, 0},
    {255, 173, 0},
    {255, 231, 0},
    {255, 255, 82},
}};

/// The turn-counter byte: the frames left before the next picture, and below it the frames between two pictures.
constexpr std::uint8_t kEveryThirdFrame = 0x22;
constexpr int kShotLife = 12;
constexpr int kShotSpeed = 192;
constexpr int kExplosionLife = 30;
constexpr int kExplosionHoldCount = 10;
constexpr int kDangerousBoltPercent = 25;
constexpr int kBoltStrikePercent = 10;
constexpr int kFireSpreadPercent = 90;
constexpr int kFireSpreadDistance = 4;
constexpr int kQuakeRumbleFrame = 12;
constexpr int kFireSpreadFrame = 4;
/// A bolt's last frames play in order; the others are its random flicker.
constexpr int kBoltTailFrames = 7;
/// How far a creature's push and how long its wandering.
constexpr int kShotPush = 32;
constexpr int kMinWander = 10;
constexpr int kFleeEdgeWander = 5;

bool IsTripMade(const Element& element) {
    return element.flags.has(kTripMade);
}

HazardKind HazardOf(const Element& element) {
    return static_cast<HazardKind>(element.massPoints);
}

/// The offset of the nearer copy of a point across the wrap, on the screen.
int ScreenXOf(int x) {
    constexpr int kNearerCopyLimit = kSurfaceWidth + (234 - 3 * ScreenWidth) / 2;
    // Both x values must lie within the map, so that one width added or taken off is enough. With
    // the lander at 5 and an object at kSurfaceWidth - 5, the difference of kSurfaceWidth - 10
    // becomes -10, ten to the left of the centre.
    int screenX = kLanderViewCentre.x + x - Lander.position.x;
    if (screenX >= kNearerCopyLimit)
        screenX -= kSurfaceWidth;
    else if (screenX <= -kNearerCopyLimit)
        screenX += kSurfaceWidth;
    return screenX;
}

void MoveObject(Element& element) {
    const Vec2 step = StepVelocityXY(element.velocity, 1);
    if (step == Vec2{})
        return;
    Point& at = element.next.position;
    const int y = at.y + step.y;
    // Surface objects stop at the top and bottom rows. A shot is not held back, since a clamped
    // one would slide along the edge instead of leaving the map.
    at = {WrapSurfaceX(at.x + step.x), element.side == kSurfaceSide ? ClampSurfaceY(y) : y};
}

void PlaceOnScreen(Element& element) {
    const Point at = element.next.position;
    if (element.flags.has(kRevealedNode))
        element.current.position = {at.x / 4, at.y / 4};
    element.prim().point = {ScreenXOf(at.x), kLanderViewCentre.y + at.y - Lander.position.y};
}

void SpawnHazards() {
    // One random number serves three separate rolls, a byte each, out of 256: a fire chance of 64
    // starts a fire in a quarter of the frames. The sound is played here, which leaves spreading
    // fires silent.
    const std::uint32_t d = Random_next();
    if ((d >> 16 & 0xFF) < CurrentLander->fireChance) {
        SpawnSurfaceHazard(HazardKind::Fire);
        PlayLanderSound(LanderSound::Fire);
    }
    if ((d >> 8 & 0xFF) < CurrentLander->quakeChance)
        SpawnSurfaceHazard(HazardKind::Quake);
    if ((d & 0xFF) < CurrentLander->lightningChance)
        SpawnLightning();
}

/// A trip-made object of one side with its first picture.
Element* NewTripObject(int side, HazardKind kind, PrimKind look, Frame* frame) {
    // The element is not in ElementQueue yet: the caller sets its life and place and links it.
    // Null means that no element was free.
    Element* element = AllocElement();
    if (!element)
        return nullptr;
    element->side = side;
    element->flags = ElementFlags{kTripMade};
    element->massPoints = static_cast<std::uint8_t>(kind);
    DisplayPrim& prim = element->prim();
    prim.kind = look;
    prim.color = kWhite;
    prim.frame = frame;
    return element;
}

/// Counts the animation down; true when the next picture is due, and then the count starts again.
bool AnimationDue(Element& element) {
    const int countdown = element.turnCounter & 15;
    if (countdown != 0) {
        element.turnCounter = static_cast<std::uint8_t>((element.turnCounter & 0xF0) | (countdown - 1));
        return false;
    }
    // The high half is the reload value. From 0x22 two calls count 2 down to 0 and return false,
    // the third reloads 2 and returns true; a byte of 0 is due at every call.
    element.turnCounter = static_cast<std::uint8_t>((element.turnCounter & 0xF0) | element.turnCounter >> 4);
    return true;
}

void StepFlash(Element& element) {
    DisplayPrim& prim = element.prim();
    if (prim.kind != PrimKind::FilledStamp || (IsTripMade(element) && HazardOf(element) == HazardKind::Quake))
        return;
    // From white the colour passes six table entries and comes back to white on the seventh call,
    // which ends the flash.
    prim.color = FlashColourStep(0, prim.color);
    if (prim.color != kWhite)
        return;
    prim.kind = PrimKind::Stamp;
    if (!IsTripMade(element) && NodeKindOf(element) == NodeKind::Life && element.hitPoints == 0) {
        // A stunned creature keeps drifting with its last velocity while it flashes and comes to
        // rest only here.
        element.velocity = {};
        prim.frame = Frame_AtIndex(prim.frame, 0);
        PlayLanderSound(LanderSound::CreatureStunned);
    }
}

void SpreadFire(const Element& fire) {
    // A fire's pictures run once, so it starts at most one other: fires form a winding trail and
    // do not multiply. At 90 percent a trail averages ten fires if none fails to spawn.
    if (Random_next() % 100 >= kFireSpreadPercent)
        return;
    Element* spread = SpawnSurfaceHazard(HazardKind::Fire);
    if (!spread)
        return;
    // For a fire hitPoints is the heading, 0 to 15. The new fire lies 4 units on along it and
    // turns by at most one step; this replaces the random place and heading from its spawning.
    const int direction = fire.hitPoints;
    const Vec2 offset = AlongFacing(direction, kFireSpreadDistance);
    const Point at = fire.next.position;
    spread->next.position = {WrapSurfaceX(at.x + offset.x), ClampSurfaceY(at.y + offset.y)};
    const int turn = static_cast<int>(Random_next() % 3) - 1;
    spread->hitPoints = static_cast<std::uint16_t>(WrapFacing(direction + turn));
}

/// The direction of a creature that runs from the lander along the top or bottom row.
int FleeAlongEdge(int towardsLander, int current) {
    if (WrapAngle(towardsLander) == 0 || WrapAngle(towardsLander) == kHalfTurn) {
        if (current == kQuarterTurn || current == 3 * kQuarterTurn)
            return current;
        return (Random_next() & 1) ? kQuarterTurn : 3 * kQuarterTurn;
    }
    // The caller takes another half turn off, which leaves minus `towardsLander`: the movement
    // along the row is flipped away from the lander, while the movement across it points off the
    // edge and not into it.
    return kHalfTurn - towardsLander;
}

void SteerCreature(Element& creature) {
    const CreatureKind& kind = KindOfCreature(creature);
    const Point at = creature.next.position;
    const int dx = WrappedSurfaceDx(at.x, Lander.position.x);
    const int dy = Lander.position.y - at.y;
    const int towardsLander = FacingFromDelta(dx, dy);

    const bool inRange =
        std::abs(dx) < kMapWidth && std::abs(dy) < kMapWidth && dx * dx + dy * dy < kMapWidth * kMapWidth;
    if (!inRange) {
        creature.massPoints &= kCreatureKindMask;
    } else if (!(creature.massPoints & kCreatureAware)) {
        // The percentage is rolled at each steering in range until it succeeds; clearing the
        // wander count lets the creature react at once.
        if (static_cast<int>(Random_next() % 100) < kind.awareness()) {
            creature.massPoints |= kCreatureAware;
            creature.colorStep = 0;
        }
    }
    const bool onEdge = at.y == 0 || at.y == kSurfaceHeight - 1;
    if (onEdge)
        creature.colorStep = 0;

    // colorStep is the number of steerings for which the present course is kept.
    if (creature.colorStep != 0) {
        --creature.colorStep;
        return;
    }
    int direction = 0;
    if (!(creature.massPoints & kCreatureAware) || kind.behaviour() == CreatureBehaviour::Ignores) {
        // Direction and length come from separate bits: 0x0C05 gives direction 5 and (0x0C05 >>
        // 10) + 10 = 13 steerings. The length ranges from 10 to 73.
        const std::uint32_t r = Random_next();
        direction = static_cast<int>(r & 63);
        creature.colorStep = static_cast<std::uint8_t>(((r & 0xFFFF) >> 10) + kMinWander);
    } else {
        direction = towardsLander;
        if (kind.behaviour() == CreatureBehaviour::Flees) {
            if (onEdge) {
                direction = FleeAlongEdge(towardsLander, WrapAngle(creature.velocity.travelAngle));
                creature.colorStep = kFleeEdgeWander;
            }
            direction -= kHalfTurn;
        }
    }
    // A creature right on the lander has no direction to it; AlongAngle wraps that to straight up.
    SetVelocityXY(creature.velocity,
                  AlongAngle(direction, kCreatureSpeeds[static_cast<std::size_t>(kind.speedClass())]));
}

void AdvanceExplosion(Element& explosion) {
    // Counts picture steps, not frames. With a picture every third frame the third step comes in
    // the explosion's ninth frame, and DrawLander may leave out the lander from then on.
    ++Lander.explosionCount;
    DisplayPrim& prim = explosion.prim();
    if (Lander.explosionCount >= kExplosionHoldCount)
        return;
    prim.frame = Frame_Next(prim.frame);
}

void AdvancePicture(Element& element) {
    DisplayPrim& prim = element.prim();
    const int from = Frame_Index(prim.frame);
    if (IsTripMade(element)) {
        switch (HazardOf(element)) {
        case HazardKind::Harmless:
            AdvanceExplosion(element);
            return;
        case HazardKind::Quake:
            prim.color = kWhite;
            prim.frame = Frame_Next(prim.frame);
            if (from == kQuakeRumbleFrame)
                PlayLanderSound(LanderSound::Quake);
            return;
        case HazardKind::Fire:
            prim.frame = Frame_Next(prim.frame);
            if (from == kFireSpreadFrame)
                SpreadFire(element);
            return;
        case HazardKind::Lightning:
            return;
        }
    }
    prim.frame = Frame_Next(prim.frame);
    // Steering happens at every fourth picture, on leaving 3, 7 and so on, and only for live
    // creatures of a kind that moves.
    if (NodeKindOf(element) == NodeKind::Life && element.hitPoints != 0 && KindOfCreature(element).speedClass() != 0 &&
        (from & 3) == 3)
        SteerCreature(element);
}

} // namespace

// Valid only while hitPoints is above 0; after that massPoints is the worth of the remains and
// would pick an unrelated kind. A number past the table gives its last entry.
const CreatureKind& KindOfCreature(const Element& creature) {
    const auto kind = static_cast<std::size_t>(creature.massPoints & kCreatureKindMask);
    return CreatureKindTable[std::min(kind, CreatureKindTable.size() - 1)];
}

// Above 0, `index` picks the entry directly, capped at 6. At 0 the successor of `colour` is
// returned: white gives entry 6, then 5 down to 1, then white; an unlisted colour gives white and
// so ends a flash.
Color FlashColourStep(int index, Color colour) {
    if (index > 0)
        return kFlashColours[static_cast<std::size_t>(std::min(index, 6))];
    // The fade runs from the last colour back to the first, and white starts it again.
    const auto* found = std::find(kFlashColours.begin(), kFlashColours.end(), colour);
    if (found == kFlashColours.end() || found == kFlashColours.begin() + 1)
        return kWhite;
    if (found == kFlashColours.begin())
        return kFlashColours.back();
    return *(found - 1);
}

void StepSurfaceObjects() {
    Lander.lightningStruck = false;
    DrawOrderList = {};
    SpawnHazards();
    for (Element* element = ElementQueue.head; element;) {
        Element* const following = element->succ;
        // Testing life before lowering it lets an object whose life reaches 0 be drawn once more;
        // the next pass frees it. The successor is read beforehand because a released element's
        // link cannot be used.
        if (element->life == 0 || element->flags.has(kDeadObject)) {
            UnlinkElement(*element);
            ReleaseElement(element);
            element = following;
            continue;
        }
        if (IsTripMade(*element))
            --element->life;
        Lander.drawOnTop = false;
        if (element->elem_preprocess)
            element->elem_preprocess(*element);
        MoveObject(*element);
        PlaceOnScreen(*element);
        // Linking in front puts each object under those stepped before it, so the queue's head is
        // drawn highest. drawOnTop links at the end instead.
        LinkDisplayPrim(DrawOrderList, element->primIndex, Lander.drawOnTop ? kNoPrim : DrawOrderList.first);
        // Whatever a callback appended, a spreading fire, is stepped in this frame too.
        element = element->succ;
    }
}

void SurfaceObjectPreprocess(Element& element) {
    StepFlash(element);
    if (AnimationDue(element))
        AdvancePicture(element);
    if (IsTripMade(element) && HazardOf(element) == kExplosionKind && DrawOrderList.last != element.primIndex)
        Lander.drawOnTop = true;
}

void LightningPreprocess(Element& bolt) {
    Lander.drawOnTop = true;
    if (!AnimationDue(bolt))
        return;
    DisplayPrim& prim = bolt.prim();
    // A set of seven frames or fewer still flickers, on its first frame.
    const int flicker = std::max(1, Frame_Count(prim.frame) - kBoltTailFrames);
    if (Frame_Index(prim.frame) >= flicker) {
        prim.frame = Frame_Next(prim.frame);
        return;
    }
    prim.color = kWhite;
    if (HazardOf(bolt) == HazardKind::Lightning) {
        // A dangerous bolt jumps to the lander at each new flicker picture, with a 10 percent
        // chance to strike. It only sets the flag; MovePlanetSideView takes the crew member once
        // the frame is drawn.
        bolt.next.position = Lander.position;
        if (Lander.crewAboard > 0 && Random_next() % 100 < kBoltStrikePercent && !CurrentLander->leaving)
            Lander.lightningStruck = true;
    }
    prim.frame = Frame_AtIndex(prim.frame, static_cast<int>(Random_next() % static_cast<std::uint32_t>(flicker)));
}

Element* SpawnLightning() {
    Element* bolt = NewTripObject(kSurfaceSide, HazardKind::Harmless, PrimKind::FilledStamp, LanderGraphics.lightning);
    if (!bolt)
        return nullptr;
    if (Random_next() % 100 < kDangerousBoltPercent)
        bolt->massPoints = static_cast<std::uint8_t>(HazardKind::Lightning);
    const std::uint32_t r = Random_next();
    bolt->life = static_cast<std::uint16_t>((r >> 16) % 10 + 11);
    bolt->hitPoints = bolt->life;
    const int x = Lander.position.x - kMapWidth / 2 + 6 + static_cast<int>((r & 0xFF) % (ScreenWidth - 90));
    const int y =
        Lander.position.y - kLanderViewCentre.y + 6 + static_cast<int>((r >> 8 & 0xFF) % (ScreenHeight - 105));
    bolt->next.position = {WrapSurfaceX(x), WrapSurfaceY(y)};
    bolt->elem_preprocess = LightningPreprocess;
    AppendLink(ElementQueue, *bolt);
    PlayLanderSound(LanderSound::Lightning);
    return bolt;
}

Element* SpawnSurfaceHazard(HazardKind kind) {
    const bool quake = kind == HazardKind::Quake;
    Element* hazard = NewTripObject(kSurfaceSide, kind, quake ? PrimKind::FilledStamp : PrimKind::Stamp,
                                    quake ? LanderGraphics.quake : LanderGraphics.lavaSpot);
    if (!hazard)
        return nullptr;
    const std::uint32_t r = Random_next();
    constexpr int kSpanX = (3 * ScreenWidth - 234) / 4;
    constexpr int kSpanY = (3 * ScreenHeight - 279) / 4;
    const int x = Lander.position.x + (234 - 3 * ScreenWidth) / 8 + static_cast<int>((r & 0xFFFF) % kSpanX);
    const int y = Lander.position.y + (279 - 3 * ScreenHeight) / 8 + static_cast<int>((r >> 16) % kSpanY);
    hazard->next.position = {WrapSurfaceX(x), WrapSurfaceY(y)};
    if (quake) {
        hazard->turnCounter = kEveryThirdFrame;
    } else {
        hazard->hitPoints = static_cast<std::uint16_t>(Random_next() & 15);
        hazard->turnCounter = 0;
    }
    // One step short of the full run, so the object goes before its picture passes the last one.
    // Ten pictures give a quake (2 + 1) * 10 - 1 = 29 frames and a fire 9. turnCounter must be set
    // first.
    hazard->life = static_cast<std::uint16_t>(((hazard->turnCounter & 15) + 1) * Frame_Count(hazard->prim().frame) - 1);
    hazard->elem_preprocess = SurfaceObjectPreprocess;
    AppendLink(ElementQueue, *hazard);
    return hazard;
}

void FireLanderShot(int facing) {
    // The picture carries the facing, which HitCreature reads back from the frame index to push
    // the creature.
    Element* shot = NewTripObject(kLanderSide, kShotKind, PrimKind::Stamp,
                                  Frame_AtIndex(LanderGraphics.lander, LanderFrame::FirstShot + WrapFacing(facing)));
    if (!shot)
        return;
    shot->life = kShotLife;
    shot->next.position = Lander.position;
    Vec2 velocity = AlongFacing(facing, kShotSpeed);
    if (Lander.thrusting)
        velocity = velocity + GetVelocityXY(GameState.global.flagshipVelocity);
    SetVelocityXY(shot->velocity, velocity);
    // At the head of the queue the shot is stepped first and so drawn over the objects on the
    // ground.
    InsertLinkBefore(ElementQueue, *shot, ElementQueue.head);
    PlayLanderSound(LanderSound::Shot);
}

bool StartLanderExplosion() {
    Element* explosion = NewTripObject(kLanderSide, kExplosionKind, PrimKind::Stamp,
                                       Frame_AtIndex(LanderGraphics.lander, LanderFrame::FirstExplosion));
    if (!explosion)
        return false;
    explosion->life = kExplosionLife;
    explosion->next.position = Lander.position;
    explosion->turnCounter = kEveryThirdFrame;
    explosion->elem_preprocess = SurfaceObjectPreprocess;
    InsertLinkBefore(ElementQueue, *explosion, ElementQueue.head);
    PlayLanderSound(LanderSound::Explosion, kUrgentPriority);
    return true;
}

void HitCreature(Element& creature, int stunValue, const Element& shot) {
    if (creature.hitPoints == 0)
        return;
    --creature.hitPoints;
    DisplayPrim& prim = creature.prim();
    if (creature.hitPoints == 0) {
        // From here on massPoints is the worth for BioPickup, which is why the caller reads the
        // stun value from the kind beforehand.
        creature.massPoints = static_cast<std::uint8_t>(stunValue);
        constexpr auto kCanister = static_cast<std::size_t>(SurfaceObjectFrames::LifeCanister);
        Frame* canister = CurrentSystem ? CurrentSystem->surfaceObjects[kCanister] : nullptr;
        if (canister)
            prim.frame = Frame_AtIndex(canister, Frame_Index(prim.frame));
    } else if (KindOfCreature(creature).speedClass() != 0) {
        const int facing = Frame_Index(shot.prim().frame) - LanderFrame::FirstShot;
        // The push is added to the present velocity and lasts until the next steering, which the
        // cleared wander count makes choose a new course at once.
        AddVelocityXY(creature.velocity, AlongFacing(facing, kShotPush));
        creature.massPoints |= kCreatureAware;
        creature.colorStep = 0;
    }
    prim.kind = PrimKind::FilledStamp;
    prim.color = kWhite;
    PlayLanderSound(LanderSound::CreatureHit);
}
