// The Yib, the boarding clans: a ledger of honour in place of manners. They may take the alliance into their ledger,
// and their ships then ride with the flagship; a careless reply makes them enemies for good, and from the third
// offence on every offence is a fight. They guard the Umbrith device, which they give to allies who ask.

#include <array>

#include "graphics/color_map.h"
#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "vtl/conversations/comm_animation.h"
#include "vtl/conversations/comm_descriptor.h"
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

// Runs one conversation as a chain of menus: PrepareYibConversation fills the descriptor,
// YibGreeting picks a greeting and a menu from the attitude and the place, and every reply names
// the function that handles it next. A menu function speaks the answer to the phrase it is given
// and then offers the next replies; 0 means it was opened by the greeting, with nothing to answer.
// Replies that close the talk go to YibFinal, which decides through BattleFollows whether a fight
// comes after. YibAfterTalk reads that flag last and turns a fight into a lasting wary attitude.
// Progress is kept in the State fields, several of which serve more than one attitude, while
// currentTopic lives only for one talk.
enum Phrase : std::uint16_t {
    RecordedChallenge = 1,
    ReplyWhoAreYou = 2,
    ClanNamed = 3,
    ReplyOurHold = 4,
    HoldWeighed = 5,
    AlliedHomeGreeting = 6, ///< And the three after it.
    AlliedSpaceGreeting = 10,
    ReplyAskHoldings = 14,
    HoldingsTold = 15, ///< And the three after it.
    ReplyAskDebts = 19,
    DebtsTold = 20, ///< And the three after it.
    ReplyAskUmbrith = 24,
    SpiesAskSo = 25,
    ReplyInsist = 26,
    NoThirdTime = 27,
    ReplyWithdrawQuestion = 28,
    QuestionStruck = 29,
    ReplyWhatAlliesOwe = 30,
    AlliesOwe = 31,
    ReplyWhatWeOwe = 32,
    WeOwe = 33,
    ReplyReleaseClan = 34,
    LedgerBroken = 35,
    HomeGreeting = 36, ///< And the three after it.
    SpaceGreeting = 40,
    ReplyWhatYouGuard = 44,
    AskAsAFriend = 45,
    ReplyBoardYou = 46,
    BoardThem = 47,
    ReplyIntroduce = 48,
    ReplyIntroduceMiddle = 49,
    ReplyIntroduceEnd = 50,
    NamesEntered = 51,
    ReplyWhatIsTheLedger = 52,
    TheLedger = 53,
    ReplyLedgerAgain = 54,
    LedgerAgain = 55,
    ReplyWriteUsIn = 56,
    WrittenIn = 57,
    ReplyWeOweNothing = 58,
    OweNothing = 59,
    ReplyWeOweMuch = 60,
    OweMuch = 61,
    ReplyHowDoYouBoard = 62,
    HowWeBoard = 63,
    ReplyFarewell = 64,
    Farewell = 65,
    WarySpaceGreeting = 66, ///< And the one after it.
    WaryHomeGreeting = 68,
    ReplyWhyFight = 70,
    WhyWeFought = 71, ///< And the one after it.
    ReplyEndTheFeud = 73,
    FeudEnded = 74,
    ReplyTouchy = 75,   ///< The first of eight questions that offend.
    OffenceAnswer = 83, ///< And the three after it.
    ReplyWaryFarewell = 87,
    WaryFarewell = 88,
    GuardGreetingWary = 89, ///< And the one after it.
    GuardGreeting = 91,
    ReplyLetUsLand = 93,
    LandAndFight = 94,
    NoLanding = 95,
    ReplyWhatIsBelow = 96,
    BelowWary = 97,
    Below = 98,
    ReplyHowLongHeld = 99,
    HeldLong = 100,
    HeldLongWary = 101,
    ReplyAllyAsks = 102,
    TakeIt = 103,
    NotAnAlly = 104,
    ReplyWhoBuiltIt = 105,
    WhoBuiltIt = 106,
    ReplyWhyNotUseIt = 107,
    WhyNotUseIt = 108,
    ReplyGuardFarewell = 109,
    ReplyAlliedFarewell = 110,
    AlliedFarewell = 111,
    GuardFarewell = 112,
    GuardFarewellWary = 113,
    EnemyGreeting = 114, ///< And the one after it.
    Parade = 116,
};

constexpr int kEnemyMap = 1;
constexpr int kEnemyFadeTicks = 420;
// The cap keeps the wary question inside its run of eight: ReplyTouchy + 7 is 82, the last of
// them, and 83 is already an answer of the Yib.
constexpr int kMostOffences = 7;
/// From this many offences on, the next one is a fight.
constexpr int kOffencesForgiven = 2;

constexpr CommAnimation kRestDelay{.restartDelay = 840, .restartDelayRandom = 2520};

// Every entry shares the random part of the restart pause, so a table row gives only its fixed
// part. The mask has one bit for each row of kAmbient, counted from 0.
constexpr CommAnimation Ambient(std::uint16_t first, std::uint8_t count, std::uint8_t flags, std::uint16_t delay,
                                std::uint16_t delayRandom, std::uint16_t restart, std::uint32_t blockMask = 0) {
    return Animation(first, count, flags, delay, delayRandom, restart, kRestDelay.restartDelayRandom, blockMask);
}

constexpr std::uint8_t kCircular = AnimBit(CommAnimFlag::Circular);
constexpr std::uint8_t kYoYo = AnimBit(CommAnimFlag::YoYo);
constexpr std::uint8_t kRandom = AnimBit(CommAnimFlag::Random);

// The rows' order matters, because the block masks name rows by their index. The masks come in
// pairs that point at each other: 4 with 7, 5 with 6, and 10 with 12. Inserting or moving a row
// means shifting those bits too. The frames run on without gaps, from 4 to 128, after the talking
// frames 1 to 3.
constexpr std::array<CommAnimation, 13> kAmbient{{
    // The clan-mark on the brow glows and fades.
    Ambient(4, 6, kCircular, 84, 0, 840),
    // The crest rises and settles.
    Ambient(10, 5, kCircular, 84, 0, 840),
    // The eyes glance from side to side.
    Ambient(15, 2, kRandom, 84, 84, 840),
    // The eyes narrow.
    Ambient(17, 3, kYoYo, 84, 84, 840),
    // The left hand grips the blade hilt; the right taps the ledger. They take turns.
    Ambient(20, 2, kYoYo, 84, 0, 84, 1U << 7),
    Ambient(22, 8, kCircular, 84, 0, 84, 1U << 6),
    Ambient(30, 3, kCircular, 84, 0, 84, 1U << 5),
    Ambient(33, 3, kYoYo, 84, 0, 84, 1U << 4),
    // Boarders cross the deck behind, and the console lights run.
    Ambient(36, 25, kCircular, 14, 56, 840),
    Ambient(61, 15, kCircular, 14, 56, 840),
    Ambient(76, 17, kCircular, 14, 56, 840, 1U << 12),
    Ambient(93, 25, kCircular, 14, 56, 840),
    Ambient(118, 11, kCircular, 14, 56, 840, 1U << 10),
}};

constexpr CommAnimation kTalk{.firstFrame = 1,
                              .frameCount = 3,
                              .frameDelay = 56,
                              .frameDelayRandom = 56,
                              .restartDelay = 70,
                              .restartDelayRandom = 315};

// Declared ahead because the menus hand replies to one another in a circle, and OfferSlot already
// needs three of them.
void YibMenu(std::uint16_t phrase);
void YibQuestionMenu(std::uint16_t phrase);
void YibFinal(std::uint16_t phrase);
void YibSceneMenu(std::uint16_t phrase);

/// The slot of the main menu that the reply just handled belongs to, offered first.
int currentTopic = 0;

int Attitude() {
    return GetState(State::YibAttitude);
}

// Both the attitude and the alliance itself must hold. With the attitude alone, the greeting falls
// through to the neutral menu and the guards treat the captain as a stranger.
bool Allied() {
    return Attitude() == kYibAllies && RaceAllied(Race::Yib);
}

// The same field carries the guard site as a bit and home as a negative value, so this test needs
// the signed read.
bool AtHome() {
    return GetSignedState(State::TalkSite) < 0;
}

bool AtTheGuardSite() {
    return (GetState(State::TalkSite) & kGuardSite) != 0;
}

// The entry is counted from wherever the pointer stands now, and the pointer itself is moved. A
// second call would therefore count from the entry chosen by the first.
void UseColorMap(int entry) {
    if (ActiveConversation.colormaps != nullptr)
        ActiveConversation.colormaps = StringEntry_AtIndex(ActiveConversation.colormaps, entry);
}

// Each slot holds one line of questions and offers at most one reply, the next one in that line. A
// slot that has run dry offers nothing, so the menu simply gets shorter.
void OfferSlot(int slot) {
    switch (slot) {
    case 0: {
        // The stage is moved on by YibMenu when it answers: 0 offers the question who they are, 1
        // the reply about our hold, 2 the Umbrith question until it has been asked.
        const int stage = GetState(State::YibIntroduction);
        if (stage == 0)
            OfferReply(ReplyWhoAreYou, YibMenu);
        else if (stage == 1)
            OfferReply(ReplyOurHold, YibMenu);
        else if (stage == 2 && PhraseEnabled(ReplyAskUmbrith))
            OfferReply(ReplyAskUmbrith, YibMenu);
        break;
    }
    case 1:
        if (GetState(State::YibLedgerOpened) != 0) {
            OfferIfEnabled(ReplyLedgerAgain, YibQuestionMenu);
        } else if (GetState(State::YibNamesGiven) == 0) {
            // The sentence is put together from three phrases with the commander's and the ship's
            // names between them. It is offered under the number of the first phrase, so YibMenu
            // has to handle only ReplyIntroduce.
            JoinPhrases(shared_phrase_buf, {{ReplyIntroduce, GameState.flagship.commanderName.data()},
                                            {ReplyIntroduceMiddle, GameState.flagship.shipName.data()},
                                            {ReplyIntroduceEnd, nullptr}});
            OfferReply(ReplyIntroduce, YibMenu, shared_phrase_buf);
        } else {
            OfferReply(ReplyWhatIsTheLedger, YibQuestionMenu);
        }
        break;
    default:
        // Once the question about what they guard has been used up, its place is taken by the
        // threat to board them, which ends the talk in a fight.
        if (PhraseEnabled(ReplyWhatYouGuard))
            OfferReply(ReplyWhatYouGuard, YibMenu);
        else
            OfferReply(ReplyBoardYou, YibFinal);
        break;
    }
}

// Puts the line of talk just followed on top and the others below in their fixed order. With
// currentTopic at 2 the slots come as 2, 0, 1, and the farewell is last in every case.
void OfferMainMenu() {
    OfferSlot(currentTopic);
    for (int slot = 0; slot < 3; ++slot)
        if (slot != currentTopic)
            OfferSlot(slot);
    OfferReply(ReplyFarewell, YibFinal);
}

/// A question about the Umbrith device: to the Yib only a spy asks it, and the player may press it or take it back.
void YibSpy() {
    SayPhrase(SpiesAskSo);
    DisablePhrase(ReplyAskUmbrith);
    OfferReply(ReplyInsist, YibFinal);
    OfferReply(ReplyWithdrawQuestion, YibMenu);
}

void YibMenu(std::uint16_t phrase) {
    // Cleared on each call, so an answer that names no topic of its own puts slot 0 first again.
    currentTopic = 0;
    switch (phrase) {
    case ReplyWhatYouGuard:
        SayPhrase(AskAsAFriend);
        DisablePhrase(ReplyWhatYouGuard);
        currentTopic = 2;
        break;
    case ReplyIntroduce:
        SayPhrase(NamesEntered);
        SetState(State::YibNamesGiven, 1);
        currentTopic = 1;
        break;
    case ReplyWhoAreYou:
        SayPhrase(ClanNamed);
        SetState(State::YibIntroduction, 1);
        break;
    case ReplyOurHold:
        SayPhrase(HoldWeighed);
        SetState(State::YibIntroduction, 2);
        break;
    // Either answer closes the ledger line: YibLedgerOpened moves slot 1 on to ReplyLedgerAgain,
    // and that reply is disabled here, so slot 1 has nothing more to offer.
    case ReplyWeOweNothing:
    case ReplyWeOweMuch:
        SayPhrase(phrase == ReplyWeOweNothing ? OweNothing : OweMuch);
        DisablePhrase(ReplyLedgerAgain);
        SetState(State::YibLedgerOpened, 1);
        break;
    case ReplyWithdrawQuestion:
        SayPhrase(QuestionStruck);
        break;
    // Returns early because YibSpy offers its own replies; falling through would add the whole
    // main menu below them.
    case ReplyAskUmbrith:
        return YibSpy();
    default:
        break;
    }
    OfferMainMenu();
}

// The ledger question has to be answered: there is no farewell here. Owing nothing and owing much
// both lead back to YibMenu, while asking to be written in goes to YibFinal and makes the
// alliance. The question about boarding is remembered in a State field and leads back to this same
// menu.
void YibQuestionMenu(std::uint16_t phrase) {
    if (phrase == ReplyWhatIsTheLedger) {
        SayPhrase(TheLedger);
    } else if (phrase == ReplyLedgerAgain) {
        SayPhrase(LedgerAgain);
    } else if (phrase == ReplyHowDoYouBoard) {
        SayPhrase(HowWeBoard);
        SetState(State::YibBoardingAsked, 1);
    }
    OfferReply(ReplyWeOweNothing, YibMenu);
    OfferReply(ReplyWeOweMuch, YibMenu);
    if (GetState(State::YibBoardingAsked) == 0)
        OfferReply(ReplyHowDoYouBoard, YibQuestionMenu);
    OfferReply(ReplyWriteUsIn, YibFinal);
}

void YibAlliedMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyAskHoldings:
        SayByCounter(State::YibHoldingTalk, HoldingsTold, 4);
        DisablePhrase(ReplyAskHoldings);
        break;
    case ReplyAskDebts:
        // YibOffences is borrowed as the counter for the talk of debts. BecomeAllies sets it to
        // zero first, so old quarrels do not decide which of the four phrases is told.
        SayByCounter(State::YibOffences, DebtsTold, 4);
        DisablePhrase(ReplyAskDebts);
        break;
    case ReplyWhatAlliesOwe:
        SayPhrase(AlliesOwe);
        SetState(State::YibIntroduction, 1);
        break;
    case ReplyWhatWeOwe:
        SayPhrase(WeOwe);
        SetState(State::YibIntroduction, 2);
        break;
    default:
        break;
    }
    // YibIntroduction is used again here, counting from 0 since BecomeAllies. The two questions
    // about what is owed must be asked in turn before the captain can release the clan, a step
    // that ends the alliance.
    const int stage = GetState(State::YibIntroduction);
    if (stage == 0)
        OfferReply(ReplyWhatAlliesOwe, YibAlliedMenu);
    else if (stage == 1)
        OfferReply(ReplyWhatWeOwe, YibAlliedMenu);
    else
        OfferReply(ReplyReleaseClan, YibFinal);
    OfferIfEnabled(ReplyAskHoldings, YibAlliedMenu);
    OfferIfEnabled(ReplyAskDebts, YibAlliedMenu);
    OfferReply(ReplyAlliedFarewell, YibFinal);
}

void YibWaryMenu(std::uint16_t phrase) {
    if (phrase == ReplyWhyFight) {
        SayByCounter(State::YibHoldingTalk, WhyWeFought, 2);
        DisablePhrase(ReplyWhyFight);
    }
    OfferIfEnabled(ReplyWhyFight, YibWaryMenu);
    OfferReply(ReplyEndTheFeud, YibFinal);
    // The count of offences picks the question: with none it is 75, with three it is 78. The reply
    // has no case of its own in YibFinal and lands in the default branch, which counts the
    // offence.
    OfferReply(static_cast<std::uint16_t>(ReplyTouchy + GetState(State::YibOffences)), YibFinal);
    OfferReply(ReplyWaryFarewell, YibFinal);
}

void YibSceneMenu(std::uint16_t phrase) {
    // Only wary and not wary are told apart for the answers; an ally hears the same words as a
    // stranger, except when he asks for the device.
    const bool wary = Attitude() == kYibWary;
    switch (phrase) {
    case ReplyLetUsLand:
        SayPhrase(NoLanding);
        break;
    case ReplyWhatIsBelow:
        SayPhrase(wary ? BelowWary : Below);
        break;
    case ReplyHowLongHeld:
        SayPhrase(wary ? HeldLongWary : HeldLong);
        break;
    case ReplyAllyAsks:
        SayPhrase(NotAnAlly);
        break;
    case ReplyWhoBuiltIt:
        SayPhrase(WhoBuiltIt);
        break;
    case ReplyWhyNotUseIt:
        SayPhrase(WhyNotUseIt);
        break;
    default:
        break;
    }
    // Each question is asked once. Disabling it here, before the offers below, is also what lets
    // the next question of the chain appear in its place.
    if (phrase != 0)
        DisablePhrase(phrase);
    // For an ally this reply goes to YibFinal, which hands the device over and ends the talk.
    // Anyone else is refused here and then gets the questions about who built it and why it is not
    // used, one after the other.
    if (PhraseEnabled(ReplyAllyAsks))
        OfferReply(ReplyAllyAsks, Allied() ? YibFinal : YibSceneMenu);
    else if (PhraseEnabled(ReplyWhoBuiltIt))
        OfferReply(ReplyWhoBuiltIt, YibSceneMenu);
    else if (PhraseEnabled(ReplyWhyNotUseIt))
        OfferReply(ReplyWhyNotUseIt, YibSceneMenu);
    // The same request is refused with words while they are not wary, but YibFinal answers it with
    // a fight when they are.
    if (PhraseEnabled(ReplyLetUsLand))
        OfferReply(ReplyLetUsLand, wary ? YibFinal : YibSceneMenu);
    OfferIfEnabled(ReplyWhatIsBelow, YibSceneMenu);
    OfferIfEnabled(ReplyHowLongHeld, YibSceneMenu);
    OfferReply(ReplyGuardFarewell, YibFinal);
}

// The three counters are cleared because the allied menu uses the same fields for its own
// progress. Left alone, a YibIntroduction of 2 from the neutral talk would offer the release of
// the clan at once.
void BecomeAllies() {
    SetState(State::YibHoldingTalk, 0);
    SetState(State::YibOffences, 0);
    SetState(State::YibIntroduction, 0);
    SetState(State::YibAttitude, kYibAllies);
    RaceFleetOp(Race::Yib, FleetOp::Ally);
}

void BecomeEnemiesForGood() {
    // The enemy greetings draw on the space counter, even at home or at the guard site, so it
    // starts over here.
    SetState(State::YibSpaceVisits, 0);
    SetState(State::YibAttitude, kYibEnemies);
    SetState(State::BattleFollows, 1);
    // The states are already set at this point, so a conversation without colour maps loses only
    // the fade and still turns hostile.
    if (ActiveConversation.colormaps == nullptr)
        return;
    // The lock is held while the fade to the enemy colours is started. The conversation's own
    // pointer is left as it is; a later talk switches to that map directly in YibGreetingAndMenu.
    MutexGuard graphics{GraphicsMutex};
    CMap_StartTransform(CMap_DataOf(StringEntry_AtIndex(ActiveConversation.colormaps, kEnemyMap)), kEnemyFadeTicks);
}

void YibFinal(std::uint16_t phrase) {
    // The flag starts at 1 for all but allies and a won game, so it must be cleared before the
    // cases. Without this an ordinary farewell would be followed by a battle.
    SetState(State::BattleFollows, 0);
    switch (phrase) {
    case ReplyAlliedFarewell:
        SayPhrase(AlliedFarewell);
        break;
    case ReplyFarewell:
        SayPhrase(Farewell);
        break;
    case ReplyWaryFarewell:
        SayPhrase(WaryFarewell);
        break;
    case ReplyGuardFarewell:
        SayPhrase(Attitude() == kYibWary ? GuardFarewellWary : GuardFarewell);
        break;
    case ReplyBoardYou:
    case ReplyLetUsLand:
        SayPhrase(phrase == ReplyBoardYou ? BoardThem : LandAndFight);
        SetState(State::BattleFollows, 1);
        break;
    // Reached only by allies, since YibSceneMenu sends the same reply from others to itself.
    case ReplyAllyAsks:
        SayPhrase(TakeIt);
        SetState(State::UmbrithGuardsGone, 1);
        break;
    case ReplyWriteUsIn:
    case ReplyEndTheFeud:
        SayPhrase(phrase == ReplyWriteUsIn ? WrittenIn : FeudEnded);
        BecomeAllies();
        break;
    case ReplyReleaseClan:
        SayPhrase(LedgerBroken);
        BecomeEnemiesForGood();
        RaceFleetOp(Race::Yib, FleetOp::EndAlliance);
        RaceFleetOp(Race::Yib, FleetOp::RemoveEscorts);
        break;
    case ReplyInsist:
        SayPhrase(NoThirdTime);
        BecomeEnemiesForGood();
        break;
    default: {
        // A question that offends: the first two are forgiven, the third and every later one are answered by boarders.
        const int offences = GetState(State::YibOffences);
        // Works on the count before this offence. With 0 the answer is 83, 1 is stored and no
        // fight follows; with 2 the answer is 85, 3 is stored and they fight. From 3 on the answer
        // stays at 86, and at 7 the stored count no longer grows.
        SayPhrase(OffenceAnswer + std::min(offences, 3));
        SetState(State::YibOffences, std::min(offences + 1, kMostOffences));
        if (offences >= kOffencesForgiven)
            SetState(State::BattleFollows, 1);
        break;
    }
    }
}

void YibGreetingAndMenu() {
    // Tested before the place, so enemies at the guard site never reach the guards' menu. No reply
    // is offered: they speak one greeting and the battle follows.
    if (Attitude() == kYibEnemies) {
        UseColorMap(kEnemyMap);
        SayByCounter(State::YibSpaceVisits, EnemyGreeting, 2);
        SetState(State::BattleFollows, 1);
        return;
    }
    if (AtTheGuardSite()) {
        SayByCounter(State::YibGuardVisits, Attitude() == kYibWary ? GuardGreetingWary : GuardGreeting, 2);
        return YibSceneMenu(0);
    }
    // Home and space keep separate counts, so visits to one do not use up the greetings of the
    // other.
    const StateField visits = AtHome() ? State::YibHomeVisits : State::YibSpaceVisits;
    if (Allied()) {
        SayByCounter(visits, AtHome() ? AlliedHomeGreeting : AlliedSpaceGreeting, 4);
        YibAlliedMenu(0);
    } else if (Attitude() == kYibWary) {
        SayByCounter(visits, AtHome() ? WaryHomeGreeting : WarySpaceGreeting, 2);
        YibWaryMenu(0);
    } else {
        SayByCounter(visits, AtHome() ? HomeGreeting : SpaceGreeting, 4);
        YibMenu(0);
    }
}

void YibGreeting() {
    // After the game is won there is only the parade phrase, with no menu, whatever the attitude
    // was.
    if (ActivityWord.code() == ActivityCode::GameWon) {
        SayPhrase(Parade);
        SetState(State::BattleFollows, 0);
        return;
    }
    // Read once and kept, because it is needed both before the greeting, to put the challenge
    // ahead of it, and after, when the field is set.
    const bool firstMeeting = GetState(State::YibFirstChallengeHeard) == 0;
    if (firstMeeting)
        SayPhrase(RecordedChallenge);
    YibGreetingAndMenu();
    if (firstMeeting) {
        // The challenge is a recording: the living Yib's mouth stays shut until it has played.
        SetState(State::YibFirstChallengeHeard, 1);
        // The animation must be allowed again right after the wait, or the greeting that follows
        // the challenge would be spoken with a still mouth.
        AllowTalkAnimation(false);
        TalkUntilPhrase(1);
        AllowTalkAnimation(true);
    }
}

void YibAfterTalk() {
    // A talk that ended in battle leaves them wary, and a first quarrel starts their greetings over.
    const int attitude = Attitude();
    // Enemies are left out so that a battle does not soften them to wary, which would open the way
    // to ending the feud. The flag starts at 1 for strangers, so a talk that never reaches
    // YibFinal counts as a quarrel too.
    if (GetState(State::BattleFollows) != 1 || attitude == kYibEnemies)
        return;
    SetState(State::YibAttitude, kYibWary);
    // Neutral greetings come in runs of four and wary ones in runs of two, on the same counters,
    // so the old counts must not be carried over. Later quarrels while already wary keep their
    // counts.
    if (attitude != kYibWary) {
        SetState(State::YibSpaceVisits, 0);
        SetState(State::YibHomeVisits, 0);
        SetState(State::YibGuardVisits, 0);
    }
}

} // namespace

ConversationDescriptor* PrepareYibConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = YibGreeting;
    descriptor.afterTalk = YibAfterTalk;
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.textValign = SubtitleRise::None;
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    // This variable outlives the conversation, so the topic of the last talk would otherwise lead
    // the next menu.
    currentTopic = 0;
    const bool peaceful = Attitude() == kYibAllies || ActivityWord.code() == ActivityCode::GameWon;
    // A battle is the starting assumption, and YibFinal has to lift it. Allies and a won game
    // start in peace, so breaking off there costs nothing.
    SetState(State::BattleFollows, peaceful ? 0 : 1);
    return &descriptor;
}
