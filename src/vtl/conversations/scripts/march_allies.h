#pragma once

// The two peoples of the Peltrane, once allied, talk alike: at home by the stage of the March, with four ships to
// give before it begins, and away with two questions for its stage. Each script names its own words and fields in
// a MarchAllies record, and its menus hand their replies to the functions below.

#include <cstdint>

#include "vtl/conversations/comm_screen.h"
#include "vtl/state/fleet_records.h"
#include "vtl/state/state_bits.h"

/// The March: 0 not begun, 1 on the way, 2 to 4 at the stronghold, 5 and on the way home and after.
inline constexpr int kMarchSetOut = 1;
inline constexpr int kMarchOver = 5;

/// One people's words and fields in the allied talks.
struct MarchAllies {
    Race race;
    StateField homeTalk;   ///< The flags of the home talk and how far the news of the March has gone.
    StateField stageAsked; ///< Whether the first question of a stage away has been asked.

    std::uint16_t replyHowManyCameHome;
    std::uint16_t howManyCameHome;
    std::uint16_t replyHowGoesTheMarch;
    std::uint16_t marchJustBegun;
    std::uint16_t marchNews;
    std::uint16_t marchNewsLater;
    std::uint16_t replyTheNexari;
    std::uint16_t nexariUnseen;
    std::uint16_t nexariSeen;
    std::uint16_t replyBeforeOrAfter; ///< A question answered as it stood before the March and after it.
    std::uint16_t beforeTheMarch;
    std::uint16_t afterTheMarch;
    /// Whether that question is answered as after; without it, once the March is over.
    bool (*answeredAsAfter)() = nullptr;
    std::uint16_t replyTheKin; ///< The question about the other people.
    std::uint16_t theKin;
    std::uint16_t replyShips;
    std::uint16_t shipsReady;
    std::uint16_t noRoom;
    std::uint16_t shipsGiven;
    std::uint16_t replyHomeFarewell;

    ReplyHandler homeMenu;   ///< The script's allied home menu, which hands its replies to AnswerAlliedHome.
    ReplyHandler finalReply; ///< The script's handler of the replies that end a talk.
};

/// The questions of one stage of the March away from home: one answered differently once a stage's question has been
/// asked, one answered plainly, and the farewell.
struct StageQuestions {
    std::uint16_t replyAsked;
    std::uint16_t askedFirst;
    std::uint16_t askedAgain;
    std::uint16_t replyPlain;
    std::uint16_t plainAnswer;
    std::uint16_t replyFarewell;
    ReplyHandler menu; ///< The script's menu of this stage, which hands its replies to AnswerStageQuestion.
};

/// Answers a reply of the allied talk at home (0 on arrival) and offers what is left to ask.
void AnswerAlliedHome(const MarchAllies& allies, std::uint16_t phrase);

/// Answers a reply of a stage's menu away from home (0 on arrival) and offers what is left to ask.
void AnswerStageQuestion(const MarchAllies& allies, const StageQuestions& stage, std::uint16_t phrase);

/// The ships given at home: four escorts when there is room for them, else the word that there is none.
void GiveMarchShips(const MarchAllies& allies);
