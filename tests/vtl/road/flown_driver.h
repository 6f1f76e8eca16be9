#pragma once

// Plays the adventure through its real game loop without a window, with the game's own means only: a driver that acts
// where a player would, each time the game thread sleeps, by keys alone. Its links are pieces of play (flown_travel.h
// and the world's and the station's own), each called each sleep until it is done. Talks run on the comm screen, and
// the replies that a link names are chosen there by the arrow keys and select; red alerts are answered by their menu;
// encounter battles are fought by the computer for the player, as the game's options allow.
//
// After each link the game is saved as a checkpoint, written with the game's own save into the save folder and then
// copied into "flown-road/<test>" in the test's working folder as "zarnith2.NN", NN the number of the link that it
// follows.
// A player takes a checkpoint up in the real game by copying that file into the "save" folder of the game's
// configuration folder, where it shows in Load game as slot NN.
//
// If the flagship is lost, the game of the last checkpoint is loaded, and the link is played again with its next
// attempt, at most three times.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/vtl/fixtures/talk_recorder.h"
#include "tests/vtl/road/flown_travel.h"
#include "vtl/conversations/conversation.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"

class ScriptedPlayer;
class HeadlessSound;

/// One thing that the player does, in words for the failures that it meets.
struct FlownStep {
    std::string what;
    Play play;
};

/// A link of the road: its steps, made anew for each attempt at it (0 the first), the replies of its talks in turn,
/// and what must hold once they are done. The replies are for the talks with `speakers`; any other talk, with
/// whoever is met on the way, is left by the last reply of each of its menus.
struct FlownLink {
    const char* name;
    std::function<std::vector<FlownStep>(int attempt)> steps;
    std::vector<ConversationId> speakers;
    std::vector<std::uint16_t> replies;
    bool attack = false; ///< Red alerts are answered by attacking, else by talking.
    std::vector<std::pair<StateField, int>> fields;
    std::function<void()> expect;
};

/// What a link took, for the road's table.
struct LinkFigures {
    std::string name;
    int days = 0;
    std::uint32_t fuelUsed = 0; ///< In hundredths of a unit.
    int encounters = 0;         ///< Talks with anyone but the station's commander.
    int battles = 0;
    int battlesLost = 0;
    std::uint32_t earned = 0;
    std::uint32_t spent = 0;
    int crewLost = 0;
    int retries = 0;
    bool passed = false;
};

/// How many talks are open, as the driver sees them open and close.
inline int OpenTalks = 0;

class FlownDriver {
public:
    FlownDriver(ScriptedPlayer& player, HeadlessSound& sound, std::vector<FlownLink> road);
    ~FlownDriver();
    FlownDriver(const FlownDriver&) = delete;
    FlownDriver& operator=(const FlownDriver&) = delete;

    /// The index of the link being played; the road's length once all are done.
    std::size_t link() const { return current_; }
    const std::vector<LinkFigures>& figures() const { return figures_; }
    /// Where the checkpoint of each link passed was copied.
    const std::vector<std::string>& checkpoints() const { return checkpoints_; }
    /// After the game loop has ended: true when the flagship was lost and the last checkpoint has been loaded for a
    /// retry, so that the loop is to be run again.
    bool retryAfterLoss();
    /// Whether the flagship was lost on one link more often than the driver tries it again.
    bool gaveUp() const { return gaveUp_; }
    /// The table of the links played, and the date of the victory when it came.
    std::string table() const;
    /// The replies still to be chosen, in turn; the screens' pieces may put their own first. Only its queue is used:
    /// the talks run on the comm screen.
    TalkRecorder talk;

private:
    void onSleep(std::uint32_t milliseconds);
    void beginLink();
    void endLink();
    void count();
    bool answerTalk();
    bool answerRedAlert();
    bool pickShip();
    void checkpoint();

    ScriptedPlayer& player_;
    HeadlessSound& sound_;
    std::vector<FlownLink> road_;
    std::vector<FlownStep> steps_;
    std::size_t current_ = 0;
    std::size_t step_ = 0;
    bool begun_ = false;
    bool acting_ = false;
    int attempt_ = 0;
    bool gaveUp_ = false;
    int restfulSleeps_ = 0;
    std::vector<LinkFigures> figures_;
    std::vector<std::string> checkpoints_;
    CalendarDate linkBegan_{};
    /// What the flagship had at the last look, to count what changed since.
    std::uint32_t fuel_ = 0;
    std::uint32_t resourceUnits_ = 0;
    int crewBegan_ = 0;
    int talksSeen_ = 0;
    bool inBattle_ = false;
};
