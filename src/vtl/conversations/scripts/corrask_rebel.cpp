// The Unbroken, the Corrask who broke away from the Amber Throne when a Garnuk flew beside the flagship. They give the
// alliance Corrask ships once a month, grieve for the Wellibo they sheltered, and at the final battle send ships of
// their own and of the Wellibo.

#include <algorithm>

#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/gift_date.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/corrask_picture.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

enum Phrase : std::uint16_t {
    Greeting = 1, ///< And the three after it.
    ReplyWhoAreYou = 5,
    WhoWeAre = 6, ///< And the three after it.
    ReplyAskForShips = 10,
    NoRoomForShips = 11,
    FourShips = 12,
    FewerShips = 13,
    TooSoon = 14,
    ReplyQuestions = 15,
    AskAway = 16,
    ReplyTheThrone = 17, ///< And 19 to 25, odd; each answer follows its question.
    ReplyHowTheyBroke = 19,
    ReplyYourNumbers = 21,
    ReplyTheGarnuk = 23,
    ReplyWhatNow = 25,
    ReplyEnoughQuestions = 27,
    EnoughQuestions = 28,
    ReplyFarewell = 29,
    Farewell = 30,
    FinalBattle = 31,
    ReplyTheWellibo = 32,
    WelliboGone = 33,
    WelliboStillTouring = 34,
    FinalBattleOwnShips = 35, ///< The final battle's words while the Wellibo fleet still flies.
};

constexpr int kMostShipsAtOnce = 4;
/// At the final battle, half of what they send is the Wellibo they sheltered, if the Wellibo fleet fell; the rest, and
/// the odd one, are their own.
constexpr int kMostShipsToTheBattle = 8;
constexpr int kFirstGiftYear = 2155;

constexpr StoredDateFields kNextGift{.month = State::CorraskRebelGiftMonth,
                                     .day = State::CorraskRebelGiftDay,
                                     .year = State::CorraskRebelGiftYear,
                                     .baseYear = kFirstGiftYear};

void CorraskRebelMenu(std::uint16_t phrase);

/// The next gift may come from the same day of next month.
void CorraskRebelSetGiftDate() {
    StoreGiftDate(kNextGift, NextMonth(Today()));
}

void GiveShips() {
    const auto next = StoredGiftDate(kNextGift);
    if (next && Today() < *next)
        return SayPhrase(TooSoon);
    const int free = RaceFleetOp(Race::Corrask, FleetOp::FreeEscortPlaces);
    if (free <= 0)
        return SayPhrase(NoRoomForShips);
    const int ships = std::min(free, kMostShipsAtOnce);
    SayPhrase(ships == kMostShipsAtOnce ? FourShips : FewerShips);
    TalkUntilPhrase(kAllPages);
    RaceFleetOp(Race::Corrask, ships);
    CorraskRebelSetGiftDate();
}

void CorraskRebelFarewell(std::uint16_t) {
    SayPhrase(Farewell);
}

void CorraskRebelQuestions(std::uint16_t phrase) {
    if (phrase == ReplyQuestions) {
        SayPhrase(AskAway);
    } else if (phrase >= ReplyTheThrone && phrase <= ReplyWhatNow) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    bool offered = false;
    for (const std::uint16_t question :
         {ReplyYourNumbers, ReplyTheThrone, ReplyHowTheyBroke, ReplyTheGarnuk, ReplyWhatNow}) {
        if (PhraseEnabled(question)) {
            OfferReply(question, CorraskRebelQuestions);
            offered = true;
        }
    }
    OfferReply(ReplyEnoughQuestions, CorraskRebelMenu);
    if (!offered)
        DisablePhrase(ReplyQuestions);
}

void CorraskRebelMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWhoAreYou:
        SayByCounter(State::CorraskQuestions, WhoWeAre, 4);
        DisablePhrase(ReplyWhoAreYou);
        break;
    case ReplyAskForShips:
        GiveShips();
        DisablePhrase(ReplyAskForShips);
        break;
    case ReplyTheWellibo:
        SayPhrase(GetState(State::WelliboFleetLost) != 0 ? WelliboGone : WelliboStillTouring);
        SetState(State::CorraskGarnukAsked, 1);
        break;
    case ReplyEnoughQuestions:
        SayPhrase(EnoughQuestions);
        break;
    default:
        break;
    }
    OfferIfEnabled(ReplyWhoAreYou, CorraskRebelMenu);
    if (GetState(State::CorraskGarnukAsked) == 0 && GetState(State::WelliboSpaceVisits) != 0 &&
        GetState(State::WelliboHomeVisits) != 0)
        OfferReply(ReplyTheWellibo, CorraskRebelMenu);
    OfferIfEnabled(ReplyAskForShips, CorraskRebelMenu);
    OfferIfEnabled(ReplyQuestions, CorraskRebelQuestions);
    OfferReply(ReplyFarewell, CorraskRebelFarewell);
}

/// At the stronghold they send what the escort can take, up to eight: half of them the Wellibo they sheltered, when
/// there are any to shelter.
void SendShipsToTheBattle() {
    const bool sheltered = GetState(State::WelliboFleetLost) != 0;
    SayPhrase(sheltered ? FinalBattle : FinalBattleOwnShips);
    TalkUntilPhrase(kAllPages);
    const int ships = std::min(RaceFleetOp(Race::CorraskRebels, FleetOp::FreeEscortPlaces), kMostShipsToTheBattle);
    const int wellibo = sheltered ? ships / 2 : 0;
    if (ships - wellibo > 0)
        RaceFleetOp(Race::CorraskRebels, ships - wellibo);
    if (wellibo > 0)
        RaceFleetOp(Race::Wellibo, wellibo);
}

void CorraskRebelGreeting() {
    SetState(State::BattleFollows, 0);
    if (ActivityWord.code() == ActivityCode::FinalBattle)
        return SendShipsToTheBattle();
    SayByCounter(State::CorraskRebelVisits, Greeting, 4);
    CorraskRebelMenu(0);
}

} // namespace

ConversationDescriptor* PrepareCorraskRebelConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = CorraskRebelGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    SetCorraskTextBox(descriptor);
    SetCorraskAnimations(descriptor, CorraskTemper::Unbroken);
    descriptor.altMusicKey = "comm.corrask.rebel.music";
    descriptor.musicFlags |= kPlayAltMusic;
    SetState(State::BattleFollows, 0);
    return &descriptor;
}
