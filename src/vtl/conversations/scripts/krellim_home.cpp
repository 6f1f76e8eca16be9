// The Safe Ones, the elders of the Krellim at their home world. Strangers who know no word of theirs are fired on;
// the name of Pibbet, their exile, opens a long road to their friendship. Their ships wait for an omen, the last vesper
// leaving their sky; once it has, they go with the flagship, and six months later they close their world for ever.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_moods.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/event_queue.h"

namespace {

// Runs the talk as a set of menus that hand over to one another. KrellimHomeGreeting picks an
// opening from the saved state, and the menu it calls says an answer and offers replies, each
// carrying the function that will receive it. Replies go round the menus until one reaches
// KrellimHomeFinalReply, which offers nothing more and settles whether BattleFollows stands;
// KrellimHomeAfterTalk then turns a fight into lasting wariness. The phrase numbers are also used
// in sums, as some answers are found by adding to a reply's number, so those runs must keep their
// order and spacing.
enum Phrase : std::uint16_t {
    ReplyEndHisExile = 1,
    ExileEnded = 2,
    ReplyWhyExiled = 3,
    WhyExiled = 4,
    ReplyFinishIt = 5,
    FinishIt = 6,
    ReplyPathFarewell = 7,
    PathFarewell = 8,
    ReplyWaryFarewell = 9,
    WaryFarewell = 10,
    ReplyWhyNoVisitors = 11,
    WhyNoVisitors = 12,
    WaryGreeting = 13,
    ReplyNoMoreFighting = 14,
    SayWhatYouCameFor = 15,
    PathGreeting = 16,
    HostileGreeting = 17,
    StrangerGreeting = 18,
    StrangerAgain = 19,
    ReplyIntroduce = 20,
    ReplyIntroduceMiddle = 21,
    ReplyIntroduceEnd = 22,
    ReplyNobodySentUs = 23,
    ReplyWeComeInPeace = 24,
    ReplyWeAreLost = 25,
    ReplyWeSeekAllies = 26,
    ReplyStandAside = 27,
    ReplyPibbetsName = 28,
    NotTheWord = 29,
    NamesAreNoWord = 30,
    ReplyWhoAreTheSafeOnes = 31,
    WhoWeAre = 32,
    PibbetsNameHeard = 33,
    ReplyPibbetLives = 34,
    PibbetLives = 35,
    ReplyPibbetFliesWithUs = 36,
    PibbetMayComeHome = 37,
    ReplyStandWithUs = 38,
    AskInOurWay = 39,
    FireBetweenUs = 40,
    ReplyEndTheFeud = 41,
    FeudEnded = 42,
    ReplyWhatIsThisWorld = 43,
    ThisWorld = 44,
    ReplyWhenWillYouGo = 45,
    WhenWeGo = 46,
    ReplyAlliedFarewell = 47,
    AlliedFarewell = 48,
    ReplyAskAboutKrellim = 49, ///< And the four after it, answered from AboutKrellim on.
    ReplyEnoughQuestions = 54,
    AsYouWish = 55,
    AboutKrellim = 56,
    ReplyWhyVespers = 61,
    WhyVespers = 62,
    ReplyTaskFarewell = 63,
    OfferGreeting = 64,
    TaskFarewell = 65,
    ReplyNothingToBeDone = 67,
    OneThingToBeDone = 68,
    ReplyWhatOfTheVelgor = 69,
    OfTheVelgor = 70,
    ReplyCowards = 71,
    CowardsFight = 72,
    ReplyWhatDoYouFear = 73,
    WhatWeFear = 74,
    ReplyWhatDoYouWant = 75,
    WhatWeWant = 76,
    ReplyWhatWouldYouGive = 77,
    WhatWeGive = 78,
    ReplyHearOurTerms = 79,
    HearOurOfferFirst = 80,
    ReplyWhyAChorus = 81,
    WhyAChorus = 82,
    ReplyWhyKeepYourShips = 84,
    WhyWeKeepOurShips = 85,
    ReplyWhatDoYouOffer = 86,
    NotBeforeTheOmen = 87,
    TheOffer = 88,
    ReplyDeclineTheOffer = 89,
    OfferDeclined = 90,
    ReplyComeWithUsNow = 91,
    ReplyAcceptFriendship = 92,
    FriendsNamed = 93,
    ReplyAfterTheOmen = 94,
    ReplyYourSkyIsEmpty = 95,
    WeComeWithYou = 96,
    AfterTheOmen = 98,
    ReplyThinkOnIt = 99,
    ThinkOnIt = 100,
    TaskGreeting = 101,
    ReplyNameTheTask = 102,
    ReplyItIsDone = 103,
    TheTask = 104,
    WeWillLook = 105,
    ReplyVespersTaken = 106,
    SkyThinner = 111,
    TaskPendingGreeting = 112,
    YouLied = 113,
    ReplyJoinedFarewell = 114, ///< And the two after it, by how often they have greeted the flagship.
    JoinedFarewell = 117,
    JoinedGreeting = 118, ///< And the two after it.
    ReplyWhereWillShipsGo = 121,
    ReplyWhatShieldIsThis = 123,
    ReplyWhyWaitSixMonths = 125,
    ReplyWhatOfPibbet = 127,
    ReplyWillYouComeBack = 129,
    ReplyWhatShouldWeSay = 131,
    ReplyComeNow = 133,
    WeComeAndThenWeGo = 134,
    AlliedGreeting = 135, ///< And the two after it.
    ReplyWhatOfTheTerm = 138,
    TermTold = 139, ///< And the four after it, one a talk.
    ReplyTellOfTheKrellim = 144,
    AskOfTheKrellim = 145,
};

/// The second colour map: the hall's lights warm from their guard.
constexpr int kOpenMood = 1;
constexpr int kMoodFadeTicks = 210;
// Bound to the layout of Phrase: the questions fill 49 to 53 and their answers 56 to 60. A sixth
// would run into ReplyEnoughQuestions at 54.
constexpr int kAboutKrellimQuestions = 5;
// Answers 139 to 143. SafeOnesTermTalk counts from 0, so the value 2 stands for the third answer,
// and the values run one past the last answer, to kTermClosed.
constexpr int kTermAnswers = 5;
constexpr int kBargainTold = 2;  ///< SafeOnesTermTalk: its answer tells of the Velgor and Nexari's bargain.
constexpr int kTermFollowUp = 4; ///< SafeOnesTermTalk: one more question may be asked.
constexpr int kTermClosed = 5;   ///< SafeOnesTermTalk: they will say no more of it.
constexpr EventDate kWithdrawalDelay{.months = 6};

constexpr std::uint8_t kCircular = AnimBit(CommAnimFlag::Circular);
constexpr std::uint8_t kYoYo = AnimBit(CommAnimFlag::YoYo);

constexpr std::array<CommAnimation, 14> kAmbient{{
    // The three elders blink, each in its own time.
    Animation(1, 3, kCircular, 42, 0, 840, 2520, 0),
    Animation(4, 5, kCircular, 42, 0, 840, 2520, 0),
    Animation(9, 4, kCircular, 42, 0, 840, 2520, 0xC00),
    // In the high window the vespers wheel, one comes down to the sill, and the light swells: one at a time.
    Animation(13, 6, kCircular, 42, 0, 42, 0, 0x30),
    Animation(19, 3, kYoYo, 42, 0, 840, 2520, 0x28),
    Animation(22, 4, kYoYo, 84, 28, 84, 28, 0x418),
    // The right elder lifts its crest, and seldom the left.
    Animation(26, 3, kYoYo, 84, 28, 8400, 2520, 0x400),
    Animation(29, 3, kYoYo, 84, 28, 8400, 2520, 0),
    // A high flame runs round the ring of omen lamps, and the front lamp flares.
    Animation(32, 7, kCircular, 42, 0, 42, 0, 0x600),
    Animation(39, 3, kYoYo, 42, 0, 840, 2520, 0x500),
    // The middle elder spreads its hands over the lamps, while the others keep still; the right elder raises a hand.
    Animation(42, 4, kYoYo, 84, 28, 28, 0, 0xB64),
    Animation(46, 4, kYoYo, 84, 28, 84, 28, 0x404),
    // A seam of light runs along the shield-hoop that they mean to close over their world, and the hoop flares.
    Animation(50, 6, kCircular, 42, 0, 42, 0, 0x2000),
    Animation(56, 3, kYoYo, 42, 0, 840, 2520, 0x1000),
}};

// The menus name one another as receivers of replies, in circles, so they are declared before any
// body. A menu takes the reply just chosen, or 0 when the greeting opens the talk with it.
void KrellimHomeFinalReply(std::uint16_t phrase);
void KrellimHomeFirstMenu(std::uint16_t phrase);
void KrellimHomePathMenu(std::uint16_t phrase);
void KrellimHomeAllyMenu(std::uint16_t phrase);
void KrellimHomeWaryMenu(std::uint16_t phrase);
void KrellimHomeOfferMenu(std::uint16_t phrase);
void KrellimHomeJoinMenu(std::uint16_t phrase);
void KrellimHomeAlliedMenu(std::uint16_t phrase);
void KrellimHomeLoreMenu(std::uint16_t phrase);
void KrellimHomeRequestMenu(std::uint16_t phrase);

int Attitude() {
    return GetState(State::KrellimAttitude);
}

bool IsSet(StateField field) {
    return GetState(field) != 0;
}

/// The way by Pibbet's name was walked by the player, not only heard of from the Tabrisk.
bool PathWalked() {
    // KrellimSecondCounter serves several purposes, and here it holds a marker: with the path
    // open, no Pibbet site and the counter at kPibbetsStoryTold, the way is known by hearsay
    // alone. Speaking the name to the elders sets the counter to 0, after which this gives true.
    return IsSet(State::KrellimPathOpen) &&
           (GetState(State::PibbetSite) != 0 || GetState(State::KrellimSecondCounter) != kPibbetsStoryTold);
}

// Raises only the flag. In a final reply it has to come after KrellimHomeFinalReply has cleared
// that flag, or the battle would be lost.
void Fight() {
    SetState(State::BattleFollows, 1);
}

// Leaves BattleFollows alone, so peace made in the middle of a talk, as by ReplyEndTheFeud, still
// needs a final reply to clear a flag raised when the talk was prepared.
void MakePeace() {
    SetState(State::KrellimAttitude, kKrellimAtPeace);
    SetState(State::KrellimGreetings, 0);
}

/// The omen is complete: their ships will go with the flagship.
void JoinTheFlagship() {
    // The counter may still hold a value from the earlier talks; at 0 it makes the JoinedGreeting
    // lines start from the first.
    SetState(State::KrellimSecondCounter, 0);
    SetState(State::KrellimGreetings, 0);
    SetState(State::SafeOnesJoining, 1);
    SetState(State::KrellimAttitude, kKrellimAtPeace);
}

/// The last words of a talk that parts in peace; false for a reply that is no such farewell.
bool SayFarewell(std::uint16_t phrase) {
    // These answers change no state of their own, so a declined or postponed offer is still open
    // at the next visit. The three joined farewells differ in the player's words but share one
    // answer.
    constexpr std::array<std::pair<std::uint16_t, std::uint16_t>, 9> farewells{{
        {ReplyPathFarewell, PathFarewell},
        {ReplyWaryFarewell, WaryFarewell},
        {ReplyAlliedFarewell, AlliedFarewell},
        {ReplyTaskFarewell, TaskFarewell},
        {ReplyDeclineTheOffer, OfferDeclined},
        {ReplyThinkOnIt, ThinkOnIt},
        {ReplyJoinedFarewell, JoinedFarewell},
        {ReplyJoinedFarewell + 1, JoinedFarewell},
        {ReplyJoinedFarewell + 2, JoinedFarewell},
    }};
    for (const auto& [reply, answer] : farewells) {
        if (reply == phrase) {
            SayPhrase(answer);
            return true;
        }
    }
    // Tells KrellimHomeFinalReply to try the other kinds of ending.
    return false;
}

/// The words that end a talk in battle: a stranger's that are not the word, and an insult.
bool AnswerWithFire(std::uint16_t phrase) {
    // Each case only picks the words; the flag is raised once, below the switch. A new case that
    // should not end in battle belongs in another function.
    switch (phrase) {
    case ReplyFinishIt:
        SayPhrase(FinishIt);
        break;
    case ReplyIntroduce:
    case ReplyStandAside:
        SayPhrase(NamesAreNoWord);
        break;
    case ReplyNobodySentUs:
    case ReplyWeComeInPeace:
    case ReplyWeAreLost:
    case ReplyWeSeekAllies:
        SayPhrase(NotTheWord);
        break;
    case ReplyCowards:
        SayPhrase(CowardsFight);
        break;
    default:
        // Returns before Fight, so a reply that is none of these leaves BattleFollows at 0 and
        // passes on to AnswerTheAlliance.
        return false;
    }
    Fight();
    return true;
}

/// The words that bind the Safe Ones to the flagship: friendship, the omen's task, and their ships sent with it.
void AnswerTheAlliance(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyAcceptFriendship:
        SayPhrase(FriendsNamed);
        // Friendship alone sends no ships. It makes the next greeting lead to
        // KrellimHomeRequestMenu, where the task is named.
        SetState(State::SafeOnesFriends, 1);
        MakePeace();
        break;
    // This reply can come before any friendship, so SafeOnesFriends may still be 0 when they join.
    // KrellimHomeGreeting therefore tests SafeOnesJoining before it asks about friends.
    case ReplyYourSkyIsEmpty:
        SayPhrase(WeComeWithYou);
        JoinTheFlagship();
        break;
    case ReplyNameTheTask:
    case ReplyItIsDone:
        SayPhrase(phrase == ReplyNameTheTask ? TheTask : WeWillLook);
        // With every vesper already taken, either reply makes them join at once, and no promise or
        // claim is recorded. Otherwise naming the task stores kVespersPromised and saying that it
        // is done stores kVespersClaimed, so a stored claim was untrue when it was made.
        if (IsSet(State::VespersAllTaken))
            JoinTheFlagship();
        else
            SetState(State::SafeOnesOmenTask, phrase == ReplyNameTheTask ? kVespersPromised : kVespersClaimed);
        break;
    case ReplyComeNow:
        SayPhrase(WeComeAndThenWeGo);
        // From here RaceAllied should answer for them, and the greeting tests it before
        // SafeOnesJoining, which stays set.
        RaceFleetOp(Race::Krellim, FleetOp::Ally);
        // The date is relative, so the six months run from this reply and not from the day the
        // omen was completed.
        ScheduleEvent(EventTime::Relative, kWithdrawalDelay, EventKind::KrellimWithdrawal);
        // The same counter chose the JoinedGreeting lines; cleared, it lets the AlliedGreeting
        // lines start from their first.
        SetState(State::KrellimSecondCounter, 0);
        SetState(State::KrellimGreetings, 0);
        break;
    default:
        break;
    }
}

// Receives the replies that end a talk. Only one of the three helpers answers: farewells first,
// then the words that bring fire, and whatever is left goes to the alliance.
void KrellimHomeFinalReply(std::uint16_t phrase) {
    // Preparation raised the flag unless they were at peace, so it is lowered before the reply is
    // judged. A wary people can thus be left without a fight, while Fight may raise it again just
    // below.
    SetState(State::BattleFollows, 0);
    if (!SayFarewell(phrase) && !AnswerWithFire(phrase))
        AnswerTheAlliance(phrase);
}

void KrellimHomeFirstMenu(std::uint16_t phrase) {
    if (phrase == 0) {
        // The greeting is chosen before the counter is set to 1; the other way round, each
        // stranger would be met with StrangerAgain. Later passes through this menu carry a reply,
        // not 0, and leave the counter as it is.
        SayPhrase(GetState(State::KrellimSecondCounter) == 1 ? StrangerAgain : StrangerGreeting);
        SetState(State::KrellimSecondCounter, 1);
    } else if (phrase == ReplyWhoAreTheSafeOnes) {
        SayPhrase(WhoWeAre);
        DisablePhrase(ReplyWhoAreTheSafeOnes);
    }
    // Once Pibbet's site or the path is known, the name replaces all the stranger's replies. Those
    // replies, offered further down, each end in battle through AnswerWithFire, so without the
    // name there is no peaceful way out of this menu.
    if (GetState(State::PibbetSite) != 0 || IsSet(State::KrellimPathOpen)) {
        OfferReply(ReplyPibbetsName, KrellimHomePathMenu);
        OfferIfEnabled(ReplyWhoAreTheSafeOnes, KrellimHomeFirstMenu);
        return;
    }
    // One reply is put together from three phrases with the commander's and the ship's names
    // between them. The last piece has no name after it, hence the nullptr. The result lies in a
    // shared buffer, which OfferReply is given as the reply's text.
    JoinPhrases(shared_phrase_buf, {{ReplyIntroduce, GameState.flagship.commanderName.data()},
                                    {ReplyIntroduceMiddle, GameState.flagship.shipName.data()},
                                    {ReplyIntroduceEnd, nullptr}});
    OfferReply(ReplyIntroduce, KrellimHomeFinalReply, shared_phrase_buf);
    for (const std::uint16_t reply :
         {ReplyNobodySentUs, ReplyWeComeInPeace, ReplyWeSeekAllies, ReplyWeAreLost, ReplyStandAside})
        OfferReply(reply, KrellimHomeFinalReply);
}

void SayPathAnswer(std::uint16_t phrase) {
    switch (phrase) {
    case 0:
        SayPhrase(PathGreeting);
        break;
    case ReplyPibbetsName:
        // Speaking the name is what opens the path for good. Clearing the counter also wipes the
        // hearsay marker, so PathWalked holds from now on and the next greeting can pass over
        // KrellimHomeFirstMenu.
        SayPhrase(PibbetsNameHeard);
        FadeToColorMap(kOpenMood, kMoodFadeTicks);
        SetState(State::KrellimPathOpen, 1);
        SetState(State::KrellimSecondCounter, 0);
        break;
    case ReplyEndHisExile:
    case ReplyPibbetFliesWithUs:
        SayPhrase(phrase == ReplyEndHisExile ? ExileEnded : PibbetMayComeHome);
        // Both ways of bringing him home end in the same state, at which OfferPibbetsMatter stops
        // offering anything about him.
        SetState(State::PibbetSite, kPibbetSettled);
        DisablePhrase(phrase);
        break;
    case ReplyWhyExiled:
    case ReplyPibbetLives:
    // Comes here only when the attitude is not 0; at 0, KrellimHomePathMenu sends this reply to
    // KrellimHomeAllyMenu, where it gets another answer.
    case ReplyStandWithUs:
    case ReplyWhatOfTheVelgor: {
        constexpr std::array<std::pair<std::uint16_t, std::uint16_t>, 4> answers{{{ReplyWhyExiled, WhyExiled},
                                                                                  {ReplyPibbetLives, PibbetLives},
                                                                                  {ReplyStandWithUs, FireBetweenUs},
                                                                                  {ReplyWhatOfTheVelgor, OfTheVelgor}}};
        for (const auto& [reply, answer] : answers)
            if (reply == phrase)
                SayPhrase(answer);
        DisablePhrase(phrase);
        break;
    }
    default:
        break;
    }
}

/// What they ask about Pibbet, while his exile is not yet settled.
void OfferPibbetsMatter() {
    const int pibbet = GetState(State::PibbetSite);
    // Any other site value, whether he has not been met or is already settled, leaves nothing to
    // ask.
    if (pibbet != kPibbetHailing && pibbet != kPibbetMet)
        return;
    // He must first be said to live; until then the other replies are held back. After that, a
    // Krellim escort in the fleet opens the plea that he flies with the flagship, and without one
    // the player may ask to end his exile, or why he was sent away.
    if (PhraseEnabled(ReplyPibbetLives)) {
        OfferReply(ReplyPibbetLives, KrellimHomePathMenu);
    } else if (RaceFleetOp(Race::Krellim, FleetOp::HasEscort) != 0) {
        OfferIfEnabled(ReplyPibbetFliesWithUs, KrellimHomePathMenu);
    } else if (PhraseEnabled(ReplyEndHisExile)) {
        OfferReply(ReplyEndHisExile, KrellimHomePathMenu);
        OfferIfEnabled(ReplyWhyExiled, KrellimHomePathMenu);
    }
}

void KrellimHomePathMenu(std::uint16_t phrase) {
    SayPathAnswer(phrase);
    // With an attitude of 0 the request for help goes straight on to the ally menu. Otherwise it
    // is first answered here with FireBetweenUs and disabled, and on the next pass ReplyEndTheFeud
    // takes its place as the way forward.
    if (Attitude() == 0)
        OfferReply(ReplyStandWithUs, KrellimHomeAllyMenu);
    else if (PhraseEnabled(ReplyStandWithUs))
        OfferReply(ReplyStandWithUs, KrellimHomePathMenu);
    else
        OfferReply(ReplyEndTheFeud, KrellimHomeAllyMenu);
    OfferPibbetsMatter();
    // The insult appears only after the question about the Velgor has been used up, and choosing
    // it leads to battle.
    if (PhraseEnabled(ReplyWhatOfTheVelgor))
        OfferReply(ReplyWhatOfTheVelgor, KrellimHomePathMenu);
    else
        OfferReply(ReplyCowards, KrellimHomeFinalReply);
    OfferReply(ReplyPathFarewell, KrellimHomeFinalReply);
}

// Entered by a request for help or by the end of the feud, from the path menu or the wary one. It
// offers no final reply: the way on is through its questions to KrellimHomeOfferMenu.
void KrellimHomeAllyMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyStandWithUs:
        SayPhrase(AskInOurWay);
        break;
    case ReplyEndTheFeud:
        SayPhrase(FeudEnded);
        FadeToColorMap(kOpenMood, kMoodFadeTicks);
        // Has to be done here, since KrellimHomeFinalReply never sees this reply. Without it they
        // would stay wary, and the next greeting would open with the feud again.
        MakePeace();
        break;
    case ReplyWhatIsThisWorld:
    case ReplyWhatDoYouFear:
    case ReplyWhatDoYouWant:
    case ReplyWhatWouldYouGive:
    case ReplyWhyAChorus:
        // Each of these questions is answered by the phrase after it.
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
        break;
    default:
        break;
    }
    // The three questions come one at a time, in this order, and the terms are offered only when
    // none is left. Asking about fear (73) brings answer 74 and disables 73, so the next pass
    // offers the question of what they want (75).
    if (!OfferFirstEnabled({ReplyWhatDoYouFear, ReplyWhatDoYouWant, ReplyWhatWouldYouGive}, KrellimHomeAllyMenu))
        OfferReply(ReplyHearOurTerms, KrellimHomeOfferMenu);
    OfferIfEnabled(ReplyWhyAChorus, KrellimHomeAllyMenu);
    OfferIfEnabled(ReplyWhatIsThisWorld, KrellimHomeAllyMenu);
}

// Peace takes two steps: ReplyNoMoreFighting brings this menu back, and only then is
// ReplyEndTheFeud offered.
void KrellimHomeWaryMenu(std::uint16_t phrase) {
    if (phrase == 0) {
        SayPhrase(WaryGreeting);
        OfferReply(ReplyNoMoreFighting, KrellimHomeWaryMenu);
    } else if (phrase == ReplyNoMoreFighting) {
        SayPhrase(SayWhatYouCameFor);
        OfferReply(ReplyEndTheFeud, KrellimHomeAllyMenu);
    }
    // Offered on both passes, so the player can fight or part at either step. The farewell lowers
    // BattleFollows but leaves the attitude wary.
    OfferReply(ReplyFinishIt, KrellimHomeFinalReply);
    OfferReply(ReplyWaryFarewell, KrellimHomeFinalReply);
}

void KrellimHomeOfferMenu(std::uint16_t phrase) {
    switch (phrase) {
    // The greeting opens this menu only when SafeOnesOfferHeard is set, so the question about the
    // offer is spent. The plea for ships is likewise withdrawn if it was made in an earlier talk,
    // which brings the replies to accept or decline forward at once.
    case 0:
        SayPhrase(OfferGreeting);
        DisablePhrase(ReplyWhatDoYouOffer);
        if (IsSet(State::SafeOnesShipsAsked))
            DisablePhrase(ReplyComeWithUsNow);
        break;
    case ReplyWhyNoVisitors:
    case ReplyWhyKeepYourShips:
        SayPhrase(phrase == ReplyWhyNoVisitors ? WhyNoVisitors : WhyWeKeepOurShips);
        DisablePhrase(phrase);
        break;
    case ReplyHearOurTerms:
        SayPhrase(HearOurOfferFirst);
        break;
    case ReplyWhatDoYouOffer:
        SayPhrase(TheOffer);
        // Makes later greetings return to the offer, and takes ReplyWhyKeepYourShips out of this
        // menu.
        SetState(State::SafeOnesOfferHeard, 1);
        DisablePhrase(ReplyWhatDoYouOffer);
        break;
    case ReplyComeWithUsNow:
        // The answer to the plea for their ships is the line before the offer's.
        SayPhrase(NotBeforeTheOmen);
        SetState(State::SafeOnesShipsAsked, 1);
        DisablePhrase(ReplyComeWithUsNow);
        DisablePhrase(ReplyWhyKeepYourShips);
        break;
    default:
        break;
    }
    // The order of these tests sets the stages. The offer has to be heard first. An empty sky then
    // replaces the bargaining and lets them join directly. Failing that, the plea for ships has to
    // be made and refused before friendship can be accepted or declined.
    if (PhraseEnabled(ReplyWhatDoYouOffer)) {
        OfferReply(ReplyWhatDoYouOffer, KrellimHomeOfferMenu);
    } else if (IsSet(State::VespersAllTaken)) {
        OfferReply(ReplyYourSkyIsEmpty, KrellimHomeFinalReply);
    } else if (PhraseEnabled(ReplyComeWithUsNow)) {
        OfferReply(ReplyThinkOnIt, KrellimHomeFinalReply);
        OfferReply(ReplyComeWithUsNow, KrellimHomeOfferMenu);
    } else {
        OfferReply(ReplyThinkOnIt, KrellimHomeFinalReply);
        OfferReply(ReplyDeclineTheOffer, KrellimHomeFinalReply);
        OfferReply(ReplyAcceptFriendship, KrellimHomeFinalReply);
    }
    if (PhraseEnabled(ReplyWhyKeepYourShips) && !IsSet(State::SafeOnesOfferHeard))
        OfferReply(ReplyWhyKeepYourShips, KrellimHomeOfferMenu);
    OfferIfEnabled(ReplyWhyNoVisitors, KrellimHomeOfferMenu);
}

void KrellimHomeRequestMenu(std::uint16_t phrase) {
    // Can be read once for the whole pass, as only a final reply changes the task. It means a
    // promise here, because the greeting meets a claim with YouLied instead of this menu.
    const bool taskTaken = GetState(State::SafeOnesOmenTask) != 0;
    switch (phrase) {
    case 0:
        SayPhrase(taskTaken ? TaskPendingGreeting : TaskGreeting);
        break;
    case ReplyWhyVespers:
    case ReplyAfterTheOmen:
    case ReplyVespersTaken:
        SayPhrase(phrase == ReplyWhyVespers ? WhyVespers : phrase == ReplyAfterTheOmen ? AfterTheOmen : SkyThinner);
        DisablePhrase(phrase);
        break;
    default:
        break;
    }
    if (taskTaken) {
        OfferIfEnabled(ReplyWhyVespers, KrellimHomeRequestMenu);
        OfferReply(ReplyItIsDone, KrellimHomeFinalReply);
    } else {
        OfferReply(ReplyNameTheTask, KrellimHomeFinalReply);
    }
    // With the omen complete there is no farewell to offer: ReplyNameTheTask or ReplyItIsDone,
    // whichever was offered above, makes them join.
    if (IsSet(State::VespersAllTaken))
        return;
    OfferIfEnabled(ReplyAfterTheOmen, KrellimHomeRequestMenu);
    if (IsSet(State::VesperTaken))
        OfferIfEnabled(ReplyVespersTaken, KrellimHomeRequestMenu);
    OfferReply(ReplyTaskFarewell, KrellimHomeFinalReply);
}

void KrellimHomeJoinMenu(std::uint16_t phrase) {
    if (phrase == 0)
        SayByCounter(State::KrellimSecondCounter, JoinedGreeting, 3);
    // The questions stand on odd numbers from 121 to 131, each followed by its answer, so 127 is
    // answered by 128. ReplyComeNow, at 133, lies outside the range and goes to the final reply.
    if (phrase >= ReplyWhereWillShipsGo && phrase <= ReplyWhatShouldWeSay) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    // While any of these four questions is left, one is offered together with a farewell, and the
    // plea to come now is held back. Once all are answered, the farewell gives way to ReplyComeNow
    // and two optional questions.
    if (OfferFirstEnabled({ReplyWhereWillShipsGo, ReplyWhatShieldIsThis, ReplyWhyWaitSixMonths, ReplyWhatOfPibbet},
                          KrellimHomeJoinMenu)) {
        // Read after the greeting has been said by the same counter. A value of 1 gives reply 114,
        // 2 gives 115 and anything else 116.
        const int greeted = GetState(State::KrellimSecondCounter);
        OfferReply(greeted == 1   ? ReplyJoinedFarewell
                   : greeted == 2 ? ReplyJoinedFarewell + 1
                                  : ReplyJoinedFarewell + 2,
                   KrellimHomeFinalReply);
        return;
    }
    OfferIfEnabled(ReplyWillYouComeBack, KrellimHomeJoinMenu);
    OfferIfEnabled(ReplyWhatShouldWeSay, KrellimHomeJoinMenu);
    OfferReply(ReplyComeNow, KrellimHomeFinalReply);
}

/// The Term, told over several talks. The third answer names the bargain behind it, which opens questions elsewhere.
void TellOfTheTerm() {
    const int told = GetState(State::SafeOnesTermTalk);
    // The cap keeps the last answer in use after the count has passed it: a count of 2 says 141,
    // while 4 and 5 both say 143.
    SayPhrase(TermTold + std::min(told, kTermAnswers - 1));
    if (told == kBargainTold) {
        // Another people may have taken these questions further already; they are only opened here.
        if (GetState(State::VelgorBargainQuestion) == 0)
            SetState(State::VelgorBargainQuestion, 1);
        if (GetState(State::NexariRumours) == 0)
            SetState(State::NexariRumours, 1);
    }
    // The count stops at kTermFollowUp and only ReplyNothingToBeDone takes it to kTermClosed.
    // Without this test the last answer would close the matter by itself, or carry the count past
    // its end.
    if (told < kTermFollowUp)
        SetState(State::SafeOnesTermTalk, told + 1);
    // Allows one answer a talk, though the count has already moved on for the next.
    DisablePhrase(ReplyWhatOfTheTerm);
}

void KrellimHomeAlliedMenu(std::uint16_t phrase) {
    switch (phrase) {
    case 0:
        SayByCounter(State::KrellimSecondCounter, AlliedGreeting, 3);
        break;
    case ReplyWhenWillYouGo:
        SayPhrase(WhenWeGo);
        DisablePhrase(ReplyWhenWillYouGo);
        break;
    case ReplyEnoughQuestions:
        SayPhrase(AsYouWish);
        break;
    case ReplyNothingToBeDone:
        SayPhrase(OneThingToBeDone);
        // Closes the follow-up for good: the count no longer equals kTermFollowUp, so the reply is
        // not offered again, and TellOfTheTerm leaves the count where it is.
        SetState(State::SafeOnesTermTalk, kTermClosed);
        break;
    case ReplyWhatOfTheTerm:
        TellOfTheTerm();
        break;
    default:
        break;
    }
    // The fourth answer raises the count from 3 to 4, so this reply can appear in that same talk,
    // just after the answer, as well as in later ones until it is used.
    if (GetState(State::SafeOnesTermTalk) == kTermFollowUp)
        OfferReply(ReplyNothingToBeDone, KrellimHomeAlliedMenu);
    OfferIfEnabled(ReplyWhatOfTheTerm, KrellimHomeAlliedMenu);
    OfferIfEnabled(ReplyWhenWillYouGo, KrellimHomeAlliedMenu);
    OfferIfEnabled(ReplyTellOfTheKrellim, KrellimHomeLoreMenu);
    OfferReply(ReplyAlliedFarewell, KrellimHomeFinalReply);
}

// A side room of the allied menu. ReplyEnoughQuestions is always offered, so the player can go
// back even when each question has been asked.
void KrellimHomeLoreMenu(std::uint16_t phrase) {
    if (phrase == ReplyTellOfTheKrellim) {
        SayPhrase(AskOfTheKrellim);
    } else if (phrase >= ReplyAskAboutKrellim && phrase < ReplyAskAboutKrellim + kAboutKrellimQuestions) {
        // The distance from the first question is carried over to the answers: question 51 is 2
        // past 49, so it gets answer 58.
        SayPhrase(AboutKrellim + (phrase - ReplyAskAboutKrellim));
        DisablePhrase(phrase);
    }
    int offered = 0;
    for (int question = 0; question < kAboutKrellimQuestions; ++question) {
        const auto reply = static_cast<std::uint16_t>(ReplyAskAboutKrellim + question);
        if (PhraseEnabled(reply)) {
            OfferReply(reply, KrellimHomeLoreMenu);
            ++offered;
        }
    }
    OfferReply(ReplyEnoughQuestions, KrellimHomeAlliedMenu);
    // Nothing was left to offer on this pass, so the allied menu, once returned to, no longer
    // leads here.
    if (offered == 0)
        DisablePhrase(ReplyTellOfTheKrellim);
}

// The order of the tests carries meaning, for several of these states can hold at once. Hostility
// and a walked path grown wary come before any friendship, so a fight after the offer has to be
// mended first. A wary people whose path was not walked falls through, and may be met as strangers
// again.
void KrellimHomeGreeting() {
    const int attitude = Attitude();
    if (attitude == kKrellimHostile) {
        SayPhrase(HostileGreeting);
        Fight();
    } else if (attitude == kKrellimWary && PathWalked()) {
        KrellimHomeWaryMenu(0);
    } else if (RaceAllied(Race::Krellim)) {
        ShowColorMapFirst(kOpenMood);
        KrellimHomeAlliedMenu(0);
    } else if (IsSet(State::SafeOnesJoining)) {
        ShowColorMapFirst(kOpenMood);
        KrellimHomeJoinMenu(0);
    } else if (!IsSet(State::SafeOnesFriends)) {
        // Tested before the path, so a player who has heard the offer returns to it and does not
        // go through the earlier questions again.
        if (IsSet(State::SafeOnesOfferHeard)) {
            ShowColorMapFirst(kOpenMood);
            KrellimHomeOfferMenu(0);
        } else if (PathWalked()) {
            ShowColorMapFirst(kOpenMood);
            KrellimHomePathMenu(0);
        } else {
            KrellimHomeFirstMenu(0);
        }
    } else if (GetState(State::SafeOnesOmenTask) < kVespersClaimed) {
        ShowColorMapFirst(kOpenMood);
        KrellimHomeRequestMenu(0);
    } else {
        SayPhrase(YouLied);
        // Hostility set here is kept: KrellimHomeAfterTalk returns early on it and does not soften
        // it to wariness.
        SetState(State::KrellimAttitude, kKrellimHostile);
        // Needed because friends are normally at peace, and preparation then left BattleFollows at
        // 0.
        Fight();
    }
}

void KrellimHomeAfterTalk() {
    // A fight leaves them wary, and a first quarrel starts their counts over.
    const int attitude = Attitude();
    if (GetState(State::BattleFollows) != 1 || attitude == kKrellimHostile)
        return;
    SetState(State::KrellimAttitude, kKrellimWary);
    // Only the change to wariness clears the counts; fights with a people already wary keep them.
    // For a stranger fired on at the first visit this wipes the 1 written by KrellimHomeFirstMenu.
    if (attitude != kKrellimWary) {
        SetState(State::KrellimGreetings, 0);
        SetState(State::KrellimSecondCounter, 0);
    }
}

} // namespace

// Fills in the caller's descriptor and returns its address, so nothing is allocated here and the
// caller keeps ownership.
ConversationDescriptor* PrepareKrellimHomeConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = KrellimHomeGreeting;
    descriptor.afterTalk = KrellimHomeAfterTalk;
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.altMusicKey = "comm.safeones.music";
    // Added with an or, so flags already set in the descriptor are kept.
    descriptor.musicFlags |= kPlayAltMusic;
    descriptor.ambientCount = kAmbient.size();
    // The descriptor's own array has to have room for all the entries of kAmbient; the copy does
    // not check it.
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.transition = {};
    descriptor.talk = {};
    // Battle is the default unless they are at peace, so a talk that never reaches a final reply
    // still ends in one. This has to be set before the greeting runs, as the greeting may raise
    // the flag itself.
    SetState(State::BattleFollows, Attitude() == kKrellimAtPeace ? 0 : 1);
    return &descriptor;
}
