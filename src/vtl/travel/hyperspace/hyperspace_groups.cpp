/*
 * Ship groups live in a queue that outlasts their elements. The daily spawn appends a group
 * without ships, and the first frame that moves it mans it, places it near the flagship and builds
 * its element. Later frames step its warp or fly it, then fit it into the window and mark it on
 * the radar. A false or null result on that path makes UpdateEncounterGroups take the group out of
 * the queue. The group's countdown and its element's picture advance together, so a rebuilt
 * element can resume a warp where it stood.
 */
#include "vtl/travel/hyperspace/hyperspace_groups.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "support/random.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/groups/group_sizes.h"
#include "vtl/travel/hyperspace/flagship_exit.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/hyperspace/hyperspace_frame.h"
#include "vtl/travel/hyperspace/hyperspace_radar.h"
#include "vtl/travel/hyperspace/hyperspace_view.h"

// clang-format off
const std::array<HyperspaceRaceRule, kRaceCount> kHyperspaceRaceRules{{
    {20, 640}, // Pembrik
    {0, 432},  // Syllox
    {0, 384},  // Earthling
    {20, 640}, // Yib
    {40, 640}, // Wellibo
    {0, 560},  // Garnuk
    {20, 768}, // Krellim
    {40, 640}, // Dabrone
    {60, 800}, // Emrokai
    {40, 480}, // Brannoc
    {40, 336}, // Jeel
    {60, 480}, // Corrask
    {0, 640},  // Tabrisk: see HyperspaceSpawnOdds
    {30, 320}, // Kapreth
    {60, 400}, // Zuvenne
    {40, 432}, // Reshpa
    {2, 960},  // Vaspeen: see HyperspaceSpawnOdds
    {30, 288}, // Tizzek
    {70, 480}, // Velgor
    {0, 640},  // Himbalo
    {0, 576},  // Olvasti
    {70, 480}, // Nexari
    {60, 480}, // Corrask rebels
    {0, 0},    // drone
}};
// clang-format on

namespace {

constexpr int kTraderRace = static_cast<int>(Race::Tabrisk);
constexpr int kProbeRace = static_cast<int>(Race::Vaspeen);
constexpr std::int16_t kEverywhere = -1; ///< The strength of a race whose fleet is everywhere.
constexpr int kCertain = 100;
constexpr int kTraderChance = 30;
constexpr int kMostTraderGroups = 3;
constexpr int kExtraShipChance = 50;

/// A new group is placed at random in this box around the flagship, in universe units.
constexpr Extent kPlacementBox{1008, 800};
constexpr int kMostPlacementDraws = 256;

/// Within this many universe units of the flagship a group is seen; beyond the second it is left behind.
constexpr Extent kSightReach{63, 50};
// Exactly half of kPlacementBox on each axis, so a group that has just been placed is not left
// behind at once. Change the two together.
constexpr Extent kFollowReach{504, 400};
constexpr int kSteerPause = 3;

// Gives 0 to 99, so a chance of 100 is certain and a chance of 0 never succeeds. The unsigned cast
// keeps the remainder from being negative.
int Percent() {
    return static_cast<std::uint16_t>(Random_next()) % 100;
}

// Zero ships marks a group that has been appended but not yet manned or placed.
int ShipCount(const NpcGroup& group) {
    return group.flags & static_cast<int>(NpcGroupFlag::ShipCountMask);
}

bool HasFlag(const NpcGroup& group, NpcGroupFlag flag) {
    return (group.flags & static_cast<int>(flag)) != 0;
}

bool HasGroupOf(int raceIndex) {
    return std::ranges::any_of(GameState.global.hyperspaceGroupQueue,
                               [raceIndex](const NpcGroup& group) { return group.race == raceIndex; });
}

const RaceListEntry* RaceAt(int raceIndex) {
    return GetLinkAt(GameState.global.raceList, raceIndex);
}

// The comparisons are strict, so a point on the rim is outside and a radius of 0 holds nothing.
// The squares are taken in 64 bits.
bool InsideSphere(Point point, Point centre, int radius) {
    const std::int64_t dx = point.x - centre.x;
    const std::int64_t dy = point.y - centre.y;
    return std::abs(dx) < radius && std::abs(dy) < radius && dx * dx + dy * dy < std::int64_t{radius} * radius;
}

void AppendNewGroup(const RaceListEntry& race, int raceIndex, const SpawnOdds& odds) {
    LinkQueue<NpcGroup>& queue = GameState.global.hyperspaceGroupQueue;
    // With the pool used up the day simply brings no group.
    NpcGroup* group = AllocLink(queue);
    if (!group)
        return;
    *group = NpcGroup{};
    // The sphere is copied, so the group keeps to the one its race had on the day of the spawn.
    // The flags start with a ship count of zero, which SpawnEncounterGroup takes as the sign to
    // man and place it.
    group->sphereX = race.position.x;
    group->sphereY = race.position.y;
    group->sphereRadius = static_cast<std::uint16_t>(odds.radius);
    group->race = static_cast<std::uint8_t>(raceIndex);
    group->flags = odds.leaveFlag;
    AppendLink(queue, *group);
}

void ManGroup(NpcGroup& group) {
    const GroupSize size = GroupSizeOf(group.race);
    // Each ship above the fewest is an even draw: with a fewest of 1 and a most of 5 there are
    // four draws, and on average 3 ships.
    int count = size.fewest;
    for (int i = size.fewest; i < size.most; ++i)
        if (Percent() < kExtraShipChance)
            ++count;
    // The ship array has room for no more than this. Only the count bits of the flags are
    // replaced, so a leave flag set at the spawn survives.
    count = std::min(count, kNpcGroupShips);
    group.flags = static_cast<std::uint8_t>((group.flags & ~static_cast<int>(NpcGroupFlag::ShipCountMask)) | count);
    const RaceListEntry* race = RaceAt(group.race);
    for (int i = 0; i < count; ++i)
        group.ships[static_cast<std::size_t>(i)] = {.race = group.race,
                                                    .crew = race ? race->crew : std::int16_t{0},
                                                    .maxCrew = race ? race->maxCrew : std::int16_t{0},
                                                    .energy = race ? race->maxEnergy : std::uint8_t{0}};
}

/// Draws places around the flagship until one lies inside the group's sphere. False when none did.
bool PlaceGroup(NpcGroup& group, Point flagship) {
    const Point centre{group.sphereX, group.sphereY};
    const std::int64_t radius = group.sphereRadius;
    for (int draw = 0; draw < kMostPlacementDraws; ++draw) {
        const std::uint32_t r = Random_next();
        // The low half of one random number places x and the high half y. With a box 1008 wide the
        // offset from the flagship runs from -504 to 503, and the clamp then holds the place
        // within the universe.
        const int x = static_cast<int>((r & 0xFFFF) % kPlacementBox.width) + flagship.x - kPlacementBox.width / 2;
        const int y = static_cast<int>((r >> 16) % kPlacementBox.height) + flagship.y - kPlacementBox.height / 2;
        const Point place{std::clamp(x, 0, kUniverseMax), std::clamp(y, 0, kUniverseMax)};
        const std::int64_t dx = place.x - centre.x;
        const std::int64_t dy = place.y - centre.y;
        if (dx * dx + dy * dy <= radius * radius) {
            group.x = place.x;
            group.y = place.y;
            group.displayX = UniverseToDisplayX(place.x);
            group.displayY = UniverseToDisplayY(place.y);
            return true;
        }
    }
    return false;
}

void SetVisible(Element& element, bool visible) {
    element.prim().kind = visible ? PrimKind::Stamp : PrimKind::None;
}

int LastFrameOf(const Element& element) {
    return Frame_Count(element.next.images ? element.next.images->large : element.next.frame) - 1;
}

/// Groups collide in the small shape at their centre.
void LayTrack(Element& element) {
    // The track runs from the current to the next position, so it must be laid after the next
    // position is set.
    const Frame* shape = HyperspaceGraphics.ambient.large;
    element.track = {.end = WorldToPixels(element.next.position),
                     .start = {WorldToPixels(element.current.position), Frame_AtIndex(shape, Frame_Count(shape) - 1)}};
}

// With the callback gone, a life of zero ends the element for good instead of starting another
// warp step. The caller must also return false, so that the group's pointer to it is cleared.
void DropElement(Element& element) {
    element.life = 0;
    element.elem_death = nullptr;
    element.flags.set(ElementFlag::NonSolid);
}

void BeginWarpOut(NpcGroup& group, Element& element) {
    element.elem_death = AnimateGroupWarp;
    // A negative countdown means warping out. At -n the icon shows the nth frame from the end, so
    // -1 matches the last frame, which a flying group already shows. Nonzero hit points tell
    // AnimateGroupWarp to run backwards.
    group.countdown = -1;
    element.hitPoints = 1;
}

/// One frame of a warp. False when the group has warped out.
bool StepWarp(NpcGroup& group, Element& element) {
    // The turn counter is zero on every other frame of a running warp, so the countdown moves at
    // the pace of the pictures, one step in two frames.
    if (group.countdown != 0 && element.turnCounter == 0)
        --group.countdown;
    // While a returning group waits, this undoes the decrement that AnimateGroupWarp makes, which
    // holds the picture still. From 100 the countdown falls by one a frame, and at 8 the pictures
    // start to move.
    if (group.countdown >= kGroupWarpFrames)
        ++element.turnCounter;
    if (group.countdown == -kGroupWarpFrames) {
        DropElement(element);
        return false;
    }
    if (group.countdown < kGroupWarpFrames)
        SetVisible(element, true);
    return true;
}

void Steer(NpcGroup& group, Element& element, Point flagship, Vec2& step) {
    // Four angles make one facing, and adding 2 rounds to the nearest: angle 5 gives facing 1,
    // angle 6 gives facing 2. The mask needs kFacingCount to be a power of two.
    int heading = ((element.velocity.travelAngle + 2) >> 2) & (kFacingCount - 1);
    const int toward = ((FacingFromDelta(flagship.x - group.x, flagship.y - group.y) + 2) >> 2) & (kFacingCount - 1);
    const int off = WrapFacing(heading - toward);
    // A group at rest goes on even when its heading already matches, since otherwise it would
    // never get a velocity.
    if (off == 0 && step != Vec2{})
        return;
    int speed = kHyperspaceRaceRules[group.race].speed;
    const int turn = off < kHalfTurnFacings ? -1 : 1;
    heading += turn;
    // True when the heading is more than two facings off to either side. The group then turns two
    // facings instead of one and flies at half speed: 3 off gives 5 and passes, 2 off gives 4 and
    // does not.
    if (WrapFacing(off + 2) > 4) {
        heading += turn;
        speed /= 2;
    }
    SetVelocityXY(element.velocity, AlongAngle(WrapAngle(heading * 4), speed));
    step = StepVelocityXY(element.velocity, 1);
    element.thrustCounter = kSteerPause;
}

/// Flies the group by a frame. False when it has left its sphere and is dropped at once.
bool Fly(NpcGroup& group, Element& element, Point flagship) {
    // Renewed every frame, as a flying group's element would otherwise run out of life. During a
    // warp AnimateGroupWarp does this instead.
    element.life = 1;
    Vec2 step = StepVelocityXY(element.velocity, 1);
    if (element.thrustCounter != 0)
        --element.thrustCounter;
    else if (!element.target)
        Steer(group, element, flagship, step);

    // The velocity is held with y upward, as the universe has it.
    group.displayX += step.x;
    group.displayY -= step.y;
    // The display position is the one that moves; the universe point is derived from it every
    // frame, so rounding does not build up.
    group.x = static_cast<std::int16_t>(DisplayToUniverseX(group.displayX));
    group.y = static_cast<std::int16_t>(DisplayToUniverseY(group.displayY));

    if (InsideSphere({group.x, group.y}, {group.sphereX, group.sphereY}, group.sphereRadius + kSphereMargin))
        return true;
    element.flags.set(ElementFlag::NonSolid);
    // A life of zero hands the element to its death callback, which BeginWarpOut sets below and
    // which brings it back to life for each step of the warp.
    element.life = 0;
    if (group.countdown != 0) {
        DropElement(element);
        return false;
    }
    BeginWarpOut(group, element);
    return true;
}

/// Shows the group in the space window when it is near. False when it has fallen too far behind.
bool PlaceInWindow(NpcGroup& group, Element& element, Point flagship) {
    const int dx = group.x - flagship.x;
    const int dy = group.y - flagship.y;
    if (std::abs(dx) <= kSightReach.width && std::abs(dy) <= kSightReach.height) {
        element.next.position = {kFlightCentre.x + group.displayX - GameState.flagship.x,
                                 kFlightCentre.y + group.displayY - GameState.flagship.y};
        // The element was out of sight or has just arrived. Its current position is moved along so
        // that its track does not sweep across the window from an old place. It turns solid only
        // once the warp in has finished and cleared the callback.
        if (element.flags.has(ElementFlag::NonSolid) && group.countdown == 0) {
            element.current.position = element.next.position;
            SetVisible(element, true);
            if (!element.elem_death)
                element.flags.clear(ElementFlag::NonSolid);
        }
        LayTrack(element);
        return true;
    }
    element.flags.set(ElementFlag::NonSolid);
    if (std::abs(dx) > kFollowReach.width || std::abs(dy) > kFollowReach.height) {
        DropElement(element);
        return false;
    }
    // Between the two reaches the group flies on unseen and cannot be touched, though its radar
    // mark is still drawn.
    SetVisible(element, false);
    return true;
}

} // namespace

SpawnOdds HyperspaceSpawnOdds(const RaceListEntry& race, int raceIndex) {
    SpawnOdds odds{.chance = kHyperspaceRaceRules[static_cast<std::size_t>(raceIndex)].dailyChance};
    if (race.strength != kEverywhere) {
        // A strength of 100 gives a radius of 550.
        odds.radius = static_cast<std::uint16_t>(race.strength * 11 / 2);
        return odds;
    }
    odds.radius = kEverywhereRadius;
    if (raceIndex == kProbeRace) {
        odds.leaveFlag = static_cast<std::uint8_t>(NpcGroupFlag::LeavesAfterEncounter);
        odds.chance = GetState(State::AllianceFounded) == 0 ? kCertain : 2 * GetState(State::VaspeenProbeWaves);
    } else if (raceIndex == kTraderRace) {
        const bool called = GetState(State::TraderCalled) != 0;
        // The table gives this race a chance of 0, so it comes only when the tank is empty, at 30
        // percent, or when called, for certain, and in either case only while TraderAttitude is
        // below 3.
        if ((GameState.flagship.fuel == 0 || called) && GetState(State::TraderAttitude) < kMostTraderGroups) {
            odds.chance = called ? kCertain : kTraderChance;
            odds.leaveFlag = static_cast<std::uint8_t>(NpcGroupFlag::LeavesAfterEncounter);
        }
    }
    // Only races that are everywhere get this far, and each of them has at most one group in the
    // queue. The test must come before the answer is recorded, so that a call is not answered
    // while a group is already there.
    if (HasGroupOf(raceIndex))
        odds.chance = 0;
    if (odds.chance == kCertain && raceIndex == kTraderRace)
        SetState(State::TraderAnswered, 1);
    return odds;
}

void SpawnHyperspaceGroups() {
    const Point flagship = FlagshipViewPoint();
    int raceIndex = 0;
    for (const RaceListEntry& race : GameState.global.raceList) {
        // The index advances for skipped races too, because it must match the place in the race
        // list and in kHyperspaceRaceRules.
        const int index = raceIndex++;
        if (!ActivityWord.has(ActivityFlag::BattleRunning))
            break;
        if (race.strength == 0 || index >= kRaceCount)
            continue;
        const SpawnOdds odds = HyperspaceSpawnOdds(race, index);
        if (InsideSphere(flagship, race.position, odds.radius) && Percent() < odds.chance)
            AppendNewGroup(race, index, odds);
    }
    // A call holds for one day's spawn, whether or not it was answered.
    SetState(State::TraderCalled, 0);
}

Element* SpawnEncounterGroup(NpcGroup& group, Point flagship) {
    if (InQuasispace())
        return nullptr;
    // The group has come out of an encounter and its element ended with that flight. It is either
    // dropped here or waits out the return countdown.
    if (HasFlag(group, NpcGroupFlag::MetFlagship)) {
        group.flags = static_cast<std::uint8_t>(group.flags & ~static_cast<int>(NpcGroupFlag::MetFlagship));
        group.countdown = kReturnCountdown;
        if (HasFlag(group, NpcGroupFlag::LeavesAfterEncounter) || ShipCount(group) == 0)
            return nullptr;
    }
    const bool fresh = ShipCount(group) == 0;
    if (fresh) {
        ManGroup(group);
        if (!PlaceGroup(group, flagship))
            return nullptr;
    }

    // Made only after every test that can refuse the group, because the element is not linked yet
    // and an early return would lose it.
    Element* element = MakeHyperspaceObject({group.x, group.y});
    if (!element)
        return nullptr;
    const int frames = LastFrameOf(*element) + 1;
    int n = group.countdown;
    if (n != 0 || fresh) {
        if (n < 0) {
            element->hitPoints = 1;
            n = -n;
        }
        // A new group starts at 9 and a waiting one is cut from 100 to 9. A group caught in
        // mid-warp at 4 resumes four frames from the end.
        n = n == 0 ? kGroupWarpFrames : std::min(n, kGroupWarpFrames);
        element->showFrame(frames - n);
        element->elem_death = AnimateGroupWarp;
        // Its warp runs from this frame on.
        element->life = 0;
    } else {
        element->showFrame(frames - 1);
    }
    // AnimateGroupWarp reads the index from the current frame, so both must agree before its first
    // step.
    element->current.frame = element->next.frame;
    element->turnCounter = 1;
    element->elem_collision = GroupCollision;
    PrimeElement(*element);
    LayTrack(*element);
    SetVisible(*element, false);
    element->flags.set({ElementFlag::Anchored, ElementFlag::NonSolid});
    InsertLinkBefore(ElementQueue, *element, ElementQueue.head);
    group.element = element;
    return element;
}

bool MoveEncounterGroup(NpcGroup& group, Point flagship, Point radarOrigin, Frame* radarStamp) {
    if (!group.element) {
        if (!SpawnEncounterGroup(group, flagship))
            return false;
    } else {
        Element& element = *group.element;
        // A callback is present exactly while the group warps, and a warping group does not fly.
        if (element.elem_death) {
            if (!StepWarp(group, element))
                return false;
        } else if (!Fly(group, element, flagship)) {
            return false;
        }
        if (!PlaceInWindow(group, element, flagship))
            return false;
    }
    Draw_Stamp({RadarPoint({group.x, group.y}, radarOrigin), radarStamp});
    return true;
}

void UpdateEncounterGroups(Point radarOrigin, Point flagship) {
    LinkQueue<NpcGroup>& queue = GameState.global.hyperspaceGroupQueue;
    Frame* stamp = Frame_AtIndex(HyperspaceGraphics.ambient.large, kRadarGroupFrame);
    for (NpcGroup* group = queue.head; group;) {
        // Read before the group is detached, as its link no longer leads on once it is back in the
        // pool.
        NpcGroup* following = group->succ;
        if (!MoveEncounterGroup(*group, flagship, radarOrigin, stamp)) {
            group->element = nullptr;
            DetachLink(queue, *group);
            ReturnLink(queue, *group);
        }
        group = following;
    }
}

void GroupCollision(Element& groupElement, Element& other, ContactPoints) {
    if (!other.isShip() || !ActivityWord.has(ActivityFlag::BattleRunning))
        return;
    StartFlagshipExit(groupElement, other, FlightExit::ShipGroup);
    // No other group can be touched once the exit has begun. The one that was hit gets a target,
    // which stops Fly from steering it, and a velocity of zero, so it stands still.
    for (const NpcGroup& group : GameState.global.hyperspaceGroupQueue)
        if (group.element) {
            group.element->flags.set({ElementFlag::NonSolid, ElementFlag::SparesKin});
        }
    groupElement.target = GetFlagshipElement();
    groupElement.velocity = {};
}

void AnimateGroupWarp(Element& element) {
    element.flags.clear(ElementFlag::Disappearing);
    element.life = 1;
    // Every other call only counts down, so each picture stays for two frames.
    if (element.turnCounter != 0) {
        --element.turnCounter;
        return;
    }
    element.turnCounter = 1;
    const int index = element.current.frameIndex();
    // Backwards for a warp out, which StepWarp ends at a countdown of -9. A warp in ends here,
    // when the last frame has been shown and the callback is cleared.
    if (element.hitPoints != 0) {
        element.showFrame(index - 1);
    } else if (index >= LastFrameOf(element)) {
        element.elem_death = nullptr;
    } else {
        element.showFrame(index + 1);
    }
}

void FillEncounterFromGroup() {
    LinkQueue<FleetShipEntry>& encounter = GameState.global.encounterQueue;
    // Emptied first, so that an empty group queue leaves no ships of an earlier encounter behind.
    ResetLinkPool(encounter);
    const NpcGroup* group = GameState.global.hyperspaceGroupQueue.head;
    if (!group)
        return;
    for (int i = 0; i < ShipCount(*group); ++i) {
        const NpcGroupShip& ship = group->ships[static_cast<std::size_t>(i)];
        CloneRaceShip(static_cast<Race>(ship.race), encounter, ship.crew);
    }
}

void LetEngagedGroupLeave() {
    ResetLinkPool(GameState.global.encounterQueue);
    NpcGroup* group = GameState.global.hyperspaceGroupQueue.head;
    // Both flags are needed, because SpawnEncounterGroup looks at the leave flag only when the
    // group has met the flagship.
    if (group)
        group->flags = static_cast<std::uint8_t>(group->flags | static_cast<int>(NpcGroupFlag::MetFlagship) |
                                                 static_cast<int>(NpcGroupFlag::LeavesAfterEncounter));
}

// A null element makes MoveEncounterGroup build a new one from the group's saved place and
// countdown. A pointer kept past the flight would lead to an element that is gone.
void ForgetGroupElements() {
    for (NpcGroup& group : GameState.global.hyperspaceGroupQueue)
        group.element = nullptr;
}
