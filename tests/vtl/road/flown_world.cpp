#include "tests/vtl/road/flown_world.h"

#include <SDL_keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/scripted_player.h"
#include "tests/vtl/fixtures/talk_recorder.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/battle/engine/arena.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/engine/velocity.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/input_loop.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/lander/planet_side.h"
#include "vtl/planets/lander/surface_objects.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/scan/landing_cursor.h"
#include "vtl/planets/scan/scan_context.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/station/outfit.h"
#include "vtl/station/starbase.h"
#include "vtl/station/station_menu.h"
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

/// The keys that a piece holds down, pressed and released through the player as it wants them.
class KeysDown {
public:
    explicit KeysDown(ScriptedPlayer& player) : player_{player} {}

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

    void releaseAll() {
        for (const SDLKey key : std::exchange(held_, {}))
            player_.release(key);
    }

private:
    ScriptedPlayer& player_;
    std::vector<SDLKey> held_;
};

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

    void hold(SDLKey key, bool down) { keys_.hold(key, down); }
    void releaseKeys() { keys_.releaseAll(); }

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
    KeysDown keys_{player_};
};

int MineralClassOf(const Element& node) {
    const auto id = std::min<std::size_t>(node.turnCounter, ElementClassTable.size() - 1);
    return ElementClassTable[id] & 7;
}

template <class Work>
PlayPiece Played(std::shared_ptr<Work> work) {
    return [work = std::move(work)] { return work->step(); };
}

/// The starbase menu's items, as it highlights them.
constexpr Color kHighlightedStarbaseItem{255, 255, 82};
/// The frames in a row that must show the same highlight before the menu counts as up.
constexpr int kSteadyMenuFrames = 5;

/// The highlighted item of the starbase menu, if the menu is on the screen.
std::optional<StarbaseItem> HighlightedStarbaseItem() {
    if (CurrentSystem || GetSignedState(State::TalkSite) != -1)
        return std::nullopt;
    std::optional<StarbaseItem> lit;
    for (int item = 0; item < kStarbaseItemCount; ++item) {
        const Point baseline = StarbaseItemBaseline(item);
        constexpr Extent kItemText{80, 12};
        const Rect text{{baseline.x - kItemText.width / 2, baseline.y - kItemText.height + 2}, kItemText};
        if (!ScreenShows(text, kHighlightedStarbaseItem))
            continue;
        if (lit)
            return std::nullopt;
        lit = static_cast<StarbaseItem>(item);
    }
    return lit;
}

/// A piece at the station: a list of steps, each tried whenever the keys that the last one pressed are played out,
/// until it says it is done.
class StationWork {
public:
    using StepFn = std::function<bool()>;
    /// What a step is for: a purchase is passed over once the station has refused one, and the way out is not.
    enum class After { Refusal, Anything };

    StationWork(ScriptedPlayer& player, PieceRecord* record) : player_{player}, record_{record ? record : &own_} {}

    bool step() {
        ++record_->frames;
        readMenu();
        if (!player_.finished())
            return false;
        if (++waiting_ > kMostWaitingSleeps) {
            record_->gaveUp = "a screen did not come up";
            return true;
        }
        while (!steps_.empty()) {
            const Step& next = steps_.front();
            if (!(failed() && next.skippedOnRefusal) && !next.run())
                return false;
            steps_.pop_front();
            waiting_ = 0;
            if (!player_.finished())
                return false;
        }
        return true;
    }

    /// Waits for the starbase menu, and moves its highlight to `item` by the arrow keys.
    void menuTo(StarbaseItem item) {
        steps_.push_back({[this, item] {
            if (steadyFrames_ < kSteadyMenuFrames || !lit_)
                return false;
            if (*lit_ == item)
                return true;
            const int ahead =
                (static_cast<int>(item) - static_cast<int>(*lit_) + kStarbaseItemCount) % kStarbaseItemCount;
            player_.tap(ahead <= kStarbaseItemCount / 2 ? SDLK_DOWN : SDLK_UP);
            steadyFrames_ = 0;
            return false;
        }});
    }

    /// Keys that the screen on show takes, then a pause for the screen that they bring up.
    void keys(std::function<void(ScriptedPlayer&)> press, After after = After::Anything) {
        steps_.push_back({[this, press = std::move(press)] {
                              press(player_);
                              player_.wait(kScreenOpens);
                              return true;
                          },
                          after == After::Refusal});
    }

    /// `key` tapped until `done` holds; a tap that changes nothing of `progress` is a refusal, and ends the piece.
    void tapUntil(SDLKey key, std::function<bool()> done, std::function<int()> progress, std::string refused) {
        steps_.push_back({[this, key, done = std::move(done), progress = std::move(progress),
                           refused = std::move(refused), last = std::optional<int>{}]() mutable {
                              if (done())
                                  return true;
                              if (last && *last == progress()) {
                                  record_->gaveUp = refused;
                                  return true;
                              }
                              last = progress();
                              player_.tap(key);
                              return false;
                          },
                          true});
    }

    /// A step of the caller's own.
    void then(StepFn step, After after = After::Refusal) {
        steps_.push_back({std::move(step), after == After::Refusal});
    }

    /// The station refused: the purchases that are left are passed over.
    void giveUp(std::string why) { record_->gaveUp = std::move(why); }
    bool failed() const { return !record_->gaveUp.empty(); }

    /// Back at the starbase menu, with the talk highlighted.
    void home() { menuTo(StarbaseItem::Talk); }

private:
    void readMenu() {
        const std::optional<StarbaseItem> lit = HighlightedStarbaseItem();
        steadyFrames_ = lit && lit == lit_ ? steadyFrames_ + 1 : 0;
        lit_ = lit;
    }

    ScriptedPlayer& player_;
    PieceRecord own_;
    PieceRecord* record_;
    struct Step {
        StepFn run;
        bool skippedOnRefusal = false;
    };
    std::deque<Step> steps_;
    std::optional<StarbaseItem> lit_;
    int steadyFrames_ = 0;
    int waiting_ = 0;
};

/// The commander's replies: the sale of the hold, and goodbye.
constexpr std::uint16_t kSell = 234;
constexpr std::uint16_t kGoodbye = 235;
/// The outfit screen's line of the modules, under the fuel.
constexpr int kOutfitModulesLine = 1;
/// The kinds of module that the station may offer for a slot.
constexpr int kOfferCount = 11;
/// A unit of fuel, in the hundredths that the tanks count.
constexpr std::uint32_t kFuelUnit = 100;
/// The shipyard's bay doors open before it takes a key.
constexpr std::uint32_t kShipyardOpens = 3000;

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

PlayPiece SellCargo(ScriptedPlayer& player, TalkRecorder& talk, PieceRecord* record) {
    auto work = std::make_shared<StationWork>(player, record);
    work->menuTo(StarbaseItem::Talk);
    auto repliesLeft = std::make_shared<std::size_t>(0);
    work->then([work = work.get(), &talk, repliesLeft] {
        if (GameState.flagship.cargoTotal == 0) {
            work->giveUp("the hold is empty");
            return true;
        }
        // Before any that the road wants later.
        talk.choices.push_front(kGoodbye);
        talk.choices.push_front(kSell);
        *repliesLeft = talk.choices.size() - 2;
        return true;
    });
    work->keys([](ScriptedPlayer& keys) { keys.tap(SDLK_RETURN); }, StationWork::After::Refusal);
    work->then([&talk, repliesLeft] { return talk.choices.size() <= *repliesLeft; });
    work->home();
    work->then(
        [work = work.get()] {
            if (GameState.flagship.cargoTotal != 0)
                work->giveUp("the commander left cargo in the hold");
            return true;
        },
        StationWork::After::Anything);
    return Played(std::move(work));
}

PlayPiece BuyFuel(ScriptedPlayer& player, int units, PieceRecord* record) {
    auto work = std::make_shared<StationWork>(player, record);
    auto target = std::make_shared<std::uint32_t>(0);
    work->menuTo(StarbaseItem::Outfit);
    work->then([target, units] {
        *target = RoundFuelToUnit(GameState.flagship.fuel) + static_cast<std::uint32_t>(units) * kFuelUnit;
        return true;
    });
    // The fuel line is the first, where the screen opens; select starts the buying, and up buys a unit a tap.
    work->keys([](ScriptedPlayer& keys) { keys.tap(SDLK_RETURN).wait(kScreenOpens).tap(SDLK_RETURN); });
    work->tapUntil(
        SDLK_UP, [target] { return GameState.flagship.fuel >= *target; },
        [] { return static_cast<int>(GameState.flagship.fuel); }, "the station sold no more fuel");
    work->keys([](ScriptedPlayer& keys) { keys.tap(SDLK_RETURN).wait(kScreenOpens).tap(SDLK_ESCAPE); });
    work->home();
    return Played(std::move(work));
}

PlayPiece BuyFitting(ScriptedPlayer& player, FlagshipModule fitting, int count, PieceRecord* record) {
    auto work = std::make_shared<StationWork>(player, record);
    const bool lander = fitting == FlagshipModule::Lander;
    work->menuTo(StarbaseItem::Outfit);
    // Down to the modules' line, and into the module mode, on the module slots; the lander places are one down.
    work->keys([lander](ScriptedPlayer& keys) {
        keys.tap(SDLK_RETURN).wait(kScreenOpens).tap(SDLK_DOWN, kOutfitModulesLine).tap(SDLK_RETURN);
        if (lander)
            keys.wait(kScreenOpens).tap(SDLK_DOWN);
    });
    // The cursor stands on the first place of its row; `at` follows it.
    auto at = std::make_shared<int>(lander ? 0 : SlotRangeOf(kModuleSlots).first);
    for (int bought = 0; bought < count; ++bought) {
        work->then([work = work.get(), &player, lander, at, fitting] {
            const SlotRange range = SlotRangeOf(lander ? kLanderPlaces : kModuleSlots);
            int empty = *at;
            const auto filled = [lander](int slot) {
                return lander ? slot < GameState.flagship.landers
                              : GameState.flagship.moduleSlots[static_cast<std::size_t>(slot)] !=
                                    FlagshipModule::EmptyModuleSlot;
            };
            while (empty <= range.last &&
                   (filled(empty) || (!lander && !CandidateQualifies(static_cast<std::uint8_t>(fitting), empty))))
                ++empty;
            if (empty > range.last) {
                work->giveUp("no place is left for the fitting");
                return true;
            }
            // Right to the empty place, select for what is offered there, right through the offers to the fitting,
            // and select buys it.
            if (empty > *at)
                player.tap(SDLK_RIGHT, empty - *at);
            *at = empty;
            player.tap(SDLK_RETURN);
            if (!lander) {
                const auto wanted = static_cast<std::uint8_t>(fitting);
                const auto first = static_cast<std::uint8_t>(FlagshipModule::CrewPodModule);
                std::uint8_t offer = CandidateQualifies(first, empty) ? first : StepCandidate(first, empty, true);
                for (int steps = 0; offer != wanted && steps < kOfferCount; ++steps) {
                    offer = StepCandidate(offer, empty, true);
                    player.tap(SDLK_RIGHT);
                }
            }
            player.tap(SDLK_RETURN);
            return true;
        });
        work->then([work = work.get(), &player, lander, at, fitting] {
            const bool there = lander ? GameState.flagship.landers > *at
                                      : GameState.flagship.moduleSlots[static_cast<std::size_t>(*at)] == fitting;
            if (!there) {
                // Out of the offers, which stay up after a refusal.
                player.tap(SDLK_ESCAPE);
                work->giveUp("the station did not sell the fitting");
            }
            return true;
        });
    }
    // Out of the module mode, and out of the screen.
    work->keys([](ScriptedPlayer& keys) { keys.tap(SDLK_ESCAPE).wait(kScreenOpens).tap(SDLK_ESCAPE); });
    work->home();
    return Played(std::move(work));
}

PlayPiece HireCrew(ScriptedPlayer& player, int count, PieceRecord* record) {
    auto work = std::make_shared<StationWork>(player, record);
    auto target = std::make_shared<int>(0);
    work->menuTo(StarbaseItem::Shipyard);
    work->then([target, count] {
        *target = GameState.flagship.crew + count;
        return true;
    });
    // The hangar is the shipyard's first line; select there stands on the flagship, and select again hires by up.
    work->keys([](ScriptedPlayer& keys) {
        keys.tap(SDLK_RETURN).wait(kShipyardOpens).tap(SDLK_RETURN).wait(kScreenOpens).tap(SDLK_RETURN);
    });
    work->tapUntil(
        SDLK_UP, [target] { return GameState.flagship.crew >= *target; },
        [] { return static_cast<int>(GameState.flagship.crew); }, "the shipyard hired no more crew");
    // Out of the hiring, the hangar and the shipyard.
    work->keys([](ScriptedPlayer& keys) {
        keys.tap(SDLK_RETURN).wait(kScreenOpens).tap(SDLK_ESCAPE).wait(kScreenOpens).tap(SDLK_ESCAPE);
    });
    work->home();
    return Played(std::move(work));
}

PlayPiece InTurn(std::vector<PlayPiece> pieces) {
    return [pieces = std::move(pieces), next = std::size_t{0}]() mutable {
        while (next < pieces.size() && pieces[next]())
            ++next;
        return next == pieces.size();
    };
}

namespace {

/// The frames that a battle may last before the flagship gives up trying.
constexpr int kMostBattleFrames = 30000;
/// How near the flagship closes on a ship before it stops thrusting, in world units: well inside its guns' reach.
constexpr int kClosingDistance = 600;
/// How near a target must be for the guns to fire at it, in world units: what their bolts reach.
constexpr int kFiringDistance = 1100;
/// How near the station's sentinels and comets come before the flagship turns its guns on them, in world units.
constexpr int kThreatDistance = 1000;

/// The side's ship on the field, if one is there.
CombatShip* ShipOnTheField(int side) {
    for (CombatShip& ship : SideShipQueues[static_cast<std::size_t>(side)])
        if (ship.element && ship.descriptor)
            return &ship;
    return nullptr;
}

class BattleWork {
public:
    BattleWork(ScriptedPlayer& player, BattleRecord* record) : player_{player}, record_{record ? record : &own_} {}

    bool step() {
        const bool running = IsCombat() && ActivityWord.has(ActivityFlag::BattleRunning);
        if (!running) {
            if (!seen_)
                return false;
            releaseKeys();
            // The crew of a flagship that died is written back as none, and then as lost.
            const std::uint16_t crew = GameState.flagship.crew;
            record_->lost = record_->lost || crew == 0 || crew == kFlagshipLostCrew;
            if (!record_->lost)
                record_->crewAfter = crew;
            record_->won = !record_->lost && SideShipsLeft[1] == 0;
            return true;
        }
        if (!seen_) {
            seen_ = true;
            record_->crewBefore = GameState.flagship.crew;
        }
        ++record_->frames;
        const MutexGuard graphics{GraphicsMutex};
        CombatShip* mine = ShipOnTheField(0);
        if (!mine) {
            // The picker opens on the flagship.
            releaseKeys();
            if (player_.finished())
                player_.tap(SDLK_RETURN);
            return false;
        }
        countDestroyed();
        // A game that ends with the flagship may never come back to say so: what the field shows is noted meanwhile.
        const int crewAboard = mine->descriptor->info.crew;
        record_->crewAfter = std::max(0, crewAboard - 1);
        record_->lost = record_->lost || crewAboard == 0;
        const Element* target = record_->frames < kMostBattleFrames ? nearestTarget() : nullptr;
        if (!target || !mine->element->isSolid()) {
            releaseKeys();
            return false;
        }
        const Vec2 way = WrappedDelta(mine->element->current.position, target->current.position);
        const int want = AngleToFacing(FacingFromDelta(way.x, way.y));
        const int turn = WrapFacing(want - mine->facing + kHalfTurnFacings) - kHalfTurnFacings;
        const bool ahead = std::abs(turn) <= 1;
        // The core is rammed; everything else is shot at from near by.
        const bool ramming = IsFinalBattle() && IsCore(*target, *ShipOnTheField(1));
        const int distance = static_cast<int>(std::sqrt(static_cast<double>(way.lengthSquared())));
        hold(SDLK_LEFT, turn < 0);
        hold(SDLK_RIGHT, turn > 0);
        hold(SDLK_UP, ahead && (ramming || distance > kClosingDistance));
        hold(SDLK_RETURN, ahead && !ramming && distance < kFiringDistance);
        return false;
    }

private:
    /// In the final battle the station's generators while any stand, then its core; else the other side's ship.
    const Element* nearestTarget() const {
        const CombatShip* theirs = ShipOnTheField(1);
        if (!theirs)
            return nullptr;
        if (!IsFinalBattle())
            return theirs->element;
        const Element* core = nullptr;
        const Element* nearest = nullptr;
        const Element* threat = nullptr;
        int nearestDistance = 0;
        int threatDistance = 0;
        const Point from = ShipOnTheField(0)->element->current.position;
        for (const Element& element : ElementQueue) {
            if (element.owner != theirs || !element.isSolid() || element.isShip())
                continue;
            const int distance = WrappedDelta(from, element.current.position).lengthSquared();
            if (IsCore(element, *theirs)) {
                core = &element;
            } else if (IsGenerator(element, *theirs)) {
                if (!nearest || distance < nearestDistance) {
                    nearest = &element;
                    nearestDistance = distance;
                }
            } else if (element.hasFiniteLife() && distance < kThreatDistance * kThreatDistance &&
                       (!threat || distance < threatDistance)) {
                threat = &element;
                threatDistance = distance;
            }
        }
        if (threat && nearest)
            return threat;
        return nearest ? nearest : core;
    }

    /// The core is drawn with the station's own pictures.
    static bool IsCore(const Element& element, const CombatShip& station) {
        return element.next.images == &station.descriptor->shipFrames;
    }

    static bool IsGenerator(const Element& element, const CombatShip& station) {
        return element.next.images == &station.descriptor->specialFrames && element.hitPoints > 0 &&
               !element.hasFiniteLife();
    }

    /// Counts the ships of the other side that left the field dead, and the generators that fell.
    void countDestroyed() {
        const CombatShip* theirs = ShipOnTheField(1);
        if (IsFinalBattle()) {
            int standing = 0;
            if (theirs)
                for (const Element& element : ElementQueue)
                    if (element.owner == theirs && element.isSolid() && IsGenerator(element, *theirs))
                        ++standing;
            generatorsSeen_ = std::max(generatorsSeen_, standing);
            record_->targetsDestroyed = generatorsSeen_ - standing;
            return;
        }
        const int left = SideShipsLeft[1];
        if (shipsLeft_ && left < *shipsLeft_)
            record_->targetsDestroyed += *shipsLeft_ - left;
        shipsLeft_ = left;
    }

    void hold(SDLKey key, bool down) { keys_.hold(key, down); }
    void releaseKeys() { keys_.releaseAll(); }

    ScriptedPlayer& player_;
    BattleRecord own_;
    BattleRecord* record_;
    bool seen_ = false;
    std::optional<int> shipsLeft_;
    int generatorsSeen_ = 0;
    KeysDown keys_{player_};
};

} // namespace

PlayPiece FlyBattle(ScriptedPlayer& player, BattleRecord* record) {
    return Played(std::make_shared<BattleWork>(player, record));
}
