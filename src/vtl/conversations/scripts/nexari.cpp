// The Nexari, the Pruners: every meeting ends with their saws, unless the Pruning is done. The captain only picks
// the last words, and each line of talk turns like a season: the same question gets another answer next time.

#include <algorithm>
#include <array>
#include <initializer_list>

#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

enum Phrase : std::uint16_t {
    YouCarryTheTalkingPet = 1,
    Greeting = 2,       ///< And the three after it, by the meetings counted.
    StrongholdCut = 10, ///< The recorded guard group strikes at once.
    HuntGreeting = 11,  ///< And the three after it, while the Pruning runs.

    ThreatReply = 15, ///< And the three after it, one for each turn of the threat talk.
    ThreatAnswer = 19,
    WhyReply = 23,   ///< Every second phrase up to 29; each answer follows its reply.
    BoastReply = 31, ///< And the three after it.
    BoastAnswer = 35,

    WhoReply = 39, ///< Every second phrase up to 45; each answer follows its reply.
    AskAboutRumour = 47,
    RumourAnswer = 48,
    RumourFirst = 49, ///< Every second phrase up to 55; each answer follows its question.
    RumourLast = 55,
    EndRumours = 57,
    EndRumoursAnswer = 58,
    TauntReply = 59,      ///< 59, 61, 63; each answer follows its reply.
    TauntAnswerLast = 64, ///< Also the answer to every repeated defiance.
    ReasonFirst = 65,
    ReasonFirstAnswer = 66,
    ReasonSecond = 67,
    ReasonSecondAnswer = 68,
    ReasonLast = 71,
    ReasonLastAnswer = 72,
    Defiance = 73,
    DefianceAnswer = 74,
    PruningDone = 75,
    Parade = 76,
};

constexpr int kCounterTop = 3;
constexpr int kRumoursOffered = 1;
constexpr int kRumoursAsked = 2;

constexpr std::array<CommAnimation, 8> kAmbient{{
    // The saw ring at the brow turns.
    {.firstFrame = 7,
     .frameCount = 6,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 56,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // The cutting arm flexes its blades.
    {.firstFrame = 13,
     .frameCount = 7,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 56,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // The three eyes narrow, one at a time.
    {.firstFrame = 20,
     .frameCount = 3,
     .flags = AnimBit(CommAnimFlag::YoYo),
     .frameDelay = 56,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    {.firstFrame = 23,
     .frameCount = 3,
     .flags = AnimBit(CommAnimFlag::YoYo),
     .frameDelay = 56,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    {.firstFrame = 26,
     .frameCount = 3,
     .flags = AnimBit(CommAnimFlag::YoYo),
     .frameDelay = 56,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // Sap pulses through the vines of the console.
    {.firstFrame = 29, .frameCount = 4, .flags = AnimBit(CommAnimFlag::Random), .frameDelay = 84, .restartDelay = 84},
    // The spores drift up behind the head; they settle while it speaks.
    {.firstFrame = 33,
     .frameCount = 5,
     .flags = CommAnimFlag::Circular | CommAnimFlag::RestsForTalk,
     .frameDelay = 84,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // The pruning lamp on the wall swings down and back.
    {.firstFrame = 38,
     .frameCount = 4,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 84,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
}};
// The mandibles part before the first word.
constexpr CommAnimation kTransition{.firstFrame = 1, .frameCount = 2, .frameDelay = 140};
constexpr CommAnimation kTalk{.firstFrame = 2, .frameCount = 5, .frameDelay = 56, .restartDelay = 70};

void NexariFinal(std::uint16_t phrase);
void NexariQuestionMenu(std::uint16_t phrase);

bool GameWon() {
    return ActivityWord.code() == ActivityCode::GameWon;
}

/// Raises a talk counter by one, up to its last value.
void Advance(StateField counter) {
    SetState(counter, std::min(GetState(counter) + 1, kCounterTop));
}

std::uint16_t ByCounter(std::uint16_t first, int step, StateField counter) {
    return static_cast<std::uint16_t>(first + step * GetState(counter));
}

void NexariMenu() {
    OfferReply(ByCounter(WhoReply, 2, State::NexariThreatTalk), NexariFinal);
    if (GetState(State::NexariRumours) == kRumoursOffered)
        OfferReply(AskAboutRumour, NexariQuestionMenu);
    if (GetState(State::NexariBoastTalk) < kCounterTop)
        OfferReply(ByCounter(TauntReply, 2, State::NexariBoastTalk), NexariFinal);
    const int reasons = GetState(State::NexariQuestionTalk);
    OfferReply(reasons == 0 ? ReasonFirst : reasons == 1 ? ReasonSecond : ReasonLast, NexariFinal);
    OfferReply(Defiance, NexariFinal);
}

void NexariThreatMenu() {
    OfferReply(ByCounter(ThreatReply, 1, State::NexariThreatTalk), NexariFinal);
    OfferReply(ByCounter(WhyReply, 2, State::NexariQuestionTalk), NexariFinal);
    OfferReply(ByCounter(BoastReply, 1, State::NexariBoastTalk), NexariFinal);
}

void NexariQuestionMenu(std::uint16_t phrase) {
    if (phrase == AskAboutRumour) {
        SayPhrase(RumourAnswer);
        SetState(State::NexariRumours, kRumoursAsked);
    } else if (phrase >= RumourFirst && phrase <= RumourLast) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    for (std::uint16_t rumour = RumourFirst; rumour <= RumourLast; rumour += 2) {
        OfferIfEnabled(rumour, NexariQuestionMenu);
    }
    OfferReply(EndRumours, NexariFinal);
}

/// The answer to a line of talk, which turns the counter on for the next meeting.
void AnswerAndAdvance(std::uint16_t firstAnswer, int step, StateField counter) {
    SayPhrase(ByCounter(firstAnswer, step, counter));
    Advance(counter);
}

void NexariFinal(std::uint16_t phrase) {
    SetState(State::BattleFollows, 1);
    switch (phrase) {
    case Defiance:
        SayPhrase(GetState(State::NexariDefied) == 0 ? DefianceAnswer : TauntAnswerLast);
        SetState(State::NexariDefied, 1);
        break;
    case EndRumours:
        SayPhrase(EndRumoursAnswer);
        break;
    case TauntReply:
    case TauntReply + 2:
    case TauntReply + 4:
        SayPhrase(phrase + 1);
        SetState(State::NexariBoastTalk, (phrase - TauntReply) / 2 + 1);
        break;
    case WhoReply:
    case WhoReply + 2:
    case WhoReply + 4:
    case WhoReply + 6:
        AnswerAndAdvance(WhoReply + 1, 2, State::NexariThreatTalk);
        break;
    case ReasonFirst:
    case ReasonSecond:
    case ReasonLast: {
        // The last of the reasons is given at every meeting after the second.
        const int reasons = GetState(State::NexariQuestionTalk);
        SayPhrase(reasons == 0 ? ReasonFirstAnswer : reasons == 1 ? ReasonSecondAnswer : ReasonLastAnswer);
        if (reasons < 2)
            SetState(State::NexariQuestionTalk, reasons + 1);
        break;
    }
    default:
        if (phrase >= ThreatReply && phrase < ThreatAnswer)
            AnswerAndAdvance(ThreatAnswer, 1, State::NexariThreatTalk);
        else if (phrase >= WhyReply && phrase < BoastReply)
            AnswerAndAdvance(WhyReply + 1, 2, State::NexariQuestionTalk);
        else if (phrase >= BoastReply && phrase < BoastAnswer)
            AnswerAndAdvance(BoastAnswer, 1, State::NexariBoastTalk);
        break;
    }
}

/// Says the greeting of this meeting and counts it.
void GreetByVisits(std::uint16_t first) {
    SayPhrase(ByCounter(first, 1, State::NexariVisits));
    Advance(State::NexariVisits);
}

void NexariGreeting() {
    if (GameWon() || GetState(State::NexariTriumphant) != 0) {
        SayPhrase(GameWon() ? Parade : PruningDone);
        SetState(State::BattleFollows, 0);
        return;
    }
    if (GetState(State::NexariPetRemarked) == 0 && GetState(State::TalkingPetAboard) != 0) {
        SayPhrase(YouCarryTheTalkingPet);
        SetState(State::NexariPetRemarked, 1);
    }
    const std::uint32_t groups = GameState.global.systemGroupsRef;
    if (ActivityWord.code() == ActivityCode::SolarSystem && groups != 0 &&
        groups == ReadState32(ResidentGroupRef::Stronghold)) {
        SayPhrase(StrongholdCut);
        SetState(State::StrongholdFound, 1);
        SetState(State::BattleFollows, 1);
        return;
    }
    if (GetState(State::NexariHuntUnderWay) == 0) {
        GreetByVisits(Greeting);
        NexariMenu();
    } else {
        GreetByVisits(HuntGreeting);
        NexariThreatMenu();
    }
}

} // namespace

ConversationDescriptor* PrepareNexariConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = NexariGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.transition = kTransition;
    descriptor.talk = kTalk;
    SetState(State::BattleFollows, GetState(State::NexariTriumphant) == 0 && !GameWon() ? 1 : 0);
    return &descriptor;
}
