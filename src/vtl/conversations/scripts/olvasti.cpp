// The Olvasti, the Kept who remember. They speak from the station on their world's moon, under the Velgor shield,
// and never fight. Told that the Reshpa eggs no longer quicken and shown a cold egg case, they give the key of their
// vault; once its archive is read they tell how to send the Reshpa to their Cradle, and once the Reshpa fleet has
// gone they join the alliance. Twice in a talk they let the captain see their sky as it is under the shield.

#include <algorithm>
#include <array>
#include <atomic>

#include "support/options.h"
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
    FirstGreeting = 1, ///< And the three after it, one a meeting of the first stage.
    ReplyWhoAreYou = 5,
    WhoWeAre = 6,
    ReplyWhereAreYou = 7,
    WhereWeAre = 8,
    ReplyIntroduce = 9,
    ReplyIntroduceMiddle = 10,
    ReplyIntroduceEnd = 11,
    NamesKept = 12,
    NamesKeptMiddle = 13, ///< Between the commander's name and the flagship's, when the names are shown as text.
    NamesKeptEnd = 14,
    ReplyWeComeInPeace = 15,
    PeaceNoted = 16,
    AskUs = 17,
    ReplyWhyTheShield = 18,
    WhyTheShield = 19,
    ReplyWhatDoYouRemember = 20,
    WhatWeRemember = 21,
    ReplyAreYouHappy = 22,
    AreWeHappy = 23,
    ReplyCanWeHelp = 24,
    CanYouHelp = 25,
    ReplyTheReshpaSaid = 26,
    WhatDidTheySay = 27,
    ReplyNoEggQuickens = 28,
    BringUsProof = 29,
    ReplyWhereIsProof = 30,
    ProofLies = 31,
    ReplyWeCarryACase = 32,
    IsItCold = 33,
    ReplyShowTheCase = 34,
    TheCaseIsCold = 35,
    ReplyMemoryQuestion = 36, ///< And 38 and 40: the three steps of the line of their memory.
    MemoryAnswer = 37,        ///< And 39 and 41.
    ReplyReshpaQuestion = 42, ///< And 44 and 46: the line of the Reshpa; the last tells of their eggs.
    ReshpaAnswer = 43,        ///< And 45 and 47.
    ReplyShieldQuestion = 48, ///< And 50 and 52: the line of the shield and its keepers.
    ShieldAnswer = 49,        ///< And 51 and 53.
    ReplyGoodbye = 54,
    Goodbye = 55,
    ReplyWhatNow = 57,
    WhatNow = 58,
    ReplyIsThereAKey = 59,
    HereIsTheKey = 60,
    ReplyWeSawTheDoor = 61,
    ThatDoorsKey = 62,
    WhatTheVaultHolds = 63,
    ReplyKeyFarewell = 64, ///< And the two after it.
    KeyFarewell = 67,
    ArchiveRead = 68,
    ReplyShowUsYourSky = 71,
    LookThen = 72,
    ReplyStageThreeFarewell = 73,
    StageThreeFarewell = 74,
    AlliedFirst = 75,
    AlliedAgain = 76,
    AlliedGreeting = 77,
    ReplyAreYouFree = 79,
    AreWeFree = 80,
    ReplyWillYouLeave = 81,
    WillWeLeave = 82,
    ReplyWhatDoYouSee = 83,
    WhatWeSee = 84, ///< And the three after it, one a talk.
    ReplyAlliedFarewell = 88,
    AlliedFarewell = 89,
    VaultGreeting = 90,
    VaultGreetingAgain = 91,
    ReplyWhereIsTheVault = 92,
    WhereTheVaultIs = 93,
    ReplyVaultFarewell = 95,
    VaultFarewell = 96,
    ReplyWhyNow = 97,
    WhyNow = 98,
    ReplyWhatIsInside = 99,
    WhatIsInside = 100,
    CradleGreeting = 101,
    ReplyWillTheyGo = 102,
    TheyWillGo = 103,
    ReplyCradleFarewell = 104,
    CradleFarewell = 105,
    ReplyShowUsAgain = 106,
    LookAgain = 107,
    ThisIsOurSky = 108,
    ReplyWhatIsThatLight = 109,
    ThatLight = 110,
    ReplyIsItAlwaysSo = 111,
    AlwaysSo = 112,
    ReplyEnoughSky = 113,
    EnoughSky = 114,
    ReplyWhereAreTheStars = 115,
    WhereTheStarsAre = 116,
    ReplyCanYouSeeUs = 117,
    WeCanSeeYou = 118,
    ReplyHowDoYouBearIt = 119,
    HowWeBearIt = 120,
    ReplyDoTheyVisit = 121,
    TheyVisit = 122,
    ReplyDoYouDream = 123,
    WeDream = 124,
    ReplyWouldYouLeave = 125,
    WouldWeLeave = 126,
    ReplyCloseTheSky = 127,
    SkyClosed = 128,
    TheSkyReturns = 129,
    AsYouSeeIt = 130,
    Ending = 131,
};

constexpr int kLastGreeting = 3;
constexpr int kLineSteps = 3;
constexpr int kAlliedQuestions = 4;
/// EggCaseWorldsKnown: the captain has told the Olvasti that no Reshpa egg quickens.
constexpr int kOlvastiTold = 3;

constexpr int kTheirSky = 1;
constexpr int kOurSky = 0;
constexpr int kToTheirSkyTicks = 840;
constexpr int kBackTicks = 420;

/// The three lines of questions of the main menu: their replies, answers and steps.
struct QuestionLine {
    StateField steps;
    std::uint16_t firstReply;
};
constexpr std::array<QuestionLine, 3> kLines{{
    {State::OlvastiMemoryTalk, ReplyMemoryQuestion},
    {State::OlvastiReshpaTalk, ReplyReshpaQuestion},
    {State::OlvastiShieldTalk, ReplyShieldQuestion},
}};

constexpr std::uint8_t kRandom = AnimBit(CommAnimFlag::Random);
constexpr std::uint8_t kCircular = AnimBit(CommAnimFlag::Circular);
constexpr std::uint8_t kYoYo = AnimBit(CommAnimFlag::YoYo);
constexpr std::uint8_t kRests = AnimBit(CommAnimFlag::RestsForTalk);

// An Olvasti at the window of the moon station, its world under the shield behind it.
constexpr std::array<CommAnimation, 15> kAmbient{{
    // The five memory beads on their threads glow, each as it is remembered.
    Animation(5, 2, kRandom, 56, 56, 840, 2520),
    Animation(7, 2, kRandom, 56, 56, 840, 2520),
    Animation(9, 2, kRandom, 56, 56, 840, 2520),
    Animation(11, 2, kRandom, 56, 56, 840, 2520),
    Animation(13, 2, kRandom, 56, 56, 840, 2520),
    // A quick blink, never while the eyes are closing slowly.
    Animation(15, 2, kRandom, 56, 56, 840, 2520, 0x1000),
    // The lamp of the station flickers.
    Animation(17, 2, kRandom, 56, 56, 840, 2520),
    // The frills at the side of the head lift, unless the head is tilted.
    Animation(19, 2, kRandom, 56, 56, 840, 2520, 0x2000),
    // The shield shimmers over the world in the window.
    Animation(21, 6, kRandom, 56, 56, 840, 2520),
    // The long hands fold, unless one is raised.
    Animation(27, 4, kYoYo, 56, 56, 8400, 2520, 0x4000),
    // The world's sea turns slowly beneath the shield.
    Animation(31, 6, kCircular, 56, 56, 840, 2520),
    // The gills breathe.
    Animation(37, 4, kRandom, 56, 56, 56, 56),
    // The eyes close slowly, remembering, and open.
    Animation(41, 3, kYoYo, 84, 56, 8400, 2520, 0x20),
    // The head tilts as it listens; it rests while it speaks.
    Animation(44, 4, kYoYo | kRests, 140, 0, 2520, 840, 0x4080),
    // One hand rises, as if to touch the window; it rests while it speaks.
    Animation(48, 3, kYoYo | kRests, 112, 56, 8400, 840, 0x2200),
}};
constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 4, .frameDelay = 56, .restartDelay = 70};

void OlvastiFinalReply(std::uint16_t phrase);
void OlvastiMoodQuestions(std::uint16_t phrase);
void OlvastiMoodTopic(std::uint16_t phrase);
void OlvastiAlliedMenu(std::uint16_t phrase);
void OlvastiStageThreeMenu(std::uint16_t phrase);
void OlvastiStageTwoMenu(std::uint16_t phrase);
void OlvastiMainMenu(std::uint16_t phrase);
void OlvastiFirstMenu(std::uint16_t phrase);
void OlvastiStageTwoWait(std::uint16_t phrase);

bool AnyEggCaseAboard() {
    return GetState(State::FirstEggCaseAboard) != 0 || GetState(State::SecondEggCaseAboard) != 0 ||
           GetState(State::ThirdEggCaseAboard) != 0;
}

/// The sky fades in under the line that follows the first of the talk's lines: what they see is shown as they tell it.
void ShowTheirSky(std::uint16_t firstLine) {
    SayPhrase(firstLine);
    SayPhrase(ThisIsOurSky);
    TalkUntilPhrase(1);
    FadeToColorMap(kTheirSky, kToTheirSkyTicks);
    TalkUntilPhrase(kAllPages);
    SetState(State::OlvastiShowingTheirSky, 1);
}

/// After the line that closes the topic, their own sky goes as the second line of the turn begins.
void GiveBackOurSky(std::uint16_t closingLine) {
    SayPhrase(closingLine);
    SayPhrase(TheSkyReturns);
    SayPhrase(AsYouSeeIt);
    TalkUntilPhrase(2);
    FadeToColorMap(kOurSky, kBackTicks);
    TalkUntilPhrase(kAllPages);
    SetState(State::OlvastiSkyShown, 1);
    SetState(State::OlvastiShowingTheirSky, 0);
}

void OlvastiFinalReply(std::uint16_t phrase) {
    SetState(State::BattleFollows, 0);
    switch (phrase) {
    case ReplyGoodbye:
        return SayPhrase(Goodbye);
    case ReplyKeyFarewell:
    case ReplyKeyFarewell + 1:
    case ReplyKeyFarewell + 2:
        return SayPhrase(KeyFarewell);
    case ReplyStageThreeFarewell:
        return SayPhrase(StageThreeFarewell);
    case ReplyAlliedFarewell:
        return SayPhrase(AlliedFarewell);
    case ReplyVaultFarewell:
        return SayPhrase(VaultFarewell);
    case ReplyCradleFarewell:
        return SayPhrase(CradleFarewell);
    case ReplyEnoughSky:
        return GiveBackOurSky(EnoughSky);
    case ReplyCloseTheSky:
        return GiveBackOurSky(SkyClosed);
    default:
        break;
    }
}

void OlvastiMoodQuestions(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWhatIsThatLight:
        SayPhrase(ThatLight);
        break;
    case ReplyIsItAlwaysSo:
        SayPhrase(AlwaysSo);
        break;
    case ReplyHowDoYouBearIt:
        SayPhrase(HowWeBearIt);
        break;
    case ReplyDoTheyVisit:
    case ReplyDoYouDream:
    case ReplyWouldYouLeave:
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
        break;
    default:
        break;
    }
    bool offered = false;
    for (const std::uint16_t question : {ReplyDoTheyVisit, ReplyDoYouDream, ReplyWouldYouLeave}) {
        if (PhraseEnabled(question)) {
            OfferReply(question, OlvastiMoodQuestions);
            offered = true;
        }
    }
    if (!offered)
        OfferReply(ReplyCloseTheSky, OlvastiFinalReply);
}

void OlvastiMoodTopic(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyShowUsYourSky:
        ShowTheirSky(LookThen);
        break;
    case ReplyShowUsAgain:
        ShowTheirSky(LookAgain);
        break;
    case ReplyWhereAreTheStars:
    case ReplyCanYouSeeUs:
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
        break;
    default:
        break;
    }
    if (PhraseEnabled(ReplyWhereAreTheStars))
        OfferReply(ReplyWhereAreTheStars, OlvastiMoodTopic);
    else if (PhraseEnabled(ReplyCanYouSeeUs))
        OfferReply(ReplyCanYouSeeUs, OlvastiMoodTopic);
    else
        OfferReply(ReplyHowDoYouBearIt, OlvastiMoodQuestions);
    OfferReply(ReplyWhatIsThatLight, OlvastiMoodQuestions);
    OfferReply(ReplyIsItAlwaysSo, OlvastiMoodQuestions);
    OfferReply(ReplyEnoughSky, OlvastiFinalReply);
}

void OlvastiAlliedMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyAreYouFree:
    case ReplyWillYouLeave:
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
        break;
    case ReplyWhatDoYouSee:
        SayByCounter(State::OlvastiAlliedQuestion, WhatWeSee, kAlliedQuestions);
        DisablePhrase(phrase);
        break;
    default:
        break;
    }
    if (PhraseEnabled(ReplyWillYouLeave))
        OfferReply(ReplyWillYouLeave, OlvastiAlliedMenu);
    else if (GetState(State::OlvastiSkyShown) == 0)
        OfferReply(ReplyShowUsAgain, OlvastiMoodTopic);
    OfferIfEnabled(ReplyAreYouFree, OlvastiAlliedMenu);
    OfferIfEnabled(ReplyWhatDoYouSee, OlvastiAlliedMenu);
    OfferReply(ReplyAlliedFarewell, OlvastiFinalReply);
}

void OlvastiStageThreeMenu(std::uint16_t phrase) {
    if (phrase == ReplyWillTheyGo) {
        SayPhrase(TheyWillGo);
        DisablePhrase(phrase);
    }
    OfferIfEnabled(ReplyWillTheyGo, OlvastiStageThreeMenu);
    OfferReply(ReplyCradleFarewell, OlvastiFinalReply);
}

/// The archive is read: they tell how the Reshpa may be sent to their Cradle.
void OlvastiStageThree() {
    SayPhrase(ArchiveRead);
    SetState(State::CradleWayKnown, 1);
    SetState(State::OlvastiStageGreetings, 0);
    OfferReply(ReplyShowUsYourSky, OlvastiMoodTopic);
    OfferReply(ReplyStageThreeFarewell, OlvastiFinalReply);
}

void OlvastiStageTwoMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWhatNow:
        SayPhrase(WhatNow);
        DisablePhrase(phrase);
        break;
    case ReplyIsThereAKey:
    case ReplyWeSawTheDoor:
        SayPhrase(phrase == ReplyIsThereAKey ? HereIsTheKey : ThatDoorsKey);
        SayPhrase(WhatTheVaultHolds);
        SetState(State::VaultKeyGiven, 1);
        SetState(State::VaultKeyAboard, 1);
        DisablePhrase(phrase);
        break;
    case ReplyWhyNow:
    case ReplyWhatIsInside:
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
        break;
    default:
        break;
    }
    if (PhraseEnabled(ReplyWhatNow)) {
        OfferReply(ReplyWhatNow, OlvastiStageTwoMenu);
    } else {
        const std::uint16_t key = GetState(State::SealedVaultSeen) != 0 ? ReplyWeSawTheDoor : ReplyIsThereAKey;
        OfferIfEnabled(key, OlvastiStageTwoMenu);
    }
    if (!PhraseEnabled(ReplyIsThereAKey) || !PhraseEnabled(ReplyWeSawTheDoor)) {
        for (int i = 0; i < 3; ++i)
            OfferReply(static_cast<std::uint16_t>(ReplyKeyFarewell + i), OlvastiFinalReply);
    }
    for (const std::uint16_t question : {ReplyWhyNow, ReplyWhatIsInside}) {
        OfferIfEnabled(question, OlvastiStageTwoMenu);
    }
}

void OlvastiStageTwoWait(std::uint16_t phrase) {
    if (phrase == ReplyWhereIsTheVault) {
        SayPhrase(WhereTheVaultIs);
        DisablePhrase(phrase);
    }
    OfferIfEnabled(ReplyWhereIsTheVault, OlvastiStageTwoWait);
    OfferReply(ReplyVaultFarewell, OlvastiFinalReply);
}

/// Slot 0 of the main menu: the matter of the Reshpa eggs, as far as the captain has carried it.
std::uint16_t EggReply() {
    const int told = GetState(State::EggCaseWorldsKnown);
    if (told == kOlvastiTold) {
        if (AnyEggCaseAboard())
            return PhraseEnabled(ReplyWeCarryACase) ? ReplyWeCarryACase : ReplyShowTheCase;
        return GetState(State::OlvastiProofAsked) == 0 ? ReplyWhereIsProof : 0;
    }
    if (told == kReshpaSecretKnown && GetState(State::ReshpaEggsTold) != 0)
        return PhraseEnabled(ReplyTheReshpaSaid) ? ReplyTheReshpaSaid : ReplyNoEggQuickens;
    return 0;
}

std::uint16_t LineReply(int line) {
    const QuestionLine& l = kLines[static_cast<std::size_t>(line)];
    const int step = GetState(l.steps);
    return step < kLineSteps ? static_cast<std::uint16_t>(l.firstReply + 2 * step) : 0;
}

/// Answers a question of one of the three lines and moves the line on; gives the slot to offer first.
int AnswerLine(std::uint16_t phrase, int firstSlot) {
    for (std::size_t line = 0; line < kLines.size(); ++line) {
        const int offset = phrase - kLines[line].firstReply;
        if (offset < 0 || offset >= 2 * kLineSteps || offset % 2 != 0)
            continue;
        const int step = offset / 2;
        SayPhrase(phrase + 1);
        SetState(kLines[line].steps, step + 1);
        if (phrase == ReplyReshpaQuestion + 4)
            SetState(State::ReshpaEggsTold, 1);
        // A line with a step left comes first in the next menu.
        return step + 1 < kLineSteps ? static_cast<int>(line) + 1 : firstSlot;
    }
    return firstSlot;
}

void OlvastiMainMenu(std::uint16_t phrase) {
    int firstSlot = 0;
    switch (phrase) {
    case ReplyWhyTheShield:
    case ReplyWhatDoYouRemember:
        SayPhrase(phrase + 1);
        break;
    case ReplyTheReshpaSaid:
        SayPhrase(WhatDidTheySay);
        DisablePhrase(phrase);
        break;
    case ReplyNoEggQuickens:
        SayPhrase(BringUsProof);
        SetState(State::EggCaseWorldsKnown, kOlvastiTold);
        break;
    case ReplyWhereIsProof:
        SayPhrase(ProofLies);
        SetState(State::OlvastiProofAsked, 1);
        break;
    case ReplyWeCarryACase:
        SayPhrase(IsItCold);
        DisablePhrase(phrase);
        break;
    case ReplyShowTheCase:
        // The case is proof: the talk goes straight on to the vault.
        SayPhrase(TheCaseIsCold);
        SetState(State::BattleFollows, 0);
        SetState(State::OlvastiStageGreetings, 0);
        SetState(State::EggCaseShown, 1);
        return OlvastiStageTwoMenu(0);
    default:
        firstSlot = AnswerLine(phrase, firstSlot);
        break;
    }
    std::array<std::uint16_t, 4> slots{EggReply(), LineReply(0), LineReply(1), LineReply(2)};
    if (slots[static_cast<std::size_t>(firstSlot)] != 0)
        OfferReply(slots[static_cast<std::size_t>(firstSlot)], OlvastiMainMenu);
    for (int slot = 0; slot < 4; ++slot) {
        if (slot != firstSlot && slots[static_cast<std::size_t>(slot)] != 0)
            OfferReply(slots[static_cast<std::size_t>(slot)], OlvastiMainMenu);
    }
    OfferReply(ReplyGoodbye, OlvastiFinalReply);
}

void OlvastiFirstMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWhoAreYou:
    case ReplyWhereAreYou:
    case ReplyWeComeInPeace:
        SayPhrase(phrase + 1);
        SayPhrase(AskUs);
        break;
    case ReplyIntroduce:
        SayPhrase(NamesKept);
        // Without a voice to say them, the names are written out, on the same page: the appended middle makes the
        // end go on with that page.
        if (speechVolumeScale.load() == 0.0F) {
            SayPhrase(kCommanderNamePhrase);
            AppendPhrase(NamesKeptMiddle);
            SayPhrase(kFlagshipNamePhrase);
            SayPhrase(NamesKeptEnd);
        }
        SayPhrase(AskUs);
        break;
    case ReplyAreYouHappy:
    case ReplyCanWeHelp:
        SayPhrase(phrase + 1);
        DisablePhrase(ReplyAreYouHappy);
        DisablePhrase(ReplyCanWeHelp);
        break;
    default:
        break;
    }
    OfferReply(ReplyWhyTheShield, OlvastiMainMenu);
    OfferReply(ReplyWhatDoYouRemember, OlvastiMainMenu);
    for (const std::uint16_t question : {ReplyAreYouHappy, ReplyCanWeHelp}) {
        OfferIfEnabled(question, OlvastiFirstMenu);
    }
}

void OlvastiGreeting() {
    if (ActivityWord.code() == ActivityCode::GameWon) {
        SayPhrase(Ending);
        SetState(State::BattleFollows, 0);
        return;
    }
    const int n = GetState(State::OlvastiStageGreetings);
    if (GetState(State::ReshpaWithdrawn) != 0) {
        if (n == 0) {
            SayPhrase(AlliedFirst);
            RaceFleetOp(Race::Olvasti, FleetOp::Ally);
        } else {
            SayPhrase(n == 1 ? AlliedAgain : AlliedGreeting);
        }
        SetState(State::OlvastiStageGreetings, std::min(n + 1, kLastGreeting));
        return OlvastiAlliedMenu(0);
    }
    if (GetState(State::CradleWayKnown) != 0) {
        SayPhrase(CradleGreeting);
        return OlvastiStageThreeMenu(0);
    }
    if (GetState(State::EggCaseShown) != 0) {
        if (GetState(State::VaultArchiveRead) != 0)
            return OlvastiStageThree();
        SayPhrase(n == 0 ? VaultGreeting : VaultGreetingAgain);
        SetState(State::OlvastiStageGreetings, 1);
        return OlvastiStageTwoWait(0);
    }
    SayPhrase(FirstGreeting + std::min(n, kLastGreeting));
    SetState(State::OlvastiStageGreetings, std::min(n + 1, kLastGreeting));
    if (n != 0)
        return OlvastiMainMenu(0);
    OfferReply(ReplyWhoAreYou, OlvastiFirstMenu);
    OfferReply(ReplyWhereAreYou, OlvastiFirstMenu);
    JoinPhrases(shared_phrase_buf, {{ReplyIntroduce, GameState.flagship.commanderName.data()},
                                    {ReplyIntroduceMiddle, GameState.flagship.shipName.data()},
                                    {ReplyIntroduceEnd, nullptr}});
    OfferReply(ReplyIntroduce, OlvastiFirstMenu, shared_phrase_buf);
    OfferReply(ReplyWeComeInPeace, OlvastiFirstMenu);
}

} // namespace

ConversationDescriptor* PrepareOlvastiConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = OlvastiGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    SetState(State::BattleFollows, 0);
    return &descriptor;
}
