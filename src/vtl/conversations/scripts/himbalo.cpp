// The Himbalo, two minds in one body. The First Voice dreams ahead and the Second Voice keeps the count: nearly every
// line is a pair, the first said by one and the second by the other, and the picture turns from one speaker to the
// other as each line begins. They are met first at a star of their own; at home they may be won to the alliance,
// and four of their ships follow three months later. They know the day of the Pruning, and an insult makes them
// enemies.

#include <algorithm>
#include <array>
#include <cstdint>

#include "graphics/display.h"
#include "graphics/graphics_lock.h"
#include "vtl/conversations/comm_cue.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/clock/event_queue.h"

namespace {

/// Lines first..last, said in pairs: the First Voice the odd ones, the Second Voice the even ones.
struct Pairs {
    std::uint16_t first;
    std::uint16_t last;
};

constexpr Pairs kFirstMeeting{1, 8};
constexpr Pairs kMetAwayFromHome{9, 12};
constexpr Pairs kMetAtHome{13, 16};
constexpr Pairs kTwoVoices{18, 25};
constexpr Pairs kNamesKnown{29, 34};
constexpr Pairs kWhyHere{36, 43};
constexpr Pairs kHowTheySee{45, 58};
constexpr Pairs kTheTerm{60, 65};
constexpr Pairs kTheirStory{67, 76};
constexpr Pairs kTheirStoryEnds{77, 78};
constexpr Pairs kTheirDream{80, 85};
constexpr Pairs kWhatTheyWant{87, 88};
constexpr Pairs kWhatTheyWantToo{89, 90};
constexpr Pairs kFarewell{92, 95};
constexpr Pairs kInsulted{97, 100};
constexpr Pairs kAskAtHome{102, 107};
constexpr Pairs kNotYet{109, 110};
constexpr Pairs kOnlyAtHome{111, 118};
constexpr Pairs kAllianceAtHome{120, 125};
constexpr Pairs kInsultedAtHome{127, 128};
constexpr Pairs kHostileFirst{129, 130};
constexpr Pairs kHostileSecond{131, 136};
constexpr Pairs kHostileThird{137, 138};
constexpr Pairs kHostileLast{139, 140};
constexpr Pairs kStrangersAgain{141, 144};
constexpr Pairs kStrangersAgainLater{145, 148};
constexpr Pairs kAlliesFirst{149, 152};
constexpr Pairs kAlliesSecond{153, 160};
constexpr Pairs kAlliesThird{161, 162};
constexpr Pairs kAlliesLater{163, 164};
constexpr Pairs kShipsGiven{165, 176};
constexpr Pairs kGoodbye{178, 179};
constexpr std::array<Pairs, 4> kVisions{{{181, 184}, {185, 192}, {193, 198}, {199, 210}}};
constexpr Pairs kTheMarch{212, 225};
constexpr Pairs kAYearOff{226, 235};
constexpr Pairs kWithinTheYear{236, 241};
constexpr Pairs kThePruningBegun{242, 253};
constexpr Pairs kNothingNew{254, 255};
constexpr Pairs kAllianceAway{257, 266};
constexpr Pairs kAskUs{268, 269};
constexpr Pairs kHowToWin{273, 286};
constexpr Pairs kThePeoples{288, 295};
constexpr Pairs kEarth{297, 308};
constexpr Pairs kTheirShips{310, 315};
constexpr Pairs kDoTheyQuarrel{317, 318};
constexpr Pairs kTheEnding{324, 337};

enum Phrase : std::uint16_t {
    ReplyWhichOfYou = 17,
    ReplyWeAre = 26, ///< Then the alliance's name, 27, the flagship's name and 28.
    ReplyWeAreMiddle = 27,
    ReplyWeAreEnd = 28,
    ReplyWhyHere = 35,
    ReplyHowDoYouSee = 44,
    ReplyTheTerm = 59,
    ReplyYourStory = 66,
    ReplyWhatDoYouDream = 79,
    ReplyWhatDoYouWant = 86,
    ReplyFarewell = 91,
    ReplyInsult = 96,
    ReplyJoinUs = 101,
    ReplyNotYet = 108,
    ReplyAlly = 119,
    ReplyInsultAtHome = 126,
    ReplyGoodbye = 177,
    ReplyWhatIsAhead = 180,
    ReplyWhenThePruning = 211,
    ReplyJoinNow = 256,
    ReplyAllyQuestions = 267,
    ReplyEnoughQuestions = 270,
    BackToTheMenu = 271, ///< The First Voice alone.
    ReplyHowToWin = 272,
    ReplyThePeoples = 287,
    ReplyEarth = 296,
    ReplyTheirShips = 309,
    ReplyDoYouQuarrel = 316,
    AllianceNames = 319,
    SameDream = 254,
    SameDateDelayed = 338, ///< The Second Voice, in place of the last of kNothingNew once the March has bought a year.
};

// What the Pruning's question has told: each answer once, and the late one for good.
constexpr int kMarchTold = 1;
constexpr int kYearWarningTold = 2;
constexpr int kWithinTheYearTold = 4;
constexpr int kLateTold = 8;
constexpr int kAllTold = kMarchTold | kYearWarningTold | kWithinTheYearTold | kLateTold;

constexpr int kLastStrangerGreeting = 1;
constexpr int kGreetingCounterTop = 7;
constexpr int kLastVision = 3;
constexpr int kLastMarchStage = 4;
constexpr int kGiftShips = 4;
constexpr std::uint16_t kGiftMonths = 3;

// The Pruning begins on 17 February 2159, a year later once the Brannoc and Dabrone have marched.
constexpr int kPruningYear = 2159;
constexpr int kDelayedPruningYear = 2160;
constexpr int kPruningMonth = 2;

// The pair on one body: the First Voice on the left, the Second Voice on the right.
constexpr std::array<CommAnimation, 3> kAmbient{{
    // Their shared body breathes, and holds its breath while either speaks.
    {.firstFrame = 1,
     .frameCount = 4,
     .flags = CommAnimFlag::YoYo | CommAnimFlag::RestsForTalk,
     .frameDelay = 35,
     .restartDelayRandom = 8400},
    // The Second Voice blinks as it keeps its count; it stops while it speaks.
    {.firstFrame = 5,
     .frameCount = 5,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 49,
     .restartDelay = 1680},
    // The lights of the First Voice's dream run round its crown.
    {.firstFrame = 10,
     .frameCount = 8,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 56,
     .restartDelayRandom = 8400},
}};
constexpr int kSecondVoiceBlink = 1;
constexpr CommAnimation kTransition{.firstFrame = 23, .frameCount = 3, .frameDelay = 28};
constexpr CommAnimation kTalk{.firstFrame = 18, .frameCount = 5, .frameDelay = 56, .restartDelay = 70};

// Each voice has its mouth, its way of turning to speak and its side of the screen for its words.
struct Voice {
    std::uint16_t transitionFrame;
    std::uint16_t talkFrame;
    std::uint8_t talkFrames;
    bool blinkRestsForTalk;
    int textX;
};
constexpr int kSideMargin = (ScreenWidth - 80) >> 2;
constexpr Voice kFirstVoice{23, 18, 5, false, kSideMargin + 1};
constexpr Voice kSecondVoice{26, 29, 2, true, ScreenWidth - kSideMargin - 79};
constexpr int kTextY = 24;

void HimbaloMainMenu(std::uint16_t phrase);

enum class Speaker : int { First = 0, Reset = 1, Second = 2 };

/// Who speaks now. Reset before each talk of the turn, so that the first switch only turns that voice to speak.
Speaker speaking = Speaker::Reset;

void TurnTo(Speaker speaker, const Voice& voice) {
    if (speaking == speaker)
        return;
    // The first voice of a talk only turns to speak; every later switch turns the other voice away first.
    CommAnimation& transition = ActiveConversation.transition;
    transition.set(CommAnimFlag::OneShot);
    if (speaking == Speaker::Reset)
        transition.clear(CommAnimFlag::Back);
    else
        transition.set(CommAnimFlag::Back);
    transition.firstFrame = voice.transitionFrame;
    ActiveConversation.talk.firstFrame = voice.talkFrame;
    ActiveConversation.talk.frameCount = voice.talkFrames;
    CommAnimation& blink = ActiveConversation.ambient[kSecondVoiceBlink];
    if (voice.blinkRestsForTalk)
        blink.set(CommAnimFlag::RestsForTalk);
    else
        blink.clear(CommAnimFlag::RestsForTalk);
    ActiveConversation.textAnchor = {voice.textX, kTextY};
    ActiveConversation.textFg = kWhite;
    ActiveConversation.textBg = kBlack;
    speaking = speaker;
}

void SetHimbaloSpeakerOne() {
    TurnTo(Speaker::First, kFirstVoice);
}

void SetHimbaloSpeakerTwo() {
    TurnTo(Speaker::Second, kSecondVoice);
}

// As a line begins to play: the switch waits for the screen's next frame.
void CueFirstVoice() {
    PostCommCue(SetHimbaloSpeakerOne);
}
void CueSecondVoice() {
    PostCommCue(SetHimbaloSpeakerTwo);
}

void SayPairs(Pairs lines) {
    for (int phrase = lines.first; phrase < lines.last; phrase += 2) {
        SayPhrase(phrase, CueFirstVoice);
        SayPhrase(phrase + 1, CueSecondVoice);
    }
}

/// Plays what is queued; the First Voice always begins.
void HimbaloTalk(std::uint16_t page) {
    {
        MutexGuard graphics{GraphicsMutex};
        ForgetCommCue();
        speaking = Speaker::Reset;
        SetHimbaloSpeakerOne();
    }
    TalkUntilPhrase(page);
}

void Play(Pairs lines) {
    SayPairs(lines);
    HimbaloTalk(kAllPages);
}

bool Allied() {
    return RaceAllied(Race::Himbalo);
}

bool AtHome() {
    return (static_cast<std::uint8_t>(GetState(State::TalkSite)) & kWorldSite) != 0;
}

/// Allied now, with four of their ships to follow in three months.
void JoinTheAlliance() {
    RaceFleetOp(Race::Himbalo, FleetOp::Ally);
    ScheduleEvent(EventTime::Relative, {.months = kGiftMonths}, EventKind::HimbaloUnrest);
}

void BecomeEnemies() {
    SetState(State::HimbaloHostile, 1);
    SetState(State::HimbaloGreetings, 0);
    SetState(State::BattleFollows, 1);
}

void HimbaloFinalReply(std::uint16_t phrase) {
    SetState(State::BattleFollows, 0);
    switch (phrase) {
    case ReplyFarewell:
        return Play(kFarewell);
    case ReplyInsult:
        Play(kInsulted);
        return BecomeEnemies();
    case ReplyJoinUs:
        return Play(kOnlyAtHome);
    case ReplyNotYet:
        return Play(kNotYet);
    case ReplyAlly:
        Play(kAllianceAtHome);
        JoinTheAlliance();
        return SetState(State::HimbaloGreetings, 0);
    case ReplyInsultAtHome:
        Play(kInsultedAtHome);
        return BecomeEnemies();
    case ReplyGoodbye:
        return Play(kGoodbye);
    default:
        return;
    }
}

void HimbaloHomeStory(std::uint16_t /*phrase*/) {
    Play(kAskAtHome);
    OfferReply(ReplyAlly, HimbaloFinalReply);
    OfferReply(ReplyInsultAtHome, HimbaloFinalReply);
    OfferReply(ReplyNotYet, HimbaloFinalReply);
}

void HimbaloStoryMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWeAre:
        Play(kNamesKnown);
        break;
    case ReplyHowDoYouSee:
        Play(kHowTheySee);
        break;
    case ReplyTheTerm:
        Play(kTheTerm);
        break;
    case ReplyYourStory:
        SayPairs(kTheirStory);
        Play(kTheirStoryEnds);
        break;
    case ReplyWhatDoYouDream:
        Play(kTheirDream);
        break;
    case ReplyWhatDoYouWant:
        SayPairs(kWhatTheyWant);
        Play(kWhatTheyWantToo);
        break;
    default:
        break;
    }
    DisablePhrase(phrase);

    bool storyLeft = false;
    for (const std::uint16_t question : {ReplyHowDoYouSee, ReplyTheTerm, ReplyYourStory}) {
        if (PhraseEnabled(question)) {
            OfferReply(question, HimbaloStoryMenu);
            storyLeft = true;
        }
    }
    if (storyLeft)
        return;
    for (const std::uint16_t question : {ReplyWhatDoYouDream, ReplyWhatDoYouWant}) {
        OfferIfEnabled(question, HimbaloStoryMenu);
    }
    OfferReply(ReplyInsult, HimbaloFinalReply);
    OfferReply(ReplyJoinUs, AtHome() ? HimbaloHomeStory : HimbaloFinalReply);
    OfferReply(ReplyFarewell, HimbaloFinalReply);
}

void OfferIntroduction() {
    // The alliance's name has a buffer of its own: the shared one is being filled around it.
    std::array<char, 256> alliance{};
    FormatAllianceName(alliance, AllianceNames);
    JoinPhrases(shared_phrase_buf, {{ReplyWeAre, alliance.data()},
                                    {ReplyWeAreMiddle, GameState.flagship.shipName.data()},
                                    {ReplyWeAreEnd, nullptr}});
    OfferReply(ReplyWeAre, HimbaloStoryMenu, shared_phrase_buf);
}

void HimbaloFirstMenu(std::uint16_t phrase) {
    if (phrase == ReplyWhichOfYou) {
        Play(kTwoVoices);
        DisablePhrase(ReplyWhichOfYou);
    } else if (phrase == ReplyWhyHere) {
        Play(kWhyHere);
        DisablePhrase(ReplyWhyHere);
    }
    OfferIfEnabled(ReplyWhichOfYou, HimbaloFirstMenu);
    if (PhraseEnabled(ReplyWeAre))
        OfferIntroduction();
    OfferIfEnabled(ReplyWhyHere, HimbaloFirstMenu);
    OfferReply(ReplyInsult, HimbaloFinalReply);
    OfferReply(ReplyFarewell, HimbaloFinalReply);
}

void HimbaloAlliedQuestions(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyAllyQuestions:
        Play(kAskUs);
        break;
    case ReplyHowToWin:
        Play(kHowToWin);
        break;
    case ReplyThePeoples:
        Play(kThePeoples);
        break;
    case ReplyEarth:
        Play(kEarth);
        break;
    case ReplyTheirShips:
        Play(kTheirShips);
        break;
    case ReplyDoYouQuarrel:
        Play(kDoTheyQuarrel);
        break;
    default:
        break;
    }
    if (phrase != ReplyAllyQuestions)
        DisablePhrase(phrase);

    bool offered = false;
    for (const std::uint16_t question :
         {ReplyHowToWin, ReplyThePeoples, ReplyTheirShips, ReplyDoYouQuarrel, ReplyEarth}) {
        if (PhraseEnabled(question)) {
            OfferReply(question, HimbaloAlliedQuestions);
            offered = true;
        }
    }
    OfferReply(ReplyEnoughQuestions, HimbaloMainMenu);
    if (!offered)
        DisablePhrase(ReplyAllyQuestions);
}

/// The next of four visions, the last of which they tell again.
void TellAVision() {
    const int told = std::min(GetState(State::HimbaloVisionsTold), kLastVision);
    Play(kVisions[static_cast<std::size_t>(told)]);
    SetState(State::HimbaloVisionsTold, std::min(told + 1, kLastVision));
}

/// The year of the Pruning less this year, counted as none from March of the year before.
int YearsToThePruning(int marchStage) {
    const CalendarDate today = Today();
    const int pruningYear = marchStage != 0 ? kDelayedPruningYear : kPruningYear;
    int years = pruningYear - static_cast<int>(today.year);
    if (years == 1 && today.month > kPruningMonth)
        years = 0;
    return years;
}

void TellOfThePruning() {
    int told = GetState(State::HimbaloPruningTold);
    const int march = GetState(State::BrannocDabroneCampaign);
    if ((told & kLateTold) == 0 && GetState(State::NexariHuntUnderWay) != 0) {
        Play(kThePruningBegun);
        told = kAllTold;
    } else if ((told & kMarchTold) == 0 && march >= 1 && march <= kLastMarchStage) {
        Play(kTheMarch);
        told |= kMarchTold;
    } else {
        const int years = YearsToThePruning(march);
        if ((told & kWithinTheYearTold) == 0 && years <= 0) {
            Play(kWithinTheYear);
            told |= kYearWarningTold | kWithinTheYearTold;
        } else if ((told & kYearWarningTold) == 0 && years == 1) {
            Play(kAYearOff);
            told |= kYearWarningTold;
        } else if (march != 0) {
            SayPhrase(SameDream, CueFirstVoice);
            SayPhrase(SameDateDelayed, CueSecondVoice);
            HimbaloTalk(kAllPages);
        } else {
            Play(kNothingNew);
        }
    }
    SetState(State::HimbaloPruningTold, told);
}

void HimbaloMainMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWhatIsAhead:
        TellAVision();
        DisablePhrase(ReplyWhatIsAhead);
        break;
    case ReplyWhenThePruning:
        TellOfThePruning();
        DisablePhrase(ReplyWhenThePruning);
        break;
    case ReplyJoinNow:
        Play(kAllianceAway);
        JoinTheAlliance();
        break;
    case ReplyEnoughQuestions:
        SayPhrase(BackToTheMenu, CueFirstVoice);
        HimbaloTalk(kAllPages);
        break;
    default:
        break;
    }
    OfferIfEnabled(ReplyWhatIsAhead, HimbaloMainMenu);
    OfferIfEnabled(ReplyWhenThePruning, HimbaloMainMenu);
    if (!Allied())
        OfferReply(ReplyJoinNow, HimbaloMainMenu);
    else if (PhraseEnabled(ReplyAllyQuestions))
        OfferReply(ReplyAllyQuestions, HimbaloAlliedQuestions);
    OfferReply(ReplyGoodbye, HimbaloFinalReply);
}

/// Says the greeting of the counter's value and counts on to the last, which stays; a count beyond it says nothing.
template <std::size_t N>
void GreetByCounter(const std::array<Pairs, N>& greetings) {
    const int count = GetState(State::HimbaloGreetings);
    const int last = static_cast<int>(N) - 1;
    if (count <= last) {
        Play(greetings[static_cast<std::size_t>(count)]);
        SetState(State::HimbaloGreetings, std::min(count + 1, last));
    }
}

void GreetAsEnemies() {
    GreetByCounter(std::array{kHostileFirst, kHostileSecond, kHostileThird, kHostileLast});
    SetState(State::BattleFollows, 1);
}

void GreetAgain() {
    if (GetState(State::HimbaloShipsDue) != 0) {
        // The promise is kept, or given up, once: the field is cleared even when no ship finds room.
        Play(kShipsGiven);
        SetState(State::HimbaloShipsDue, 0);
        RaceFleetOp(Race::Himbalo, kGiftShips);
    } else if (Allied()) {
        GreetByCounter(std::array{kAlliesFirst, kAlliesSecond, kAlliesThird, kAlliesLater});
    } else {
        const int count = GetState(State::HimbaloGreetings);
        if (count <= kLastStrangerGreeting)
            GreetByCounter(std::array{kStrangersAgain, kStrangersAgainLater});
        else
            // Left from the allied talks: nothing to say, and the count goes on to its top.
            SetState(State::HimbaloGreetings, std::min(count + 1, kGreetingCounterTop));
    }
    HimbaloMainMenu(0);
}

void MeetForTheFirstTime() {
    SetState(State::HimbaloFirstMet, 1);
    SayPairs(kFirstMeeting);
    Play(AtHome() ? kMetAtHome : kMetAwayFromHome);
    HimbaloFirstMenu(0);
}

void HimbaloGreeting() {
    if (ActivityWord.code() == ActivityCode::GameWon) {
        Play(kTheEnding);
        SetState(State::BattleFollows, 0);
    } else if (GetState(State::HimbaloHostile) != 0) {
        GreetAsEnemies();
    } else if (GetState(State::HimbaloFirstMet) != 0) {
        GreetAgain();
    } else {
        MeetForTheFirstTime();
    }
}

} // namespace

ConversationDescriptor* PrepareHimbaloConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = HimbaloGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.transition = kTransition;
    descriptor.talk = kTalk;
    // Each voice's words stand over its own half of the picture; until the first switch they are not seen.
    descriptor.textWidth = ((ScreenWidth - 80) >> 1) - 1;
    speaking = Speaker::Reset;
    const bool peace = Allied() || ActivityWord.code() == ActivityCode::GameWon;
    SetState(State::BattleFollows, peace ? 0 : 1);
    return &descriptor;
}
