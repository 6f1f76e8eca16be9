#include "tests/vtl/road/flown_travel.h"

#include <SDL_keysym.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/scripted_player.h"
#include "tests/vtl/road/flown_driver.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/engine/velocity.h"
#include "vtl/input_loop.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/starsystem/group_flight.h"
#include "vtl/starsystem/system_flight.h"
#include "vtl/starsystem/system_geometry.h"
#include "vtl/starsystem/system_ships.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/starsystem/view_geometry.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/hyperspace/flagship_exit.h"
#include "vtl/travel/starmap/star_map.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

/// Menus drop the keys pressed before they are up, so the player waits for each.
constexpr std::uint32_t kMenuOpens = 600;
/// How long the weapon key is held for the flagship between the stars to open its menu.
constexpr std::uint32_t kMenuKeyHeld = 300;
/// Frames of flight in a row before a piece of play trusts that no screen is still coming up.
constexpr int kSteadyFrames = 10;
/// The frames in which the flagship should cover what is left of its way; more brake sooner.
constexpr double kFramesToArrive = 90.0;
/// Slower than this the flagship counts as still, in parts of its top speed.
constexpr double kCloseEnough = 0.18;
/// The most search matches looked through for the star wanted.
constexpr int kMostMatches = 40;

/// A point in the view, in pixels, or a velocity in pixels a frame.
struct Vector {
    double x = 0;
    double y = 0;
    double length() const { return std::hypot(x, y); }
};

Vector operator-(Vector a, Vector b) {
    return {a.x - b.x, a.y - b.y};
}

Vector At(Point point) {
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

/// The facing nearest to the direction: clockwise from up, as the flagship's pictures turn.
int FacingOf(Vector way) {
    constexpr double kPi = 3.14159265358979323846;
    const double turns = std::atan2(way.x, -way.y) / (2 * kPi);
    return WrapFacing(static_cast<int>(std::lround(turns * kFacingCount)));
}

/// The keys that steer, as the player holds them.
class Helm {
public:
    explicit Helm(ScriptedPlayer& player) : player_{player} {}

    void hold(bool left, bool right, bool thrust) {
        set(SDLK_LEFT, left_, left);
        set(SDLK_RIGHT, right_, right);
        set(SDLK_UP, thrust_, thrust);
    }
    void letGo() { hold(false, false, false); }

    /// One frame of steering towards `target`, a point of the view, to arrive there slowly.
    void steer(Point target) {
        const SystemVisit& visit = *CurrentSystem;
        const FlagshipLocation& location = GameState.global.location;
        const int view = InnerViewPlanet();
        const int scale = SystemViewScale(view, visit.star.orbitRadius);
        // A frame moves the flagship by its velocity, in orbit units, divided down in the nearer views; an orbit
        // unit is so many pixels of the view at its scale.
        const Point unit = OrbitToDisplayPoint({static_cast<std::int16_t>(scale), 0}, scale);
        const double pixelsPerUnit = (unit.x - OrbitToDisplayPoint({0, 0}, scale).x) / static_cast<double>(scale);
        const double perFrame = pixelsPerUnit / SystemMovementDivisor(view, visit.star.orbitRadius);
        const Vec2 raw = GetVelocityXY(GameState.global.flagshipVelocity);
        const Vector velocity{raw.x * perFrame, raw.y * perFrame};
        const double topSpeed = visit.maxSpeed * perFrame;

        const Vector way = At(target) - At(location.displayPosition);
        const double distance = way.length();
        const double speed = std::min(topSpeed, distance / kFramesToArrive);
        const Vector wanted = distance > 0 ? Vector{way.x / distance * speed, way.y / distance * speed} : Vector{};
        const Vector change = wanted - velocity;
        if (RoadTracing() && ++frames_ % 25 == 0)
            std::fprintf(stderr, "[helm] view %d scale %d at %d,%d to %d,%d v %.2f,%.2f top %.2f facing %d\n", view,
                         scale, location.displayPosition.x, location.displayPosition.y, target.x, target.y, velocity.x,
                         velocity.y, topSpeed, location.frameIndex);
        if (change.length() < kCloseEnough * topSpeed) {
            hold(false, false, false);
            return;
        }
        const int facing = FacingOf(change);
        const int turn = WrapFacing(facing - location.frameIndex);
        if (turn == 0)
            hold(false, false, true);
        else
            hold(turn > kHalfTurnFacings, turn <= kHalfTurnFacings, false);
    }

private:
    void set(SDLKey key, bool& held, bool wanted) {
        if (held == wanted)
            return;
        held = wanted;
        if (wanted)
            player_.press(key);
        else
            player_.release(key);
    }

    ScriptedPlayer& player_;
    bool left_ = false;
    bool right_ = false;
    bool thrust_ = false;
    int frames_ = 0;
};

/// Counts the frames of flight in a row. Between the stars a frame is one of the battle loop's, so that the sleeps of a
/// fade into hyperspace, which takes no keys, do not count.
class Steady {
public:
    bool operator()(bool flying) {
        const bool between = ActivityWord.code() == ActivityCode::Hyperspace;
        if (!flying)
            frames_ = 0;
        else if (!between || BattleFrameCount != lastFrame_)
            ++frames_;
        lastFrame_ = BattleFrameCount;
        return frames_ >= kSteadyFrames;
    }

private:
    int frames_ = 0;
    std::uint32_t lastFrame_ = 0;
};

/// The point `distance` pixels from `at`, straight away from the middle of the view; from the middle itself, ahead.
Point AwayFromTheMiddle(Point at, double distance) {
    Vector out = At(at) - At(kSystemViewCentre);
    if (out.length() < 1) {
        const Vec2 ahead = AlongFacing(GameState.global.location.frameIndex, kSystemViewWidth);
        out = {static_cast<double>(ahead.x), static_cast<double>(ahead.y)};
    }
    const double length = out.length();
    return {static_cast<std::int16_t>(at.x + out.x / length * distance),
            static_cast<std::int16_t>(at.y + out.y / length * distance)};
}

/// A point beyond the edge of the view, straight away from its middle.
Point OutOfTheView() {
    return AwayFromTheMiddle(GameState.global.location.displayPosition, kSystemViewWidth);
}

/// How far from a body the flagship goes to be clear of it, in pixels of the view: well beyond its picture's edge.
constexpr double kClearOfBody = 40.0;

PlanetRecord* Planet(SystemVisit& visit, int planet) {
    if (planet < 0 || planet >= visit.star.moonCount) {
        ADD_FAILURE() << "The system has no planet " << planet;
        return nullptr;
    }
    return &visit.planets[static_cast<std::size_t>(planet)];
}

std::u16string Typed(const std::string& text) {
    std::u16string typed;
    for (const char character : text)
        typed.push_back(static_cast<char16_t>(static_cast<unsigned char>(character)));
    return typed;
}

} // namespace

bool RoadTracing() {
    static const bool tracing = std::getenv("VANTREL_ROAD_TRACE") != nullptr;
    return tracing;
}

namespace {

bool WarpingIn() {
    const Element* flagship = GetFlagshipElement();
    return flagship && flagship->isAppearing();
}

} // namespace

bool FlyingInSystem() {
    const SystemVisit* visit = CurrentSystem;
    return visit && visit->viewShown && !visit->orbitRequested && OpenTalks == 0 &&
           ActivityWord.code() == ActivityCode::SolarSystem &&
           !ActivityWord.hasAny(ActivityFlag::StartEncounter, ActivityFlag::EnterSolarSystem, ActivityFlag::Abort,
                                ActivityFlag::LoadPending);
}

bool FlyingBetweenStars() {
    return ActivityWord.code() == ActivityCode::Hyperspace && ActivityWord.has(ActivityFlag::BattleRunning) &&
           !ActivityWord.hasAny(ActivityFlag::StartEncounter, ActivityFlag::Abort, ActivityFlag::LoadPending) &&
           OpenTalks == 0 && GetFlagshipElement() != nullptr;
}

bool InOrbitMenu() {
    // The orbit menu turns the planet in its frame hook; the zoom into orbit before it has none.
    const SystemVisit* visit = CurrentSystem;
    if (!visit || !visit->orbitRequested || !visit->orbit.mapImage || OpenTalks != 0 || CurrentLander)
        return false;
    const InputLoopHook hook = SetFrameHook(nullptr);
    SetFrameHook(hook);
    return hook != nullptr;
}

bool AtStarbaseMenu() {
    return !CurrentSystem && OpenTalks == 0 && GetSignedState(State::TalkSite) == -1;
}

const StarRecord* SpecialStar(int special) {
    for (const StarRecord& star : StarCatalogue())
        if (star.special == special)
            return &star;
    return nullptr;
}

std::string StarName(const StarRecord& star) {
    std::array<char, kStarNameSize> name{};
    BuildStarName(star, name);
    return name.data();
}

Play FlyIntoOrbit(ScriptedPlayer& player, int planet, int moon) {
    auto helm = std::make_shared<Helm>(player);
    auto steady = std::make_shared<Steady>();
    return [helm, steady, planet, moon] {
        if (!(*steady)(FlyingInSystem())) {
            helm->letGo();
            SystemVisit* visit = CurrentSystem;
            // Done once the orbit is asked for, before the orbit's own screens take over.
            if (!visit || !visit->orbitRequested || !visit->currentBody)
                return false;
            PlanetRecord* world = Planet(*visit, planet);
            const PlanetRecord* body = visit->currentBody;
            const bool reached = moon == kTheWorldItself
                                     ? body == world
                                     : body->parent == world && body == &visit->moons[static_cast<std::size_t>(moon)];
            EXPECT_TRUE(reached) << "The flagship went into the orbit of another body, "
                                 << static_cast<int>(body - visit->planets.data()) << " or moon "
                                 << static_cast<int>(body - visit->moons.data());
            return true;
        }
        SystemVisit& visit = *CurrentSystem;
        PlanetRecord* world = Planet(visit, planet);
        if (!world)
            return true;
        if (!ShowsInnerView(visit)) {
            helm->steer(world->displayPosition);
        } else if (visit.currentBody != world) {
            // Into the view of another planet on the way, or left there by its orbit: straight out again.
            helm->steer(OutOfTheView());
        } else if (moon == kTheWorldItself) {
            helm->steer(kSystemViewCentre);
        } else if (moon >= world->moonCount) {
            ADD_FAILURE() << "Planet " << planet << " has no moon " << moon;
            helm->letGo();
            return true;
        } else {
            // Out of the starbase, or out of an orbit, the flagship stands on the body that it left, and the game holds
            // that body off until the flagship has been clear of it: away first, and then back.
            const PlanetRecord& body = visit.moons[static_cast<std::size_t>(moon)];
            const bool heldOff = visit.lastTouchedBody == BodyId(visit, body);
            helm->steer(heldOff ? AwayFromTheMiddle(body.displayPosition, kClearOfBody) : body.displayPosition);
        }
        return false;
    };
}

namespace {

/// From a menu that comes up on its first item: up to the last, the way back to the system.
Play LeaveBy(ScriptedPlayer& player, bool (*menuUp)()) {
    auto steady = std::make_shared<Steady>();
    auto chosen = std::make_shared<bool>(false);
    return [&player, steady, chosen, menuUp] {
        if (*chosen)
            return player.finished() && FlyingInSystem();
        if (!(*steady)(menuUp()) || !player.finished())
            return false;
        player.tap(SDLK_UP).wait(kMenuOpens).tap(SDLK_RETURN);
        *chosen = true;
        return false;
    };
}

} // namespace

Play LeaveOrbit(ScriptedPlayer& player) {
    return LeaveBy(player, InOrbitMenu);
}

Play LeaveStarbase(ScriptedPlayer& player) {
    return LeaveBy(player, AtStarbaseMenu);
}

Play LeaveTheSystem(ScriptedPlayer& player) {
    auto helm = std::make_shared<Helm>(player);
    auto steady = std::make_shared<Steady>();
    return [helm, steady] {
        if (FlyingBetweenStars()) {
            helm->letGo();
            return true;
        }
        if (!(*steady)(FlyingInSystem())) {
            helm->letGo();
            return false;
        }
        // Out of whatever view it is, until the flagship is out of them all.
        helm->steer(OutOfTheView());
        return false;
    };
}

Play SetCourseFor(ScriptedPlayer& player, const StarRecord& star) {
    enum class Stage { Open, Search, Close, Fly };
    auto stage = std::make_shared<Stage>(Stage::Open);
    auto matches = std::make_shared<int>(0);
    auto steady = std::make_shared<Steady>();
    const Point wanted{star.x, star.y};
    const std::u16string name = Typed(StarName(star));
    return [&player, stage, matches, steady, wanted, name] {
        const bool flying = FlyingInSystem() || FlyingBetweenStars();
        switch (*stage) {
        case Stage::Open:
            // A flagship that is still warping in takes no keys.
            if (!(*steady)(flying && !WarpingIn()) || !player.finished())
                return false;
            // The menu opens on the star map; its search takes the name.
            if (ActivityWord.code() == ActivityCode::Hyperspace) {
                // Between the stars the weapon key opens the menu; the flagship takes it a few frames late.
                player.press(SDLK_RETURN).wait(kMenuKeyHeld).release(SDLK_RETURN);
            } else {
                player.tap(SDLK_ESCAPE);
            }
            player.wait(kMenuOpens).tap(SDLK_RETURN).wait(kMenuOpens).tap(SDLK_F3).wait(kMenuOpens);
            player.type(name).wait(kMenuOpens);
            *stage = Stage::Search;
            return false;
        case Stage::Search:
            if (!player.finished())
                return false;
            if (RoadTracing())
                std::fprintf(stderr, "[map] cursor %d,%d wanted %d,%d\n", MapView.cursor.x, MapView.cursor.y, wanted.x,
                             wanted.y);
            if (MapView.cursor != wanted) {
                // Another star that the name begins: the next match.
                if (++*matches > kMostMatches) {
                    ADD_FAILURE() << "The star map's search never came to the star";
                    player.tap(SDLK_ESCAPE).wait(kMenuOpens).tap(SDLK_ESCAPE).wait(kMenuOpens).tap(SDLK_ESCAPE);
                    return true;
                }
                player.tap(SDLK_F4).wait(kMenuOpens);
                return false;
            }
            KeepScreenPicture("flown-map-" + std::to_string(wanted.x) + "-" + std::to_string(wanted.y));
            player.tap(SDLK_RETURN).wait(kMenuOpens).tap(SDLK_RETURN).wait(kMenuOpens).tap(SDLK_ESCAPE);
            *stage = Stage::Close;
            return false;
        case Stage::Close:
            if (!player.finished())
                return false;
            *stage = Stage::Fly;
            return false;
        case Stage::Fly:
            if (!flying)
                return false;
            EXPECT_EQ(GameState.global.location.autopilotTarget, wanted) << "The course was not set";
            return true;
        }
        return true;
    };
}

Play ArriveAt(const StarRecord& star) {
    return [&star] { return FlyingInSystem() && CurrentStar == &star; };
}
