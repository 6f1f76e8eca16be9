// The Dabrone, who kept the frame of the broken Peltrane. A captain who names the alliance well through a long talk
// may ask for the frame, and receives it with the charge to find its three voices; a careless word at that moment
// ends every talk with them. Allied (when the Brannoc hear the Peltrane whole), they talk by the stage of the March,
// and give four ships at home while the March has not begun.

#include <algorithm>
#include <array>

#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/march_allies.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

enum Phrase : std::uint16_t {
    SpaceFirst = 1,
    SpaceAgain = 2,
    HomeFirst = 3,
    HomeAgain = 4,
    PartedFirst = 5,
    PartedAgain = 6,
    AlliedHome = 7, ///< And the three after it, one a visit.
    ReplyCommander = 11,
    ReplyCommanderEnd = 12,
    CommanderHeld = 13,
    ReplyFlagship = 14,
    ReplyFlagshipEnd = 15,
    FlagshipHeld = 16,
    ReplyAlliance = 17,
    ReplyAllianceEnd = 18,
    AllianceHeld = 19,
    ReplyInCommon = 20,
    InCommon = 21,
    ReplyWhyTwo = 22,
    WhyTwo = 23,
    ReplyWhereAreTheVoices = 24,
    WhereAreTheVoices = 25,
    ReplyCanItSing = 26,
    CanItSing = 27,
    ReplyWhereAreTheBrannoc = 28,
    BrannocMarked = 29,
    ReplyWeMetTheBrannoc = 30,
    MetTheBrannoc = 31,
    ReplyReconcile = 32,
    Reconcile = 33,
    ReplyGiveUsTheFrame = 34,
    FrameGiven = 35,
    ReplyCarryItGently = 36,
    CarryItGently = 37,
    ReplyOnlyAFrame = 38,
    NoMoreWords = 39,
    ReplyPeltraneWhole = 40, ///< 42, 44 and 46 for two, one and no voices fitted; each answered by the phrase after.
    ReplyFarewell = 48,
    Farewell = 49,
    HowManyCameHome = 50,
    MarchGreeting = 51, ///< And the one after it.
    BusyGreeting = 53,  ///< And the one after it.
    LateGreeting = 55,  ///< And the one after it.
    ReplyWasItWorth = 57,
    WorthItFirst = 58,
    WorthItAgain = 59,
    ReplyWhatNow = 60,
    WhatNow = 61,
    ReplyLateFarewell = 62,
    LateFarewell = 63,
    ReplyWhyMarch = 64,
    WhyMarchFirst = 65,
    WhyMarchAgain = 66,
    ReplyWhereMuster = 67,
    WhereMuster = 68,
    ReplyMarchFarewell = 69,
    MarchFarewell = 70,
    ReplyHowManyCameHome = 71,
    ReplyHowGoesTheMarch = 72,
    MarchNews = 73,
    MarchNewsLater = 74,
    MarchJustBegun = 75,
    ReplyTheNexari = 76,
    NexariUnseen = 77,
    NexariSeen = 78,
    ReplyThePeltraneNow = 79,
    PeltraneAfterTheMarch = 80,
    PeltraneBeforeTheMarch = 81,
    ReplyShips = 82,
    ShipsReady = 83,
    NoRoom = 84,
    ShipsGiven = 85,
    ReplyTheBrannocNow = 88,
    TheBrannocNow = 89,
    ReplyHomeFarewell = 90,
    HomeFarewell = 91,
    AllianceNames = 92,
    Parade = 97,
};

constexpr int kNamedFully = 5;
constexpr int kLastHomeVisit = 7;
/// The Peltrane stage at which it is whole: the frame and its three voices.
constexpr int kPeltraneWhole = 4;

// A Dabrone in their hall of ice: the eyes, the crown of frost, the aurora in the window and a Skater gliding past.
constexpr std::array<CommAnimation, 4> kAmbient{{
    // The slow blink of the long lids; they stay open while the Dabrone speaks.
    {.firstFrame = 4,
     .frameCount = 5,
     .flags = CommAnimFlag::YoYo | CommAnimFlag::RestsForTalk,
     .frameDelay = 84,
     .frameDelayRandom = 84,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // Light runs up the spines of the frost crown.
    {.firstFrame = 9,
     .frameCount = 10,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 56,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // The aurora ripples in the ice window.
    {.firstFrame = 19,
     .frameCount = 10,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 56,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // A Skater glides past outside.
    {.firstFrame = 29,
     .frameCount = 13,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 56,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
}};
constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 3, .frameDelay = 56, .restartDelay = 70};

void DabroneFinalReply(std::uint16_t phrase);
void DabroneMainMenu(std::uint16_t phrase);
void DabroneHomeAlliedMenu(std::uint16_t phrase);
void DabroneHuntMenu(std::uint16_t phrase);
void DabroneLateMenu(std::uint16_t phrase);

constexpr MarchAllies kAllies{
    .race = Race::Dabrone,
    .homeTalk = State::DabroneMood,
    .stageAsked = State::DabroneHuntAsked,
    .replyHowManyCameHome = ReplyHowManyCameHome,
    .howManyCameHome = HowManyCameHome,
    .replyHowGoesTheMarch = ReplyHowGoesTheMarch,
    .marchJustBegun = MarchJustBegun,
    .marchNews = MarchNews,
    .marchNewsLater = MarchNewsLater,
    .replyTheNexari = ReplyTheNexari,
    .nexariUnseen = NexariUnseen,
    .nexariSeen = NexariSeen,
    .replyBeforeOrAfter = ReplyThePeltraneNow,
    .beforeTheMarch = PeltraneBeforeTheMarch,
    .afterTheMarch = PeltraneAfterTheMarch,
    .replyTheKin = ReplyTheBrannocNow,
    .theKin = TheBrannocNow,
    .replyShips = ReplyShips,
    .shipsReady = ShipsReady,
    .noRoom = NoRoom,
    .shipsGiven = ShipsGiven,
    .replyHomeFarewell = ReplyHomeFarewell,
    .homeMenu = DabroneHomeAlliedMenu,
    .finalReply = DabroneFinalReply,
};
constexpr StageQuestions kHuntQuestions{
    .replyAsked = ReplyWhyMarch,
    .askedFirst = WhyMarchFirst,
    .askedAgain = WhyMarchAgain,
    .replyPlain = ReplyWhereMuster,
    .plainAnswer = WhereMuster,
    .replyFarewell = ReplyMarchFarewell,
    .menu = DabroneHuntMenu,
};
constexpr StageQuestions kLateQuestions{
    .replyAsked = ReplyWasItWorth,
    .askedFirst = WorthItFirst,
    .askedAgain = WorthItAgain,
    .replyPlain = ReplyWhatNow,
    .plainAnswer = WhatNow,
    .replyFarewell = ReplyLateFarewell,
    .menu = DabroneLateMenu,
};

bool InTheEnding() {
    return ActivityWord.code() == ActivityCode::GameWon;
}

bool AtHome() {
    return GetSignedState(State::TalkSite) < 0;
}

bool Allied() {
    return RaceAllied(Race::Dabrone);
}

// The line of names: the captain, the ship and the alliance, then what the Dabrone and the alliance share.

struct NameStep {
    std::uint16_t reply;
    std::uint16_t answer;
};
constexpr std::array<NameStep, kNamedFully> kNameLine{{
    {ReplyCommander, CommanderHeld},
    {ReplyFlagship, FlagshipHeld},
    {ReplyAlliance, AllianceHeld},
    {ReplyInCommon, InCommon},
    {ReplyWhyTwo, WhyTwo},
}};
/// The first steps carry the player's names in their reply text.
constexpr int kStepsWithNames = 3;

void OfferNameStep() {
    const int step = GetState(State::DabroneNameTalk);
    if (step >= kNamedFully)
        return;
    switch (step) {
    case 0:
        JoinPhrases(shared_phrase_buf,
                    {{ReplyCommander, GameState.flagship.commanderName.data()}, {ReplyCommanderEnd, nullptr}});
        break;
    case 1:
        JoinPhrases(shared_phrase_buf,
                    {{ReplyFlagship, GameState.flagship.shipName.data()}, {ReplyFlagshipEnd, nullptr}});
        break;
    case 2: {
        std::array<char, 256> alliance{};
        FormatAllianceName(alliance, AllianceNames);
        JoinPhrases(shared_phrase_buf, {{ReplyAlliance, alliance.data()}, {ReplyAllianceEnd, nullptr}});
        break;
    }
    default:
        break;
    }
    OfferReply(kNameLine[step].reply, DabroneMainMenu, step < kStepsWithNames ? shared_phrase_buf : nullptr);
}

void OfferVoicesStep() {
    if (GetState(State::DabroneNameTalk) < kNamedFully)
        return;
    const int step = GetState(State::DabroneVoicesTalk);
    if (step == 0)
        OfferReply(ReplyWhereAreTheVoices, DabroneMainMenu);
    else if (step == 1)
        OfferReply(ReplyCanItSing, DabroneMainMenu);
}

bool BrannocMet() {
    return GetState(State::BrannocSpaceVisits) != 0 || GetState(State::BrannocHomeVisits) != 0 ||
           GetState(State::BrannocMoonVisits) != 0;
}

/// The way to the frame opens once the long talk of names has told of the Brannoc and the frame.
void OfferFrameStep() {
    if (GetState(State::PeltraneStage) != 0 || GetState(State::DabroneNameTalk) < kNamedFully)
        return;
    switch (GetState(State::DabroneFrameTalk)) {
    case 0:
        OfferReply(BrannocMet() ? ReplyWeMetTheBrannoc : ReplyWhereAreTheBrannoc, DabroneMainMenu);
        break;
    case 1:
        OfferReply(ReplyReconcile, DabroneMainMenu);
        break;
    case 2:
        OfferReply(ReplyGiveUsTheFrame, DabroneMainMenu);
        break;
    default:
        break;
    }
}

void OfferSlot(int slot) {
    if (slot == 0)
        OfferNameStep();
    else if (slot == 1)
        OfferVoicesStep();
    else
        OfferFrameStep();
}

/// The question of the Peltrane as it stands: asked once for each voice fitted.
void OfferPeltraneQuestion() {
    if (GetState(State::PeltraneQuestionAsked) != 0)
        return;
    const int stage = GetState(State::PeltraneStage);
    if (stage >= 1 && stage <= kPeltraneWhole)
        OfferReply(static_cast<std::uint16_t>(ReplyPeltraneWhole + 2 * (kPeltraneWhole - stage)), DabroneMainMenu);
}

/// The frame changes hands; what the captain says to that decides whether the Dabrone ever speak again.
void GiveTheFrame() {
    SayPhrase(FrameGiven);
    SetState(State::DabroneFrameTalk, 0);
    SetState(State::PeltraneStage, 1);
    OfferReply(ReplyCarryItGently, DabroneFinalReply);
    OfferReply(ReplyOnlyAFrame, DabroneFinalReply);
}

/// Answers a reply of the main menu; gives the slot to offer first.
int AnswerMainReply(std::uint16_t phrase) {
    const auto named = std::ranges::find(kNameLine, phrase, &NameStep::reply);
    if (named != kNameLine.end()) {
        const auto step = named - kNameLine.begin();
        SayPhrase(named->answer);
        SetState(State::DabroneNameTalk, static_cast<int>(step) + 1);
        if (step < kStepsWithNames)
            DisablePhrase(phrase);
        return 0;
    }
    switch (phrase) {
    case ReplyWhereAreTheVoices:
        SayPhrase(WhereAreTheVoices);
        SetState(State::DabroneVoicesTalk, 1);
        return 1;
    case ReplyCanItSing:
        SayPhrase(CanItSing);
        SetState(State::DabroneVoicesTalk, 2);
        return 0;
    case ReplyWhereAreTheBrannoc:
        SayPhrase(BrannocMarked);
        SetState(State::DabroneFrameTalk, 1);
        RaceFleetOp(Race::Brannoc, FleetOp::StartTracking);
        return 2;
    case ReplyWeMetTheBrannoc:
        SayPhrase(MetTheBrannoc);
        SetState(State::DabroneFrameTalk, 1);
        return 2;
    case ReplyReconcile:
        SayPhrase(Reconcile);
        SetState(State::DabroneFrameTalk, 2);
        return 2;
    default:
        break;
    }
    if (phrase >= ReplyPeltraneWhole && phrase <= ReplyPeltraneWhole + 6 && (phrase - ReplyPeltraneWhole) % 2 == 0) {
        SayPhrase(phrase + 1);
        SetState(State::PeltraneQuestionAsked, 1);
    }
    return 0;
}

void DabroneMainMenu(std::uint16_t phrase) {
    if (phrase == ReplyGiveUsTheFrame)
        return GiveTheFrame();
    const int first = AnswerMainReply(phrase);
    OfferSlot(first);
    for (int slot = 0; slot < 3; ++slot)
        if (slot != first)
            OfferSlot(slot);
    OfferPeltraneQuestion();
    OfferReply(ReplyFarewell, DabroneFinalReply);
}

void DabroneHomeAlliedMenu(std::uint16_t phrase) {
    AnswerAlliedHome(kAllies, phrase);
}

void DabroneHuntMenu(std::uint16_t phrase) {
    AnswerStageQuestion(kAllies, kHuntQuestions, phrase);
}

void DabroneLateMenu(std::uint16_t phrase) {
    AnswerStageQuestion(kAllies, kLateQuestions, phrase);
}

void DabroneFinalReply(std::uint16_t phrase) {
    SetState(State::BattleFollows, 0);
    switch (phrase) {
    case ReplyOnlyAFrame:
        SayPhrase(NoMoreWords);
        SetState(State::DabroneParted, 1);
        SetState(State::DabroneHomeVisits, 0);
        SetState(State::DabroneSpaceVisits, 0);
        break;
    case ReplyShips:
        GiveMarchShips(kAllies);
        break;
    case ReplyCarryItGently:
    case ReplyFarewell:
    case ReplyLateFarewell:
    case ReplyMarchFarewell:
    case ReplyHomeFarewell:
        // Each of these is answered by the phrase after it.
        SayPhrase(phrase + 1);
        break;
    default:
        break;
    }
}

void GreetAsAllies() {
    if (AtHome()) {
        SayByCounter(State::DabroneHomeVisits, {AlliedHome, AlliedHome + 1, AlliedHome + 2, AlliedHome + 3});
        return DabroneHomeAlliedMenu(0);
    }
    const int march = GetState(State::BrannocDabroneCampaign);
    if (march == kMarchSetOut) {
        SayByCounter(State::DabroneSpaceVisits, {MarchGreeting, MarchGreeting + 1});
        DabroneHuntMenu(0);
    } else if (march < kMarchOver) {
        SayByCounter(State::DabroneSpaceVisits, {BusyGreeting, BusyGreeting + 1});
    } else {
        SayByCounter(State::DabroneSpaceVisits, {LateGreeting, LateGreeting + 1});
        DabroneLateMenu(0);
    }
}

void GreetAsStrangers() {
    if (AtHome()) {
        // A count left from allied talks says nothing and counts on.
        const int visits = GetState(State::DabroneHomeVisits);
        if (visits < 2)
            SayByCounter(State::DabroneHomeVisits, {HomeFirst, HomeAgain});
        else
            SetState(State::DabroneHomeVisits, std::min(visits + 1, kLastHomeVisit));
    } else {
        SayByCounter(State::DabroneSpaceVisits, {SpaceFirst, SpaceAgain});
    }
    DabroneMainMenu(0);
}

void DabroneGreeting() {
    if (InTheEnding()) {
        SayPhrase(Parade);
        SetState(State::BattleFollows, 0);
    } else if (GetState(State::DabroneParted) != 0) {
        SayByCounter(State::DabroneSpaceVisits, {PartedFirst, PartedAgain});
        SetState(State::BattleFollows, 0);
    } else if (Allied()) {
        GreetAsAllies();
    } else {
        GreetAsStrangers();
    }
}

} // namespace

ConversationDescriptor* PrepareDabroneConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = DabroneGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.textValign = SubtitleRise::None;
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    // Once they have parted with the captain their ships meet the flagship as strangers do, ready to fight.
    const bool parted = GetState(State::DabroneParted) != 0;
    SetState(State::BattleFollows, parted && !InTheEnding() ? 1 : 0);
    return &descriptor;
}
