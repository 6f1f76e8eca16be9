// The Reshpa, the reciters: every question earns the next passage of the Long Recital, which goes on from one meeting
// to the next, until their patience ends without warning and the next question is a fight. At home, once the Olvasti
// have told the way, the player can send their whole fleet to the Cradle; at the outpost they guard the sun device.

#include <array>

#include "support/random.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/activity.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/event_queue.h"

namespace {

enum Phrase : std::uint16_t {
    SpeakOfTheCradle = 1,
    PatienceEndsAtHome = 2,
    RecitalFirst = 3, ///< The 32 passages of the Long Recital, 3 to 34.
    EggsNoLongerQuicken = 27,
    ReplyHomeTopicFirst = 35, ///< Sixteen questions raised at home, in turn.
    ReplyLeaveAway = 51,
    PatienceEndsAway = 52,
    ReplyWhoAreYou = 53,
    ReplyAwayTopicFirst = 54, ///< Eight questions raised away from home, in turn.
    ReplyWhatDoYouWant = 62,
    HomeGreetingFirst = 63, ///< And the seven after it.
    AwayGreetingFirst = 71, ///< And the seven after it.
    ReplyWhatIsThisWorld = 79,
    ReplyWhyTheOlvasti = 80,
    ReplyHowManyAreYou = 81,
    ReplyLeaveOutpost = 82,
    OutpostLetsYouGo = 83,
    CradleAnswerFirst = 84, ///< The answers to the three words about the Cradle.
    ReplyCradleFirst = 87,
    ReplyTheEggs = 90,
    TheEggsAdmitted = 91,
    OutpostGreeting = 92, ///< And the one after it.
    ReplyWhatDoYouGuard = 94,
    WhatWeGuard = 95,
    ReplyLeaveThinned = 96,
    ThinnedFight = 97,
    ReplyLeaveHome = 98,
    ReplyTheCradle = 99,
    WithdrawnGreeting = 100,
    ReplyWhereIsTheFleet = 101,
    FleetGone = 102,
    SunDeviceLost = 103, ///< And the one after it.
    GoOnAboutTheCradle = 106,
    ReciteOnAsk = 107,
    FleetSetsOut = 108,
    OutpostNoDeal = 109,
};

constexpr int kRecitalPassages = 32;
constexpr int kHomeTopics = 16;
constexpr int kAwayTopics = 8;
constexpr int kCradleWords = 3;
constexpr int kMostVisits = 7;
/// The passage after which the player knows that their eggs no longer quicken.
constexpr int kSecretPassage = EggsNoLongerQuicken - RecitalFirst;
/// Their patience ends when the low byte of a draw falls below this.
constexpr std::uint32_t kPatience = 76;

constexpr CommAnimation Ambient(std::uint16_t first, std::uint8_t count, std::uint8_t flags,
                                std::uint32_t blockMask = 0) {
    return Animation(first, count, flags, 63, 0, 63, 0, blockMask);
}

constexpr std::array<CommAnimation, 5> kAmbients{{
    // The crown of feelers sways, and, taking turns with it, the throat sac swells.
    Ambient(12, 6, AnimBit(CommAnimFlag::Circular), 1U << 1),
    Ambient(18, 4, AnimBit(CommAnimFlag::Circular), 1U << 0),
    // The knitting arms work the crew-thread on the frame.
    Ambient(22, 6, AnimBit(CommAnimFlag::Circular)),
    // The lamps of the darner's hold pulse in the background.
    Ambient(28, 5, AnimBit(CommAnimFlag::Circular)),
    // The old eyes close slowly and open again.
    Ambient(33, 4, AnimBit(CommAnimFlag::YoYo)),
}};

constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 11, .frameDelay = 56, .restartDelay = 70};

/// A question has moved a topic counter on: no further question from the counters is offered in this talk.
bool recitalHeard = false;

void ReshpaMenu(std::uint16_t phrase);
void ReshpaFinal(std::uint16_t phrase);

bool AtHome() {
    return GetSignedState(State::TalkSite) < 0;
}

bool AtTheOutpost() {
    return (GetState(State::TalkSite) & kGuardSite) != 0;
}

void CountOn(StateField counter, int wrap) {
    SetState(counter, (GetState(counter) + 1) % wrap);
}

/// The next passage of the recital, and the next question to be raised, unless the reply was one that stands outside
/// the turn of questions.
void ReshpaRamble(std::uint16_t phrase) {
    const int passage = GetState(State::ReshpaRecital);
    SayPhrase(RecitalFirst + passage);
    if (passage == kSecretPassage)
        RaiseState(State::EggCaseWorldsKnown, kReshpaSecretKnown);
    CountOn(State::ReshpaRecital, kRecitalPassages);
    if (AtHome()) {
        if (phrase != ReplyWhatIsThisWorld && phrase != ReplyWhyTheOlvasti && phrase != ReplyHowManyAreYou) {
            CountOn(State::ReshpaHomeTopic, kHomeTopics);
            recitalHeard = true;
        }
    } else if (phrase != ReplyWhatDoYouWant && phrase != ReplyWhoAreYou) {
        CountOn(State::ReshpaAwayTopic, kAwayTopics);
        recitalHeard = true;
    }
}

void ReshpaDealMenu(std::uint16_t phrase) {
    if (phrase == ReplyTheCradle)
        SayPhrase(SpeakOfTheCradle);
    else if (phrase >= ReplyCradleFirst && phrase < ReplyCradleFirst + kCradleWords)
        SayPhrase(CradleAnswerFirst + (phrase - ReplyCradleFirst));
    DisablePhrase(phrase);
    bool allSaid = true;
    for (int i = 0; i < kCradleWords; ++i)
        allSaid = allSaid && !PhraseEnabled(ReplyCradleFirst + i);
    if (!allSaid) {
        SayPhrase(GoOnAboutTheCradle);
        for (int i = 0; i < kCradleWords; ++i)
            OfferIfEnabled(static_cast<std::uint16_t>(ReplyCradleFirst + i), ReshpaDealMenu);
        return;
    }
    // The whole fleet leaves for the Cradle at once; they part in peace.
    SayPhrase(FleetSetsOut);
    SetState(State::BattleFollows, 0);
    SetState(State::ReshpaGoneToCradle, 1);
    ScheduleEvent(EventTime::Relative, {}, EventKind::MoveReshpaFleet);
}

void OfferAwayMenu(ReplyHandler topics) {
    OfferIfEnabled(ReplyWhatDoYouWant, topics);
    OfferIfEnabled(ReplyWhoAreYou, topics);
    if (!recitalHeard)
        OfferReply(static_cast<std::uint16_t>(ReplyAwayTopicFirst + GetState(State::ReshpaAwayTopic)), topics);
    OfferReply(ReplyLeaveAway, ReshpaFinal);
}

void OfferHomeMenu(ReplyHandler topics) {
    if (!recitalHeard)
        OfferReply(static_cast<std::uint16_t>(ReplyHomeTopicFirst + GetState(State::ReshpaHomeTopic)), topics);
    for (const std::uint16_t question : {ReplyWhatIsThisWorld, ReplyWhyTheOlvasti, ReplyHowManyAreYou})
        OfferIfEnabled(question, topics);
    if (GetState(State::ReshpaGoneToCradle) == 0) {
        if (GetState(State::EggCaseWorldsKnown) == kEggCaseWorldSeen)
            OfferReply(ReplyTheEggs, ReshpaMenu);
        if (GetState(State::CradleWayKnown) != 0)
            OfferReply(ReplyTheCradle, ReshpaDealMenu);
    }
    OfferReply(ReplyLeaveHome, ReshpaFinal);
}

void ReshpaMenu(std::uint16_t phrase) {
    if (phrase == ReplyTheEggs) {
        SayPhrase(TheEggsAdmitted);
        SetState(State::EggCaseWorldsKnown, kReshpaSecretKnown);
    } else if (phrase != 0) {
        ReshpaRamble(phrase);
        SayPhrase(ReciteOnAsk);
        DisablePhrase(phrase);
    }
    // Whether their patience lasts through the next question is decided now, though it shows only when it is asked.
    const std::uint32_t draw = Random_next();
    const ReplyHandler topics = (draw & 0xFFU) < kPatience ? ReshpaFinal : ReshpaMenu;
    if (AtHome())
        OfferHomeMenu(topics);
    else
        OfferAwayMenu(topics);
}

void ReshpaOutpostMenu(std::uint16_t phrase) {
    if (phrase == ReplyWhatDoYouGuard) {
        SayPhrase(WhatWeGuard);
        DisablePhrase(phrase);
    } else if (phrase == ReplyWhereIsTheFleet) {
        SayPhrase(FleetGone);
        DisablePhrase(phrase);
    } else if (phrase == ReplyTheCradle) {
        SayPhrase(OutpostNoDeal);
        SetState(State::ReshpaOutpostDealAsked, 1);
    }
    OfferIfEnabled(ReplyWhatDoYouGuard, ReshpaOutpostMenu);
    if (GetState(State::ReshpaGoneToCradle) != 0) {
        OfferIfEnabled(ReplyWhereIsTheFleet, ReshpaOutpostMenu);
        OfferReply(ReplyLeaveThinned, ReshpaFinal);
    } else if (GetState(State::CradleWayKnown) != 0 && GetState(State::ReshpaOutpostDealAsked) == 0) {
        OfferReply(ReplyTheCradle, ReshpaOutpostMenu);
    }
    OfferReply(ReplyLeaveOutpost, ReshpaFinal);
}

void ReshpaFinal(std::uint16_t phrase) {
    SetState(State::BattleFollows, 1);
    recitalHeard = false;
    switch (phrase) {
    case ReplyLeaveAway:
        SayPhrase(PatienceEndsAway);
        break;
    case ReplyLeaveHome:
        SayPhrase(PatienceEndsAtHome);
        break;
    case ReplyLeaveThinned:
        SayPhrase(ThinnedFight);
        break;
    case ReplyLeaveOutpost:
        SayPhrase(OutpostLetsYouGo);
        SetState(State::BattleFollows, 0);
        break;
    default:
        // A question asked when their patience had run out: one more passage, and then the fight.
        ReshpaRamble(phrase);
        SayPhrase(AtHome() ? PatienceEndsAtHome : PatienceEndsAway);
        break;
    }
}

void ReshpaGreeting() {
    if (GetState(State::SunDeviceTaken) != 0) {
        SayByCounter(State::ReshpaAwayVisits, SunDeviceLost, 2);
        SetState(State::BattleFollows, 1);
    } else if (GetState(State::ReshpaWithdrawn) != 0) {
        SayPhrase(WithdrawnGreeting);
        SetState(State::BattleFollows, 1);
    } else if (AtTheOutpost()) {
        SayByCounter(State::ReshpaOutpostVisits, OutpostGreeting, 2);
        ReshpaOutpostMenu(0);
    } else if (!AtHome()) {
        SayByCounter(State::ReshpaAwayVisits, AwayGreetingFirst, kMostVisits + 1);
        ReshpaMenu(0);
    } else {
        SayByCounter(State::ReshpaHomeVisits, HomeGreetingFirst, kMostVisits + 1);
        ReshpaMenu(0);
    }
}

} // namespace

ConversationDescriptor* PrepareReshpaConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = ReshpaGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.textValign = SubtitleRise::None;
    descriptor.ambientCount = kAmbients.size();
    std::copy(kAmbients.begin(), kAmbients.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    recitalHeard = false;
    SetState(State::BattleFollows, ActivityWord.code() == ActivityCode::GameWon ? 0 : 1);
    return &descriptor;
}
