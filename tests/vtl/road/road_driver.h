#pragma once

// Plays the adventure through its real game loop without a window: a driver that acts where a player would, each
// time the game thread sleeps. It jumps the flagship into orbit of a body, sends the lander to a node, leaves the orbit
// and the starbase by their menus, and decides each battle; replies are chosen by the talk recorder. A step waits
// until the game shows the screen it needs; a link of the road is done when its steps are and the flagship flies in a
// system again.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/color.h"
#include "graphics/geometry.h"
#include "support/clock.h"
#include "tests/vtl/fixtures/talk_recorder.h"
#include "vtl/conversations/conversation.h"
#include "vtl/devices/devices.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"

class ScriptedPlayer;
class HeadlessSound;

/// What a battle comes to.
enum class Outcome {
    Win,
    Lose,
    /// Fought: the station's generators are destroyed, then the flagship is sent at its black core, which has
    /// kMostFramesAtTheCore frames to end the battle before the game is abandoned.
    StrikeTheCore,
    /// Fought: the flagship retreats as soon as it may, as the escape key makes it.
    Retreat,
};

/// How long a black core that the flagship was sent at may take to end the battle.
inline constexpr int kMostFramesAtTheCore = 40;
/// The frames that a fought battle may last before the game is abandoned.
inline constexpr int kMostFoughtFrames = 2000;

/// One thing the player does.
struct Step {
    enum class Kind {
        GoTo,          ///< Out of the system and through hyperspace to the star of the special system `special`.
        Quasispace,    ///< Out of the system, into quasispace, and to the meeting star there.
        Orbit,         ///< Into orbit of `planet`, or of its `moon`.
        Cargo,         ///< Stows `amount` of the element class `planet` in the hold, as a mining trip would.
        Crew,          ///< `amount` more crew, in crew pods fitted for them, as the starbase would; unpaid.
        TakeNode,      ///< From the orbit menu, a lander trip to the energy node, until `field` is set.
        LeaveOrbit,    ///< From the orbit menu, back to the system.
        LeaveStarbase, ///< From the starbase menu, back to the system.
        SaveAndLoad,   ///< Flying in a system: the game is saved into a slot, and that slot loaded in its place.
        UseDevice,     ///< Flying in a system or in the orbit menu: `device` is used, as the device menu uses it.
        PassDays,      ///< Out of the system, the flagship waits in hyperspace until `amount` days have passed.
        Happen,        ///< Flying in a system or in hyperspace, `happen` is done: what the galaxy does meanwhile.
        Slides,        ///< A slide show; by the next talk it has shown `amount` captioned pictures.
        Talks,         ///< Until `amount` talks have been held since the step, or the show before it, began.
    };
    Kind kind;
    int planet = 0;
    int moon = 0;
    int amount = 0;
    StateField field{0};
    int special = 0;
    Device device{};
    std::function<void()> happen;
};

/// A link of the road: what the player does, with the replies and battles that it takes, then what must hold once
/// the flagship flies in a system again.
struct Link {
    const char* name;
    std::function<void()> before; ///< Notes what the checks compare with, as the link begins.
    std::vector<Step> steps;
    std::vector<std::uint16_t> replies;
    std::vector<Outcome> battles;
    bool attack = false; ///< The red alerts of the link are answered by attacking, else by talking.
    std::vector<std::pair<StateField, int>> fields;
    std::function<void()> expect;
    /// When the link is over, in place of the flagship flying again: for the links that end in a battle, a show or
    /// a place that the story carries the flagship to.
    std::function<bool()> over;
};

class RoadDriver {
public:
    RoadDriver(ScriptedPlayer& player, HeadlessSound& sound, std::vector<Link> road);
    ~RoadDriver();
    RoadDriver(const RoadDriver&) = delete;
    RoadDriver& operator=(const RoadDriver&) = delete;

    /// The index of the link being played; the road's length once all are done.
    std::size_t link() const { return current_; }
    /// Every talk opened, in turn.
    const std::vector<ConversationId>& talks() const { return talks_; }
    TalkRecorder talk;

private:
    void onSleep(std::uint32_t milliseconds);
    void beginLink();
    void endLink();
    bool act(const Step& step);
    bool orbit(const Step& step);
    bool goTo(const Step& step);
    bool meetInQuasispace();
    bool takeNode(const Step& step);
    bool useDeviceInOrbit(Device device);
    bool passDays(const Step& step);
    bool linkOver(const Link& link) const;
    bool watchSlides(const Step& step);
    bool awaitTalks(const Step& step);
    /// With pictures kept (KeepScreenPicture), a talk's screen once its first lines are up.
    void keepTalkPicture();

    ScriptedPlayer& player_;
    HeadlessSound& sound_;
    std::vector<Link> road_;
    std::size_t current_ = 0;
    std::size_t step_ = 0;
    bool begun_ = false;
    bool acting_ = false;
    int restfulSleeps_ = 0; ///< Short sleeps in a row: a screen that waits for the player.
    int tripSleeps_ = 0;
    Point nodeAt_{};                       ///< Where the lander is to take its node, on its surface.
    std::optional<CalendarDate> waitFrom_; ///< The day the flagship began to wait in hyperspace.
    std::vector<ConversationId> talks_;
    std::vector<std::vector<Color>> slides_; ///< The captioned pictures of the show being watched.
    Ticks lastLook_ = 0;                     ///< When the screen of the show was last looked at.
    std::optional<std::size_t> talksFrom_;   ///< How many talks had been held as the step or the show began.
    std::size_t talksSeen_ = 0;              ///< The talks held when the last began, for the pictures kept.
    Ticks talkBegan_ = 0;
    bool talkPictured_ = false;
};

/// The battles still to be decided, in turn.
inline std::deque<Outcome> PendingBattles;

/// What the driver saw of the last battle that it fought for the player.
struct FoughtBattle {
    int frames = 0;
    int generatorsDestroyed = 0;
    int framesAtTheCore = 0;   ///< Frames since the flagship was sent at the black core.
    bool retreated = false;    ///< The flagship was sent away.
    bool stationArmed = false; ///< The flagship could destroy the station when it was sent away.
};
inline FoughtBattle LastFought;
