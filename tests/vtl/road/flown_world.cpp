#include "tests/vtl/road/flown_world.h"

#include <SDL_keysym.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "tests/vtl/fixtures/scripted_player.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/battle/engine/element.h"
#include "vtl/input_loop.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/lander/planet_side.h"
#include "vtl/planets/lander/surface_objects.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/scan/landing_cursor.h"
#include "vtl/planets/scan/scan_context.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_capacities.h"

namespace {

/// Sleeps this short are frames of a screen that waits for the player, or of a trip on the ground.
constexpr Ticks kLongestFrameTicks = 50;
/// Menu frames in a row before a menu counts as up.
constexpr int kRestfulFrames = 5;
/// How long a screen that a key opens takes to come up, in milliseconds.
constexpr std::uint32_t kScreenOpens = 600;
/// The three sweeps of the whole scan, and a little more.
constexpr std::uint32_t kWholeScan = 6000;
/// Lander frames that a trip may take on the ground before the lander is called back.
constexpr int kMostGroundFrames = 4000;
/// Sleeps that a piece may wait for a screen before it gives up.
constexpr int kMostWaitingSleeps = 20000;

/// The orbit menu and its scan screen share the frame hook that turns the planet; the lander's trip has none.
bool InOrbit() {
    const SystemVisit* visit = CurrentSystem;
    if (!visit || !visit->orbitRequested || !visit->orbit.mapImage || CurrentLander)
        return false;
    const InputLoopHook hook = SetFrameHook(nullptr);
    SetFrameHook(hook);
    return hook != nullptr;
}

/// The way from `from` to `to` across the landing surface in map pixels: x across the wrap when that is nearer.
Vec2 PixelsBetween(LandingPoint from, LandingPoint to) {
    return {WrappedSurfaceDx(from.x, to.x) / kLandingStep, (to.y - from.y) / kLandingStep};
}

/// The lander's trips to one kind of node, from the orbit menu and back to it.
class LanderWork {
public:
    /// `enough` says whether what the trips are for is aboard the flagship or the lander; an energy node takes no
    /// room in the hold.
    LanderWork(ScriptedPlayer& player, std::function<bool(const Element&)> wanted, std::function<bool()> enough,
               bool energy, PieceRecord* record)
        : player_{player}, wanted_{std::move(wanted)}, enough_{std::move(enough)}, energy_{energy}, record_{
                                                                                                        record
                                                                                                            ? record
                                                                                                            : &own_} {}

    bool step() {
        const Ticks now = Time_Now();
        const Ticks slept = now - std::exchange(lastCall_, now);
        restful_ = slept > 0 && slept <= kLongestFrameTicks ? restful_ + 1 : 0;
        ++record_->frames;
        if (++waiting_ > kMostWaitingSleeps)
            return giveUp("a screen did not come up");
        switch (stage_) {
        case Stage::OrbitMenu:
            return orbitMenu();
        case Stage::ScanMenu:
            return scanMenu();
        case Stage::LandingSpot:
            return landingSpot();
        case Stage::Descent:
            return descent();
        case Stage::Ground:
            return ground();
        case Stage::Return:
            return comeBack();
        }
        return false;
    }

private:
    enum class Stage { OrbitMenu, ScanMenu, LandingSpot, Descent, Ground, Return };

    void enter(Stage stage) {
        stage_ = stage;
        waiting_ = 0;
    }

    bool giveUp(std::string why) {
        record_->gaveUp = std::move(why);
        releaseKeys();
        return true;
    }

    bool orbitMenu() {
        if (!player_.finished() || !InOrbit() || restful_ < kRestfulFrames)
            return false;
        if (finishedAlready_)
            return true;
        if (enough_()) {
            finishedAlready_ = true;
            return true;
        }
        // The scan is the menu's first line, where it opens.
        player_.tap(SDLK_RETURN).wait(kScreenOpens).tap(SDLK_RETURN).wait(kWholeScan);
        enter(Stage::ScanMenu);
        return false;
    }

    /// In the scan menu, with the lander's line highlighted, as the whole scan leaves it and a trip comes back to it.
    bool scanMenu() {
        if (!player_.finished() || !InOrbit() || restful_ < kRestfulFrames)
            return false;
        const FlagshipRecord& flagship = GameState.flagship;
        std::optional<std::string> cannot;
        if (enough_())
            cannot = "";
        else if (flagship.landers == 0)
            cannot = "no lander is left";
        else if (flagship.fuel < LanderFuelCost())
            cannot = "no fuel is left for a landing";
        else if (flagship.crew == 0)
            cannot = "no crew is left for the lander";
        else if (!nearestWanted(LandingCursorPoint()))
            cannot = "no wanted node is left on this world";
        else if (StorageCapacity() <= flagship.cargoTotal && !energy_)
            cannot = "the hold is full";
        if (cannot) {
            record_->gaveUp = *cannot;
            // Out of the scan screen by its cancel key.
            player_.tap(SDLK_ESCAPE).wait(kScreenOpens);
            finishedAlready_ = true;
            enter(Stage::OrbitMenu);
            return false;
        }
        player_.tap(SDLK_RETURN).wait(kScreenOpens);
        enter(Stage::LandingSpot);
        return false;
    }

    /// The cursor is walked to the wanted node by the arrow keys, a longer hold while it is far off, and the spot is
    /// chosen once it stands there.
    bool landingSpot() {
        if (!player_.finished())
            return false;
        const std::optional<LandingPoint> target = nearestWanted(LandingCursorPoint());
        if (!target)
            return giveUp("the wanted node went from the map");
        const Vec2 way = PixelsBetween(LandingCursorPoint(), *target);
        if (way == Vec2{}) {
            player_.tap(SDLK_RETURN);
            ++record_->trips;
            crewBefore_ = GameState.flagship.crew;
            landersBefore_ = GameState.flagship.landers;
            enter(Stage::Descent);
            return false;
        }
        const bool across = std::abs(way.x) >= std::abs(way.y);
        const int distance = across ? std::abs(way.x) : std::abs(way.y);
        const SDLKey key = across ? (way.x < 0 ? SDLK_LEFT : SDLK_RIGHT) : (way.y < 0 ? SDLK_UP : SDLK_DOWN);
        // Held, the key repeats; a short way is taken a tap at a time so that the cursor does not overshoot.
        constexpr int kHeldFrom = 8;
        constexpr std::uint32_t kHoldPerPixel = 20;
        if (distance < kHeldFrom)
            player_.tap(key);
        else
            player_.press(key).wait(kHoldPerPixel * static_cast<std::uint32_t>(distance / 2)).release(key);
        return false;
    }

    bool descent() {
        if (!CurrentLander || CurrentLander->leaving)
            return false;
        groundFrames_ = 0;
        enter(Stage::Ground);
        return false;
    }

    /// On the ground: turned towards the nearest wanted node and thrust on while it is ahead; home by the escape key
    /// once the hold is full, nothing wanted is in reach, or the work is done.
    bool ground() {
        if (!CurrentLander) {
            enter(Stage::Return);
            return false;
        }
        if (CurrentLander->leaving || Lander.crewAboard == 0) {
            releaseKeys();
            return false;
        }
        ++groundFrames_;
        const LanderState& trip = *CurrentLander;
        const std::optional<LandingPoint> target =
            nearestWanted({static_cast<std::int16_t>(Lander.position.x), static_cast<std::int16_t>(Lander.position.y)});
        const bool holdFull = !energy_ && trip.minerals >= trip.mineralCapacity;
        if (!target || holdFull || enough_() || groundFrames_ > kMostGroundFrames) {
            releaseKeys();
            if (player_.finished())
                player_.tap(SDLK_BACKSPACE);
            return false;
        }
        const int dx = WrappedSurfaceDx(Lander.position.x, target->x);
        const int dy = target->y - Lander.position.y;
        const int want = AngleToFacing(FacingFromDelta(dx, dy));
        // The turn that is shorter, in facings: -8 to 7.
        const int turn = WrapFacing(want - Lander.facing + kHalfTurnFacings) - kHalfTurnFacings;
        hold(SDLK_LEFT, turn < 0);
        hold(SDLK_RIGHT, turn > 0);
        hold(SDLK_UP, std::abs(turn) <= 1);
        return false;
    }

    /// The trip is over; what it brought, or lost, is counted once the scan menu is back.
    bool comeBack() {
        releaseKeys();
        // The crew boarded the lander from the flagship's; what is missing now did not come back.
        const FlagshipRecord& flagship = GameState.flagship;
        if (flagship.landers < landersBefore_)
            ++record_->landersLost;
        record_->crewLost += std::max(0, crewBefore_ - static_cast<int>(flagship.crew));
        enter(Stage::ScanMenu);
        return false;
    }

    /// The landing point of the wanted node nearest `from`, if one is left.
    std::optional<LandingPoint> nearestWanted(LandingPoint from) const {
        const MutexGuard graphics{GraphicsMutex};
        std::optional<LandingPoint> best;
        int bestDistance = 0;
        for (const Element& element : ElementQueue) {
            if (element.side != kSurfaceSide || element.flags.has(kTripMade) || element.flags.has(kDeadObject) ||
                !wanted_(element))
                continue;
            // On the ground the node's place on the surface is its next position; on the map it is four times its
            // pixel, the surface's units.
            const Point at = CurrentLander ? element.next.position
                                           : Point{element.current.position.x * kLandingStep,
                                                   element.current.position.y * kLandingStep};
            const LandingPoint point{static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y)};
            const Vec2 way{WrappedSurfaceDx(from.x, point.x), point.y - from.y};
            const int distance = way.lengthSquared();
            if (!best || distance < bestDistance) {
                best = point;
                bestDistance = distance;
            }
        }
        return best;
    }

    void hold(SDLKey key, bool down) {
        const bool held = std::ranges::find(held_, key) != held_.end();
        if (down == held)
            return;
        if (down) {
            held_.push_back(key);
            player_.press(key);
        } else {
            std::erase(held_, key);
            player_.release(key);
        }
    }

    void releaseKeys() {
        for (const SDLKey key : std::exchange(held_, {}))
            player_.release(key);
    }

    ScriptedPlayer& player_;
    std::function<bool(const Element&)> wanted_;
    std::function<bool()> enough_;
    bool energy_;
    PieceRecord own_;
    PieceRecord* record_;
    Stage stage_ = Stage::OrbitMenu;
    Ticks lastCall_ = 0;
    int restful_ = 0;
    int waiting_ = 0;
    int groundFrames_ = 0;
    int crewBefore_ = 0;
    int landersBefore_ = 0;
    bool finishedAlready_ = false;
    std::vector<SDLKey> held_;
};

int MineralClassOf(const Element& node) {
    const auto id = std::min<std::size_t>(node.turnCounter, ElementClassTable.size() - 1);
    return ElementClassTable[id] & 7;
}

PlayPiece Played(std::shared_ptr<LanderWork> work) {
    return [work = std::move(work)] { return work->step(); };
}

} // namespace

PlayPiece MineElementClass(ScriptedPlayer& player, int elementClass, int amount, PieceRecord* record) {
    const auto row = static_cast<std::size_t>(elementClass);
    auto work = std::make_shared<LanderWork>(
        player,
        [elementClass](const Element& node) {
            return NodeKindOf(node) == NodeKind::Mineral && MineralClassOf(node) == elementClass;
        },
        // The hold is counted from what it held as the piece began to play.
        [row, before = std::optional<int>{}, amount, record]() mutable {
            if (!before)
                before = GameState.flagship.minerals[row];
            const int aboard = GameState.flagship.minerals[row] - *before;
            const int landing = CurrentLander ? CurrentLander->elementAmounts[row] : 0;
            if (record)
                record->mined = aboard;
            return aboard + landing >= amount;
        },
        false, record);
    return Played(std::move(work));
}

PlayPiece TakeEnergyNode(ScriptedPlayer& player, StateField field, PieceRecord* record) {
    auto work = std::make_shared<LanderWork>(
        player, [](const Element& node) { return NodeKindOf(node) == NodeKind::Energy; },
        [field] { return GetState(field) != 0; }, true, record);
    return Played(std::move(work));
}
