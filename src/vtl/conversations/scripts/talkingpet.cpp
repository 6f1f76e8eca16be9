// The TalkingPet, the Velgor's gift to the Tizzek, through which the Velgor have steered them. Among the Tizzek ships
// it reads the captain's mind: a mind it can read it hands to the Velgor, one shielded from it it sets the Tizzek on.
// Met alone after that fight it may be freed, by a kind word or by showing what it is; freed, it rides aboard, speaks
// to the stronghold's guard ring in its masters' voice, and has one line before the final battle.

#include <algorithm>
#include <array>

#include "graphics/graphics_lock.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_moods.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

enum Phrase : std::uint16_t {
    FirstHello = 1,
    ReplyWhatAreYou = 2,
    WhatIAm = 3,
    ReplyWeMustGo = 4,
    MustYouGo = 5,
    ReplyWeMetBefore = 6,
    MetBefore = 7,
    ReplyGoodbyeAgain = 8,
    GoodbyeAgain = 9,
    ReplyComeWithUs = 10,
    ReplyComeWithUsEnd = 11,
    ComeWithYou = 12,
    ReplyWhoHoldsYou = 13,
    WhoHoldsMe = 14,
    ReplyWeLeaveYou = 15,
    LeaveMe = 16,
    ShipHello = 17, ///< And the three after it, one a meeting among the ships; the last stays.
    MindClosed = 22,
    AloneTizzekNear = 23,
    ReplyWeBeatThem = 24,
    BeatThem = 25,
    ReplyYouAreFree = 26,
    FreedByKindness = 27,
    ReplyWhySetThemOnUs = 28,
    WhyISetThem = 29,
    ReplyWhereAreTheTizzek = 30,
    WhereTheTizzekAre = 31,
    ReplyWhoGaveYou = 32,
    WhoGaveMe = 33,
    ReplyWhyStay = 34,
    WhyIStay = 35,
    ReplyTheBond = 36,
    TheBond = 37,
    ReplyWhatHappensNow = 38,
    WhatHappensNow = 39,
    ReplyShowUs = 40,
    ShowingWhatIAm = 41,
    ReplyFreeOnSeeing = 42, ///< And the two after it.
    FreedBySeeing = 45,
    ReplyTheTizzek = 46,
    TizzekStories = 47, ///< And the seven after it, one a talk.
    FreedHello = 55,    ///< And the seven after it, one a meeting; the last stays.
    FinalBattleComputer = 63,
    FinalBattle = 64,
    VisitReady = 65,
    VisitTooSoon = 66,
    VisitNoBomb = 67,
    VisitBombAboard = 68,
    ReplyWhatWillYouSay = 72,
    WhatIWillSay = 73,
    ReplySpeakToThem = 74,
    SpokenToThem = 75,
    ReplyAreYouAfraid = 76,
    AfraidOfThem = 77,
    ReplyTalkToThoseShips = 78,
    TalkedToThoseShips = 79,
    ReplyTheVelgor = 80,
    VelgorStories = 81, ///< And the seven after it, one a talk.
    ReplyAboutYou = 89,
    AboutMe = 90,
    ReplyIsTheBondGone = 91,
    TheBondIsGone = 92,
    ReplyFreedGoodbye = 93,
    FreedGoodbye = 94,
    ReplyWhyColours = 95,
    WhyColours = 96,
    ReplyShowUsAgain = 97,
    ShowingAgain = 98,
    ReplyAllOfIt = 99,
    AllOfMe = 100,
    ReplyThatIsEnough = 101,
    ThatIsEnough = 102,
    ReplyHowOld = 103,
    HowOld = 104,
    ReplyReadOurMinds = 105,
    ReadYourMinds = 106,
    ReplyWhatWillYouDo = 107,
    WhatIWillDo = 108,
    ReplyBackToUs = 109,
    BackToUs = 110,
    AloneTizzekGone = 111,
    VisitDone = 112,
    Ending = 113,
};

constexpr int kShipGreetings = 5;
constexpr int kFreedGreetings = 8;
constexpr int kStories = 8;
constexpr std::size_t kColourAnimation = 16;

constexpr std::uint8_t kRandom = AnimBit(CommAnimFlag::Random);
constexpr std::uint8_t kCircular = AnimBit(CommAnimFlag::Circular);
constexpr std::uint8_t kYoYo = AnimBit(CommAnimFlag::YoYo);
constexpr std::uint8_t kRests = AnimBit(CommAnimFlag::RestsForTalk);

constexpr CommAnimation Ambient(std::uint16_t first, std::uint8_t count, std::uint8_t flags, std::uint16_t delay,
                                std::uint16_t delayRandom, std::uint32_t blockMask = 0) {
    return Animation(first, count, flags, delay, delayRandom, 840, 2520, blockMask);
}

// The TalkingPet on its cushion in the Tizzek nest, or wherever it rides.
constexpr std::array<CommAnimation, 17> kAmbient{{
    // The left ear lifts and folds; both ears rest while it talks.
    Ambient(7, 3, kYoYo | kRests, 56, 56),
    Ambient(10, 3, kYoYo | kRests, 56, 56),
    // The big eyes look about.
    Ambient(13, 3, kRandom, 56, 56),
    // It blinks.
    Ambient(16, 2, kRandom, 56, 56),
    // The tail curls up, never while the cushion's tassel swings.
    Ambient(18, 3, kYoYo, 42, 0, 0x2000),
    // The whiskers twitch, never while the paws knead or the nest lamp glows.
    Ambient(21, 3, kYoYo, 42, 0, 0x5000),
    // The nest's lights wink: two, then a row of four, three and five.
    Ambient(24, 2, kRandom, 84, 0),
    Ambient(26, 2, kRandom, 84, 0),
    Ambient(28, 4, kRandom, 84, 0),
    Ambient(32, 3, kRandom, 84, 0),
    Ambient(35, 5, kRandom, 84, 0),
    // The little nose wrinkles.
    Ambient(40, 2, kRandom, 84, 0),
    // The front paws knead the cushion, resting while it talks.
    Ambient(42, 6, kCircular | kRests, 84, 0, 0x20),
    // The cushion's tassel swings.
    Ambient(48, 2, kRandom, 84, 0, 0x10),
    // The nest lamp glows.
    Ambient(50, 2, kRandom, 84, 0, 0x20),
    // Its fur fluffs up, and settles as it talks.
    Ambient(52, 2, kRandom | kRests, 84, 0),
    // What it is, shown once: its colours run through the table and come back.
    {.firstFrame = 1,
     .frameCount = 30,
     .flags = static_cast<std::uint8_t>(kCircular | AnimBit(CommAnimFlag::ColorMap) | AnimBit(CommAnimFlag::OneShot) |
                                        AnimBit(CommAnimFlag::Disabled)),
     .frameDelay = 42},
}};
constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 6, .frameDelay = 56, .restartDelay = 70};

void TalkingPetFinalReply(std::uint16_t phrase);
void TalkingPetVisitMenu(std::uint16_t phrase);
void TalkingPetShowMenu(std::uint16_t phrase);
void TalkingPetAboutItselfMenu(std::uint16_t phrase);
void TalkingPetFreedMenu(std::uint16_t phrase);
void TalkingPetFirstMenu(std::uint16_t phrase);
void TalkingPetSeenMenu(std::uint16_t phrase);
void TalkingPetAloneMenu(std::uint16_t phrase);

/// Runs the colour animation once, from the next step of the picture on.
void StartPetColourAnimation() {
    MutexGuard graphics{GraphicsMutex};
    ActiveConversation.ambient[kColourAnimation].clear(CommAnimFlag::Disabled);
}

/// Says the line, lets it play to its end, and only then shows what the creature is.
void SayAndShowItself(std::uint16_t line) {
    SayPhrase(line);
    TalkUntilPhrase(kAllPages);
    StartPetColourAnimation();
}

bool UmbrithDeviceAboard() {
    return GetState(State::UmbrithDeviceAboard) != 0;
}

/// What follows any parting among the Tizzek ships: a mind shielded from it is fought, one it can read is given away.
void PartAmongTheShips() {
    if (UmbrithDeviceAboard()) {
        SayPhrase(MindClosed);
        SetState(State::BattleFollows, 1);
    } else {
        SetState(State::AbductionPending, 1);
    }
}

void FreeThePet() {
    SetState(State::TalkingPetFreed, 1);
    SetState(State::TalkingPetAboard, 1);
    SetState(State::TalkingPetAskedFor, 0);
    SetState(State::TizzekVisits, 0);
    SetState(State::TizzekHomeVisits, 0);
    SetState(State::PembrikPetTalk, 0);
}

void TalkingPetFinalReply(std::uint16_t phrase) {
    SetState(State::BattleFollows, 0);
    SetState(State::TalkingPetAmongShips, 0);
    switch (phrase) {
    case ReplyYouAreFree:
        SayPhrase(FreedByKindness);
        return FreeThePet();
    case ReplyFreeOnSeeing:
    case ReplyFreeOnSeeing + 1:
    case ReplyFreeOnSeeing + 2:
        SayPhrase(FreedBySeeing);
        return FreeThePet();
    case ReplySpeakToThem:
        SayPhrase(SpokenToThem);
        return SetState(State::NexariBattleDecided, 1);
    case ReplyTalkToThoseShips:
        return SayPhrase(TalkedToThoseShips);
    case ReplyFreedGoodbye:
        return SayPhrase(FreedGoodbye);
    case ReplyThatIsEnough:
        return SayPhrase(ThatIsEnough);
    default:
        break;
    }
}

void TalkingPetVisitMenu(std::uint16_t phrase) {
    if (phrase == ReplyWhatWillYouSay || phrase == ReplyAreYouAfraid) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    for (const std::uint16_t question : {ReplyWhatWillYouSay, ReplyAreYouAfraid}) {
        OfferIfEnabled(question, TalkingPetVisitMenu);
    }
    OfferReply(ReplySpeakToThem, TalkingPetFinalReply);
}

void TalkingPetShowMenu(std::uint16_t phrase) {
    if (phrase == ReplyShowUsAgain) {
        SayAndShowItself(ShowingAgain);
        OfferReply(ReplyAllOfIt, TalkingPetShowMenu);
    } else if (phrase == ReplyAllOfIt) {
        SayAndShowItself(AllOfMe);
        OfferReply(ReplyThatIsEnough, TalkingPetFinalReply);
    }
}

void TalkingPetAboutItselfMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyAboutYou:
        SayPhrase(AboutMe);
        break;
    case ReplyWhyColours:
    case ReplyHowOld:
    case ReplyReadOurMinds:
    case ReplyWhatWillYouDo:
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
        break;
    default:
        break;
    }
    if (PhraseEnabled(ReplyWhyColours))
        OfferReply(ReplyWhyColours, TalkingPetAboutItselfMenu);
    else
        OfferReply(ReplyShowUsAgain, TalkingPetShowMenu);
    for (const std::uint16_t question : {ReplyHowOld, ReplyReadOurMinds, ReplyWhatWillYouDo}) {
        if (PhraseEnabled(question)) {
            OfferReply(question, TalkingPetAboutItselfMenu);
            break;
        }
    }
    OfferReply(ReplyBackToUs, TalkingPetFreedMenu);
}

void TalkingPetFreedMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyTheTizzek:
        SayByCounter(State::TalkingPetTizzekAsked, TizzekStories, kStories);
        DisablePhrase(phrase);
        break;
    case ReplyTheVelgor:
        SayByCounter(State::TalkingPetVelgorAsked, VelgorStories, kStories);
        DisablePhrase(phrase);
        break;
    case ReplyBackToUs:
        SayPhrase(BackToUs);
        break;
    case ReplyIsTheBondGone:
        SayPhrase(TheBondIsGone);
        SetState(State::TalkingPetBondSpoken, 0);
        break;
    default:
        break;
    }
    if (GetState(State::TalkingPetAmongShips) != 0)
        OfferReply(ReplyTalkToThoseShips, TalkingPetFinalReply);
    for (const std::uint16_t question : {ReplyTheTizzek, ReplyTheVelgor}) {
        OfferIfEnabled(question, TalkingPetFreedMenu);
    }
    OfferReply(ReplyAboutYou, TalkingPetAboutItselfMenu);
    if (GetState(State::TalkingPetBondSpoken) != 0 && GetState(State::TalkingPetBondKnown) != 0)
        OfferReply(ReplyIsTheBondGone, TalkingPetFreedMenu);
    OfferReply(ReplyFreedGoodbye, TalkingPetFinalReply);
}

void TalkingPetFirstMenu(std::uint16_t phrase) {
    int firstSlot = 0;
    switch (phrase) {
    case ReplyWhatAreYou:
        SayPhrase(WhatIAm);
        DisablePhrase(phrase);
        break;
    case ReplyWeMetBefore:
        SayPhrase(MetBefore);
        DisablePhrase(phrase);
        firstSlot = 1;
        break;
    case ReplyComeWithUs:
        SayPhrase(ComeWithYou);
        DisablePhrase(phrase);
        firstSlot = 2;
        break;
    case ReplyWeMustGo:
    case ReplyGoodbyeAgain:
    case ReplyWhoHoldsYou:
    case ReplyWeLeaveYou:
        // Each parting reply is answered by the line after it.
        SayPhrase(phrase + 1);
        SetState(State::TalkingPetMet, 1);
        return PartAmongTheShips();
    default:
        break;
    }
    std::array<std::uint16_t, 3> slots{PhraseEnabled(ReplyWhatAreYou) ? ReplyWhatAreYou : ReplyWeMustGo, 0,
                                       PhraseEnabled(ReplyComeWithUs) ? ReplyComeWithUs : ReplyWhoHoldsYou};
    if (GetState(State::TalkingPetMet) != 0)
        slots[1] = PhraseEnabled(ReplyWeMetBefore) ? ReplyWeMetBefore : ReplyGoodbyeAgain;
    const auto offer = [](std::uint16_t reply) {
        if (reply == 0)
            return;
        if (reply != ReplyComeWithUs)
            return OfferReply(reply, TalkingPetFirstMenu);
        JoinPhrases(shared_phrase_buf,
                    {{ReplyComeWithUs, GameState.flagship.shipName.data()}, {ReplyComeWithUsEnd, nullptr}});
        OfferReply(reply, TalkingPetFirstMenu, shared_phrase_buf);
    };
    offer(slots[static_cast<std::size_t>(firstSlot)]);
    for (int slot = 0; slot < 3; ++slot) {
        if (slot != firstSlot)
            offer(slots[static_cast<std::size_t>(slot)]);
    }
    OfferReply(ReplyWeLeaveYou, TalkingPetFirstMenu);
}

void TalkingPetSeenMenu(std::uint16_t phrase) {
    if (phrase == ReplyShowUs)
        SayAndShowItself(ShowingWhatIAm);
    for (int i = 0; i < 3; ++i)
        OfferReply(static_cast<std::uint16_t>(ReplyFreeOnSeeing + i), TalkingPetFinalReply);
}

void TalkingPetAloneMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWeBeatThem:
    case ReplyWhySetThemOnUs:
    case ReplyWhereAreTheTizzek:
    case ReplyWhoGaveYou:
    case ReplyTheBond:
    case ReplyWhatHappensNow:
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
        break;
    case ReplyWhyStay:
        SayPhrase(WhyIStay);
        SetState(State::TalkingPetBondSpoken, 1);
        DisablePhrase(phrase);
        break;
    default:
        break;
    }
    if (PhraseEnabled(ReplyWeBeatThem)) {
        OfferReply(ReplyWeBeatThem, TalkingPetAloneMenu);
    } else {
        if (PhraseEnabled(ReplyWhySetThemOnUs))
            OfferReply(ReplyWhySetThemOnUs, TalkingPetAloneMenu);
        else if (PhraseEnabled(ReplyWhereAreTheTizzek))
            OfferReply(ReplyWhereAreTheTizzek, TalkingPetAloneMenu);
        OfferReply(ReplyYouAreFree, TalkingPetFinalReply);
    }
    const bool bondKnown = GetState(State::TalkingPetBondKnown) != 0;
    if (PhraseEnabled(ReplyWhoGaveYou))
        OfferReply(ReplyWhoGaveYou, TalkingPetAloneMenu);
    else if (PhraseEnabled(ReplyWhyStay) && !bondKnown)
        OfferReply(ReplyWhyStay, TalkingPetAloneMenu);
    else if (PhraseEnabled(ReplyTheBond) && bondKnown)
        OfferReply(ReplyTheBond, TalkingPetAloneMenu);
    if (PhraseEnabled(ReplyWhatHappensNow))
        OfferReply(ReplyWhatHappensNow, TalkingPetAloneMenu);
    else if (PhraseEnabled(ReplyShowUs))
        OfferReply(ReplyShowUs, TalkingPetSeenMenu);
}

void GreetTheVisit() {
    SetState(State::TalkingPetAmongShips, 0);
    SetState(State::TalkingPetVisitPending, 0);
    SetState(State::StrongholdFound, 1);
    if (GetState(State::FlagshipRefit) != kRefitDone) {
        SayPhrase(VisitTooSoon);
        SayPhrase(GetState(State::BombAboard) != 0 ? VisitBombAboard : VisitNoBomb);
    } else if (GetState(State::NexariBattleDecided) != 0) {
        SayPhrase(VisitDone);
    } else {
        SayPhrase(VisitReady);
        TalkingPetVisitMenu(0);
    }
}

void GreetFreed() {
    int n = GetState(State::TalkingPetFreedTalk);
    if (n == 0 && !UmbrithDeviceAboard())
        n = 1;
    n = std::min(n, kFreedGreetings - 1);
    SayPhrase(FreedHello + n);
    SetState(State::TalkingPetFreedTalk, std::min(n + 1, kFreedGreetings - 1));
    TalkingPetFreedMenu(0);
}

void GreetAlone() {
    if (RaceFleetOp(Race::Tizzek, FleetOp::StartTracking) != 0) {
        SayPhrase(AloneTizzekNear);
    } else {
        SayPhrase(AloneTizzekGone);
        if (GetState(State::TalkingPetShipTalks) == 0 || !UmbrithDeviceAboard())
            DisablePhrase(ReplyWhySetThemOnUs);
    }
    TalkingPetAloneMenu(0);
}

void GreetAmongTheShips() {
    const int n = GetState(State::TalkingPetShipTalks);
    if (n == 0) {
        SayPhrase(FirstHello);
        SetState(State::TizzekVisits, 0);
    } else {
        SayPhrase(ShipHello + std::min(n, kShipGreetings - 1) - 1);
    }
    SetState(State::TalkingPetShipTalks, std::min(n + 1, kShipGreetings - 1));
    if (n == 0)
        return TalkingPetFirstMenu(0);
    PartAmongTheShips();
}

void TalkingPetGreeting() {
    SetState(State::BattleFollows, 0);
    if (ActivityWord.code() == ActivityCode::GameWon)
        return SayPhrase(Ending);
    if (ActivityWord.code() == ActivityCode::FinalBattle) {
        SetState(State::TalkingPetAmongShips, 0);
        SetState(State::BattleFollows, 1);
        return SayPhrase(GameState.global.options.has(GameOption::ComputerFights) ? FinalBattleComputer : FinalBattle);
    }
    if (GetState(State::TalkingPetVisitPending) != 0)
        return GreetTheVisit();
    if (GetState(State::TalkingPetAboard) != 0)
        return GreetFreed();
    if (GameState.global.encounterQueue.empty())
        return GreetAlone();
    GreetAmongTheShips();
}

} // namespace

ConversationDescriptor* PrepareTalkingPetConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = TalkingPetGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    SetState(State::BattleFollows, ActivityWord.code() == ActivityCode::FinalBattle ? 1 : 0);
    return &descriptor;
}
