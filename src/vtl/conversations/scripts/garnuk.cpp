// The Garnuk, the kettles: every question a stranger asks them is an insult and ends in a fight, until the captain
// comes to pay respects and asks for nothing. That opens a chain of replies: the lost Maidens, and, once the captain
// brings them home, an alliance that holds two months later. Every reply names their ruler by its title.

#include <algorithm>
#include <array>

#include "graphics/display.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/event_queue.h"

namespace {

enum Phrase : std::uint16_t {
    AllianceNames = 1, ///< The alliance's names, as FormatAllianceName reads them from here.
    GreatSeethe = 6,
    RegentSeethe = 7,
    RegentGreeting = 8,  ///< And the three after it.
    SeetheGreeting = 12, ///< And the seven after it.

    AskShipsSmall = 20,
    ShipsNotSmall = 21,
    AskWhoGarnuk = 22,
    WhoGarnukAnswer = 23,
    AskShipsBurst = 24,
    ShipsBurstAnswer = 25,
    AskWhoRules = 26,
    WhoRulesAnswer = 27,
    AskTitle = 28, ///< The ruler's title follows, then AskTitleEnd.
    AskTitleEnd = 29,
    TitleAnswer = 30,
    MockTitle = 31,
    MockTitleAnswer = 32,
    Farewell = 33,
    FarewellAnswer = 34, ///< And the three after it.
    AskToTalk = 38,
    TalkAnswer = 39,
    CallThemProud = 40,
    ProudAnswer = 41,
    PayRespects = 42,
    RespectsAccepted = 43,
    Introduce =
        44, ///< The commander's name, then IntroduceAlliance, the alliance, IntroduceShip, the ship, IntroduceEnd.
    IntroduceAlliance = 45,
    IntroduceShip = 46,
    IntroduceEnd = 47,
    AskWhyWeFought = 48,
    AskWhatTheyWant = 49,
    NamesRemembered = 50,
    WhyWeFought = 51,
    WhatTheyWant = 52,
    TheMaidensLost = 53,
    AskWhoTookThem = 54,
    AskWhatForThem = 55,
    AskWhereThey = 56,
    FindTheMaidens = 57,
    HaveTheMaidens = 58,
    MaidensFound = 59,
    WillSearch = 60,
    SearchWell = 61,
    AskAboutMaidens = 62,
    WhatMaidensAre = 63,
    LeaveNow = 64,
    LeaveWell = 65,
    WantNothing = 66, ///< And the two after it: what the captain asks for the Maidens.
    TheirPromise = 69,
    Accept = 70, ///< And the two after it.
    AllianceSworn = 73,
    TakeLeave = 74, ///< The ruler's title follows, then TakeLeaveEnd.
    TakeLeaveEnd = 75,
    AskShipsNow = 78, ///< The ruler's title follows, then AskShipsNowEnd.
    AskShipsNowEnd = 79,
    ShipsNowAnswer = 80,
    AskVelgor = 81,
    VelgorAnswer = 82,
    AskNexari = 83,
    NexariAnswer = 84,
    AskWhoNow = 85,
    WhoNowAnswer = 86,
    AskBurstNow = 87,
    BurstNowAnswer = 88,
    LeaveGranted = 90,
    FriendGreeting = 91,
    Apologise = 92, ///< The ruler's title follows, then ApologiseEnd.
    ApologiseEnd = 93,
    Forgiven = 94,
    Parade = 95,
    AskWhereToLook = 96,
};

/// What the lines of questions reach: the last answer, and the step at which the chain to the alliance has begun.
constexpr int kLineDone = 3;
constexpr int kChainBegun = 3;
constexpr int kLastRegentGreeting = 3;
constexpr int kLastGreeting = 7;
constexpr int kLastFarewell = 3;
/// The reply texts of the later menu, each in its own buffer so that all of them stand at once.
constexpr std::size_t kReplyTextSize = 80;
constexpr std::size_t kAllianceNameSize = 256;

constexpr std::uint8_t kCircular = AnimBit(CommAnimFlag::Circular);
constexpr std::uint8_t kYoYo = AnimBit(CommAnimFlag::YoYo);
constexpr std::uint8_t kRandom = AnimBit(CommAnimFlag::Random);

constexpr std::array<CommAnimation, 11> kAmbient{{
    // Steam rises from the spout of the Seethe's kettle-throne without a pause.
    Animation(5, 15, kCircular, 28, 0, 28, 0),
    // The two pressure gauges of the chamber twitch.
    Animation(20, 3, kRandom, 84, 0, 420, 1260),
    Animation(23, 3, kRandom, 84, 0, 420, 1260),
    // The Seethe blinks its bulging eyes, and puffs out its cheeks.
    Animation(26, 3, kYoYo, 28, 0, 840, 2520),
    Animation(29, 4, kYoYo, 56, 0, 840, 2520),
    // Bubbles climb the glass pipe behind the throne.
    Animation(33, 6, kCircular, 42, 28, 42, 28),
    // The courtier on the left cranks the bellows, the one on the right pulls the whistle chain; never both at once.
    Animation(39, 7, kCircular, 42, 28, 42, 28, 1U << 7),
    Animation(46, 6, kCircular, 42, 28, 42, 28, 1U << 6),
    // The great valve wheel over the door turns.
    Animation(52, 4, kCircular, 42, 28, 42, 28),
    // The pressure lamps of the floor run one way, and then the other.
    Animation(56, 7, kCircular, 42, 28, 42, 28, 1U << 10),
    Animation(63, 6, kCircular, 42, 28, 42, 28, 1U << 9),
}};
constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 4, .frameDelay = 42, .restartDelay = 56};

void GarnukFinalReply(std::uint16_t phrase);
void GarnukAllyStep1(std::uint16_t phrase);
void GarnukAllyStep2(std::uint16_t phrase);
void GarnukAllyStep3(std::uint16_t phrase);
void GarnukAllyStep4(std::uint16_t phrase);
void GarnukLaterMenu(std::uint16_t phrase);

/// The ruler's title in the player's replies: the regent's once the Seethe's own ship has fallen.
std::uint16_t garnukAddress = GreatSeethe;
std::array<char, kReplyTextSize> apologyText{};
std::array<char, kReplyTextSize> shipsQuestionText{};

void SetGarnukAddress() {
    garnukAddress = GetState(State::GarnukScoutLost) != 0 ? RegentSeethe : GreatSeethe;
}

/// A reply that names the ruler: its start, the title and its end.
void JoinWithAddress(std::span<char> destination, std::uint16_t start, std::uint16_t end) {
    JoinPhrases(destination, {{start, ""}, {garnukAddress, ""}, {end, nullptr}});
}

bool MaidensAboard() {
    return GetState(State::MaidensAboard) != 0;
}

void GarnukQuestionMenu() {
    const int people = GetState(State::GarnukPeopleTalk);
    if (people < kLineDone)
        OfferReply(static_cast<std::uint16_t>(AskShipsSmall + 2 * people), GarnukFinalReply);
    const int respect = GetState(State::GarnukRespectTalk);
    if (respect < 2)
        OfferReply(respect == 0 ? AskToTalk : CallThemProud, GarnukFinalReply);
    else if (respect == 2)
        OfferReply(PayRespects, GarnukAllyStep1);
    switch (GetState(State::GarnukSeetheTalk)) {
    case 0:
        OfferReply(AskWhoRules, GarnukFinalReply);
        break;
    case 1:
        JoinWithAddress(shared_phrase_buf, AskTitle, AskTitleEnd);
        OfferReply(AskTitle, GarnukFinalReply, shared_phrase_buf);
        break;
    case 2:
        OfferReply(MockTitle, GarnukFinalReply);
        break;
    default:
        break;
    }
    OfferReply(Farewell, GarnukFinalReply);
}

void GarnukFinalReply(std::uint16_t phrase) {
    SetState(State::BattleFollows, 1);
    switch (phrase) {
    case AskShipsSmall:
    case AskWhoGarnuk:
    case AskShipsBurst:
        SayPhrase(phrase + 1);
        SetState(State::GarnukPeopleTalk, (phrase - AskShipsSmall) / 2 + 1);
        break;
    case AskWhoRules:
    case AskTitle:
    case MockTitle:
        SayPhrase(phrase == AskWhoRules ? WhoRulesAnswer : phrase == AskTitle ? TitleAnswer : MockTitleAnswer);
        SetState(State::GarnukSeetheTalk, phrase == AskWhoRules ? 1 : phrase == AskTitle ? 2 : 3);
        break;
    case AskToTalk:
    case CallThemProud:
        SayPhrase(phrase + 1);
        SetState(State::GarnukRespectTalk, phrase == AskToTalk ? 1 : 2);
        break;
    case Farewell: {
        const int farewells = GetState(State::GarnukFarewells);
        SayPhrase(FarewellAnswer + farewells);
        SetState(State::GarnukFarewells, std::min(farewells + 1, kLastFarewell));
        break;
    }
    case WillSearch:
    case LeaveNow:
        SayPhrase(phrase == WillSearch ? SearchWell : LeaveWell);
        SetState(State::BattleFollows, 0);
        break;
    case TakeLeave:
        SayPhrase(LeaveGranted);
        SetState(State::BattleFollows, 0);
        break;
    case Accept:
    case Accept + 1:
    case Accept + 2:
        // The Maidens go home with the Garnuk now; the alliance holds once the first brood has hatched.
        SayPhrase(AllianceSworn);
        SetState(State::GarnukRecruited, 1);
        SetState(State::MaidensAboard, 0);
        SetState(State::BattleFollows, 0);
        ScheduleEvent(EventTime::Relative, {.months = 2}, EventKind::GarnukAlliance);
        break;
    default:
        break;
    }
}

/// Reply 42, the one that shows respect: the lines of questions start over, and the chain to the alliance begins.
void GarnukAllyStep1(std::uint16_t /*phrase*/) {
    SayPhrase(RespectsAccepted);
    SetState(State::GarnukPeopleTalk, 0);
    SetState(State::GarnukSeetheTalk, 0);
    SetState(State::GarnukRespectTalk, kChainBegun);
    std::array<char, kAllianceNameSize> alliance{};
    FormatAllianceName(alliance, AllianceNames);
    JoinPhrases(shared_phrase_buf, {{Introduce, GameState.flagship.commanderName.data()},
                                    {IntroduceAlliance, alliance.data()},
                                    {IntroduceShip, GameState.flagship.shipName.data()},
                                    {IntroduceEnd, nullptr}});
    OfferReply(Introduce, GarnukAllyStep2, shared_phrase_buf);
    OfferReply(AskWhyWeFought, GarnukAllyStep2);
    OfferReply(AskWhatTheyWant, GarnukAllyStep2);
}

void GarnukAllyStep2(std::uint16_t phrase) {
    SayPhrase(phrase == AskWhyWeFought ? WhyWeFought : phrase == AskWhatTheyWant ? WhatTheyWant : NamesRemembered);
    SayPhrase(TheMaidensLost);
    OfferReply(AskWhoTookThem, GarnukAllyStep3);
    OfferReply(AskWhereThey, GarnukAllyStep3);
    OfferReply(AskWhatForThem, GarnukAllyStep3);
}

void GarnukAllyStep3(std::uint16_t phrase) {
    if (phrase == AskAboutMaidens) {
        SayPhrase(WhatMaidensAre);
        DisablePhrase(AskAboutMaidens);
    } else {
        SayPhrase(FindTheMaidens);
    }
    if (MaidensAboard())
        OfferReply(HaveTheMaidens, GarnukAllyStep4);
    OfferIfEnabled(AskAboutMaidens, GarnukAllyStep3);
    OfferReply(WillSearch, GarnukFinalReply);
    OfferReply(LeaveNow, GarnukFinalReply);
}

void GarnukAllyStep4(std::uint16_t phrase) {
    if (phrase == HaveTheMaidens) {
        SayPhrase(MaidensFound);
        for (std::uint16_t ask = WantNothing; ask < TheirPromise; ++ask)
            OfferReply(ask, GarnukAllyStep4);
        return;
    }
    SayPhrase(TheirPromise);
    for (std::uint16_t accept = Accept; accept < AllianceSworn; ++accept)
        OfferReply(accept, GarnukFinalReply);
}

/// The three slots of the later menu; false when the slot has nothing left to ask.
bool OfferLaterSlot(int slot) {
    switch (slot) {
    case 0:
        if (!PhraseEnabled(Apologise))
            return false;
        JoinWithAddress(apologyText, Apologise, ApologiseEnd);
        OfferReply(Apologise, GarnukLaterMenu, apologyText.data());
        return true;
    case 1:
        switch (GetState(State::GarnukPeopleTalk)) {
        case 0:
            JoinWithAddress(shipsQuestionText, AskShipsNow, AskShipsNowEnd);
            OfferReply(AskShipsNow, GarnukLaterMenu, shipsQuestionText.data());
            return true;
        case 1:
            OfferReply(AskWhoNow, GarnukLaterMenu);
            return true;
        case 2:
            OfferReply(AskBurstNow, GarnukLaterMenu);
            return true;
        default:
            return false;
        }
    default:
        switch (GetState(State::GarnukSeetheTalk)) {
        case 0:
            OfferReply(AskVelgor, GarnukLaterMenu);
            return true;
        case 1:
            OfferReply(AskNexari, GarnukLaterMenu);
            return true;
        default:
            return false;
        }
    }
}

void GarnukLaterMenu(std::uint16_t phrase) {
    int firstSlot = 0;
    switch (phrase) {
    case Apologise:
        SayPhrase(Forgiven);
        DisablePhrase(Apologise);
        break;
    case AskShipsNow:
    case AskWhoNow:
    case AskBurstNow:
        SayPhrase(phrase == AskShipsNow ? ShipsNowAnswer : phrase == AskWhoNow ? WhoNowAnswer : BurstNowAnswer);
        SetState(State::GarnukPeopleTalk, phrase == AskShipsNow ? 1 : phrase == AskWhoNow ? 2 : 3);
        firstSlot = phrase == AskBurstNow ? 0 : 1;
        break;
    case AskVelgor:
    case AskNexari:
        SayPhrase(phrase == AskVelgor ? VelgorAnswer : NexariAnswer);
        SetState(State::GarnukSeetheTalk, phrase == AskVelgor ? 1 : 2);
        firstSlot = phrase == AskVelgor ? 2 : 0;
        break;
    case AskWhereToLook:
        SayPhrase(FindTheMaidens);
        DisablePhrase(AskWhereToLook);
        break;
    default:
        break;
    }
    OfferLaterSlot(firstSlot);
    for (int slot = 0; slot < 3; ++slot)
        if (slot != firstSlot)
            OfferLaterSlot(slot);
    if (MaidensAboard())
        OfferReply(HaveTheMaidens, GarnukAllyStep4);
    else if (GetState(State::GarnukRecruited) == 0)
        OfferIfEnabled(AskWhereToLook, GarnukLaterMenu);
    JoinWithAddress(shared_phrase_buf, TakeLeave, TakeLeaveEnd);
    OfferReply(TakeLeave, GarnukFinalReply, shared_phrase_buf);
}

void GarnukGreeting() {
    if (ActivityWord.code() == ActivityCode::GameWon) {
        SayPhrase(Parade);
        SetState(State::BattleFollows, 0);
        return;
    }
    SetGarnukAddress();
    if (GetState(State::GarnukRespectTalk) >= kChainBegun) {
        SayPhrase(FriendGreeting);
        return GarnukLaterMenu(0);
    }
    // The regent has four greetings; a count that the Seethe's greetings took past them says nothing more.
    const int greetings = GetState(State::GarnukScoutTalk);
    if (GetState(State::GarnukScoutLost) != 0) {
        if (greetings <= kLastRegentGreeting)
            SayPhrase(RegentGreeting + greetings);
        if (greetings != kLastRegentGreeting)
            SetState(State::GarnukScoutTalk, std::min(greetings + 1, kLastGreeting));
    } else {
        SayPhrase(SeetheGreeting + greetings);
        SetState(State::GarnukScoutTalk, std::min(greetings + 1, kLastGreeting));
    }
    GarnukQuestionMenu();
}

} // namespace

ConversationDescriptor* PrepareGarnukConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = GarnukGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    descriptor.textAnchor = {(ScreenWidth - 80) / 2 + 1, 0};
    descriptor.textWidth = ScreenWidth - 80;
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    SetState(State::BattleFollows, 0);
    return &descriptor;
}
