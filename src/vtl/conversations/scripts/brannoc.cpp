// The Brannoc, heavy and grudge-keeping, who swore to refuse every offer until the Peltrane sings again. They guard
// their bomb on its moon. Shown the Peltrane whole, they ally with the captain and with their Dabrone kin at once,
// lift their watch from the bomb, and unless the Pruning has begun both fleets march on the Nexari. A captain who
// mocks their oath, or threatens the bomb, is met with one line and a fight from then on.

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
#include "vtl/travel/clock/event_queue.h"

namespace {

enum Phrase : std::uint16_t {
    SpaceFirst = 1,
    SpaceAgain = 2,
    PartedSpaceFirst = 3,
    PartedSpaceAgain = 4,
    MoonFirst = 5,
    MoonAgain = 6,
    PartedMoonFirst = 7,
    PartedMoonAgain = 8,
    HomeGreeting = 9, ///< And the three after it, one a visit.
    PartedHomeFirst = 13,
    PartedHomeAgain = 14,
    ReplyWhatIsOnTheMoon = 15, ///< 15, 17 and 19 are each answered by the phrase after them.
    ReplyWeWillTakeIt = 21,
    DefendTheMoon = 22,
    ReplyWhoMadeIt = 23,
    WhoMadeIt = 24,
    ReplyWhyNeverUsed = 25,
    WhyNeverUsed = 26,
    ReplyWhatWouldItTake = 27,
    ThePriceFirst = 28,
    ThePriceAgain = 29,
    ReplyWeWillBringIt = 30,
    ReplyPeltraneAfterParting = 32,
    PeltraneHeardAfterParting = 33,
    NotWholeFight = 34,
    NotWholeFightAgain = 35,
    ReplyCommander = 36,
    ReplyCommanderMiddle = 37,
    ReplyCommanderEnd = 38,
    OfferRefused = 39,
    ReplyWhyRefuse = 40,
    WhyRefuse = 41,
    ReplyWhatCanWeDo = 42,
    WhatCanWeDo = 43,
    ReplyFoolishOath = 44,
    OathMocked = 45,
    ReplyWeWillMakeItWhole = 46,
    GoAndMakeItWhole = 47,
    ReplyWhoAreTheDabrone = 48,
    WhoAreTheDabrone = 49,
    ReplyWhereAreTheDabrone = 50,
    DabroneMarked = 51,
    ReplyCouldYouForgive = 52,
    CouldYouForgive = 53,
    ReplyHarvests = 54,
    Harvests = 55,
    ReplyWhatGrowsBest = 56,
    WhatGrowsBest = 57,
    ReplyThePeltrane = 58,
    PeltraneHeard = 59,
    NotWholeYet = 60,
    NotWholeYetAgain = 61,
    ReplyFarewell = 62,
    NoMarchNow = 64,
    AllianceNames = 65,
    ThePeltraneSings = 70,
    WeMarch = 71,
    ReplyWasItWorth = 72,
    WorthItFirst = 73,
    WorthItAgain = 74,
    ReplyWhatNow = 75,
    WhatNow = 76,
    ReplyLateFarewell = 77,
    ReplyWhyMarch = 79,
    WhyMarchFirst = 80,
    WhyMarchAgain = 81,
    ReplyHowLong = 82,
    HowLong = 83,
    ReplyMarchFarewell = 84,
    ReplyHowManyCameHome = 86,
    HowManyCameHome = 87,
    ReplyHowGoesTheMarch = 88,
    MarchNews = 89,
    MarchNewsLater = 90,
    MarchJustBegun = 91,
    ReplyTheNexari = 92,
    NexariUnseen = 93,
    NexariSeen = 94,
    ReplyTheBomb = 95,
    BombAboardUseIt = 96,
    ReplyTheDabrone = 97,
    TheDabroneNow = 98,
    ReplyHomeFarewell = 99,
    AlliedHome = 101,    ///< And the three after it, one a visit.
    MarchGreeting = 105, ///< And the one after it.
    BusyGreeting = 107,  ///< And the one after it.
    LateGreeting = 109,  ///< And the one after it.
    BombOnTheMoon = 111,
    ReplyShips = 112,
    ShipsReady = 113,
    NoRoom = 114,
    ShipsGiven = 115,
    NotAtTheMoon = 116,
    Parade = 117,
};

/// The Peltrane stage at which it is whole, and the stage that the alliance writes.
constexpr int kPeltraneWhole = 4;
constexpr int kPeltraneHeard = 5;

constexpr std::uint8_t kYoYo = AnimBit(CommAnimFlag::YoYo);
constexpr std::uint8_t kRandom = AnimBit(CommAnimFlag::Random);

constexpr CommAnimation Ambient(std::uint16_t first, std::uint8_t count, std::uint8_t flags, std::uint16_t delay,
                                std::uint16_t restart, std::uint32_t blockMask = 0) {
    return Animation(first, count, flags, delay, 28, restart, 2520, blockMask);
}

// A Brannoc elder in the oath hall: the heavy lids and brow, the tines of the head, the brazier, the knots of the
// oath cords, the slow breath, the lamps of the oath board and the banner of the harrow.
constexpr std::array<CommAnimation, 16> kAmbient{{
    // The heavy lids lower and rise.
    Ambient(4, 3, kYoYo, 56, 840),
    // The tines of the head flex outward and back; never while the brow is lowered, which they overhang.
    Ambient(7, 4, kYoYo, 56, 8400, 1U << 2),
    // The brow lowers into a frown, and rests while the elder speaks; never while the tines flex.
    Ambient(11, 2, CommAnimFlag::YoYo | CommAnimFlag::RestsForTalk, 112, 8400, 1U << 1),
    // The brazier burns without pause.
    {.firstFrame = 13, .frameCount = 5, .flags = AnimBit(CommAnimFlag::Circular), .frameDelay = 70, .restartDelay = 70},
    // The four oath knots on their cords turn in the draught.
    Ambient(18, 2, kRandom, 112, 8400),
    Ambient(20, 2, kRandom, 112, 8400),
    Ambient(22, 3, kRandom, 112, 8400),
    Ambient(25, 2, kRandom, 112, 8400),
    // A slow breath lifts the clasp of the robe.
    Ambient(27, 3, kYoYo, 112, 8400),
    // The six lamps of the oath board, one for each oath sworn, flicker.
    Ambient(30, 2, kRandom, 112, 8400),
    Ambient(32, 2, kRandom, 112, 8400),
    Ambient(34, 2, kRandom, 112, 8400),
    Ambient(36, 2, kRandom, 112, 8400),
    Ambient(38, 2, kRandom, 112, 8400),
    Ambient(40, 2, kRandom, 112, 8400),
    // The banner of the harrow stirs.
    Ambient(42, 3, kYoYo, 112, 8400),
}};
constexpr CommAnimation kTalk{.firstFrame = 1,
                              .frameCount = 3,
                              .frameDelay = 42,
                              .frameDelayRandom = 42,
                              .restartDelay = 98,
                              .restartDelayRandom = 420};

void BrannocFinalReply(std::uint16_t phrase);
void BrannocMainMenu(std::uint16_t phrase);
void BrannocSpecialPlaceMenu(std::uint16_t phrase);
void BrannocHomeAlliedMenu(std::uint16_t phrase);
void BrannocHuntMenu(std::uint16_t phrase);
void BrannocLateMenu(std::uint16_t phrase);

constexpr MarchAllies kAllies{
    .race = Race::Brannoc,
    .homeTalk = State::BrannocMood,
    .stageAsked = State::BrannocHuntAsked,
    .replyHowManyCameHome = ReplyHowManyCameHome,
    .howManyCameHome = HowManyCameHome,
    .replyHowGoesTheMarch = ReplyHowGoesTheMarch,
    .marchJustBegun = MarchJustBegun,
    .marchNews = MarchNews,
    .marchNewsLater = MarchNewsLater,
    .replyTheNexari = ReplyTheNexari,
    .nexariUnseen = NexariUnseen,
    .nexariSeen = NexariSeen,
    .replyBeforeOrAfter = ReplyTheBomb,
    // The bomb is spoken of as it lies: on its moon, or aboard the flagship, whatever the stage of the March.
    .beforeTheMarch = BombOnTheMoon,
    .afterTheMarch = BombAboardUseIt,
    .answeredAsAfter = [] { return GetState(State::BombAboard) != 0; },
    .replyTheKin = ReplyTheDabrone,
    .theKin = TheDabroneNow,
    .replyShips = ReplyShips,
    .shipsReady = ShipsReady,
    .noRoom = NoRoom,
    .shipsGiven = ShipsGiven,
    .replyHomeFarewell = ReplyHomeFarewell,
    .homeMenu = BrannocHomeAlliedMenu,
    .finalReply = BrannocFinalReply,
};
constexpr StageQuestions kHuntQuestions{
    .replyAsked = ReplyWhyMarch,
    .askedFirst = WhyMarchFirst,
    .askedAgain = WhyMarchAgain,
    .replyPlain = ReplyHowLong,
    .plainAnswer = HowLong,
    .replyFarewell = ReplyMarchFarewell,
    .menu = BrannocHuntMenu,
};
constexpr StageQuestions kLateQuestions{
    .replyAsked = ReplyWasItWorth,
    .askedFirst = WorthItFirst,
    .askedAgain = WorthItAgain,
    .replyPlain = ReplyWhatNow,
    .plainAnswer = WhatNow,
    .replyFarewell = ReplyLateFarewell,
    .menu = BrannocLateMenu,
};

bool InTheEnding() {
    return ActivityWord.code() == ActivityCode::GameWon;
}

bool AtHome() {
    return GetSignedState(State::TalkSite) < 0;
}

bool AtTheMoon() {
    return (GetState(State::TalkSite) & kGuardSite) != 0;
}

bool Allied() {
    return RaceAllied(Race::Brannoc);
}

/// A counter of two lines: the first at 0, the second after, and 1 from then on.
void SayFirstOrAgain(StateField counter, std::uint16_t first, std::uint16_t again) {
    SayPhrase(GetState(counter) == 0 ? first : again);
    SetState(counter, 1);
}

/// They are done with the captain: every later talk is one line and a fight.
void Part() {
    SetState(State::BattleFollows, 1);
    SetState(State::BrannocParted, 1);
    SetState(State::BrannocHuntAsked, 0);
    SetState(State::BrannocSpaceVisits, 0);
    SetState(State::BrannocHomeVisits, 0);
    SetState(State::BrannocMoonVisits, 0);
}

// The alliance, made when the Peltrane is heard whole.

void ForgetTheOldTalk() {
    for (const StateField field :
         {State::BrannocSpaceVisits, State::BrannocHomeVisits, State::BrannocMoonVisits, State::DabroneSpaceVisits,
          State::DabroneHomeVisits, State::DabroneParted, State::DabroneHuntAsked, State::DabroneMood,
          State::BrannocParted, State::BrannocHuntAsked, State::BrannocMood})
        SetState(field, 0);
}

void HearThePeltraneWhole() {
    SayPhrase(ThePeltraneSings);
    if (GetState(State::NexariHuntUnderWay) != 0) {
        SayPhrase(NoMarchNow);
    } else {
        // Both fleets set out on the March today.
        SayPhrase(WeMarch);
        ScheduleEvent(EventTime::Relative, {}, EventKind::MoveBrannocDabroneFleets);
    }
    SetState(State::BrannocAllied, 1);
    SetState(State::PeltraneStage, kPeltraneHeard);
    ForgetTheOldTalk();
    RaceFleetOp(Race::Brannoc, FleetOp::Ally);
    RaceFleetOp(Race::Dabrone, FleetOp::Ally);
}

/// The Peltrane is shown: at the moon they will not listen; elsewhere they hear whether it is whole.
void ShowThePeltrane(std::uint16_t phrase) {
    if (AtTheMoon()) {
        SayPhrase(NotAtTheMoon);
        SetState(State::BrannocPeltraneAtTheMoon, 1);
        return;
    }
    const bool afterParting = phrase == ReplyPeltraneAfterParting;
    SayPhrase(afterParting ? PeltraneHeardAfterParting : PeltraneHeard);
    if (GetState(State::PeltraneStage) >= kPeltraneWhole)
        return HearThePeltraneWhole();
    const bool heardBefore = GetState(State::BrannocHuntAsked) != 0;
    if (afterParting) {
        SayPhrase(heardBefore ? NotWholeFightAgain : NotWholeFight);
        SetState(State::BattleFollows, 1);
    } else {
        SayPhrase(heardBefore ? NotWholeYetAgain : NotWholeYet);
    }
    SetState(State::BrannocHuntAsked, 1);
}

void BrannocFinalReply(std::uint16_t phrase) {
    SetState(State::BattleFollows, 0);
    switch (phrase) {
    case ReplyWeWillTakeIt:
        SayPhrase(DefendTheMoon);
        SetState(State::BattleFollows, 1);
        break;
    case ReplyPeltraneAfterParting:
    case ReplyThePeltrane:
        ShowThePeltrane(phrase);
        break;
    case ReplyShips:
        GiveMarchShips(kAllies);
        break;
    case ReplyWeWillBringIt:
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

// Before the alliance: the captain's case, the Dabrone and the harvests.

void OfferCaseStep() {
    switch (GetState(State::BrannocNameTalk)) {
    case 0: {
        std::array<char, 256> alliance{};
        FormatAllianceName(alliance, AllianceNames);
        JoinPhrases(shared_phrase_buf, {{ReplyCommander, GameState.flagship.commanderName.data()},
                                        {ReplyCommanderMiddle, alliance.data()},
                                        {ReplyCommanderEnd, nullptr}});
        OfferReply(ReplyCommander, BrannocMainMenu, shared_phrase_buf);
        break;
    }
    case 1:
        OfferReply(ReplyWhyRefuse, BrannocMainMenu);
        break;
    case 2:
        OfferReply(ReplyWhatCanWeDo, BrannocMainMenu);
        break;
    case 3:
        OfferReply(ReplyFoolishOath, BrannocMainMenu);
        break;
    default:
        break;
    }
}

void OfferMainSlot(int slot) {
    switch (slot) {
    case 0:
        return OfferCaseStep();
    case 1:
        if (GetState(State::BrannocNameTalk) == 3)
            OfferReply(ReplyWeWillMakeItWhole, BrannocMainMenu);
        return;
    case 2: {
        constexpr std::array<std::uint16_t, 3> kDabroneLine{ReplyWhoAreTheDabrone, ReplyWhereAreTheDabrone,
                                                            ReplyCouldYouForgive};
        const int step = GetState(State::BrannocDabroneTalk);
        if (step < static_cast<int>(kDabroneLine.size()))
            OfferReply(kDabroneLine[static_cast<std::size_t>(step)], BrannocMainMenu);
        return;
    }
    default: {
        const int step = GetState(State::BrannocHarvestTalk);
        if (step < 2)
            OfferReply(step == 0 ? ReplyHarvests : ReplyWhatGrowsBest, BrannocMainMenu);
        return;
    }
    }
}

/// Answers a reply of the main menu: the slot to offer first, or -1 when the talk ends with the answer.
int AnswerMainReply(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyCommander:
    case ReplyWhyRefuse:
    case ReplyWhatCanWeDo: {
        constexpr std::array<std::uint16_t, 3> kAnswers{OfferRefused, WhyRefuse, WhatCanWeDo};
        const int step = phrase == ReplyCommander ? 0 : phrase == ReplyWhyRefuse ? 1 : 2;
        SayPhrase(kAnswers[static_cast<std::size_t>(step)]);
        SetState(State::BrannocNameTalk, step + 1);
        return 0;
    }
    case ReplyFoolishOath:
        SayPhrase(OathMocked);
        SetState(State::BrannocNameTalk, 4);
        Part();
        return -1;
    case ReplyWeWillMakeItWhole:
        SayPhrase(GoAndMakeItWhole);
        SetState(State::BrannocNameTalk, 4);
        return -1;
    case ReplyWhoAreTheDabrone:
        SayPhrase(WhoAreTheDabrone);
        SetState(State::BrannocDabroneTalk, 1);
        return 2;
    case ReplyWhereAreTheDabrone:
        SayPhrase(DabroneMarked);
        RaceFleetOp(Race::Dabrone, FleetOp::StartTracking);
        SetState(State::BrannocDabroneTalk, 2);
        return 2;
    case ReplyCouldYouForgive:
        SayPhrase(CouldYouForgive);
        SetState(State::BrannocDabroneTalk, 3);
        return 0;
    case ReplyHarvests:
        SayPhrase(Harvests);
        SetState(State::BrannocHarvestTalk, 1);
        return 3;
    case ReplyWhatGrowsBest:
        SayPhrase(WhatGrowsBest);
        SetState(State::BrannocHarvestTalk, 2);
        return 0;
    default:
        return 0;
    }
}

void BrannocMainMenu(std::uint16_t phrase) {
    const int first = AnswerMainReply(phrase);
    if (first < 0)
        return;
    OfferMainSlot(first);
    for (int slot = 0; slot < 4; ++slot)
        if (slot != first)
            OfferMainSlot(slot);
    if (GetState(State::PeltraneStage) != 0)
        OfferReply(ReplyThePeltrane, BrannocFinalReply);
    OfferReply(ReplyFarewell, BrannocFinalReply);
}

// At the bomb moon, where they stand guard.

void OfferGuardSlot() {
    constexpr std::array<std::uint16_t, 4> kGuardLine{ReplyWhatIsOnTheMoon, ReplyWhatIsOnTheMoon + 2,
                                                      ReplyWhatIsOnTheMoon + 4, ReplyWeWillTakeIt};
    const int step = GetState(State::BrannocGuardTalk);
    OfferReply(kGuardLine[static_cast<std::size_t>(std::min(step, 3))], BrannocSpecialPlaceMenu);
}

void OfferBombSlot() {
    if (GetState(State::BrannocGuardTalk) < 2)
        return;
    const int step = GetState(State::BrannocBombTalk);
    if (step < 2)
        OfferReply(step == 0 ? ReplyWhoMadeIt : ReplyWhyNeverUsed, BrannocSpecialPlaceMenu);
}

void BrannocSpecialPlaceMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWhatIsOnTheMoon:
    case ReplyWhatIsOnTheMoon + 2:
    case ReplyWhatIsOnTheMoon + 4:
        SayPhrase(phrase + 1);
        SetState(State::BrannocGuardTalk, (phrase - ReplyWhatIsOnTheMoon) / 2 + 1);
        break;
    case ReplyWeWillTakeIt:
        SayPhrase(DefendTheMoon);
        return Part();
    case ReplyWhoMadeIt:
        SayPhrase(WhoMadeIt);
        SetState(State::BrannocBombTalk, 1);
        break;
    case ReplyWhyNeverUsed:
        SayPhrase(WhyNeverUsed);
        SetState(State::BrannocBombTalk, 2);
        break;
    case ReplyWhatWouldItTake:
        SayPhrase(GetState(State::BrannocPriceTold) != 0 ? ThePriceAgain : ThePriceFirst);
        SetState(State::BrannocPriceTold, 1);
        DisablePhrase(phrase);
        break;
    default:
        break;
    }
    if (phrase == ReplyWhoMadeIt) {
        OfferBombSlot();
        OfferGuardSlot();
    } else {
        OfferGuardSlot();
        OfferBombSlot();
    }
    if (PhraseEnabled(ReplyWhatWouldItTake) && GetState(State::BrannocGuardTalk) > 1)
        OfferReply(ReplyWhatWouldItTake, BrannocSpecialPlaceMenu);
    if (GetState(State::PeltraneStage) != 0 && GetState(State::BrannocPeltraneAtTheMoon) == 0)
        OfferReply(ReplyThePeltrane, BrannocFinalReply);
    OfferReply(GetState(State::BrannocPriceTold) != 0 ? ReplyWeWillBringIt : ReplyFarewell, BrannocFinalReply);
}

// Allied: at home by the stage of the March, and away as the fleet goes.

void BrannocHomeAlliedMenu(std::uint16_t phrase) {
    AnswerAlliedHome(kAllies, phrase);
}

void BrannocHuntMenu(std::uint16_t phrase) {
    AnswerStageQuestion(kAllies, kHuntQuestions, phrase);
}

void BrannocLateMenu(std::uint16_t phrase) {
    AnswerStageQuestion(kAllies, kLateQuestions, phrase);
}

void GreetAsAllies() {
    if (AtHome()) {
        SayByCounter(State::BrannocHomeVisits, {AlliedHome, AlliedHome + 1, AlliedHome + 2, AlliedHome + 3});
        return BrannocHomeAlliedMenu(0);
    }
    const int march = GetState(State::BrannocDabroneCampaign);
    if (march == kMarchSetOut) {
        SayFirstOrAgain(State::BrannocSpaceVisits, MarchGreeting, MarchGreeting + 1);
        BrannocHuntMenu(0);
    } else if (march < kMarchOver) {
        SayFirstOrAgain(State::BrannocSpaceVisits, BusyGreeting, BusyGreeting + 1);
    } else {
        SayFirstOrAgain(State::BrannocSpaceVisits, LateGreeting, LateGreeting + 1);
        BrannocLateMenu(0);
    }
}

void GreetAsStrangers() {
    if (AtTheMoon()) {
        SayFirstOrAgain(State::BrannocMoonVisits, MoonFirst, MoonAgain);
        return BrannocSpecialPlaceMenu(0);
    }
    if (AtHome())
        SayByCounter(State::BrannocHomeVisits, {HomeGreeting, HomeGreeting + 1, HomeGreeting + 2, HomeGreeting + 3});
    else
        SayFirstOrAgain(State::BrannocSpaceVisits, SpaceFirst, SpaceAgain);
    BrannocMainMenu(0);
}

/// After the break: one line, and a fight, unless the captain has the Peltrane to show them away from the moon.
void GreetAfterParting() {
    if (AtTheMoon())
        SayFirstOrAgain(State::BrannocMoonVisits, PartedMoonFirst, PartedMoonAgain);
    else if (AtHome())
        SayFirstOrAgain(State::BrannocHomeVisits, PartedHomeFirst, PartedHomeAgain);
    else
        SayFirstOrAgain(State::BrannocSpaceVisits, PartedSpaceFirst, PartedSpaceAgain);
    if (GetState(State::PeltraneStage) != 0 && !AtTheMoon())
        OfferReply(ReplyPeltraneAfterParting, BrannocFinalReply);
    else
        SetState(State::BattleFollows, 1);
}

void BrannocGreeting() {
    if (InTheEnding()) {
        SayPhrase(Parade);
        SetState(State::BattleFollows, 0);
    } else if (GetState(State::BrannocParted) != 0) {
        GreetAfterParting();
    } else if (Allied()) {
        GreetAsAllies();
    } else {
        GreetAsStrangers();
    }
}

} // namespace

ConversationDescriptor* PrepareBrannocConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = BrannocGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.textAnchor.y = 70;
    descriptor.textValign = SubtitleRise::Half;
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    // Once the Peltrane has been heard, their talks play its song.
    const bool heard = GetState(State::BrannocAllied) != 0;
    descriptor.altMusicKey = "comm.brannoc.peltrane.music";
    descriptor.musicFlags = heard ? descriptor.musicFlags | kPlayAltMusic : descriptor.musicFlags & ~kPlayAltMusic;
    SetState(State::BattleFollows, !heard && !InTheEnding() ? 1 : 0);
    return &descriptor;
}
