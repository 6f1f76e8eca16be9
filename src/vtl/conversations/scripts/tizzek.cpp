// The Tizzek, the shriekers: while their TalkingPet thinks for them they shriek at strangers and fight, and a captain
// who has learned of the Pet finds them more afraid still. Freed of it they are quiet and grateful, and at home they
// hand over what the Pet made them count, and once four ships; with that their debt is paid, and they shriek again.

#include <algorithm>
#include <array>
#include <cstdint>

#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

enum Phrase : std::uint16_t {
    HomeGreeting = 1,       ///< And the three after it, before the freeing.
    SpaceGreeting = 5,      ///< And the three after it.
    ThinkingGreeting = 9,   ///< And the three after it: the Pet hears the captain think of it.
    QuietHeadGreeting = 13, ///< And the three after it: the Pet has gone, and the captain asks again.
    PetAskerGreeting = 17,  ///< And the three after it: the captain has asked to see the Pet.
    DebtPaidGreeting = 21,  ///< And the three after it.
    FreedGreeting = 25,     ///< And the one after it.
    FreedHomeGreeting = 27,

    OfferLifeData = 28,
    OfferLifeList = 29,
    LifeListGiven = 30,
    LifeDataGiven = 31,
    AskQuiet = 32,
    QuietAnswer = 33,
    AskKeepers = 34,
    KeepersAnswer = 35,
    AskWhoTizzek = 36,
    WhoTizzekAnswer = 37,
    AskWhyShriek = 38,
    WhyShriekAnswer = 39,
    AskWhatNow = 40,
    WhatNowAnswer = 41,
    AskForShips = 42,
    ShipsGiven = 43,
    AskWhatPet = 44,
    WhatPetAnswer = 45,
    AskWhyObey = 46,
    WhyObeyAnswer = 47,
    AskThinkForYourselves = 48,
    ThinkAnswer = 49,
    AskWhoGavePet = 50,
    WhoGavePetAnswer = 51,
    AskWhereFrom = 52,
    WhereFromAnswer = 53,
    OnOurWay = 54,
    OnOurWayAnswer = 55,
    DemandPet = 56,
    DemandAnswer = 57,
    AskHowKnow = 58,
    HowKnowAnswer = 59,
    AskTalkToPet = 60,
    TalkToPetAnswer = 61, ///< Also the answer to AskTalkToPetFirst.
    AskToSeePet = 62,
    SeePetAnswer = 63,
    WillComeHome = 64,
    ComeHomeAnswer = 65, ///< Also the answer to WillComeHomeFirst.
    LeaveThemBe = 66,
    LeaveThemBeAnswer = 67,
    AskWhoYouAre = 68,
    WhoYouAreAnswer = 69,
    ThreatenToTake = 70,
    ThreatenAnswer = 71,
    Introduce = 72, ///< The commander's name, then IntroduceShip, the ship's name, then IntroduceEnd.
    IntroduceShip = 73,
    IntroduceEnd = 74,
    NamesHeard = 75,
    AskWhyAfraid = 76,
    AfraidAnswer = 77,
    AskWherePetLives = 78, ///< The first of three questions about the Pet, asked in turn.
    AskIsPetHappy = 80,
    AskWhoGaveFirst = 82,
    AskTalkToPetFirst = 84,
    WillComeHomeFirst = 85,
    LeaveThemBeFirst = 86,
    LeaveFirstAnswer = 87,
};

constexpr int kLastVisitLine = 3;
constexpr int kBiologicalDataGift = 500;
constexpr int kShipsGiven = 4;
constexpr std::uint16_t kMostBiologicalData = 0xFFFF;

constexpr CommAnimation Ambient(std::uint16_t first, std::uint8_t count, std::uint8_t flags, std::uint16_t delay,
                                std::uint16_t restart, std::uint16_t restartRandom, std::uint32_t blockMask) {
    return Animation(first, count, flags, delay, 0, restart, restartRandom, blockMask);
}

constexpr std::uint8_t kCircular = AnimBit(CommAnimFlag::Circular);
constexpr std::uint8_t kYoYo = AnimBit(CommAnimFlag::YoYo);

constexpr std::array<CommAnimation, 16> kAmbient{{
    // Five Tizzek of the crowd behind: each shrieks with its beak open, or twitches its ears, never both at once.
    Ambient(5, 3, kYoYo, 42, 840, 2520, 1U << 5),
    Ambient(8, 3, kYoYo, 42, 840, 2520, 1U << 6),
    Ambient(11, 2, kYoYo, 42, 840, 2520, 1U << 7),
    Ambient(13, 2, kYoYo, 42, 840, 2520, 1U << 8),
    Ambient(15, 2, kYoYo, 42, 840, 2520, 1U << 9),
    Ambient(17, 3, kCircular, 98, 2520, 2520, 1U << 0),
    Ambient(20, 3, kCircular, 98, 2520, 2520, 1U << 1),
    Ambient(23, 2, kCircular, 98, 2520, 2520, 1U << 2),
    Ambient(25, 2, kCircular, 98, 2520, 2520, 1U << 3),
    Ambient(27, 2, kCircular, 98, 2520, 2520, 1U << 4),
    // The speaker's long ears flick, one and then the other, and its eyes dart.
    Ambient(29, 3, kYoYo, 84, 840, 2520, 0),
    Ambient(32, 3, kYoYo, 84, 840, 2520, 0),
    Ambient(35, 5, kYoYo, 84, 840, 2520, 0),
    // Its throat sac trembles without rest: a Tizzek is never still.
    Ambient(40, 6, kYoYo, 84, 84, 0, 0),
    // The two lamps of the Pet's little shrine flicker in turn.
    Ambient(46, 2, kCircular, 168, 840, 2520, 1U << 15),
    Ambient(48, 2, kCircular, 168, 840, 2520, 1U << 14),
}};
constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 4, .frameDelay = 56, .restartDelay = 70};

void TizzekFinalReply(std::uint16_t phrase);
void TizzekSpecialMenu(std::uint16_t phrase);
void TizzekFirstMenu(std::uint16_t phrase);
void TizzekHomeMenu(std::uint16_t phrase);

bool AtHome() {
    return (GetState(State::TalkSite) & kWorldSite) != 0;
}

/// Says the line of a visit list that the counter points to, and moves the counter on to the list's last line.
void SayByCounter(StateField counter, std::uint16_t first, int last = kLastVisitLine) {
    const int value = std::min(GetState(counter), last);
    SayPhrase(first + value);
    SetState(counter, std::min(value + 1, last));
}

/// What the Pet made them count, given to the flagship; the record's count stops at its largest value.
void GiveBiologicalData() {
    std::uint16_t& data = GameState.flagship.biologicalData;
    data = static_cast<std::uint16_t>(std::min<int>(data + kBiologicalDataGift, kMostBiologicalData));
}

void TizzekFinalReply(std::uint16_t phrase) {
    SetState(State::BattleFollows, 1);
    switch (phrase) {
    case AskForShips:
        // The ships join while the last words are heard; the battle after them is the debt paid.
        SayPhrase(ShipsGiven);
        TalkUntilPhrase(kAllPages);
        RaceFleetOp(Race::Tizzek, kShipsGiven);
        SetState(State::TizzekDebtPaid, 1);
        break;
    case AskWhyObey:
        SayPhrase(WhyObeyAnswer);
        SetState(State::TizzekObedienceAsked, 1);
        break;
    case AskWhoGavePet:
        SayPhrase(WhoGavePetAnswer);
        SetState(State::TizzekGiverAsked, 1);
        break;
    case AskThinkForYourselves:
    case OnOurWay:
    case DemandPet:
        SayPhrase(phrase + 1);
        break;
    case WillComeHome:
        SayPhrase(ComeHomeAnswer);
        SetState(State::TalkingPetMet, 1);
        SetState(State::TizzekVisits, 0);
        break;
    case LeaveThemBe:
    case LeaveThemBeFirst:
        SayPhrase(phrase == LeaveThemBe ? LeaveThemBeAnswer : LeaveFirstAnswer);
        SetState(State::BattleFollows, 0);
        break;
    default:
        break;
    }
}

void TizzekFirstMenu(std::uint16_t phrase) {
    if (phrase == AskWhatPet || phrase == AskWhereFrom) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    OfferReply(GetState(State::TizzekObedienceAsked) != 0 ? AskThinkForYourselves : AskWhyObey, TizzekFinalReply);
    for (const std::uint16_t question : {AskWhatPet, AskWhereFrom})
        OfferIfEnabled(question, TizzekFirstMenu);
    if (GetState(State::TizzekGiverAsked) == 0)
        OfferReply(AskWhoGavePet, TizzekFinalReply);
    OfferReply(OnOurWay, TizzekFinalReply);
}

void TizzekHomeMenu(std::uint16_t phrase) {
    switch (phrase) {
    case OfferLifeData:
    case OfferLifeList:
        // The crossed answers are as the Tizzek give them: the list for the data, the data for the list.
        SayPhrase(phrase == OfferLifeData ? LifeDataGiven : LifeListGiven);
        GiveBiologicalData();
        DisablePhrase(OfferLifeData);
        DisablePhrase(OfferLifeList);
        break;
    case AskQuiet:
    case AskKeepers:
    case AskWhoTizzek:
    case AskWhyShriek:
    case AskWhatNow:
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
        break;
    default:
        break;
    }
    if (GetState(State::TizzekMetUnasked) == 0) {
        if (PhraseEnabled(AskWhoTizzek))
            OfferReply(AskWhoTizzek, TizzekHomeMenu);
        else if (PhraseEnabled(AskWhyShriek))
            OfferReply(AskWhyShriek, TizzekHomeMenu);
    }
    if (PhraseEnabled(OfferLifeData)) {
        OfferReply(OfferLifeData, TizzekHomeMenu);
        OfferReply(OfferLifeList, TizzekHomeMenu);
    }
    if (PhraseEnabled(AskQuiet))
        OfferReply(AskQuiet, TizzekHomeMenu);
    else if (PhraseEnabled(AskKeepers) && GetState(State::TizzekGiverAsked) < 2)
        OfferReply(AskKeepers, TizzekHomeMenu);
    OfferIfEnabled(AskWhatNow, TizzekHomeMenu);
    OfferReply(AskForShips, TizzekFinalReply);
}

/// The menu for a captain who met the Tizzek before learning of the Pet.
void TizzekKnownSpecialMenu(std::uint16_t phrase) {
    if (phrase == AskHowKnow || phrase == AskTalkToPet || phrase == AskToSeePet) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    const bool howKnow = PhraseEnabled(AskHowKnow);
    const bool talkToPet = PhraseEnabled(AskTalkToPet);
    if (howKnow && talkToPet)
        OfferReply(AskHowKnow, TizzekSpecialMenu);
    if (talkToPet)
        OfferReply(AskTalkToPet, TizzekSpecialMenu);
    else if (PhraseEnabled(AskToSeePet))
        OfferReply(AskToSeePet, TizzekSpecialMenu);
    else
        OfferReply(WillComeHome, TizzekFinalReply);
    if (howKnow && !talkToPet)
        OfferReply(AskHowKnow, TizzekSpecialMenu);
    OfferReply(DemandPet, TizzekFinalReply);
    OfferReply(LeaveThemBe, TizzekFinalReply);
}

void OfferSpecialSlot(int slot) {
    switch (slot) {
    case 0:
        OfferReply(PhraseEnabled(AskWhoYouAre) ? AskWhoYouAre : ThreatenToTake, TizzekSpecialMenu);
        break;
    case 1:
        if (PhraseEnabled(Introduce)) {
            JoinPhrases(shared_phrase_buf, {{Introduce, GameState.flagship.commanderName.data()},
                                            {IntroduceShip, GameState.flagship.shipName.data()},
                                            {IntroduceEnd, nullptr}});
            OfferReply(Introduce, TizzekSpecialMenu, shared_phrase_buf);
        } else if (PhraseEnabled(AskWhyAfraid)) {
            OfferReply(AskWhyAfraid, TizzekSpecialMenu);
        }
        break;
    case 2:
        for (std::uint16_t question = AskWherePetLives; question <= AskWhoGaveFirst; question += 2) {
            if (PhraseEnabled(question)) {
                OfferReply(question, TizzekSpecialMenu);
                break;
            }
        }
        break;
    default:
        OfferReply(PhraseEnabled(AskTalkToPetFirst) ? AskTalkToPetFirst : WillComeHomeFirst, TizzekSpecialMenu);
        break;
    }
}

/// The menu for a captain whose first meetings with the Tizzek come after learning of the Pet.
void TizzekNewSpecialMenu(std::uint16_t phrase) {
    int firstSlot = 0;
    switch (phrase) {
    case ThreatenToTake:
        SayPhrase(ThreatenAnswer);
        SetState(State::BattleFollows, 1);
        return;
    case WillComeHomeFirst:
        SayPhrase(ComeHomeAnswer);
        SetState(State::BattleFollows, 1);
        SetState(State::TalkingPetMet, 1);
        SetState(State::TizzekVisits, 0);
        return;
    case AskWhoYouAre:
        SayPhrase(WhoYouAreAnswer);
        break;
    case Introduce:
    case AskWhyAfraid:
        SayPhrase(phrase == Introduce ? NamesHeard : AfraidAnswer);
        firstSlot = 1;
        break;
    case AskWherePetLives:
    case AskWherePetLives + 2:
    case AskWhoGaveFirst:
        SayPhrase(phrase + 1);
        firstSlot = 2;
        break;
    case AskTalkToPetFirst:
        SayPhrase(TalkToPetAnswer);
        firstSlot = 3;
        break;
    default:
        break;
    }
    if (phrase != 0)
        DisablePhrase(phrase);
    OfferSpecialSlot(firstSlot);
    for (int slot = 0; slot < 4; ++slot)
        if (slot != firstSlot)
            OfferSpecialSlot(slot);
    OfferReply(LeaveThemBeFirst, TizzekFinalReply);
}

void TizzekSpecialMenu(std::uint16_t phrase) {
    if (GetState(State::TizzekMetUnasked) != 0)
        TizzekKnownSpecialMenu(phrase);
    else
        TizzekNewSpecialMenu(phrase);
}

/// While the player knows of the Pet: the Pet hears the captain thinking of it, and the Tizzek fear what comes.
void TizzekSpecialGreeting() {
    const bool petWasFreed = GetState(State::TalkingPetFreedTalk) != 0;
    if (!petWasFreed && GetState(State::TalkingPetMet) == 0) {
        SayByCounter(State::TizzekVisits, ThinkingGreeting);
        return TizzekSpecialMenu(0);
    }
    SayByCounter(State::TizzekVisits, petWasFreed ? QuietHeadGreeting : PetAskerGreeting);
    SetState(State::BattleFollows, 1);
}

void TizzekGreeting() {
    if (GetState(State::TizzekDebtPaid) != 0) {
        SayByCounter(State::TizzekVisits, DebtPaidGreeting);
        SetState(State::BattleFollows, 1);
    } else if (GetState(State::TalkingPetAskedFor) != 0) {
        TizzekSpecialGreeting();
    } else if (GetState(State::TalkingPetFreed) != 0) {
        if (AtHome()) {
            SayPhrase(FreedHomeGreeting);
            return TizzekHomeMenu(0);
        }
        SayByCounter(State::TizzekVisits, FreedGreeting, 1);
        SetState(State::BattleFollows, 0);
    } else {
        if (AtHome())
            SayByCounter(State::TizzekHomeVisits, HomeGreeting);
        else
            SayByCounter(State::TizzekVisits, SpaceGreeting);
        TizzekFirstMenu(0);
    }
}

void TizzekAfterTalk() {
    if (GetState(State::TalkingPetAskedFor) == 0)
        SetState(State::TizzekMetUnasked, 1);
}

} // namespace

ConversationDescriptor* PrepareTizzekConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = TizzekGreeting;
    descriptor.afterTalk = TizzekAfterTalk;
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    const bool freedAndOwing = GetState(State::TalkingPetFreed) != 0 && GetState(State::TizzekDebtPaid) == 0;
    const bool peaceful = freedAndOwing || ActivityWord.code() == ActivityCode::GameWon;
    SetState(State::BattleFollows, peaceful ? 0 : 1);
    return &descriptor;
}
