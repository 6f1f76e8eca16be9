// The Vaspeen at home: scattered, eager scholars who ask more than they answer. The talk is a tree of questions, theirs
// and the player's; one branch leads, once a probe has spoken to the player, to their Gathering, which can be talked
// into recalling the probes that attack every ship they meet.

#include <algorithm>
#include <array>

#include "graphics/display.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/event_queue.h"

namespace {

enum Phrase : std::uint16_t {
    Greeting = 1, ///< And the three after it, for the first meetings and all later ones.
    RecallGreeting = 5,
    ReplyIntroduce = 6,
    ReplyIntroduceMiddle = 7,
    ReplyIntroduceEnd = 8,
    NamesCollected = 9,
    ReplyQuestions = 10,
    AskAway = 11,
    ReplyMoreQuestions = 12,
    AskAgain = 13,
    ReplyVelgor = 14,
    VelgorAnswer = 15,
    ReplyNexari = 16,
    NexariAnswer = 17,
    ReplyTerm = 18,
    TermAnswer = 19,
    ReplyTermDate = 20,
    TermDateAnswer = 21,
    ReplyEarth = 22,
    EarthAnswer = 23,
    ReplyEnoughQuestions = 24,
    OurTurnAgain = 25,
    ReplyWhatYouDo = 26,
    WeCollect = 27,
    ReplyMainLine = 28, ///< Every second phrase up to 36: the player's answers to their questions, in turn.
    ReplyLastOfMainLine = 36,
    ReplyWhoAreYou = 38,
    WhoWeAre = 39,
    ReplyMoreAboutYou = 40,
    MoreAboutUs = 41,
    ReplyYourHome = 42,
    ReplyYourShips = 44,
    ReplyWhyScattered = 46,
    ReplyWhatYouWant = 48,
    ReplyEnoughAboutYou = 50,
    EnoughAboutUs = 51,
    ReplyIndex = 52, ///< And 54 and 56: three steps of the talk of their index.
    ReplyLeave = 58,
    FirstFarewell = 59,
    Farewell = 60,
    ReplyProbes = 61,
    ProbesAnswer = 62,
    ReplyProbesAgain = 63,
    ProbesAgainAnswer = 64,
    ReplyHowTheyWork = 65, ///< And 67 and 69.
    ReplyWhoSteers = 71,   ///< And 73.
    ReplyEnoughProbes = 75,
    BackFromProbes = 76,
    ReplyProbeAttacked = 77,
    ProbeAttackedAnswer = 78,
    ReplyProbesAttack = 79,
    ProbesAttackAnswer = 80,
    ReplyTheyKill = 81,
    TheyKillAnswer = 82,
    ReplyRecallThem = 83,
    RecallThemAnswer = 84,
    ReplyWhoMustAgree = 85,
    WhoMustAgreeAnswer = 86,
    ReplyWhatTheyDo = 87, ///< And 89 and 91.
    ReplyTheRecall = 93,
    TheRecallAnswer = 94,
    ReplyWhoSendsIt = 95,
    WhoSendsItAnswer = 96,
    ReplyBackToProbes = 97,
    BackToProbes = 98,
    ReplyPutItToTheGathering = 99,
    GatheringSits = 100,
    ReplyHowLong = 101,
    HowLongAnswer = 102,
    ReplyFirstAnswer = 103,
    FirstAnswerHeard = 104,
    ReplySecondAnswer = 105,
    SecondAnswerHeard = 106,
    ReplyMakeTheCase = 107,
    CaseHeard = 108,
    ReplyFirstArgument = 109, ///< And 111 and 113.
    ReplyRecall = 115,
    RecallAgreed = 116,
};

constexpr int kGreetings = 4;
constexpr int kMainLineSteps = 7;
constexpr int kIndexSteps = 3;
constexpr int kWorkingsSteps = 3;
constexpr int kMakersSteps = 2;
constexpr int kHarmSteps = 3;
constexpr int kArguments = 3; ///< Made to the gathering, from ReplyFirstArgument on.
/// The makers' line moves on to this once the signal is named, and then offers who sends it.
constexpr int kSignalNamed = 3;
constexpr int kQuestionsAsked = 1;
constexpr int kQuestionsExhausted = 2;
constexpr int kTermAsked = 1;
constexpr int kTermDateAsked = 2;
constexpr int kMostProbeWaves = 7;

constexpr CommAnimation Gesture(std::uint16_t first, std::uint8_t count, std::uint8_t flags, std::uint32_t blockMask) {
    return Animation(first, count, flags, 56, 0, 840, 2520, blockMask);
}
constexpr CommAnimation Blink(std::uint16_t first, std::uint8_t count) {
    return Animation(first, count, AnimBit(CommAnimFlag::YoYo), 56, 56, 840, 2520);
}

constexpr std::uint8_t kCircular = AnimBit(CommAnimFlag::Circular);

constexpr std::array<CommAnimation, 13> kAmbient{{
    // The glow of the study's specimen jars drifts through its colours.
    {.firstFrame = 0,
     .frameCount = 5,
     .flags = CommAnimFlag::Random | CommAnimFlag::ColorMap,
     .frameDelay = 105,
     .frameDelayRandom = 525,
     .restartDelay = 105,
     .restartDelayRandom = 525},
    // Each of the three eyes on its stalk blinks on its own, and the feathered crest lifts and settles.
    Blink(1, 5),
    Blink(6, 5),
    Blink(11, 5),
    Blink(16, 6),
    // The little whirligig model on the desk never stops spinning.
    {.firstFrame = 22, .frameCount = 8, .flags = kCircular, .frameDelay = 56, .restartDelay = 56},
    // Both hands lift the great index book to read from it, which the other gestures of the hands wait for.
    {.firstFrame = 30,
     .frameCount = 9,
     .flags = kCircular,
     .frameDelay = 56,
     .frameDelayRandom = 56,
     .restartDelay = 840,
     .restartDelayRandom = 2520,
     .blockMask = 1U << 8 | 1U << 9},
    // A bubble rises in the sample jar.
    Gesture(39, 4, kCircular, 0),
    // The left hand goes up to scratch the cheek in thought; the right hand scribbles a note.
    Gesture(43, 5, kCircular, 1U << 6),
    Gesture(48, 6, kCircular, 1U << 6),
    // The two screens behind scroll their readouts, or together sweep a chart of the probes' spread.
    Gesture(54, 6, kCircular, 1U << 12),
    Gesture(60, 7, kCircular, 1U << 12),
    Gesture(67, 8, kCircular, 1U << 10 | 1U << 11),
}};

void VaspeenHomeMainMenu(std::uint16_t phrase);
void VaspeenHomeQuestionsMenu(std::uint16_t phrase);
void VaspeenHomeAboutThemMenu(std::uint16_t phrase);
void VaspeenHomeProbesMenu(std::uint16_t phrase);
void VaspeenHomeProbeHarmMenu(std::uint16_t phrase);
void VaspeenHomeGatheringMenu(std::uint16_t phrase);
void VaspeenHomeCaseMenu(std::uint16_t phrase);
void VaspeenHomeFarewell(std::uint16_t phrase);

bool Has(StateField field) {
    return GetState(field) != 0;
}

/// Up to three replies, each from a line of its own. The one whose line was just moved on may come first.
struct Slots {
    std::array<std::uint16_t, 3> phrase{};
    int first = -1;                      ///< None.
    const char* firstSlotText = nullptr; ///< In place of the text of slot 0's phrase.

    bool any() const {
        return std::any_of(phrase.begin(), phrase.end(), [](std::uint16_t p) { return p != 0; });
    }
    void offerFirst(ReplyHandler handler) const {
        if (first >= 0)
            offer(first, handler);
    }
    void offerOthers(ReplyHandler handler) const {
        for (int slot = 0; slot < static_cast<int>(phrase.size()); ++slot)
            if (slot != first)
                offer(slot, handler);
    }

private:
    void offer(int slot, ReplyHandler handler) const {
        if (const std::uint16_t reply = phrase[static_cast<std::size_t>(slot)]; reply != 0)
            OfferReply(reply, handler, slot == 0 ? firstSlotText : nullptr);
    }
};

/// Their questions to the player, a step at a time; the first is the player's introduction with both names.
std::uint16_t MainLineReply() {
    const int step = GetState(State::VaspeenMainLine);
    if (step == 0) {
        JoinPhrases(shared_phrase_buf, {{ReplyIntroduce, GameState.flagship.commanderName.data()},
                                        {ReplyIntroduceMiddle, GameState.flagship.shipName.data()},
                                        {ReplyIntroduceEnd, nullptr}});
        return ReplyIntroduce;
    }
    if (step >= kMainLineSteps)
        return 0;
    if (step == 1)
        return ReplyWhatYouDo;
    return static_cast<std::uint16_t>(ReplyMainLine + 2 * (step - 2));
}

/// The Gathering agrees: the recall goes out today, and the probes stop multiplying.
void RecallTheProbes() {
    SayPhrase(RecallAgreed);
    SetState(State::VaspeenProbesRecalled, 1);
    SetState(State::VaspeenProbesStopped, 1);
    SetState(State::VaspeenProbeWaves, std::min(GetState(State::VaspeenProbeWaves) + 1, kMostProbeWaves));
    ScheduleEvent(EventTime::Relative, {}, EventKind::VaspeenProbesRecalled);
}

/// Says the answer to a reply of the main menu; returns the slot that comes first next.
int AnswerMainMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyIntroduce:
        SayPhrase(NamesCollected);
        SetState(State::VaspeenMainLine, 1);
        DisablePhrase(ReplyIntroduce);
        return 0;
    case ReplyEnoughQuestions:
        SayPhrase(OurTurnAgain);
        return 0;
    case ReplyWhatYouDo:
        SayPhrase(WeCollect);
        SetState(State::VaspeenProbeTopicOpen, 1);
        SetState(State::VaspeenMainLine, 2);
        return 0;
    case ReplyWhoAreYou:
        SayPhrase(WhoWeAre);
        SetState(State::VaspeenPeopleAsked, 1);
        return 1;
    case ReplyEnoughAboutYou:
        SayPhrase(EnoughAboutUs);
        return 0;
    case ReplyEnoughProbes:
        SayPhrase(BackFromProbes);
        return 0;
    case ReplyRecall:
        RecallTheProbes();
        return 0;
    default:
        break;
    }
    if (phrase >= ReplyMainLine && phrase <= ReplyLastOfMainLine && phrase % 2 == 0) {
        SayPhrase(phrase + 1);
        SetState(State::VaspeenMainLine, 3 + (phrase - ReplyMainLine) / 2);
    } else if (phrase >= ReplyIndex && phrase < ReplyIndex + 2 * kIndexSteps && phrase % 2 == 0) {
        SayPhrase(phrase + 1);
        SetState(State::VaspeenIndexLine, 1 + (phrase - ReplyIndex) / 2);
        return 2;
    }
    return 0;
}

void VaspeenHomeMainMenu(std::uint16_t phrase) {
    if (phrase == ReplyMoreAboutYou)
        return VaspeenHomeAboutThemMenu(phrase);
    Slots slots;
    slots.first = AnswerMainMenu(phrase);
    slots.phrase[0] = MainLineReply();
    if (!Has(State::VaspeenPeopleAsked))
        slots.phrase[1] = ReplyWhoAreYou;
    else if (PhraseEnabled(ReplyMoreAboutYou))
        slots.phrase[1] = ReplyMoreAboutYou;
    if (const int step = GetState(State::VaspeenIndexLine); step < kIndexSteps)
        slots.phrase[2] = static_cast<std::uint16_t>(ReplyIndex + 2 * step);
    if (GetState(State::VaspeenMainLine) == 0)
        slots.firstSlotText = shared_phrase_buf;
    slots.offerFirst(VaspeenHomeMainMenu);
    slots.offerOthers(VaspeenHomeMainMenu);

    if (GetState(State::VaspeenMainLine) != 0) {
        const int asked = GetState(State::VaspeenQuestionsTopic);
        if (asked == 0)
            OfferReply(ReplyQuestions, VaspeenHomeQuestionsMenu);
        else if (asked == kQuestionsAsked)
            OfferReply(ReplyMoreQuestions, VaspeenHomeQuestionsMenu);
    }
    if (Has(State::VaspeenProbeTopicOpen) && !Has(State::VaspeenProbesRecalled)) {
        if (!Has(State::VaspeenProbeTopicAsked))
            OfferReply(ReplyProbes, VaspeenHomeProbesMenu);
        else
            OfferIfEnabled(ReplyProbesAgain, VaspeenHomeProbesMenu);
    }
    OfferReply(ReplyLeave, VaspeenHomeFarewell);
}

/// The player's questions about the galaxy, each asked once, with the Term's date after the Term.
void VaspeenHomeQuestionsMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyQuestions:
        SayPhrase(AskAway);
        SetState(State::VaspeenQuestionsTopic, kQuestionsAsked);
        break;
    case ReplyMoreQuestions:
        SayPhrase(AskAgain);
        break;
    case ReplyVelgor:
        SayPhrase(VelgorAnswer);
        SetState(State::VaspeenVelgorAsked, 1);
        break;
    case ReplyNexari:
        SayPhrase(NexariAnswer);
        SetState(State::VaspeenNexariAsked, 1);
        break;
    case ReplyTerm:
        SayPhrase(TermAnswer);
        SetState(State::VaspeenTermLine, kTermAsked);
        break;
    case ReplyTermDate:
        SayPhrase(TermDateAnswer);
        SetState(State::VaspeenTermLine, kTermDateAsked);
        break;
    case ReplyEarth:
        SayPhrase(EarthAnswer);
        SetState(State::VaspeenEarthAsked, 1);
        break;
    default:
        break;
    }
    bool offered = false;
    const auto offerWhen = [&offered](bool when, std::uint16_t reply) {
        if (when) {
            OfferReply(reply, VaspeenHomeQuestionsMenu);
            offered = true;
        }
    };
    const int term = GetState(State::VaspeenTermLine);
    offerWhen(term == kTermAsked, ReplyTermDate);
    offerWhen(!Has(State::VaspeenVelgorAsked), ReplyVelgor);
    offerWhen(!Has(State::VaspeenNexariAsked), ReplyNexari);
    offerWhen(term == 0, ReplyTerm);
    offerWhen(!Has(State::VaspeenEarthAsked), ReplyEarth);
    OfferReply(ReplyEnoughQuestions, VaspeenHomeMainMenu);
    if (!offered)
        SetState(State::VaspeenQuestionsTopic, kQuestionsExhausted);
}

/// About the Vaspeen themselves: four questions, each once a talk.
void VaspeenHomeAboutThemMenu(std::uint16_t phrase) {
    if (phrase == ReplyMoreAboutYou) {
        SayPhrase(MoreAboutUs);
    } else if (phrase != 0) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    bool offered = false;
    for (const std::uint16_t reply : {ReplyYourHome, ReplyYourShips, ReplyWhyScattered, ReplyWhatYouWant}) {
        if (PhraseEnabled(reply)) {
            OfferReply(reply, VaspeenHomeAboutThemMenu);
            offered = true;
        }
    }
    OfferReply(ReplyEnoughAboutYou, VaspeenHomeMainMenu);
    if (!offered)
        DisablePhrase(ReplyMoreAboutYou);
}

/// Says the answer to a reply about the probes; returns the slot that comes first next.
int AnswerProbeTopic(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyProbes:
        SayPhrase(ProbesAnswer);
        SetState(State::VaspeenProbeTopicAsked, 1);
        return 0;
    case ReplyProbesAgain:
        SayPhrase(ProbesAgainAnswer);
        return 0;
    case ReplyProbeAttacked:
        SayPhrase(ProbeAttackedAnswer);
        SetState(State::VaspeenProbeAttackTold, 1);
        return 0;
    case ReplyBackToProbes:
        SayPhrase(BackToProbes);
        return 0;
    default:
        break;
    }
    if (phrase >= ReplyHowTheyWork && phrase < ReplyHowTheyWork + 2 * kWorkingsSteps && phrase % 2 == 1) {
        SayPhrase(phrase + 1);
        const int step = 1 + (phrase - ReplyHowTheyWork) / 2;
        SetState(State::VaspeenProbeWorkingsLine, step);
        return step < kWorkingsSteps ? 1 : -1;
    }
    if (phrase >= ReplyWhoSteers && phrase < ReplyWhoSteers + 2 * kMakersSteps && phrase % 2 == 1) {
        SayPhrase(phrase + 1);
        const int step = 1 + (phrase - ReplyWhoSteers) / 2;
        SetState(State::VaspeenProbeMakersLine, step);
        return step < kMakersSteps ? 2 : -1;
    }
    return 0;
}

/// The probes: how they work and who steers them, and, once a probe has spoken to the player, what they do.
void VaspeenHomeProbesMenu(std::uint16_t phrase) {
    if (phrase == ReplyProbesAttack)
        return VaspeenHomeProbeHarmMenu(phrase);
    Slots slots;
    slots.first = AnswerProbeTopic(phrase);
    if (!Has(State::VaspeenProbesRecalled) && Has(State::VaspeenProbeAnswered))
        slots.phrase[0] = Has(State::VaspeenProbeAttackTold) ? ReplyProbesAttack : ReplyProbeAttacked;
    if (const int step = GetState(State::VaspeenProbeWorkingsLine); step < kWorkingsSteps)
        slots.phrase[1] = static_cast<std::uint16_t>(ReplyHowTheyWork + 2 * step);
    if (const int step = GetState(State::VaspeenProbeMakersLine); step < kMakersSteps)
        slots.phrase[2] = static_cast<std::uint16_t>(ReplyWhoSteers + 2 * step);
    slots.offerFirst(VaspeenHomeProbesMenu);
    slots.offerOthers(VaspeenHomeProbesMenu);
    OfferReply(ReplyEnoughProbes, VaspeenHomeMainMenu);
    if (!slots.any())
        DisablePhrase(ReplyProbesAgain);
}

/// Says the answer to a reply about what the probes do; returns the slot that comes first next, or -1 for none.
int AnswerHarmTopic(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyProbesAttack:
        SayPhrase(ProbesAttackAnswer);
        return -1;
    case ReplyTheyKill:
        // Told that their probes kill, the player may ask at once for them to be called back.
        SayPhrase(TheyKillAnswer);
        SetState(State::VaspeenDeathsTold, 1);
        return -1;
    case ReplyRecallThem:
        SayPhrase(RecallThemAnswer);
        DisablePhrase(ReplyRecallThem);
        return -1;
    case ReplyWhoMustAgree:
        SayPhrase(WhoMustAgreeAnswer);
        SetState(State::VaspeenCouncilAsked, 1);
        DisablePhrase(ReplyWhoMustAgree);
        return -1;
    case ReplyWhoSendsIt:
        SayPhrase(WhoSendsItAnswer);
        SetState(State::VaspeenSignalAsked, 1);
        DisablePhrase(ReplyWhoSendsIt);
        return -1;
    case ReplyTheRecall:
        SayPhrase(TheRecallAnswer);
        SetState(State::VaspeenProbeMakersLine, kSignalNamed);
        return 2;
    default:
        break;
    }
    if (phrase >= ReplyWhatTheyDo && phrase < ReplyWhatTheyDo + 2 * kHarmSteps && phrase % 2 == 1) {
        SayPhrase(phrase + 1);
        const int step = 1 + (phrase - ReplyWhatTheyDo) / 2;
        SetState(State::VaspeenProbeHarmLine, step);
        return step < kHarmSteps ? 1 : -1;
    }
    return -1;
}

/// What the probes do to those they meet, and how they might be called home.
void VaspeenHomeProbeHarmMenu(std::uint16_t phrase) {
    Slots slots;
    slots.first = AnswerHarmTopic(phrase);
    if (const int step = GetState(State::VaspeenProbeHarmLine); step < kHarmSteps)
        slots.phrase[1] = static_cast<std::uint16_t>(ReplyWhatTheyDo + 2 * step);
    if (const int step = GetState(State::VaspeenProbeMakersLine); step == kMakersSteps)
        slots.phrase[2] = ReplyTheRecall;
    else if (step == kSignalNamed && PhraseEnabled(ReplyWhoSendsIt))
        slots.phrase[2] = ReplyWhoSendsIt;
    slots.offerFirst(VaspeenHomeProbeHarmMenu);
    if (!Has(State::VaspeenDeathsTold)) {
        OfferReply(ReplyTheyKill, VaspeenHomeProbeHarmMenu);
    } else {
        if (Has(State::VaspeenSignalAsked)) {
            if (Has(State::VaspeenCouncilAsked))
                OfferReply(ReplyPutItToTheGathering, VaspeenHomeGatheringMenu);
            OfferIfEnabled(ReplyWhoMustAgree, VaspeenHomeProbeHarmMenu);
        }
        OfferIfEnabled(ReplyRecallThem, VaspeenHomeProbeHarmMenu);
    }
    slots.offerOthers(VaspeenHomeProbeHarmMenu);
    OfferReply(ReplyBackToProbes, VaspeenHomeProbesMenu);
}

/// The Gathering's questions, answered in turn; from here the only way on is to make the case.
void VaspeenHomeGatheringMenu(std::uint16_t phrase) {
    if (phrase == ReplyPutItToTheGathering) {
        SayPhrase(GatheringSits);
    } else if (phrase != 0) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    if (PhraseEnabled(ReplyFirstAnswer))
        OfferReply(ReplyFirstAnswer, VaspeenHomeGatheringMenu);
    else if (PhraseEnabled(ReplySecondAnswer))
        OfferReply(ReplySecondAnswer, VaspeenHomeGatheringMenu);
    else
        OfferReply(ReplyMakeTheCase, VaspeenHomeCaseMenu);
    OfferIfEnabled(ReplyHowLong, VaspeenHomeGatheringMenu);
}

/// The case before the Gathering; the recall is its end.
void VaspeenHomeCaseMenu(std::uint16_t phrase) {
    if (phrase == ReplyMakeTheCase) {
        SayPhrase(CaseHeard);
    } else if (phrase != 0) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    for (int argument = 0; argument < kArguments; ++argument)
        OfferIfEnabled(static_cast<std::uint16_t>(ReplyFirstArgument + 2 * argument), VaspeenHomeCaseMenu);
    OfferReply(ReplyRecall, VaspeenHomeMainMenu);
}

void VaspeenHomeFarewell(std::uint16_t /*phrase*/) {
    SetState(State::BattleFollows, 0);
    SayPhrase(GetState(State::VaspeenHomeVisits) == 1 ? FirstFarewell : Farewell);
}

void VaspeenHomeGreeting() {
    if (!Has(State::VaspeenProbesRecalled) || GetState(State::VaspeenRecallGreeted) != 0) {
        SayByCounter(State::VaspeenHomeVisits, Greeting, kGreetings);
    } else {
        SayPhrase(RecallGreeting);
        SetState(State::VaspeenRecallGreeted, 1);
    }
    VaspeenHomeMainMenu(0);
}

} // namespace

ConversationDescriptor* PrepareVaspeenHomeConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = VaspeenHomeGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.textWidth = ScreenWidth - 80;
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.transition = {};
    descriptor.talk = {};
    SetState(State::BattleFollows, 0);
    return &descriptor;
}
