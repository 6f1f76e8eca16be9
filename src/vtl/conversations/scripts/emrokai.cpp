// The Emrokai, the racers: they respect only what beats them. They count the ships the player burns, and at
// twenty-five they offer alliance and let the player choose how they will be greeted from then on. One line of
// questions ends in the start of their great race, the Burn; their sacred course holds the Vandrope.

#include <algorithm>
#include <array>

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
#include "vtl/travel/clock/event_queue.h"

namespace {

enum Phrase : std::uint16_t {
    SpaceGreeting = 1, ///< And the three after it.
    HomeGreeting = 5,  ///< And the three after it.
    ReplyWhoAreYou = 9,
    ReplyTellMore = 10,
    WhoWeAre = 11,
    MoreOfUs = 12, ///< And the two after it.
    ReplyWhatPrize = 15,
    ThePrize = 16,
    ReplyWhoRaces = 17,
    WhoRaces = 18,
    ReplyWhereTo = 19,
    WhereTo = 20,
    ReplyWhenIsIt = 21,
    WhenItIs = 22,
    ReplyStartTheBurn = 23,
    BurnStarts = 24,
    BurnGreetingFirst = 25, ///< 25, 27, 29 for its three legs, each followed by the later greeting of that leg.
    CourseGreeting = 31,    ///< And the one after it.
    ReplySlow = 33,
    SlowAnswered = 34,
    ReplyStillSlow = 35,
    StillSlowAnswered = 36,
    ReplyWhatTrophy = 37,
    TheTrophy = 38,
    ReplyMayISeeIt = 39,
    SeeItOnTheCourse = 40,
    ReplyWhoWon = 41,
    WhoWon = 42,
    ReplyWhatNow = 43,
    BurnIsOver = 44,
    ReplyChallenge = 45,
    ChallengeTaken = 46,
    ReplyChallengeAgain = 47,
    ChallengeTakenAgain = 48,
    ReplyRaceForIt = 49,
    RaceForItHailed = 50,
    ReplyRaceNow = 51,
    RaceNow = 52,
    ReplyCheer = 53,
    CheerTaken = 54,
    ReplyCheerLouder = 55,
    CheerLouderTaken = 56,
    ReplyTakeTheVandrope = 57,
    VandropeDefended = 58,
    ReplyLeaveTheCourse = 59,
    CourseDefended = 60,
    VandropeTakenGreeting = 61, ///< And the one after it.
    AllianceOffer = 63,
    SixteenBurned = 64,      ///< The tally follows, then TallyOfHulls and SixteenBurnedEnd.
    EightBurned = 65,        ///< The tally follows, then TallyOfHulls and EightBurnedEnd.
    AlliedGreetingSets = 66, ///< Four sets of four, in the order of EmrokaiGreetingStyle.
    AlliedSpaceHail = 82,    ///< Each hail is a pair with the chosen hail between: space, home, course.
    AlliedHomeHail = 84,
    AlliedCourseHail = 86,
    ReplyHowIsTheCourse = 88,
    CourseToday = 89,
    ReplyLapRecord = 90,
    LapRecord = 91,
    ReplyLetMeWalk = 92,
    WalkTheCourse = 93,
    ReplyTellOfYou = 94,
    AlliedLore = 95, ///< And the three after it.
    AskPaint = 99,
    ReplyRedPaint = 100,
    RedPaint = 101,
    ReplyGoldPaint = 102,
    GoldPaint = 103,
    ReplyBluePaint = 104,
    BluePaint = 105,
    PaintRecorded = 106,
    ReplyBareHull = 107,
    BareHull = 108,
    ReplyHowIsMyPaint = 109,
    PaintTalk = 110, ///< Two for each paint: the first asking, and every later one.
    ReplyFarewell = 118,
    AlliedFarewell = 119, ///< And the three after it.
    ReplyGreetAsRival = 123,
    GreetAsRival = 124,
    ReplyGreetAsChampion = 125,
    GreetAsChampion = 126,
    ReplyGreetAsCrew = 127,
    GreetAsCrew = 128,
    ReplyGreetQuietly = 129,
    GreetQuietly = 130,
    AskHail = 131,
    ReplyHailRacer = 135,
    HailRacer = 136,
    ReplyHailBurner = 137,
    HailBurner = 138,
    ReplyHailByName = 139,
    ReplyHailByNameEnd = 140,
    HailByName = 141, ///< The captain's name follows, then NameHailEnd.
    BurnerHail = 142,
    RacerHail = 143,
    CaptainHail = 144,       ///< The captain's name follows, then NameHailEnd.
    WarGreetingAllied = 150, ///< And the one after it.
    WarGreeting = 152,       ///< And the one after it.
    Parade = 154,
    TallyOfHulls = 155, ///< After a number; the phrase said next goes on in its page.
    EightBurnedEnd = 156,
    SixteenBurnedEnd = 157,
    NameHailEnd = 158,    ///< After the captain's name; the phrase said next goes on in its page.
    QuietSpaceHail = 159, ///< The quiet greeting's openings of the three hails, in the order of space, home, course.
    QuietBurnerHail = 162,
    QuietRacerHail = 163,
    QuietCaptainHail = 164, ///< The captain's name follows, then QuietNameEnd.
    QuietNameEnd = 165,
};

/// Burned Emrokai ships: a remark at each of the first two, and the offer at the last.
constexpr int kFirstRemark = 8;
constexpr int kSecondRemark = 16;
constexpr int kAllianceOffered = 25;

constexpr int kNoRemark = 0;
constexpr int kFirstRemarkMade = 1;
constexpr int kSecondRemarkMade = 2;

/// EmrokaiRaceTalk: the step that offers the start of the Burn, and the one after the line is over.
constexpr int kBurnOffered = 4;
constexpr int kRaceLineDone = 5;

/// EmrokaiMigration: the three legs of the Burn, the Burn over, and its end told.
constexpr int kLastBurnLeg = 3;
constexpr int kBurnOver = 4;
constexpr int kBurnTold = 5;

/// EmrokaiGreetingStyle: the quiet hello the player asked for.
constexpr int kQuietStyle = 3;

constexpr int kPaintAsked = 4;
constexpr int kPaintChoices = 4;

constexpr std::uint8_t kRandom = AnimBit(CommAnimFlag::Random);
constexpr std::uint8_t kCircular = AnimBit(CommAnimFlag::Circular);
constexpr std::uint8_t kYoYo = AnimBit(CommAnimFlag::YoYo);
constexpr std::uint8_t kRestsForTalk = AnimBit(CommAnimFlag::RestsForTalk);

constexpr std::array<CommAnimation, 8> kAmbient{{
    // The eyes dart behind the goggles, as if reading a course.
    Animation(8, 4, kRandom, 56, 56, 56, 56, 1U << 4),
    // The lap lamps on the dash run down the line.
    Animation(12, 9, kCircular, 42, 0, 840, 2520, 0),
    // The exhaust behind the seat flares and gutters.
    Animation(21, 6, kRandom, 42, 0, 840, 2520, 0),
    // A blink behind the goggles.
    Animation(27, 3, kYoYo, 42, 0, 840, 2520, 1U << 4),
    // A glove wipes the soot from the goggles; never while the racer talks.
    Animation(30, 12, kCircular | kRestsForTalk, 70, 0, 840, 840, (1U << 0) | (1U << 3) | (1U << 5)),
    // The hand opens the throttle and eases it back.
    Animation(42, 5, kYoYo, 84, 28, 840, 2520, (1U << 4) | (1U << 6)),
    // The heat gauge by the throttle climbs and falls.
    Animation(47, 5, kYoYo, 84, 28, 840, 2520, 1U << 5),
    // Sparks stream past the canopy.
    Animation(52, 4, kRandom, 42, 0, 42, 0, 0),
}};

constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 7, .frameDelay = 56, .restartDelay = 70};

void EmrokaiFinalReply(std::uint16_t phrase);
void EmrokaiAlliedMenu(std::uint16_t phrase);
void EmrokaiAllySecondChoice(std::uint16_t phrase);
void EmrokaiAllyFirstChoice(std::uint16_t phrase);
void EmrokaiSpecialPlaceMenu(std::uint16_t phrase);
void EmrokaiMainMenu(std::uint16_t phrase);

bool AtHome() {
    return (GetState(State::TalkSite) & kWorldSite) != 0;
}

bool OnTheCourse() {
    return (GetState(State::TalkSite) & kGuardSite) != 0;
}

bool Allied() {
    return GetState(State::EmrokaiAllied) != 0;
}

void SetBattle(bool battle) {
    SetState(State::BattleFollows, battle ? 1 : 0);
}

/// The hail the player chose when allying, softly for the quiet greeting; nothing when none was chosen.
void SayChosenHail(bool quiet) {
    switch (GetState(State::EmrokaiHail)) {
    case 1:
        return SayPhrase(quiet ? QuietRacerHail : RacerHail);
    case 2:
        return SayPhrase(quiet ? QuietBurnerHail : BurnerHail);
    case 3:
        SayPhrase(quiet ? QuietCaptainHail : CaptainHail);
        SayPhrase(kCommanderNamePhrase);
        return AppendPhrase(quiet ? QuietNameEnd : NameHailEnd);
    default:
        return;
    }
}

void EmrokaiOfferAlliance() {
    SetState(State::EmrokaiGreetings, 0);
    SetState(State::EmrokaiAllied, 1);
    SetState(State::EmrokaiRaceTalk, 0);
    RaceFleetOp(Race::Emrokai, FleetOp::Ally);
    OfferReply(ReplyGreetAsRival, EmrokaiAllyFirstChoice);
    OfferReply(ReplyGreetAsChampion, EmrokaiAllyFirstChoice);
    OfferReply(ReplyGreetAsCrew, EmrokaiAllyFirstChoice);
    OfferReply(ReplyGreetQuietly, EmrokaiAllyFirstChoice);
}

void EmrokaiAllyFirstChoice(std::uint16_t phrase) {
    struct Choice {
        std::uint16_t reply;
        std::uint16_t answer;
        int style;
    };
    constexpr std::array<Choice, 4> kChoices{{
        {ReplyGreetAsRival, GreetAsRival, 0},
        {ReplyGreetAsCrew, GreetAsCrew, 1},
        {ReplyGreetAsChampion, GreetAsChampion, 2},
        {ReplyGreetQuietly, GreetQuietly, 3},
    }};
    for (const Choice& choice : kChoices) {
        if (choice.reply == phrase) {
            SayPhrase(choice.answer);
            SetState(State::EmrokaiGreetingStyle, choice.style);
        }
    }
    SayPhrase(AskHail);
    OfferReply(ReplyHailRacer, EmrokaiAllySecondChoice);
    OfferReply(ReplyHailBurner, EmrokaiAllySecondChoice);
    JoinPhrases(shared_phrase_buf,
                {{ReplyHailByName, GameState.flagship.commanderName.data()}, {ReplyHailByNameEnd, nullptr}});
    OfferReply(ReplyHailByName, EmrokaiAllySecondChoice, shared_phrase_buf);
}

void EmrokaiAllySecondChoice(std::uint16_t phrase) {
    if (phrase == ReplyHailRacer) {
        SayPhrase(HailRacer);
        SetState(State::EmrokaiHail, 1);
    } else if (phrase == ReplyHailBurner) {
        SayPhrase(HailBurner);
        SetState(State::EmrokaiHail, 2);
    } else if (phrase == ReplyHailByName) {
        SetState(State::EmrokaiHail, 3);
        SayPhrase(HailByName);
        SayPhrase(kCommanderNamePhrase);
        AppendPhrase(NameHailEnd);
    }
    SayPhrase(AskPaint);
    OfferReply(ReplyBareHull, EmrokaiFinalReply);
    OfferReply(ReplyRedPaint, EmrokaiFinalReply);
    OfferReply(ReplyGoldPaint, EmrokaiFinalReply);
    OfferReply(ReplyBluePaint, EmrokaiFinalReply);
}

void ChoosePaint(std::uint16_t answer, int paint) {
    SayPhrase(answer);
    SetState(State::EmrokaiPaint, (GetState(State::EmrokaiPaint) & kPaintAsked) | paint);
    SayPhrase(PaintRecorded);
    SetBattle(false);
}

void EmrokaiFinalReply(std::uint16_t phrase) {
    SetBattle(true);
    switch (phrase) {
    case ReplyStartTheBurn:
        SayPhrase(BurnStarts);
        SetBattle(false);
        ScheduleEvent(EventTime::Relative, {}, EventKind::MoveEmrokaiFleet);
        SetState(State::EmrokaiRaceTalk, kRaceLineDone);
        break;
    case ReplySlow:
        SayPhrase(SlowAnswered);
        SetState(State::EmrokaiSlowTaunted, 1);
        break;
    case ReplyChallenge:
        SayPhrase(ChallengeTaken);
        SetState(State::EmrokaiChallenged, 1);
        break;
    case ReplyStillSlow:
    case ReplyChallengeAgain:
    case ReplyRaceNow:
    case ReplyTakeTheVandrope:
    case ReplyLeaveTheCourse:
        SayPhrase(phrase + 1);
        break;
    case ReplyLetMeWalk:
        SayPhrase(WalkTheCourse);
        SetState(State::EmrokaiCourseOpen, 1);
        SetBattle(false);
        break;
    case ReplyRedPaint:
        return ChoosePaint(RedPaint, 1);
    case ReplyGoldPaint:
        return ChoosePaint(GoldPaint, 2);
    case ReplyBluePaint:
        return ChoosePaint(BluePaint, 3);
    case ReplyBareHull:
        return ChoosePaint(BareHull, 0);
    case ReplyFarewell:
        SayByCounter(State::EmrokaiRaceTalk, AlliedFarewell, 4);
        SetBattle(false);
        break;
    default:
        break;
    }
}

void OfferRaceLine() {
    const int step = GetState(State::EmrokaiRaceTalk);
    constexpr std::array<std::uint16_t, 4> kLine{ReplyWhatPrize, ReplyWhoRaces, ReplyWhereTo, ReplyWhenIsIt};
    if (step < kBurnOffered) {
        OfferReply(kLine[static_cast<std::size_t>(step)], EmrokaiMainMenu);
    } else if (step == kBurnOffered) {
        // While the Nexari hunt, the Emrokai will not start their race: the last step is passed over.
        if (GetState(State::NexariHuntUnderWay) != 0)
            SetState(State::EmrokaiRaceTalk, kRaceLineDone);
        else
            OfferReply(ReplyStartTheBurn, EmrokaiFinalReply);
    }
}

/// The Emrokai's menu: their lore, the race of the Burn and its trophy, and the taunt and challenge that end the talk.
void OfferMainMenu() {
    if (GetState(State::EmrokaiLoreTalk) == 0)
        OfferReply(ReplyWhoAreYou, EmrokaiMainMenu);
    else if (PhraseEnabled(ReplyTellMore))
        OfferReply(ReplyTellMore, EmrokaiMainMenu);
    OfferRaceLine();
    OfferReply(GetState(State::EmrokaiSlowTaunted) != 0 ? ReplyStillSlow : ReplySlow, EmrokaiFinalReply);
    if (GetState(State::EmrokaiTrophyAsked) == 0)
        OfferReply(ReplyWhatTrophy, EmrokaiMainMenu);
    else if (PhraseEnabled(ReplyMayISeeIt))
        OfferReply(ReplyMayISeeIt, EmrokaiMainMenu);
    if (GetState(State::EmrokaiMigration) == kBurnOver)
        OfferReply(GetState(State::EmrokaiBurnEndAsked) != 0 ? ReplyWhatNow : ReplyWhoWon, EmrokaiMainMenu);
    OfferReply(GetState(State::EmrokaiChallenged) != 0 ? ReplyChallengeAgain : ReplyChallenge, EmrokaiFinalReply);
}

void EmrokaiMainMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyWhoAreYou:
        SayPhrase(WhoWeAre);
        SetState(State::EmrokaiLoreTalk, 1);
        DisablePhrase(ReplyTellMore);
        break;
    case ReplyTellMore: {
        const int told = std::max(GetState(State::EmrokaiLoreTalk), 1);
        SayPhrase(MoreOfUs + std::min(told, 3) - 1);
        SetState(State::EmrokaiLoreTalk, std::min(told + 1, 3));
        DisablePhrase(ReplyTellMore);
        break;
    }
    case ReplyWhatPrize:
    case ReplyWhoRaces:
    case ReplyWhereTo:
    case ReplyWhenIsIt:
        SayPhrase(phrase + 1);
        SetState(State::EmrokaiRaceTalk, (phrase - ReplyWhatPrize) / 2 + 1);
        break;
    case ReplyWhatTrophy:
        SayPhrase(TheTrophy);
        SetState(State::EmrokaiTrophyAsked, 1);
        break;
    case ReplyMayISeeIt:
        SayPhrase(SeeItOnTheCourse);
        DisablePhrase(ReplyMayISeeIt);
        break;
    case ReplyWhoWon:
        SayPhrase(WhoWon);
        SetState(State::EmrokaiBurnEndAsked, 1);
        break;
    case ReplyWhatNow:
        SayPhrase(BurnIsOver);
        SetState(State::EmrokaiMigration, kBurnTold);
        break;
    default:
        break;
    }
    OfferMainMenu();
}

void EmrokaiSpecialPlaceMenu(std::uint16_t phrase) {
    if (phrase == ReplyRaceForIt) {
        SayPhrase(RaceForItHailed);
        SetState(State::EmrokaiHail, 1);
    } else if (phrase == ReplyCheer) {
        SayPhrase(CheerTaken);
        SetState(State::EmrokaiGreetingStyle, 1);
    } else if (phrase == ReplyCheerLouder) {
        SayPhrase(CheerLouderTaken);
        SetState(State::EmrokaiGreetingStyle, 2);
    }
    if (GetState(State::EmrokaiHail) != 0)
        OfferReply(ReplyRaceNow, EmrokaiFinalReply);
    else
        OfferReply(ReplyRaceForIt, EmrokaiSpecialPlaceMenu);
    const int style = GetState(State::EmrokaiGreetingStyle);
    if (style == 0)
        OfferReply(ReplyCheer, EmrokaiSpecialPlaceMenu);
    else if (style == 1)
        OfferReply(ReplyCheerLouder, EmrokaiSpecialPlaceMenu);
    if (GetState(State::EmrokaiPaint) == 0)
        OfferReply(ReplyTakeTheVandrope, EmrokaiFinalReply);
    OfferReply(ReplyLeaveTheCourse, EmrokaiFinalReply);
}

void EmrokaiAlliedMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyHowIsTheCourse:
        SayPhrase(CourseToday);
        DisablePhrase(ReplyHowIsTheCourse);
        break;
    case ReplyLapRecord:
        SayPhrase(LapRecord);
        DisablePhrase(ReplyLapRecord);
        break;
    case ReplyTellOfYou:
        SayByCounter(State::EmrokaiLoreTalk, AlliedLore, 4);
        DisablePhrase(ReplyTellOfYou);
        break;
    case ReplyHowIsMyPaint: {
        const int paint = GetState(State::EmrokaiPaint);
        const int asked = (paint & kPaintAsked) != 0 ? 1 : 0;
        SayPhrase(PaintTalk + 2 * (paint % kPaintChoices) + asked);
        SetState(State::EmrokaiPaint, paint | kPaintAsked);
        DisablePhrase(ReplyHowIsMyPaint);
        break;
    }
    default:
        break;
    }
    if (OnTheCourse()) {
        if (PhraseEnabled(ReplyHowIsTheCourse))
            OfferReply(ReplyHowIsTheCourse, EmrokaiAlliedMenu);
        else if (PhraseEnabled(ReplyLapRecord))
            OfferReply(ReplyLapRecord, EmrokaiAlliedMenu);
        OfferReply(ReplyLetMeWalk, EmrokaiFinalReply);
    }
    OfferIfEnabled(ReplyTellOfYou, EmrokaiAlliedMenu);
    OfferIfEnabled(ReplyHowIsMyPaint, EmrokaiAlliedMenu);
    OfferReply(ReplyFarewell, EmrokaiFinalReply);
}

void GreetAlly() {
    const int greeted = GetState(State::EmrokaiGreetings);
    if (greeted <= 3)
        SayPhrase(AlliedGreetingSets + 4 * GetState(State::EmrokaiGreetingStyle) + greeted);
    if (greeted < 3)
        SetState(State::EmrokaiGreetings, greeted + 1);
    const std::uint16_t hail = OnTheCourse() ? AlliedCourseHail : AtHome() ? AlliedHomeHail : AlliedSpaceHail;
    const bool quiet = GetState(State::EmrokaiGreetingStyle) == kQuietStyle;
    SayPhrase(quiet ? QuietSpaceHail + (hail - AlliedSpaceHail) / 2 : hail);
    SayChosenHail(quiet);
    SayPhrase(hail + 1);
    EmrokaiAlliedMenu(0);
}

/// At eight and at sixteen burned ships they remark on it, once each and in that order, with the tally as it stands.
void RemarkOnTheTally(int burned) {
    const int remarks = GetState(State::EmrokaiTallyRemarks);
    if (burned >= kSecondRemark && remarks == kFirstRemarkMade) {
        SetState(State::EmrokaiTallyRemarks, kSecondRemarkMade);
        SayPhrase(SixteenBurned);
        SayNumber(burned);
        AppendPhrase(TallyOfHulls);
        SayPhrase(SixteenBurnedEnd);
    } else if (burned >= kFirstRemark && remarks == kNoRemark) {
        SetState(State::EmrokaiTallyRemarks, kFirstRemarkMade);
        SayPhrase(EightBurned);
        SayNumber(burned);
        AppendPhrase(TallyOfHulls);
        SayPhrase(EightBurnedEnd);
    }
}

void GreetStranger() {
    const int burned = GetState(State::EmrokaiShipsDestroyed);
    if (burned >= kAllianceOffered) {
        SayPhrase(AllianceOffer);
        return EmrokaiOfferAlliance();
    }
    RemarkOnTheTally(burned);
    const int leg = GetState(State::EmrokaiMigration);
    if (AtHome()) {
        SayByCounter(State::EmrokaiHomeGreetings, HomeGreeting, 4);
    } else if (leg >= 1 && leg <= kLastBurnLeg) {
        const int later = GetState(State::EmrokaiBurnGreeted);
        SayPhrase(BurnGreetingFirst + 2 * (leg - 1) + later);
        SetState(State::EmrokaiBurnGreeted, 1);
    } else {
        SayByCounter(State::EmrokaiGreetings, SpaceGreeting, 4);
    }
    EmrokaiMainMenu(0);
}

void EmrokaiGreeting() {
    if (ActivityWord.code() == ActivityCode::GameWon) {
        SayPhrase(Parade);
        SetBattle(false);
    } else if (GetState(State::VandropeTaken) != 0) {
        SayByCounter(State::VandropeTalk, VandropeTakenGreeting, 2);
        SetBattle(true);
    } else if (GetState(State::KaprethWarDeclared) != 0) {
        SayByCounter(State::EmrokaiGreetings, Allied() ? WarGreetingAllied : WarGreeting, 2);
        SetBattle(false);
    } else if (Allied()) {
        GreetAlly();
    } else if (OnTheCourse()) {
        SayByCounter(State::VandropeTalk, CourseGreeting, 2);
        EmrokaiSpecialPlaceMenu(0);
    } else {
        GreetStranger();
    }
}

} // namespace

ConversationDescriptor* PrepareEmrokaiConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = EmrokaiGreeting;
    descriptor.afterTalk = [] {};
    descriptor.release = [] { return 0; };
    SetStandardTextBox(descriptor);
    descriptor.textAlign = 1;
    descriptor.textValign = SubtitleRise::None;
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    SetBattle(!Allied() && ActivityWord.code() != ActivityCode::GameWon);
    return &descriptor;
}
