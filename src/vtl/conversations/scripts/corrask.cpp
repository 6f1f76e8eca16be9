// The Corrask of the Amber Throne: a caste empire that informs and does not converse. Nearly every talk ends in
// battle. The Throne holds its people with one story, that no free people would stand beside a Corrask; a captain who
// comes with a Garnuk ship in the escort proves it false, and two thirds of the fleet breaks away as the Unbroken.

#include <algorithm>
#include <array>

#include "support/random.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/corrask_picture.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/event_queue.h"

namespace {

enum Phrase : std::uint16_t {
    HomeGreeting = 1, ///< And the one after it.
    ReplyWhatIsTheThrone = 3,
    TheThrone = 4,
    TheThroneAgain = 5,
    ReplyAlliance = 6,
    ReplyAllianceSecond = 7,
    ReplyAllianceThird = 8,
    ReplyAllianceEnd = 9,
    AllianceRefused = 10,
    ReplyTheCastes = 11,
    TheCastes = 12,
    ReplyTheDecrees = 13,
    TheDecrees = 14,
    ReplyTheWellibo = 15,
    WelliboGone = 16,
    WelliboStillTouring = 17,
    ReplyHomeFarewell = 18,
    HomeFarewell = 19,
    SpaceGreeting = 20,      ///< And the three after it.
    ReplySpaceQuestion = 24, ///< 26, 28 and 30 ask on at later talks; each answer follows its question.
    ReplyIntroduce = 32,
    ReplyIntroduceSecond = 33,
    ReplyIntroduceThird = 34,
    ReplyIntroduceEnd = 35,
    Introduced = 36,
    ReplyLetUsPass = 37,
    LetPass = 38,
    ReplyWhoRules = 39,
    WhoRules = 40,
    ReplyWhyServe = 41,
    WhyServe = 42,
    ReplySpaceFarewell = 46,
    SpareThem = 47,
    SpaceFarewell = 48,
    ReplyTheGarnuk = 49,
    ReplyTheGarnukAgain = 50,
    Beasts = 51,
    BeastsAgain = 52,
    ReplyGarnukAreFree = 53,
    ReplyEnoughOfThrones = 54,
    GarnukTalkEnds = 55, ///< And the one after it.
    ReplyGarnukBesideUs = 57,
    TheStoryBreaks = 58,
    RevoltSpaceGreeting = 59, ///< And the one after it.
    RevoltHomeGreeting = 61,  ///< And the one after it.
    ReplyTheRevolt = 63,
    TheRevolt = 64,
    TheRevoltAgain = 65,
    ReplyTheThronesEnd = 66,
    TheThronesEnd = 67,
    ReplyRevoltFarewell = 68,
    RevoltFarewell = 69,
    AllianceName = 70,
    Parade = 75,
};

constexpr int kLastQuestionStep = 3;
/// The alliance's name is built apart from the reply that carries it.
constexpr std::size_t kAllianceNameSize = 256;

void CorraskFinalReply(std::uint16_t phrase);
void CorraskGarnukMenu(std::uint16_t phrase);
void CorraskAwayMenu(std::uint16_t phrase);

bool AtHome() {
    return GetSignedState(State::TalkSite) < 0;
}

/// Whether the player has met the Wellibo both in space and at their home, and so may ask about them.
bool KnowsTheWellibo() {
    return GetState(State::CorraskWelliboAsked) == 0 && GetState(State::WelliboSpaceVisits) != 0 &&
           GetState(State::WelliboHomeVisits) != 0;
}

void AnswerAboutTheWellibo() {
    SayPhrase(GetState(State::WelliboFleetLost) != 0 ? WelliboGone : WelliboStillTouring);
    SetState(State::CorraskWelliboAsked, 1);
}

/// Says the first answer once, and the second at every later asking.
void AnswerOnce(std::uint16_t first, std::uint16_t later) {
    if (GetState(State::CorraskThroneAsked) == 0) {
        SayPhrase(first);
        SetState(State::CorraskThroneAsked, 1);
    } else {
        SayPhrase(later);
    }
}

/// Joins the reply's pieces around the commander's name, the alliance's name and the flagship's name.
void JoinIntroduction(std::uint16_t first, bool flagshipBeforeAlliance) {
    std::array<char, kAllianceNameSize> alliance{};
    FormatAllianceName(alliance, AllianceName);
    const char* commander = GameState.flagship.commanderName.data();
    const char* flagship = GameState.flagship.shipName.data();
    const int second = first + 1;
    const int third = first + 2;
    const int end = first + 3;
    if (flagshipBeforeAlliance)
        JoinPhrases(shared_phrase_buf,
                    {{first, commander}, {second, flagship}, {third, alliance.data()}, {end, nullptr}});
    else
        JoinPhrases(shared_phrase_buf,
                    {{first, commander}, {second, alliance.data()}, {third, flagship}, {end, nullptr}});
}

void CorraskRevoltMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyTheRevolt:
        AnswerOnce(TheRevolt, TheRevoltAgain);
        DisablePhrase(ReplyTheRevolt);
        break;
    case ReplyTheWellibo:
        AnswerAboutTheWellibo();
        break;
    case ReplyTheThronesEnd:
        SayPhrase(TheThronesEnd);
        SetState(State::CorraskDecreesAsked, 1);
        break;
    default:
        break;
    }
    OfferIfEnabled(ReplyTheRevolt, CorraskRevoltMenu);
    if (KnowsTheWellibo())
        OfferReply(ReplyTheWellibo, CorraskRevoltMenu);
    if (GetState(State::CorraskDecreesAsked) == 0)
        OfferReply(ReplyTheThronesEnd, CorraskRevoltMenu);
    OfferReply(ReplyRevoltFarewell, CorraskFinalReply);
}

void CorraskHomeMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWhatIsTheThrone:
        AnswerOnce(TheThrone, TheThroneAgain);
        DisablePhrase(ReplyWhatIsTheThrone);
        break;
    case ReplyTheCastes:
        SayPhrase(TheCastes);
        SetState(State::CorraskCastesAsked, 1);
        break;
    case ReplyTheDecrees:
        SayPhrase(TheDecrees);
        SetState(State::CorraskDecreesAsked, 1);
        break;
    case ReplyTheWellibo:
        AnswerAboutTheWellibo();
        break;
    default:
        break;
    }
    OfferIfEnabled(ReplyWhatIsTheThrone, CorraskHomeMenu);
    if (KnowsTheWellibo())
        OfferReply(ReplyTheWellibo, CorraskHomeMenu);
    if (GetState(State::CorraskCastesAsked) == 0)
        OfferReply(ReplyTheCastes, CorraskHomeMenu);
    if (GetState(State::CorraskDecreesAsked) == 0)
        OfferReply(ReplyTheDecrees, CorraskHomeMenu);
    if (GetState(State::CorraskAllianceAsked) == 0) {
        JoinIntroduction(ReplyAlliance, false);
        OfferReply(ReplyAlliance, CorraskFinalReply, shared_phrase_buf);
    }
    OfferReply(ReplyHomeFarewell, CorraskFinalReply);
}

/// The away menu's three topics; an empty slot offers nothing.
void OfferAwaySlot(int slot) {
    switch (slot) {
    case 0:
        if (PhraseEnabled(ReplySpaceQuestion))
            OfferReply(static_cast<std::uint16_t>(ReplySpaceQuestion + 2 * GetState(State::CorraskQuestions)),
                       CorraskAwayMenu);
        break;
    case 1: {
        const int step = GetState(State::CorraskThroneTopic);
        if (step == 0)
            OfferReply(ReplyWhoRules, CorraskAwayMenu);
        else if (step == 1)
            OfferReply(ReplyWhyServe, CorraskAwayMenu);
        break;
    }
    default: {
        const int step = GetState(State::CorraskNamesTopic);
        if (step == 0) {
            JoinIntroduction(ReplyIntroduce, true);
            OfferReply(ReplyIntroduce, CorraskAwayMenu, shared_phrase_buf);
        } else if (step == 1) {
            OfferReply(ReplyLetUsPass, CorraskAwayMenu);
        }
        break;
    }
    }
}

void CorraskAwayMenu(std::uint16_t phrase) {
    int firstSlot = 0;
    switch (phrase) {
    case ReplyTheWellibo:
        AnswerAboutTheWellibo();
        break;
    case ReplySpaceQuestion:
    case ReplySpaceQuestion + 2:
    case ReplySpaceQuestion + 4:
    case ReplySpaceQuestion + 6: {
        const int asked = GetState(State::CorraskQuestions);
        SayPhrase(ReplySpaceQuestion + 2 * std::min(asked, kLastQuestionStep) + 1);
        if (asked < kLastQuestionStep)
            SetState(State::CorraskQuestions, asked + 1);
        DisablePhrase(ReplySpaceQuestion);
        break;
    }
    case ReplyIntroduce:
        SayPhrase(Introduced);
        SetState(State::CorraskNamesTopic, 1);
        firstSlot = 2;
        break;
    case ReplyLetUsPass:
        // Let pass: the one way out of a talk in space that the Throne allows without a fight.
        SayPhrase(LetPass);
        SetState(State::BattleFollows, 0);
        SetState(State::CorraskNamesTopic, 2);
        return;
    case ReplyWhoRules:
        SayPhrase(WhoRules);
        SetState(State::CorraskThroneTopic, 1);
        firstSlot = 1;
        break;
    case ReplyWhyServe:
        SayPhrase(WhyServe);
        SetState(State::CorraskThroneTopic, 2);
        break;
    default:
        break;
    }
    OfferAwaySlot(firstSlot);
    for (int slot = 0; slot < 3; ++slot)
        if (slot != firstSlot)
            OfferAwaySlot(slot);
    if (KnowsTheWellibo())
        OfferReply(ReplyTheWellibo, CorraskAwayMenu);
    if (GetState(State::GarnukScoutTalk) != 0)
        OfferReply(GetState(State::CorraskGarnukAsked) == 0 ? ReplyTheGarnuk : ReplyTheGarnukAgain, CorraskGarnukMenu);
    OfferReply(ReplySpaceFarewell, CorraskFinalReply);
}

void CorraskGarnukMenu(std::uint16_t phrase) {
    if (phrase == ReplyTheGarnuk) {
        SayPhrase(Beasts);
        SetState(State::CorraskGarnukAsked, 1);
    } else if (phrase == ReplyTheGarnukAgain) {
        SayPhrase(BeastsAgain);
    }
    if (RaceFleetOp(Race::Garnuk, FleetOp::HasEscort) != 0)
        OfferReply(ReplyGarnukBesideUs, CorraskFinalReply);
    else
        OfferReply(ReplyGarnukAreFree, CorraskFinalReply);
    OfferReply(ReplyEnoughOfThrones, CorraskFinalReply);
}

/// A Garnuk flies beside the flagship as a friend: the Throne's story breaks, and with it the fleet.
void BreakTheThronesStory() {
    SayPhrase(TheStoryBreaks);
    SetState(State::BattleFollows, 0);
    SetState(State::CorraskRebellion, 1);
    for (const StateField field : {State::CorraskSpaceVisits, State::CorraskHomeVisits, State::CorraskRebelVisits,
                                   State::CorraskQuestions, State::CorraskGarnukAsked, State::CorraskDecreesAsked})
        SetState(field, 0);
    ScheduleEvent(EventTime::Relative, {}, EventKind::CorraskSplit);
}

void CorraskFinalReply(std::uint16_t phrase) {
    SetState(State::BattleFollows, 1);
    switch (phrase) {
    case ReplyAlliance:
        SayPhrase(AllianceRefused);
        SetState(State::CorraskAllianceAsked, 1);
        break;
    case ReplyHomeFarewell:
        SayPhrase(HomeFarewell);
        break;
    case ReplySpaceFarewell:
        // Odd or even decides whether the Throne's captain can be bothered to fight.
        if ((Random_next() & 1U) != 0) {
            SayPhrase(SpaceFarewell);
        } else {
            SayPhrase(SpareThem);
            SetState(State::BattleFollows, 0);
        }
        break;
    case ReplyGarnukAreFree:
    case ReplyEnoughOfThrones: {
        const int said = GetState(State::CorraskRebelVisits);
        if (said == 0 || said == 1)
            SayPhrase(GarnukTalkEnds + said);
        SetState(State::CorraskRebelVisits, 1);
        break;
    }
    case ReplyGarnukBesideUs:
        BreakTheThronesStory();
        break;
    case ReplyRevoltFarewell:
        SayPhrase(RevoltFarewell);
        break;
    default:
        break;
    }
}

void CorraskGreeting() {
    if (ActivityWord.code() == ActivityCode::GameWon) {
        SayPhrase(Parade);
        SetState(State::BattleFollows, 0);
        return;
    }
    if (GetState(State::CorraskRebellion) != 0) {
        if (AtHome())
            SayByCounter(State::CorraskHomeVisits, RevoltHomeGreeting, 2);
        else
            SayByCounter(State::CorraskSpaceVisits, RevoltSpaceGreeting, 2);
        return CorraskRevoltMenu(0);
    }
    if (AtHome()) {
        SayByCounter(State::CorraskHomeVisits, HomeGreeting, 2);
        return CorraskHomeMenu(0);
    }
    SayByCounter(State::CorraskSpaceVisits, SpaceGreeting, 4);
    CorraskAwayMenu(0);
}

} // namespace

ConversationDescriptor* PrepareCorraskConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = CorraskGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    SetCorraskTextBox(descriptor);
    SetCorraskAnimations(descriptor, CorraskTemper::Loyal);
    SetState(State::BattleFollows, ActivityWord.code() == ActivityCode::GameWon ? 0 : 1);
    return &descriptor;
}
