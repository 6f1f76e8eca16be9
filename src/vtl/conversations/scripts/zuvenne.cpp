// The Zuvenne, shadows of the Far Voice's shrine and servants of the Kapreth. They ambush the flagship at the starbase,
// threaten it in space and at their worlds, and fight; only at the shrine, where a caster lets the captain speak as
// the Far Voice, and through a caster anywhere else, do they talk without fighting.

#include <algorithm>
#include <array>
#include <initializer_list>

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
    BackToTheShrine = 1,
    VoiceAnswers = 2, ///< And the three after it, for the four questions of the shrine.
    CasterAfterWar = 6,
    CasterAfterWord = 7,
    ShrineAfterWar = 8,
    ShrineAfterWord = 9,
    ShrineAgain = 10, ///< And the two after it.
    CasterHeard = 13,
    VoiceListens = 15,
    VoiceAskedFirst = 16, ///< And the two after it.
    WatchAgain = 19,
    WatchFirst = 20,
    HomeBackFromB = 21,
    HomeBackFromA = 22,
    StationDiesTonight = 23,
    AmbushAnswers = 24, ///< And the three after it, for 78, 79, 81 and 80.
    HomeAgain = 28,
    WatchWhy = 29,
    WatchFight = 30,
    HomeLeaveA = 32,
    HomeLeaveB = 33,
    ShrineFirst = 34,
    WordCarried = 35,
    ShrinePeace = 36,
    SpaceGreetings = 37, ///< And the four after it, one a meeting.
    ThreatAnswers = 42,  ///< And the three after it, one a meeting.
    SpaceAnswers = 47,   ///< And the three after it, for 92..95.
    HomeFirst = 51,
    HomeLeaveC = 52,
    QuestionsAIntro = 53,
    QuestionsAAnswers = 54, ///< And the three after it.
    QuestionsBIntro = 58,
    LastAnswer = 65,
    SpaceAfterWord = 66,
    SpaceAfterWar = 67,

    ReplyVoiceQuestion = 68, ///< And the three after it.
    ReplyLeaveQuestions = 72,
    ReplyAskTheVoice = 73,
    ReplyWhoIsTheVoice = 74,
    ReplyShrineLeave = 75,
    ReplyBackFromB = 76,
    ReplyBackFromA = 77,
    ReplyAmbushFirst = 78,
    ReplyAmbushSecond = 79,
    ReplyAmbushLast = 80,
    ReplyAmbushThird = 81,
    ReplyWhyWatch = 82,
    ReplyWatchFight = 83,
    ReplyHomeLeaveA = 84,
    ReplyHomeLeaveB = 85,
    ReplySpeakAsTheVoice = 86,
    ReplyThreats = 87,    ///< And the three after it, one for each step of the threats.
    ReplySpaceLeave = 92, ///< And the three after it.
    ReplyHomeLeaveC = 96,
    ReplyQuestionsA = 97,
    ReplyQuestionA = 98, ///< And the three after it.
    ReplyQuestionsB = 102,
    ReplyQuestionB = 103, ///< And the four after it.
    ReplyLastQuestion = 108,
};

constexpr int kQuestionsA = 4;
constexpr int kQuestionsB = 5;
constexpr std::array<std::uint16_t, kQuestionsB> kAnswersB{59, 60, 61, 63, 64};
constexpr int kVoiceQuestions = 4;
constexpr int kThreatSteps = 4;

// The Zuvenne's picture: the inkfish face with its mantle, four eyes that shift, and fins that flutter.
constexpr std::array<CommAnimation, 4> kAmbient{{
    // The mantle ripples into shadow and back.
    {.firstFrame = 6,
     .frameCount = 5,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 42,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // The upper eyes narrow.
    {.firstFrame = 11,
     .frameCount = 5,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 42,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // The lower eyes glance aside.
    {.firstFrame = 16,
     .frameCount = 5,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 42,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // The shrine lamp behind them gutters.
    {.firstFrame = 21,
     .frameCount = 6,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 42,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
}};
constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 5, .frameDelay = 56, .restartDelay = 70};

void ZuvenneFinal(std::uint16_t phrase);
void ZuvenneHomeMenu(std::uint16_t phrase);
void ZuvenneShrineMenu(std::uint16_t phrase);

bool InTheEnding() {
    return ActivityWord.code() == ActivityCode::GameWon;
}

void ZuvenneThreatMenu(std::uint16_t /*phrase*/) {
    SayByCounter(State::ZuvenneSpaceVisits,
                 {SpaceGreetings, SpaceGreetings + 1, SpaceGreetings + 2, SpaceGreetings + 3, SpaceGreetings + 4});
    const int threats = std::min(GetState(State::ZuvenneThreats), kThreatSteps - 1);
    OfferReply(static_cast<std::uint16_t>(ReplyThreats + threats), ZuvenneFinal);
    for (int i = 0; i < 4; ++i)
        OfferReply(static_cast<std::uint16_t>(ReplySpaceLeave + i), ZuvenneFinal);
}

void ZuvenneQuestionsA(std::uint16_t phrase) {
    if (phrase == ReplyQuestionsA)
        SayPhrase(QuestionsAIntro);
    if (phrase >= ReplyQuestionA && phrase < ReplyQuestionA + kQuestionsA) {
        SayPhrase(QuestionsAAnswers + (phrase - ReplyQuestionA));
        DisablePhrase(phrase);
    }
    bool offered = false;
    const auto offer = [&offered](std::uint16_t reply) {
        OfferReply(reply, ZuvenneQuestionsA);
        offered = true;
    };
    for (const std::uint16_t reply : std::initializer_list<std::uint16_t>{ReplyQuestionA, ReplyQuestionA + 1}) {
        if (PhraseEnabled(reply))
            offer(reply);
    }
    constexpr auto kThird = static_cast<std::uint16_t>(ReplyQuestionA + 2);
    constexpr auto kFourth = static_cast<std::uint16_t>(ReplyQuestionA + 3);
    if (PhraseEnabled(kThird))
        offer(kThird);
    else if (PhraseEnabled(kFourth))
        offer(kFourth);
    OfferReply(ReplyBackFromA, ZuvenneHomeMenu);
    if (!offered)
        DisablePhrase(ReplyQuestionsA);
}

void ZuvenneQuestionsB(std::uint16_t phrase) {
    if (phrase == ReplyQuestionsB)
        SayPhrase(QuestionsBIntro);
    if (phrase >= ReplyQuestionB && phrase < ReplyQuestionB + kQuestionsB) {
        SayPhrase(kAnswersB[phrase - ReplyQuestionB]);
        DisablePhrase(phrase);
    }
    for (int i = 0; i < kQuestionsB - 1; ++i) {
        if (PhraseEnabled(ReplyQuestionB + i))
            OfferReply(static_cast<std::uint16_t>(ReplyQuestionB + i), ZuvenneQuestionsB);
    }
    if (PhraseEnabled(ReplyQuestionB + kQuestionsB - 1))
        OfferReply(static_cast<std::uint16_t>(ReplyQuestionB + kQuestionsB - 1), ZuvenneQuestionsB);
    else
        OfferReply(ReplyLastQuestion, ZuvenneFinal);
    OfferReply(ReplyBackFromB, ZuvenneHomeMenu);
}

void ZuvenneHomeMenu(std::uint16_t phrase) {
    if (phrase == 0) {
        SayByCounter(State::ZuvenneHomeVisits, {HomeFirst, HomeAgain});
    } else if (phrase == ReplyBackFromA) {
        SayPhrase(HomeBackFromA);
    } else if (phrase == ReplyBackFromB) {
        SayPhrase(HomeBackFromB);
    }
    OfferIfEnabled(ReplyQuestionsA, ZuvenneQuestionsA);
    OfferIfEnabled(ReplyQuestionsB, ZuvenneQuestionsB);
    OfferReply(ReplyHomeLeaveA, ZuvenneFinal);
    OfferReply(ReplyHomeLeaveB, ZuvenneFinal);
    OfferReply(ReplyHomeLeaveC, ZuvenneFinal);
}

void ZuvenneShrineQuestions(std::uint16_t phrase) {
    if (phrase == ReplyAskTheVoice)
        SayPhrase(VoiceListens);
    if (phrase >= ReplyVoiceQuestion && phrase < ReplyVoiceQuestion + kVoiceQuestions) {
        SayPhrase(VoiceAnswers + (phrase - ReplyVoiceQuestion));
        DisablePhrase(phrase);
    }
    bool offered = false;
    for (int i = 0; i < kVoiceQuestions; ++i) {
        if (PhraseEnabled(ReplyVoiceQuestion + i)) {
            OfferReply(static_cast<std::uint16_t>(ReplyVoiceQuestion + i), ZuvenneShrineQuestions);
            offered = true;
        }
    }
    OfferReply(ReplyLeaveQuestions, ZuvenneShrineMenu);
    if (!offered)
        DisablePhrase(ReplyAskTheVoice);
}

void ZuvenneShrineMenu(std::uint16_t phrase) {
    switch (phrase) {
    case 0:
        if (GetState(State::KaprethWarDeclared) != 0)
            SayPhrase(ShrineAfterWar);
        else if (GetState(State::ZuvenneWatchLifted) != 0)
            SayPhrase(ShrineAfterWord);
        else
            SayByCounter(State::ZuvenneShrineVisits, {ShrineFirst, ShrineAgain, ShrineAgain + 1, ShrineAgain + 2});
        break;
    case ReplySpeakAsTheVoice:
        // The word goes to their masters at once: the Kapreth fleet sets out against the Emrokai today.
        SayPhrase(WordCarried);
        SetState(State::ZuvenneWatchLifted, 1);
        ScheduleEvent(EventTime::Relative, {}, EventKind::StartKaprethEmrokaiWar);
        break;
    case ReplyWhoIsTheVoice:
        SayByCounter(State::ZuvenneVoiceAsked, {VoiceAskedFirst, VoiceAskedFirst + 1, VoiceAskedFirst + 2});
        DisablePhrase(ReplyWhoIsTheVoice);
        break;
    case ReplyLeaveQuestions:
        SayPhrase(BackToTheShrine);
        break;
    default:
        break;
    }
    if (GetState(State::ZuvenneWatchLifted) == 0)
        OfferReply(ReplySpeakAsTheVoice, ZuvenneShrineMenu);
    OfferIfEnabled(ReplyWhoIsTheVoice, ZuvenneShrineMenu);
    OfferIfEnabled(ReplyAskTheVoice, ZuvenneShrineQuestions);
    OfferReply(ReplyShrineLeave, ZuvenneFinal);
}

/// The final reply of every menu: a battle follows all of them but the peace made at the shrine.
void ZuvenneFinal(std::uint16_t phrase) {
    SetState(State::BattleFollows, 1);
    switch (phrase) {
    case ReplyHomeLeaveA:
        return SayPhrase(HomeLeaveA);
    case ReplyHomeLeaveB:
        return SayPhrase(HomeLeaveB);
    case ReplyHomeLeaveC:
        return SayPhrase(HomeLeaveC);
    case ReplyLastQuestion:
        return SayPhrase(LastAnswer);
    case ReplyAmbushFirst:
    case ReplyAmbushSecond:
    case ReplyAmbushThird:
    case ReplyAmbushLast: {
        constexpr std::array kAmbushReplies{ReplyAmbushFirst, ReplyAmbushSecond, ReplyAmbushThird, ReplyAmbushLast};
        const auto at = std::ranges::find(kAmbushReplies, phrase) - kAmbushReplies.begin();
        return SayPhrase(AmbushAnswers + static_cast<int>(at));
    }
    case ReplyWhyWatch:
        SayPhrase(WatchWhy);
        return OfferReply(ReplyWatchFight, ZuvenneFinal);
    case ReplyWatchFight:
        return SayPhrase(WatchFight);
    case ReplyShrineLeave:
        SayPhrase(ShrinePeace);
        return SetState(State::BattleFollows, 0);
    default:
        break;
    }
    if (phrase >= ReplySpaceLeave && phrase < ReplySpaceLeave + 4)
        return SayPhrase(SpaceAnswers + (phrase - ReplySpaceLeave));
    if (phrase >= ReplyThreats && phrase < ReplyThreats + kThreatSteps) {
        // The counter has two bits: from its last step the threats stay where they are.
        const int threats = std::min(GetState(State::ZuvenneThreats), kThreatSteps - 1);
        SayPhrase(ThreatAnswers + threats);
        if (threats < kThreatSteps - 1)
            SetState(State::ZuvenneThreats, threats + 1);
    }
}

void GreetAtTheSylloxWorld() {
    SayByCounter(State::ZuvenneWatchTalk, {WatchFirst, WatchAgain});
    OfferReply(ReplyWhyWatch, ZuvenneFinal);
    OfferReply(ReplyWatchFight, ZuvenneFinal);
}

void GreetThroughACaster() {
    if (GetState(State::KaprethWarDeclared) != 0)
        SayPhrase(CasterAfterWar);
    else if (GetState(State::ZuvenneWatchLifted) != 0)
        SayPhrase(CasterAfterWord);
    else
        SayPhrase(CasterHeard);
    SetState(State::BattleFollows, 0);
}

void GreetInSpace() {
    SetState(State::BattleFollows, 0);
    if (GetState(State::KaprethWarDeclared) != 0)
        SayPhrase(SpaceAfterWar);
    else if (GetState(State::ZuvenneWatchLifted) != 0)
        SayPhrase(SpaceAfterWord);
    else
        ZuvenneThreatMenu(0);
}

void ZuvenneGreeting() {
    const auto site = static_cast<std::uint8_t>(GetState(State::TalkSite));
    if (GetState(State::ZuvenneAmbush) != 0) {
        SayPhrase(StationDiesTonight);
        OfferReply(ReplyAmbushFirst, ZuvenneFinal);
        OfferReply(ReplyAmbushSecond, ZuvenneFinal);
        OfferReply(ReplyAmbushThird, ZuvenneFinal);
        OfferReply(ReplyAmbushLast, ZuvenneFinal);
    } else if (static_cast<std::int8_t>(site) < 0) {
        ZuvenneHomeMenu(0);
    } else if ((site & kGuardSite) != 0) {
        GreetAtTheSylloxWorld();
    } else if ((site & kCasterSite) != 0) {
        GreetThroughACaster();
    } else if ((site & kShrineSite) != 0) {
        ZuvenneShrineMenu(0);
    } else {
        GreetInSpace();
    }
}

} // namespace

ConversationDescriptor* PrepareZuvenneConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = ZuvenneGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    SetStandardTextBox(descriptor);
    descriptor.textAnchor.y = 70;
    const auto site = static_cast<std::uint8_t>(GetState(State::TalkSite));
    const bool talkOnly = GetState(State::ZuvenneAmbush) != 0 || (site & (kCasterSite | kShrineSite)) != 0;
    SetState(State::BattleFollows, talkOnly || InTheEnding() ? 0 : 1);
    return &descriptor;
}
