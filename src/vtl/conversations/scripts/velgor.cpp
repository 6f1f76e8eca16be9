// The Velgor, keepers of the Enclosure, who would rather keep a people than fight it. Their warden drone at Earth, the
// keeper of the Hushwater world and the guards of the stronghold each say one thing. A ship that the TalkingPet gave
// away is spoken to at length out of the dark and, most often, let go; anywhere else a refusal of their custody is a
// battle, and accepting it ends the game.

#include <algorithm>
#include <array>

#include "graphics/display.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/activity.h"
#include "vtl/state/flagship_record.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

enum Phrase : std::uint16_t {
    StrongholdWarning = 1,
    PetFreed = 2,
    OutOfTheDark = 3,
    ReplyWhereAreWe = 4,
    WhereYouAre = 5,
    ReplyWhatHappened = 6,
    WhatHappened = 7,
    ReplyWhoAreYou = 8,
    WhoWeAre = 9,
    ReplyWhatIsCustody = 10,
    WhatCustodyIs = 11,
    ReplyIfWeAccept = 12,
    IfYouAccept = 13,
    ReplyWeWillThink = 14,
    ReplyNotToday = 15,
    GoAndThink = 16,
    ReplyMyCrew = 17,
    YourCrew = 18,
    ReplyIfWeRefuse = 19,
    IfYouRefuse = 20,
    ReplyWhyEarth = 21,
    WhyEarth = 22,
    ReplyWeRefuseForNow = 23,
    ReplyWeWillComeForEarth = 24,
    GoAndSee = 25,
    ReplyTheOthers = 26,
    TheOthers = 27,
    ReplyTheNexari = 28,
    TheNexari = 29,
    ReplyLetUsGo = 30,
    YouMayTry = 31,
    BackInTheDark = 32,
    ReplyWhyLetUsGo = 33,
    WhyWeLetYouGo = 34,
    ReplyStopThis = 35,
    WhyWeDoNotStop = 36,
    ReplyEnough = 37,
    ThenDefend = 38,
    KeeperWarning = 39,
    PruningBegun = 40,
    NothingMoreToSay = 41,
    ReplyLateFirst = 42, ///< And 44 and 46, each asked once.
    ReplyLeaveLate = 48,
    GoWhileYouCan = 49,
    WardenLine = 50,
    Greeting = 51, ///< And the four after it.
    ReplyNoCustody = 56,
    NoCustodyAnswer = 57,
    ReplyWhatCustodyMeans = 58,
    WhatCustodyMeans = 59,
    ReplyNever = 60,
    NeverAnswer = 61,
    ReplyWeAccept = 62,
    TakenIntoCustody = 63,
    ReplyTheBargain = 64,
    TheBargain = 65,
    ReplyStandAside = 66,
    StandAsideAnswer = 67,
    ReplyRefusal = 68,  ///< And 70, 72 and 74, one a meeting.
    RefusalAnswer = 69, ///< And 71, 73 and 75.
    Ending = 76,
};

constexpr int kGreetings = 5;
constexpr int kRefusals = 4;
constexpr int kBargainOpen = 1;
constexpr int kBargainAsked = 2;
/// The later phase has two greetings: the menu, then only a word.
constexpr int kLateMenuGreeting = 0;
constexpr int kFirstMeetingFadeTicks = 4200;
constexpr int kFadeFromDark = 3;

constexpr CommAnimation Idle(std::uint16_t first, std::uint8_t count, std::uint8_t flags, std::uint16_t frameDelay) {
    return Animation(first, count, flags, frameDelay, 0, 840, 2520);
}

constexpr std::uint8_t kCircular = AnimBit(CommAnimFlag::Circular);
constexpr std::uint8_t kYoYo = AnimBit(CommAnimFlag::YoYo);

constexpr std::array<CommAnimation, 7> kAmbient{{
    // The light of the shield engine behind the keeper pulses without end.
    {.firstFrame = 7, .frameCount = 6, .flags = kCircular, .frameDelay = 84, .restartDelay = 84},
    // Each of the keeper's three eyes narrows slowly and opens again.
    Idle(13, 3, kYoYo, 42),
    Idle(16, 3, kYoYo, 42),
    Idle(19, 3, kYoYo, 42),
    // The long hands fold and unfold, the veil of the hood stirs, and lights run along the ribs of the hall.
    Idle(22, 7, kCircular, 56),
    Idle(29, 7, kCircular, 56),
    Idle(36, 8, kCircular, 56),
}};
constexpr CommAnimation kTransition{.firstFrame = 1, .frameCount = 2, .frameDelay = 140};
constexpr CommAnimation kTalk{.firstFrame = 2, .frameCount = 5, .frameDelay = 56, .restartDelay = 70};

void VelgorFinalReply(std::uint16_t phrase);
void VelgorAcceptMenu(std::uint16_t phrase);
void VelgorRefuseMenu(std::uint16_t phrase);
void VelgorCustodyMenu(std::uint16_t phrase);
void VelgorFirstMeeting(std::uint16_t phrase);
void VelgorMainMenu(std::uint16_t phrase);
void VelgorLateMenu(std::uint16_t phrase);

bool Has(StateField field) {
    return GetState(field) != 0;
}

/// Whether the talk is held in the star system whose resident groups the value at `groupRef` names.
bool InSystemOf(int groupRef) {
    const std::uint32_t groups = GameState.global.systemGroupsRef;
    return ActivityWord.code() == ActivityCode::SolarSystem && groups != 0 && groups == ReadState32(groupRef);
}

/// Says the answer of a question that is asked once a talk.
void AnswerOnce(std::uint16_t phrase) {
    SayPhrase(phrase + 1);
    DisablePhrase(phrase);
}

/// Accepting custody: the flagship is closed away with Earth, and the game is over.
void GiveUpTheFlagship() {
    SayPhrase(TakenIntoCustody);
    SetState(State::BattleFollows, 0);
    ActivityWord.set(ActivityFlag::NewGame);
    GameState.flagship.crew = kFlagshipLostCrew;
}

void VelgorFinalReply(std::uint16_t phrase) {
    SetState(State::BattleFollows, 1);
    switch (phrase) {
    case ReplyWeWillThink:
    case ReplyNotToday:
        SayPhrase(GoAndThink);
        SetState(State::BattleFollows, 0);
        SetState(State::VelgorHeardOut, 1);
        break;
    case ReplyWeRefuseForNow:
    case ReplyWeWillComeForEarth:
        SayPhrase(GoAndSee);
        SetState(State::BattleFollows, 0);
        SetState(State::VelgorHeardOut, 1);
        break;
    case ReplyLetUsGo:
        SayPhrase(YouMayTry);
        SetState(State::VelgorHeardOut, 1);
        break;
    case ReplyEnough:
        SayPhrase(ThenDefend);
        break;
    case ReplyNoCustody:
        SayPhrase(NoCustodyAnswer);
        break;
    case ReplyNever:
        SayPhrase(NeverAnswer);
        break;
    case ReplyStandAside:
        SayPhrase(StandAsideAnswer);
        break;
    case ReplyLeaveLate:
        SayPhrase(GoWhileYouCan);
        SetState(State::BattleFollows, 0);
        break;
    case ReplyWeAccept:
        GiveUpTheFlagship();
        break;
    default:
        if (phrase >= ReplyRefusal && phrase < ReplyRefusal + 2 * kRefusals && phrase % 2 == 0) {
            const int refusals = GetState(State::VelgorRefusals);
            SayPhrase(RefusalAnswer + 2 * std::min(refusals, kRefusals - 1));
            if (refusals < kRefusals - 1)
                SetState(State::VelgorRefusals, refusals + 1);
        }
        break;
    }
}

void VelgorAcceptMenu(std::uint16_t phrase) {
    if (phrase == ReplyIfWeAccept)
        SayPhrase(IfYouAccept);
    else if (phrase == ReplyMyCrew)
        AnswerOnce(phrase);
    OfferReply(ReplyWeWillThink, VelgorFinalReply);
    OfferReply(ReplyNotToday, VelgorFinalReply);
    OfferIfEnabled(ReplyMyCrew, VelgorAcceptMenu);
}

void VelgorRefuseMenu(std::uint16_t phrase) {
    if (phrase == ReplyIfWeRefuse)
        SayPhrase(IfYouRefuse);
    else if (phrase == ReplyTheOthers)
        AnswerOnce(phrase);
    OfferReply(ReplyWeRefuseForNow, VelgorFinalReply);
    OfferReply(ReplyWeWillComeForEarth, VelgorFinalReply);
    OfferIfEnabled(ReplyTheOthers, VelgorRefuseMenu);
}

void VelgorCustodyMenu(std::uint16_t phrase) {
    if (phrase == ReplyWhatIsCustody) {
        SayPhrase(WhatCustodyIs);
        SetState(State::VelgorCustodyTold, 1);
    } else if (phrase == ReplyWhyEarth || phrase == ReplyTheNexari) {
        AnswerOnce(phrase);
    }
    OfferReply(ReplyIfWeAccept, VelgorAcceptMenu);
    OfferReply(ReplyIfWeRefuse, VelgorRefuseMenu);
    OfferIfEnabled(ReplyWhyEarth, VelgorCustodyMenu);
    OfferIfEnabled(ReplyTheNexari, VelgorCustodyMenu);
}

/// The long talk out of the dark; a captain they have let go before hears it shorter.
void VelgorFirstMeeting(std::uint16_t phrase) {
    if (Has(State::VelgorHeardOut)) {
        if (phrase == 0)
            SayPhrase(BackInTheDark);
        else
            AnswerOnce(phrase);
        OfferIfEnabled(ReplyWhyLetUsGo, VelgorFirstMeeting);
        OfferIfEnabled(ReplyStopThis, VelgorFirstMeeting);
        if (!Has(State::VelgorCustodyTold))
            OfferReply(ReplyWhatIsCustody, VelgorCustodyMenu);
        OfferReply(ReplyEnough, VelgorFinalReply);
        return;
    }
    if (phrase == 0)
        SayPhrase(OutOfTheDark);
    else
        AnswerOnce(phrase);
    for (const std::uint16_t question : {ReplyWhereAreWe, ReplyWhatHappened, ReplyWhoAreYou})
        OfferIfEnabled(question, VelgorFirstMeeting);
    OfferReply(ReplyWhatIsCustody, VelgorCustodyMenu);
    OfferReply(ReplyLetUsGo, VelgorFinalReply);
}

void VelgorMainMenu(std::uint16_t phrase) {
    if (phrase == ReplyWhatCustodyMeans) {
        SayPhrase(WhatCustodyMeans);
        OfferReply(ReplyNever, VelgorFinalReply);
        OfferReply(ReplyWeAccept, VelgorFinalReply);
        return;
    }
    if (phrase == ReplyTheBargain) {
        SayPhrase(TheBargain);
        SetState(State::VelgorBargainQuestion, kBargainAsked);
    }
    OfferReply(ReplyNoCustody, VelgorFinalReply);
    if (GetState(State::VelgorBargainQuestion) == kBargainOpen)
        OfferReply(ReplyTheBargain, VelgorMainMenu);
    const int refusals = std::min(GetState(State::VelgorRefusals), kRefusals - 1);
    OfferReply(static_cast<std::uint16_t>(ReplyRefusal + 2 * refusals), VelgorFinalReply);
    OfferReply(ReplyWhatCustodyMeans, VelgorMainMenu);
    OfferReply(ReplyStandAside, VelgorFinalReply);
}

void VelgorLateMenu(std::uint16_t phrase) {
    if (phrase != 0)
        AnswerOnce(phrase);
    for (int question = 0; question < 3; ++question)
        OfferIfEnabled(static_cast<std::uint16_t>(ReplyLateFirst + 2 * question), VelgorLateMenu);
    OfferReply(ReplyLeaveLate, VelgorFinalReply);
}

/// A meeting anywhere else: the greeting moves on with each one, and in the later phase they have little to say.
void GreetInSpace() {
    const int meetings = GetState(State::VelgorHuntTalk);
    if (Has(State::NexariHuntUnderWay)) {
        if (meetings == kLateMenuGreeting) {
            SayPhrase(PruningBegun);
            SetState(State::VelgorHuntTalk, meetings + 1);
            VelgorLateMenu(0);
        } else {
            SayPhrase(NothingMoreToSay);
            SetState(State::BattleFollows, 0);
        }
        return;
    }
    SayByCounter(State::VelgorHuntTalk, Greeting, kGreetings);
    VelgorMainMenu(0);
}

void VelgorGreeting() {
    if (ActivityWord.code() == ActivityCode::GameWon) {
        SayPhrase(Ending);
        SetState(State::BattleFollows, 0);
        return;
    }
    if (InSystemOf(ResidentGroupRef::Home)) {
        SayPhrase(WardenLine);
        SetState(State::HomeGuardsGone, 1);
        return;
    }
    if (Has(State::AbductionPending)) {
        SetCommTransition(kFadeFromDark, kFirstMeetingFadeTicks);
        return VelgorFirstMeeting(0);
    }
    if (!Has(State::VelgorPetRemarked) && Has(State::TalkingPetAboard)) {
        SayPhrase(PetFreed);
        SetState(State::VelgorPetRemarked, 1);
    }
    if (InSystemOf(ResidentGroupRef::Velgor)) {
        SayPhrase(KeeperWarning);
        SetState(State::BattleFollows, 1);
    } else if (InSystemOf(ResidentGroupRef::Stronghold)) {
        SayPhrase(StrongholdWarning);
        SetState(State::StrongholdFound, 1);
        SetState(State::BattleFollows, 1);
    } else {
        GreetInSpace();
    }
}

} // namespace

ConversationDescriptor* PrepareVelgorConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = VelgorGreeting;
    descriptor.afterTalk = [] { SetState(State::AbductionPending, 0); };
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.transition = kTransition;
    descriptor.talk = kTalk;
    const bool peaceful = Has(State::AbductionPending) || ActivityWord.code() == ActivityCode::GameWon ||
                          InSystemOf(ResidentGroupRef::Home);
    SetState(State::BattleFollows, peaceful ? 0 : 1);
    return &descriptor;
}
