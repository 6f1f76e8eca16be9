// The Wellibo, the players: a touring company that greets the flagship as an audience. They may take the alliance
// into the company and then send it up to four ships once a year from their home. Allied with a gift of ships, they
// set out six months later on their Last Tour, to play before the Corrask Throne, which no fleet survives; news told
// to the fleet on the road turns it back, twice.

#include <algorithm>
#include <array>

#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/gift_date.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/event_queue.h"

namespace {

// Several menus answer with SayPhrase(phrase + 1), so a reply such as ReplyTheStage (78) must stay
// directly below its answer TheStage (79). Runs picked by a counter, such as HomeGreeting 19 to
// 22, must stay unbroken for the same reason.
enum Phrase : std::uint16_t {
    SpindleGiven = 1,
    FirstSpaceGreeting = 7, ///< Then 9, 8 and 10, in that order of meetings.
    SecondSpaceGreeting = 9,
    ThirdSpaceGreeting = 8,
    LastSpaceGreeting = 10,
    AlliedSpaceGreeting = 11, ///< And the seven after it.
    HomeGreeting = 19,        ///< And the three after it.
    AlliedHomeGreeting = 23,  ///< And the seven after it.
    ReplyAnyShips = 31,
    ReplyThroneKills = 36,
    TurnedBack = 37,
    ReplyRebelsCrushed = 38,
    TurnedBackAgain = 39,
    ReplyWhatWillYouPlay = 40,
    ThePlay = 41,
    ReplyWhoIsAboard = 42,
    TheCompany = 43,
    SecondHomeGreeting = 44,
    WaryGreeting = 45,    ///< And the three after it.
    HostileGreeting = 49, ///< And the three after it.
    TourGreeting = 53,    ///< And the seven after it.
    ReplyWaryFight = 61,
    WaryFight = 62,
    ReplyWhyWeFought = 63,
    WhyWeFought = 64,
    ReplyAboutYourselves = 67,
    ReplyApologise = 68,
    ApologyTaken = 69,
    ReplyBeAllies = 70,
    AlliesNow = 71,
    AlliesAway = 72,
    AlliesAtHome = 73,
    ReplyWaryFarewell = 74,
    WaryFarewell = 75,
    ReplyWhatIsThisWorld = 76,
    ThisWorld = 77,
    ReplyTheStage = 78,
    TheStage = 79,
    ReplyTheAudience = 80,
    TheAudience = 81,
    ReplyHeckle = 82,
    Heckled = 83,
    ReplyEnoughOfTheWorld = 84,
    EnoughOfTheWorld = 85,
    ReplyJoinUs = 86,
    ReplyJoinUsMiddle = 87,
    ReplyJoinUsEnd = 88,
    TourProposed = 89,
    ReplyGoWinThem = 90,
    GoingToWinThem = 91,
    ReplyGoCarefully = 92,
    GoingCarefully = 93,
    ReplyThroneDangerous = 94,
    ThroneDangerous = 95,
    ReplyWhyTheCorrask = 96,
    WhyTheCorrask = 97,
    ReplyWhoAreTheZuvenne = 98,
    TheZuvenne = 99,
    ReplyWhereIsTheShrine = 100,
    TheShrine = 101,
    ReplyHowToQuietThem = 102,
    QuietThem = 103,
    ReplyTheNexari = 104,
    TheNexari = 105, ///< And the three after it.
    TheNexariAtLast = 108,
    ReplyWhereIsACaster = 109,
    TheCasters = 110,
    ReplyEnoughOfTheZuvenne = 111,
    EnoughOfTheZuvenne = 112,
    ReplyYourPlays = 113,
    YourPlays = 114,
    ReplyYourRebirths = 115,
    YourRebirths = 116,
    ReplyYourShips = 117,
    YourShips = 118,
    ReplyYourHeckling = 119,
    YourHeckling = 120,
    ReplyTheSpindle = 121,
    TheSpindle = 122,
    ReplyEnoughOfYou = 123,
    EnoughOfYou = 124,
    AboutOurselves = 125,
    ReplyAskTheTour = 126, ///< And two more phrasings, one for each leg.
    TourOnTheRoad = 129,   ///< And the two after it.
    TourComingHome = 132,
    TourHomeAgain = 133,
    ReplyCallThemBack = 134,  ///< And two more phrasings.
    CannotCallThemBack = 137, ///< And the two after it.
    ReplyFirstQuestion = 140,
    FirstAnswer = 141,
    ReplySecondQuestion = 142,
    SecondAnswer = 143,
    ReplyThirdQuestion = 144,
    ThirdAnswer = 145,
    ReplyFirstFight = 146,
    FirstFight = 147,
    ReplyFirstFarewell = 148,
    FirstFarewell = 149,
    ShipsGiven = 150,
    NoRoomForShips = 151,
    ReplyAlliedFarewell = 152,
    AlliedFarewell = 153,
    ReplyHomeFarewell = 154,
    HomeFarewell = 155,
    TourAnnounced = 156,
    NoRoomNow = 157,
    ShipsNow = 158,
    ReplyTourFarewell = 159,
    TourFarewell = 160,
    ReplyTheZuvenne = 161,
    ZuvenneRemarked = 162,
    ReplyShipsDue = 163,
    ShipsAreDue = 164,
    NotYetDue = 165, ///< And the seven after it.
    ReplyGossip = 173,
    Gossip = 174, ///< And the seven after it.
    Parade = 182,
};

// Passed to RaceFleetOp as the size of a gift; the same argument takes FleetOp::FreeEscortPlaces
// when the room is asked for.
constexpr int kWelliboShips = 4;
/// The Last Tour sets out this many months after the alliance with ships.
constexpr std::uint16_t kTourDelayMonths = 6;
/// The news told to the touring fleet, as bits of WelliboTourNews.
constexpr int kNewsThroneKills = 1;
constexpr int kNewsRebelsCrushed = 2;
constexpr int kNewsThePlay = 4;
constexpr int kNewsTheCompany = 8;
// Matches the three phrasings from ReplyAskTheTour, 126 to 128. A count of 3 means that all are
// used up and the question is no longer offered.
constexpr int kMostTourLegsAsked = 3;
constexpr int kFirstGiftYear = 2154;

// Where the date of the last gift is kept. WelliboHomeMenu also reads the month on its own and
// takes zero to mean that no ships have been given yet.
constexpr StoredDateFields kGiftDate{.month = State::WelliboGiftMonth,
                                     .day = State::WelliboGiftDay,
                                     .year = State::WelliboGiftYear,
                                     .baseYear = kFirstGiftYear};

// Not an animation that is played: it just holds the two restart delays that the ambient
// animations below share.
constexpr CommAnimation kRestDelay{.restartDelay = 840, .restartDelayRandom = 2520};

// The block masks name entries by their index in this array: the bow at index 1 blocks bit 2, and
// the eyes at index 2 block bit 1. Moving or inserting an entry means changing the masks too.
constexpr std::array<CommAnimation, 3> kAmbient{{
    // The footlights below the stage run along their row.
    {.firstFrame = 3,
     .frameCount = 4,
     .flags = CommAnimFlag::Circular | CommAnimFlag::RestsForTalk,
     .frameDelay = 28,
     .restartDelay = kRestDelay.restartDelay,
     .restartDelayRandom = kRestDelay.restartDelayRandom},
    // The player sweeps its plumed hat in a bow; the eyes do not roll while it does.
    {.firstFrame = 7,
     .frameCount = 4,
     .flags = CommAnimFlag::YoYo | CommAnimFlag::RestsForTalk,
     .frameDelay = 84,
     .restartDelay = kRestDelay.restartDelay,
     .restartDelayRandom = kRestDelay.restartDelayRandom,
     .blockMask = 1U << 2},
    // The eyes roll up to the gallery and back; the bow waits for them.
    {.firstFrame = 11,
     .frameCount = 3,
     .flags = CommAnimFlag::YoYo | CommAnimFlag::RestsForTalk,
     .frameDelay = 28,
     .restartDelay = kRestDelay.restartDelay,
     .restartDelayRandom = kRestDelay.restartDelayRandom,
     .blockMask = 1U << 1},
}};

// Talking uses frames 1 and 2, while the ambient animations start at frame 3, so the two sets
// share no picture.
constexpr CommAnimation kTalk{.firstFrame = 1,
                              .frameCount = 2,
                              .frameDelay = 56,
                              .frameDelayRandom = 140,
                              .restartDelay = 70,
                              .restartDelayRandom = 420};

// The menus pass one another to OfferReply as handlers and lead back in circles, such as home to
// world and back to home, so they have to be declared before the first is defined.
void WelliboFinalReply(std::uint16_t phrase);
void WelliboHomeMenu(std::uint16_t phrase);
void WelliboWorldMenu(std::uint16_t phrase);
void WelliboTourMenu(std::uint16_t phrase);
void WelliboAboutThemMenu(std::uint16_t phrase);
void WelliboZuvenneMenu(std::uint16_t phrase);

// Zero is the attitude of a first acquaintance, before any alliance or quarrel; the other values
// are the kWellibo constants.
int Attitude() {
    return GetState(State::WelliboAttitude);
}

// A negative TalkSite marks their home, hence the signed read.
bool AtHome() {
    return GetSignedState(State::TalkSite) < 0;
}

// An odd count of voyages means that the fleet is on its way out. Zero, before any tour, is even
// and so does not count as outbound.
bool TourOutbound() {
    return GetState(State::WelliboVoyages) % 2 != 0;
}

/// Ships are due again to allies from the same day of the next year after the last gift.
bool WelliboShipsDue() {
    // The stored date outlives a quarrel, so the attitude has to be tested before it.
    if (Attitude() != kWelliboAllied)
        return false;
    // Allies with no gift on record are due their ships at once.
    const auto last = StoredGiftDate(kGiftDate);
    if (!last)
        return true;
    // A gift on 10 March 2156 makes the next one due on 10 March 2157: the day before gives false,
    // that day and later ones give true.
    CalendarDate due = *last;
    due.year = static_cast<std::uint16_t>(due.year + 1);
    return Today() >= due;
}

// The date moves on only if at least one ship joined. A gift that adds none leaves the ships due,
// so a later visit can try again.
void WelliboGiveShips() {
    if (RaceFleetOp(Race::Wellibo, kWelliboShips) > 0)
        StoreGiftDate(kGiftDate, Today());
}

// Their alliance is their attitude alone: the race list keeps them unallied, so the shipyard never sells their ships;
// they give them once a year instead.
void BecomeAllies() {
    SetState(State::WelliboAttitude, kWelliboAllied);
    // Both counters go back to zero so that the allied greetings begin with their first. It also
    // delays a gift at home: GreetAtHome hands over ships only when the home counter is no longer
    // zero, so the first allied visit gets a greeting instead.
    SetState(State::WelliboSpaceVisits, 0);
    SetState(State::WelliboHomeVisits, 0);
}

/// The first words at their home give the Spindle, a prop of the company's greatest play.
void GiveTheSpindle() {
    SayPhrase(SpindleGiven);
    // This is the state that GreetAtHome and WelliboHomeMenu test before giving the Spindle, so
    // setting it keeps the gift from being repeated.
    SetState(State::SpindleFound, 1);
    SetState(State::SpindleAboard, 1);
}

// Adds one bit and keeps the others: with kNewsThroneKills (1) already told, kNewsThePlay (4)
// makes 5. WelliboMigrationMenu then leaves out both replies.
void SetTourNews(int bit) {
    SetState(State::WelliboTourNews, GetState(State::WelliboTourNews) | bit);
}

/// The company sets out on its tour, allied, with ships for the flagship if it has room for them.
void SendOnTour(std::uint16_t phrase) {
    SayPhrase(phrase == ReplyGoWinThem ? GoingToWinThem : GoingCarefully);
    SayPhrase(TourAnnounced);
    BecomeAllies();
    // WelliboFirstMenu advances this same counter when a stranger asks for ships, so it is cleared
    // to let the allied refusals begin at NotYetDue.
    SetState(State::WelliboShipsAsked, 0);
    // The departure is the same kind of event that TellOfTheTour schedules without delay to turn
    // the fleet round.
    ScheduleEvent(EventTime::Relative, {.months = kTourDelayMonths}, EventKind::MoveWelliboFleet);
    if (RaceFleetOp(Race::Wellibo, FleetOp::FreeEscortPlaces) != 0) {
        SayPhrase(ShipsNow);
        // The words said so far are played out before the ships are added, so the fleet changes
        // after the announcement and not during it.
        TalkUntilPhrase(kAllPages);
        WelliboGiveShips();
    } else {
        // No date is stored on this path, so ships count as due from now on. GreetAtHome can give
        // them on a later visit with room, once one allied greeting has been heard.
        SayPhrase(NoRoomNow);
    }
}

/// News told to the touring fleet, and what it is asked of its play, each marked among the tour's news.
void TellOfTheTour(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyThroneKills:
    case ReplyRebelsCrushed:
        // The news turns the fleet round on the spot: the next step of the tour runs now.
        SayPhrase(phrase == ReplyThroneKills ? TurnedBack : TurnedBackAgain);
        ScheduleEvent(EventTime::Relative, {}, EventKind::MoveWelliboFleet);
        // The bit lasts beyond this talk and keeps the same news from being offered to the fleet
        // again.
        SetTourNews(phrase == ReplyThroneKills ? kNewsThroneKills : kNewsRebelsCrushed);
        break;
    // WelliboFinalReply passes on four replies, so what is left for this branch is
    // ReplyWhatWillYouPlay or ReplyWhoIsAboard.
    default:
        SayPhrase(phrase == ReplyWhatWillYouPlay ? ThePlay : TheCompany);
        SetTourNews(phrase == ReplyWhatWillYouPlay ? kNewsThePlay : kNewsTheCompany);
        break;
    }
}

// Ends the talk, since it offers no further replies. BattleFollows is cleared first because
// PrepareWelliboConversation sets it to 1 for anyone but allies, and the cases that lead to a
// fight set it again. WelliboAfterTalk then reads the result.
void WelliboFinalReply(std::uint16_t phrase) {
    SetState(State::BattleFollows, 0);
    switch (phrase) {
    case ReplyWaryFight:
        SayPhrase(WaryFight);
        SetState(State::BattleFollows, 1);
        break;
    // The alliance made away from their home; at home WelliboWaryMenu sends the same reply to
    // WelliboHomeMenu, where the talk goes on.
    case ReplyBeAllies:
        SayPhrase(AlliesNow);
        SayPhrase(AlliesAway);
        BecomeAllies();
        SetState(State::WelliboShipsAsked, 0);
        break;
    case ReplyWaryFarewell:
        SayPhrase(WaryFarewell);
        break;
    case ReplyHeckle:
        SayPhrase(Heckled);
        // Set directly, because WelliboAfterTalk leaves a hostile attitude alone and would
        // otherwise turn this battle into mere wariness.
        SetState(State::WelliboAttitude, kWelliboHostile);
        SetState(State::BattleFollows, 1);
        break;
    case ReplyGoWinThem:
    case ReplyGoCarefully:
        SendOnTour(phrase);
        break;
    case ReplyFirstFight:
        SayPhrase(FirstFight);
        SetState(State::BattleFollows, 1);
        break;
    case ReplyFirstFarewell:
        SayPhrase(FirstFarewell);
        break;
    case ReplyAlliedFarewell:
        SayPhrase(AlliedFarewell);
        break;
    case ReplyHomeFarewell:
        SayPhrase(HomeFarewell);
        break;
    case ReplyTourFarewell:
        SayPhrase(TourFarewell);
        break;
    case ReplyThroneKills:
    case ReplyRebelsCrushed:
    case ReplyWhatWillYouPlay:
    case ReplyWhoIsAboard:
        TellOfTheTour(phrase);
        break;
    default:
        break;
    }
}

// The greeting enters with phrase 0, which matches no answer and simply brings up the replies.
// Each question then returns to this menu with its own number.
void WelliboWaryMenu(std::uint16_t phrase) {
    // The answers are named one by one because they do not all follow their replies:
    // ReplyAboutYourselves is 67, but AboutOurselves is 125.
    const auto answer = [phrase](std::uint16_t says) {
        SayPhrase(says);
        DisablePhrase(phrase);
    };
    if (phrase == ReplyWhyWeFought)
        answer(WhyWeFought);
    else if (phrase == ReplyAboutYourselves)
        answer(AboutOurselves);
    else if (phrase == ReplyApologise)
        answer(ApologyTaken);
    // The apology is the condition for an alliance. While it is still enabled it takes the place
    // of ReplyBeAllies, and once it has been said the offer of alliance appears in its stead.
    if (PhraseEnabled(ReplyApologise))
        OfferReply(ReplyApologise, WelliboWaryMenu);
    else
        OfferReply(ReplyBeAllies, AtHome() ? WelliboHomeMenu : WelliboFinalReply);
    OfferReply(ReplyWaryFight, WelliboFinalReply);
    OfferIfEnabled(ReplyWhyWeFought, WelliboWaryMenu);
    OfferIfEnabled(ReplyAboutYourselves, WelliboWaryMenu);
    OfferReply(ReplyWaryFarewell, WelliboFinalReply);
}

/// A question about the tour at their home: under way it tells how far the fleet has got, and on its way back that
/// it is coming home.
void AnswerTourQuestion() {
    // OfferTourQuestions holds the question back while this is set, so one stretch of the tour is
    // not asked about twice.
    SetState(State::WelliboVoyageTold, 1);
    if (TourOutbound()) {
        SayByCounter(State::WelliboTourOutTold, TourOnTheRoad, 3);
    } else if (GetState(State::WelliboTourHomeTold) == 0) {
        // The first question after the fleet has turned homeward hears that it is coming; any
        // later one hears that it is back.
        SayPhrase(TourComingHome);
        SetState(State::WelliboTourHomeTold, 1);
    } else {
        SayPhrase(TourHomeAgain);
    }
    // The count stops at 3, so 2 becomes 3 and 3 stays 3. OfferTourQuestions adds it to
    // ReplyAskTheTour, and 126 + 3 would already be the answer TourOnTheRoad.
    SetState(State::WelliboTourAsked, std::min(GetState(State::WelliboTourAsked) + 1, kMostTourLegsAsked));
    // The first phrasing stands for all three: whichever was spoken, its number is the one
    // switched off and the one OfferTourQuestions tests.
    DisablePhrase(ReplyAskTheTour);
}

// Gives at most one reply about the tour at a time. The plea to call the fleet back comes up only
// after the tour question has been answered, and only while the fleet is outbound.
void OfferTourQuestions() {
    if (GetState(State::WelliboVoyageUnderWay) == 0)
        return;
    if (PhraseEnabled(ReplyAskTheTour) && GetState(State::WelliboVoyageTold) == 0) {
        // The count picks the phrasing: 0 gives 126, 1 gives 127 and 2 gives 128.
        const int asked = GetState(State::WelliboTourAsked);
        if (asked < kMostTourLegsAsked)
            OfferReply(static_cast<std::uint16_t>(ReplyAskTheTour + asked), WelliboHomeMenu);
    } else if (!PhraseEnabled(ReplyAskTheTour) && PhraseEnabled(ReplyCallThemBack) && TourOutbound()) {
        // Needs WelliboRecallAsked to stay within 0 to 2, since 134 + 3 is already the answer
        // CannotCallThemBack.
        OfferReply(static_cast<std::uint16_t>(ReplyCallThemBack + GetState(State::WelliboRecallAsked)),
                   WelliboHomeMenu);
    }
}

void OfferJoinUs() {
    // Builds one reply from three phrases, with the commander's name after the first and the
    // ship's name after the second. The join has to come before the offer, which takes its text
    // from the shared buffer but keeps the number ReplyJoinUs.
    JoinPhrases(shared_phrase_buf, {{ReplyJoinUs, GameState.flagship.commanderName.data()},
                                    {ReplyJoinUsMiddle, GameState.flagship.shipName.data()},
                                    {ReplyJoinUsEnd, nullptr}});
    OfferReply(ReplyJoinUs, WelliboTourMenu, shared_phrase_buf);
}

// The hub of the talk at home. The submenus return to it with their closing reply, which is
// answered first; the list is then built afresh from the current state, so a change made by the
// answer already shows in it.
void WelliboHomeMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyBeAllies:
        SayPhrase(AlliesNow);
        // A wary visitor is sent to WelliboWaryMenu before GreetAtHome can run, so the Spindle may
        // still be owed when peace is made.
        if (GetState(State::SpindleFound) == 0)
            GiveTheSpindle();
        SayPhrase(AlliesAtHome);
        BecomeAllies();
        break;
    case ReplyEnoughOfTheWorld:
        SayPhrase(EnoughOfTheWorld);
        break;
    case ReplyEnoughOfTheZuvenne:
        SayPhrase(EnoughOfTheZuvenne);
        break;
    case ReplyEnoughOfYou:
        SayPhrase(EnoughOfYou);
        break;
    // The reply arrives under the number of the phrasing that was offered, so all three lead to
    // the same answer.
    case ReplyAskTheTour:
    case ReplyAskTheTour + 1:
    case ReplyAskTheTour + 2:
        AnswerTourQuestion();
        break;
    case ReplyCallThemBack:
    case ReplyCallThemBack + 1:
    case ReplyCallThemBack + 2:
        SayByCounter(State::WelliboRecallAsked, CannotCallThemBack, 3);
        DisablePhrase(ReplyCallThemBack);
        break;
    // Comes to this menu only when ZuvenneWatchLifted is set; otherwise the reply opens
    // WelliboZuvenneMenu, which makes the same remark and then takes questions.
    case ReplyTheZuvenne:
        SayPhrase(ZuvenneRemarked);
        DisablePhrase(ReplyTheZuvenne);
        break;
    default:
        break;
    }
    // The attitude is read after the answer above, so an alliance made a moment ago already hides
    // this topic, and with it the chance to heckle.
    if (PhraseEnabled(ReplyWhatIsThisWorld) && Attitude() == 0)
        OfferReply(ReplyWhatIsThisWorld, WelliboWorldMenu);
    OfferTourQuestions();
    // The proposal of the tour stays open until the first gift of ships stores a date, whether
    // that gift comes with the tour or from GreetAtHome.
    if (GetState(State::WelliboGiftMonth) == 0)
        OfferJoinUs();
    OfferIfEnabled(ReplyAboutYourselves, WelliboAboutThemMenu);
    if (PhraseEnabled(ReplyTheZuvenne))
        OfferReply(ReplyTheZuvenne, GetState(State::ZuvenneWatchLifted) != 0 ? WelliboHomeMenu : WelliboZuvenneMenu);
    // More than a goodbye: for a visitor who was not allied when the talk began, BattleFollows is
    // still 1 until WelliboFinalReply clears it.
    OfferReply(ReplyHomeFarewell, WelliboFinalReply);
}

void WelliboAlliedMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyShipsDue:
        // Away from home they only confirm that ships are due. The handing over, and the new date,
        // belong to GreetAtHome.
        if (WelliboShipsDue())
            SayPhrase(ShipsAreDue);
        else
            SayByCounter(State::WelliboShipsAsked, NotYetDue, 8);
        DisablePhrase(ReplyShipsDue);
        break;
    case ReplyTheNexari: {
        // Counts 0 to 3 through phrases 105 to 108, one step for each time it is asked. At 2 it
        // says 107 and stores 3; at 3 it says TheNexariAtLast (108) and sets WelliboTermTalkDone
        // instead, which ends the topic and keeps the sum from running past 108.
        const int told = GetState(State::WelliboTermTalk);
        SayPhrase(TheNexari + told);
        if (told == 0) {
            // Other talks may have taken these further; the Wellibo only open them.
            if (GetState(State::VelgorBargainQuestion) == 0)
                SetState(State::VelgorBargainQuestion, 1);
            if (GetState(State::NexariRumours) == 0)
                SetState(State::NexariRumours, 1);
        }
        if (told < 3)
            SetState(State::WelliboTermTalk, told + 1);
        else
            SetState(State::WelliboTermTalkDone, 1);
        DisablePhrase(ReplyTheNexari);
        break;
    }
    case ReplyGossip:
        SayByCounter(State::WelliboGossip, Gossip, 8);
        DisablePhrase(ReplyGossip);
        break;
    default:
        break;
    }
    OfferIfEnabled(ReplyShipsDue, WelliboAlliedMenu);
    if (PhraseEnabled(ReplyTheNexari) && GetState(State::WelliboTermTalkDone) == 0)
        OfferReply(ReplyTheNexari, WelliboAlliedMenu);
    OfferIfEnabled(ReplyGossip, WelliboAlliedMenu);
    OfferReply(ReplyAlliedFarewell, WelliboFinalReply);
}

void WelliboFirstMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyFirstQuestion:
    case ReplySecondQuestion:
    case ReplyThirdQuestion:
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
        break;
    case ReplyAnyShips:
        // The same refusals that allies hear before their ships are due.
        SayByCounter(State::WelliboShipsAsked, {NotYetDue, NotYetDue + 1, NotYetDue + 5, NotYetDue + 6});
        DisablePhrase(ReplyAnyShips);
        break;
    default:
        break;
    }
    // The second question shows up only after the first has been asked, in its place.
    if (PhraseEnabled(ReplyFirstQuestion))
        OfferReply(ReplyFirstQuestion, WelliboFirstMenu);
    else if (PhraseEnabled(ReplySecondQuestion))
        OfferReply(ReplySecondQuestion, WelliboFirstMenu);
    // The challenge to fight takes the place of the third question, so it cannot be chosen until
    // that one has been asked.
    if (PhraseEnabled(ReplyThirdQuestion))
        OfferReply(ReplyThirdQuestion, WelliboFirstMenu);
    else
        OfferReply(ReplyFirstFight, WelliboFinalReply);
    OfferIfEnabled(ReplyAnyShips, WelliboFirstMenu);
    OfferReply(ReplyFirstFarewell, WelliboFinalReply);
}

// Takes no phrase because no reply leads back to it: each goes to WelliboFinalReply, so a meeting
// carries one piece of news or one question. The farewell is unconditional and keeps the list from
// being empty when all four bits are set.
void WelliboMigrationMenu() {
    const int told = GetState(State::WelliboTourNews);
    if ((told & kNewsThroneKills) == 0)
        OfferReply(ReplyThroneKills, WelliboFinalReply);
    if ((told & kNewsThePlay) == 0)
        OfferReply(ReplyWhatWillYouPlay, WelliboFinalReply);
    if ((told & kNewsRebelsCrushed) == 0)
        OfferReply(ReplyRebelsCrushed, WelliboFinalReply);
    if ((told & kNewsTheCompany) == 0)
        OfferReply(ReplyWhoIsAboard, WelliboFinalReply);
    OfferReply(ReplyTourFarewell, WelliboFinalReply);
}

void WelliboWorldMenu(std::uint16_t phrase) {
    // Disabling the opening question as well as the two inner ones keeps WelliboHomeMenu from
    // offering this topic again after the return.
    if (phrase == ReplyWhatIsThisWorld || phrase == ReplyTheStage || phrase == ReplyTheAudience) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    OfferIfEnabled(ReplyTheStage, WelliboWorldMenu);
    OfferIfEnabled(ReplyTheAudience, WelliboWorldMenu);
    OfferReply(ReplyHeckle, WelliboFinalReply);
    OfferReply(ReplyEnoughOfTheWorld, WelliboHomeMenu);
}

// Offers no way back to the home menu: the two questions return to this list, and both remaining
// replies send the company on its tour.
void WelliboTourMenu(std::uint16_t phrase) {
    if (phrase == ReplyJoinUs) {
        SayPhrase(TourProposed);
    } else if (phrase == ReplyThroneDangerous || phrase == ReplyWhyTheCorrask) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    OfferReply(ReplyGoWinThem, WelliboFinalReply);
    OfferReply(ReplyGoCarefully, WelliboFinalReply);
    OfferIfEnabled(ReplyThroneDangerous, WelliboTourMenu);
    OfferIfEnabled(ReplyWhyTheCorrask, WelliboTourMenu);
}

// The opening reply is not disabled when it is answered, so the captain can leave and come back
// while questions remain.
void WelliboAboutThemMenu(std::uint16_t phrase) {
    if (phrase == ReplyAboutYourselves) {
        SayPhrase(AboutOurselves);
    } else if (phrase >= ReplyYourPlays && phrase <= ReplyTheSpindle) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    bool offered = false;
    // Offers the reply if it is still enabled and reports whether it did, which lets the calls
    // below fall through to a follow-up question.
    const auto offer = [&offered](std::uint16_t reply) {
        if (!PhraseEnabled(reply))
            return false;
        OfferReply(reply, WelliboAboutThemMenu);
        offered = true;
        return true;
    };
    // The rebirths come up once the plays have been asked about, and the heckling likewise follows
    // the ships, so at most three questions are listed at once.
    if (!offer(ReplyYourPlays))
        offer(ReplyYourRebirths);
    if (!offer(ReplyYourShips))
        offer(ReplyYourHeckling);
    offer(ReplyTheSpindle);
    OfferReply(ReplyEnoughOfYou, WelliboHomeMenu);
    if (!offered)
        DisablePhrase(ReplyAboutYourselves);
}

// Unlike the talk about themselves, this shows all its open questions together. When none is left,
// the opening reply is disabled and the topic disappears from WelliboHomeMenu.
void WelliboZuvenneMenu(std::uint16_t phrase) {
    if (phrase == ReplyTheZuvenne) {
        SayPhrase(ZuvenneRemarked);
    } else if (phrase == ReplyWhoAreTheZuvenne || phrase == ReplyWhereIsTheShrine || phrase == ReplyHowToQuietThem ||
               phrase == ReplyWhereIsACaster) {
        SayPhrase(phrase + 1);
        DisablePhrase(phrase);
    }
    bool offered = false;
    for (const std::uint16_t question :
         {ReplyWhoAreTheZuvenne, ReplyWhereIsTheShrine, ReplyHowToQuietThem, ReplyWhereIsACaster}) {
        if (PhraseEnabled(question)) {
            OfferReply(question, WelliboZuvenneMenu);
            offered = true;
        }
    }
    OfferReply(ReplyEnoughOfTheZuvenne, WelliboHomeMenu);
    if (!offered)
        DisablePhrase(ReplyTheZuvenne);
}

void GreetAtHome() {
    // The Spindle and the second greeting exclude each other within one visit. Either is followed
    // by the ordinary greeting or the gift below.
    if (GetState(State::SpindleFound) == 0) {
        GiveTheSpindle();
    } else if (GetState(State::WelliboSecondHomeGreeting) == 0 && Today().year > kFirstDay.year &&
               GetState(State::NexariHuntUnderWay) == 0) {
        SayPhrase(SecondHomeGreeting);
        SetState(State::WelliboSecondHomeGreeting, 1);
    }
    // Zero means that no allied greeting has been heard since BecomeAllies cleared the counter;
    // the gift waits for that one.
    const int visits = GetState(State::WelliboHomeVisits);
    if (Attitude() == 0) {
        SayByCounter(State::WelliboHomeVisits, HomeGreeting, 4);
    } else if (visits != 0 && WelliboShipsDue()) {
        // The counter waits while ships are due, given or not.
        if (RaceFleetOp(Race::Wellibo, FleetOp::FreeEscortPlaces) != 0) {
            SayPhrase(ShipsGiven);
            WelliboGiveShips();
        } else {
            SayPhrase(NoRoomForShips);
        }
    } else {
        SayByCounter(State::WelliboHomeVisits, AlliedHomeGreeting, 8);
    }
    WelliboHomeMenu(0);
}

// The order of the tests decides who is heard. Quarrels come before the home test, so a wary or
// hostile visitor gets no Spindle and no ships. The tour comes before the alliance because
// SendOnTour makes them allies, and the allied greeting would otherwise hide the tour talk.
void WelliboGreeting() {
    if (ActivityWord.code() == ActivityCode::GameWon) {
        SayPhrase(Parade);
        SetState(State::BattleFollows, 0);
        return;
    }
    if (Attitude() == kWelliboHostile) {
        // Hostile, wary, allied and first greetings in space all count in WelliboSpaceVisits,
        // which is why a change of attitude to allied or wary clears it.
        SayByCounter(State::WelliboSpaceVisits, HostileGreeting, 4);
        SetState(State::BattleFollows, 1);
        return;
    }
    if (Attitude() == kWelliboWary) {
        SayByCounter(State::WelliboSpaceVisits, WaryGreeting, 4);
        return WelliboWaryMenu(0);
    }
    if (AtHome())
        return GreetAtHome();
    if (TourOutbound()) {
        SayByCounter(State::WelliboTourGreetings, TourGreeting, 8);
        return WelliboMigrationMenu();
    }
    if (Attitude() == kWelliboAllied) {
        SayByCounter(State::WelliboSpaceVisits, AlliedSpaceGreeting, 8);
        return WelliboAlliedMenu(0);
    }
    SayByCounter(State::WelliboSpaceVisits,
                 {FirstSpaceGreeting, SecondSpaceGreeting, ThirdSpaceGreeting, LastSpaceGreeting});
    WelliboFirstMenu(0);
}

void WelliboAfterTalk() {
    // A talk that ended in battle leaves them wary, and a first quarrel starts their greetings over.
    const int attitude = Attitude();
    // Hostility is the worse state and must not be softened to wariness by another battle.
    if (GetState(State::BattleFollows) != 1 || attitude == kWelliboHostile)
        return;
    SetState(State::WelliboAttitude, kWelliboWary);
    // Compares the attitude read before the write above. A repeated quarrel keeps the counters, so
    // the wary greetings move on instead of starting over.
    if (attitude != kWelliboWary) {
        SetState(State::WelliboSpaceVisits, 0);
        SetState(State::WelliboHomeVisits, 0);
    }
}

} // namespace

// Fills in the caller's descriptor and returns a pointer to that same object. No transition is
// set, so that field stays as the caller left it.
ConversationDescriptor* PrepareWelliboConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = WelliboGreeting;
    descriptor.afterTalk = WelliboAfterTalk;
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    // The starting value holds until a greeting or a final reply changes it: strangers begin at 1
    // just like the wary and the hostile, and only allies or a won game begin in peace.
    const bool peaceful = Attitude() == kWelliboAllied || ActivityWord.code() == ActivityCode::GameWon;
    SetState(State::BattleFollows, peaceful ? 0 : 1);
    return &descriptor;
}
