// Halyard Station once the alliance is founded: Commander Aster Vane's news of what the flagship carries, her advice,
// the purchase of the hold's minerals, three trees of questions and her verdict on whether the flagship is ready for
// the stronghold.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/options.h"
#include "support/random.h"
#include "vtl/controls.h"
#include "vtl/conversations/comm_animation.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/cargo_display.h"
#include "vtl/status/flagship_panel.h"

namespace {

// These values index the speaker's phrases and are also used in sums, so runs must stay unbroken:
// a pair is reached as first + 2 * n, and the three "where" answers as WhereCrew plus an offset.
// The commander's lines come first; from 234 on come the player's replies, and after them the
// pieces that carry names.
enum Phrase : std::uint16_t {
    AdviceLeadIn = 1, ///< And the six after it.
    WelcomeFirst = 8, ///< Eight pairs of greeting, the second half of each after it.
    NothingNew = 24,
    FarewellFirst = 26,  ///< Eight pairs of farewell.
    SmallSaleFirst = 42, ///< Seven pairs for each size of sale.
    MediumSaleFirst = 56,
    LargeSaleFirst = 70,
    StrongboxPaid = 84,
    StrongboxCrew = 85,
    StrongboxCredit = 86,
    QuestionsOpen = 87,
    ShipAndCrewOpens = 88,
    GalaxyOpens = 89,
    StrongholdOpens = 90,
    BackToBusiness = 91,
    CrewMorale = 92,
    ShipHistory = 93,
    ShipPlainly = 94,
    ShipOnlyOne = 95,
    ShipWarship = 96,
    WhereCrew = 97, ///< And where fuel and escorts are, after it.
    QuestionsAgain = 100,
    StrongholdDone = 101,
    WhereStronghold = 102,
    WhatIsThere = 103,
    HowToBreakIt = 104,
    WhatItTakes = 105,
    TheGuards = 106,
    TheStation = 107,
    TheNexariThere = 108,
    AnythingElse = 109,
    Understood = 110,
    PeoplesOpen = 111,
    WhatToLookFor = 112,
    TheTermOpens = 113,
    GalaxyDone = 114,
    HelpersOpen = 115,
    DangersOpen = 116,
    TheKept = 117,
    GalaxyBack = 118,
    AboutPembrik = 119,
    AboutSyllox = 120,
    AboutDabrone = 121,
    AboutGarnuk = 122,
    AboutYib = 123,
    AboutHimbalo = 124,
    HelpersDone = 125,
    AboutVelgor = 127,
    AboutNexari = 128,
    AboutKapreth = 129,
    AboutZuvenne = 130,
    AboutCorrask = 131,
    AboutTizzek = 132,
    DangersDone = 133,
    TermEnd = 134,
    TermThen = 135,
    TermStop = 136,
    TermDone = 137,
    LookForMinerals = 138,
    LookForAllies = 139,
    LookForDevices = 140,
    LookForInformation = 141,
    LookDone = 142,
    NextAdvice = 144,
    AdviceFirstPhrase = 145,
    NewsOpens = 168,
    NewsBetween = 169,
    NewsCloses = 170,
    TallyHoundNews = 188,
    TallyHoundHowls = 189,
    VerdictOpens = 194,
    CannotAffordRepairs = 195,
    CanAffordRepairs = 196,
    WouldSurvive = 197,
    FindAlliesFirst = 198,
    HaveAllies = 199,
    EscortThin = 200,
    EscortHolds = 201,
    EscortThinWithFunds = 202,
    ReadyAsCanBe = 203,
    AndTheBomb = 205,
    RealWarship = 206,
    StillNeedTheBomb = 208,
    BombIsAboard = 209,
    RefitNeedsEscort = 210,
    EscortStrong = 211,
    SylloxRebuiltHer = 212,
    StrongestEscort = 213,
    PetAboardGo = 214,
    RefitSaysGoodbye = 215,
    NotFitToFly = 216,
    NotReadyNeeds = 217,
    NeedDrives = 218,
    NeedAllDrives = 219,
    NeedJets = 220,
    NeedAllJets = 221,
    NeedGuns = 222,
    NeedHeavierGuns = 223,
    NeedCrew = 224,
    NeedFullCrew = 225,
    NeedFuel = 226,
    NeedFullFuel = 227,
    NeedStorage = 228,
    NeedThreeLanders = 229,
    NeedALander = 230,
    NeedPower = 231,
    NeedMorePower = 232,
    NeedDefence = 233,

    ReplySell = 234,
    ReplyGoodbye = 235,
    ReplyAdviceAgain = 236,
    ReplyQuestions = 237,
    ReplyShipAndCrew = 238,
    ReplyGalaxy = 239,
    ReplyStronghold = 240,
    ReplyBackToBusiness = 241,
    ReplyBackFromShip = 242,
    ReplyBackFromStronghold = 243,
    ReplyCrewMorale = 244,
    ReplyCrewMoraleEnd = 245,
    ReplyShipHistory = 246,
    ReplyShipHistoryEnd = 247,
    ReplyShipNameFollowUp = 248,
    ReplyShipName = 249,
    ReplyWhereCrew = 250, ///< And where fuel and escorts are, after it.
    ReplyWhereStronghold = 253,
    ReplyWhatIsThere = 254,
    ReplyHowToBreakIt = 255,
    ReplyWhatItTakes = 256,
    ReplyTheGuards = 257,
    ReplyTheStation = 258,
    ReplyTheNexariThere = 259,
    ReplyUnderstand = 260,
    ReplyPeoples = 261,
    ReplyWhatToLookFor = 262,
    ReplyTheTerm = 263,
    ReplyBackFromGalaxy = 264,
    ReplyHelpers = 265,
    ReplyDangers = 266,
    ReplyTheKept = 267,
    ReplyBackFromPeoples = 268,
    ReplyPembrik = 269,
    ReplySyllox = 270,
    ReplyDabrone = 271,
    ReplyGarnuk = 272,
    ReplyYib = 273,
    ReplyHimbalo = 274,
    ReplyBackFromHelpers = 275,
    ReplyVelgor = 277,
    ReplyNexari = 278,
    ReplyKapreth = 279,
    ReplyZuvenne = 280,
    ReplyCorrask = 281,
    ReplyTizzek = 282,
    ReplyBackFromDangers = 283,
    ReplyTermEnd = 284,
    ReplyTermThen = 285,
    ReplyTermStop = 286,
    ReplyBackFromTerm = 287,
    ReplyMinerals = 288,
    ReplyAllies = 289,
    ReplyDevices = 290,
    ReplyInformation = 291,
    ReplyBackFromLooking = 292,
    ReplyNews = 293,
    ReplyAnythingElse = 294,
    ReplyReady = 295,

    FlagshipNameLeadIn = 296,
    SpokenShipName = 297, ///< The two after it, for the voice that cannot say the name the player chose.
    CommanderNameLeadIn = 300,
    ShipOutfit = 301,         ///< Goes on with the page of ShipOnlyOne.
    CommanderNameClose = 302, ///< Ends the name's sentence; the second half of the pair goes on with its page.
};

// Room for one reply put together from a phrase, the flagship's name and a closing phrase, with
// the terminating zero.
constexpr std::size_t kReplyTextSize = 80;

// The bridge at work around her: the console's lamps, the traffic in the port, the screens along the wall.
constexpr CommAnimation Busy(int first, int count) {
    // The casts narrow plain ints, so a first frame must fit 16 bits and a frame count 8 bits.
    return Animation(static_cast<std::uint16_t>(first), static_cast<std::uint8_t>(count),
                     AnimBit(CommAnimFlag::Circular), 21, 0, 0, 6720);
}

// The frame ranges join without overlap: 10 to 39, then 40 to 46, 47 to 54 and so on up to 95.
// Frames 4 to 9 are left out because kTalk uses them, so a change to one count means checking the
// start of the next range.
constexpr std::array<CommAnimation, 10> kAmbient{{
    {.firstFrame = 1,
     .frameCount = 3,
     .flags = AnimBit(CommAnimFlag::YoYo),
     .frameDelay = 56,
     .restartDelayRandom = 6720},
    {.firstFrame = 10,
     .frameCount = 30,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 21,
     .restartDelay = 1680},
    Busy(40, 7),
    Busy(47, 8),
    Busy(55, 6),
    Busy(61, 6),
    Busy(67, 7),
    Busy(74, 11),
    Busy(85, 10),
    {.firstFrame = 95, .frameCount = 1},
}};
// Frames 4 to 9, the gap between the first two ambient ranges, so talking shares no frame with the
// bridge behind her.
constexpr CommAnimation kTalk{.firstFrame = 4,
                              .frameCount = 6,
                              .frameDelay = 84,
                              .frameDelayRandom = 56,
                              .restartDelay = 98,
                              .restartDelayRandom = 70};

// For one talk.
std::uint32_t AdviceGivenNow = 0;
// These four are shared by the ship, galaxy and stronghold menus, and each menu gives them its own
// meaning. A menu must therefore reset those it reads when it opens, or it would hide questions
// because of what was asked in another one.
std::uint8_t TopicDoneA = 0;
// A step rather than a flag: the ship menu takes it from 0 to 2 as the talk about the name goes
// on, while the other two menus just use 0 and 1.
std::uint8_t TopicStepB = 0;
std::uint8_t TopicDoneC = 0;
// In the ship menu the number of "where" questions already asked, 0 to 3; in the stronghold menu
// the stage of the talk on how to break it, 0 to 2. The galaxy menu does not use it.
std::uint8_t TopicStepD = 0;
// In this and the next five masks a bit is set once the question holding that bit number has been
// answered, so 0 means that nothing was asked yet.
std::uint8_t HelpersAsked = 0;
std::uint8_t DangersAsked = 0;
std::uint8_t PeoplesAsked = 0;
std::uint8_t LookingAsked = 0;
std::uint8_t TermAsked = 0;
std::uint8_t WhatItTakesAsked = 0;
// The ship menu can offer two joined replies at the same time. This buffer holds one and
// shared_phrase_buf the other, because joining both in one buffer would write over the first text.
std::array<char, kReplyTextSize> StarbaseReplyText{};

// Only a scale of exactly zero counts as off; speech turned down very low still takes the spoken
// variants.
bool SpeechOff() {
    return speechVolumeScale.load() == 0.0F;
}

/// The two halves of a pair, with the commander's name between them when there is no voice to say it; the name and
/// the second half then share a page.
void SayPair(int first, bool speechOff) {
    // With speech off, SayPair(8, true) gives phrases 8, 300, the commander's name, 302 appended
    // to the name, then 9. With speech on it gives 8 and 9, since a recorded voice cannot say a
    // name the player typed.
    SayPhrase(first);
    if (speechOff) {
        SayPhrase(CommanderNameLeadIn);
        SayPhrase(kCommanderNamePhrase);
        AppendPhrase(CommanderNameClose);
    }
    SayPhrase(first + 1);
}

// Text can show the name the player chose, so it gets a lead-in and the name itself; a voice gets
// the fixed phrase passed as `spoken`. Callers may append the rest of the sentence afterwards,
// because both branches end on the name's phrase.
void SayShipName(int spoken, bool speechOff) {
    if (speechOff) {
        SayPhrase(FlagshipNameLeadIn);
        SayPhrase(kFlagshipNamePhrase);
    } else {
        SayPhrase(spoken);
    }
}

// A field with several values counts as set for any value but 0, so stages must be compared
// through GetState instead.
bool IsSet(StateField field) {
    return GetState(field) != 0;
}

// January is at index 0, hence the month - 1 in the lookups.
constexpr std::array<int, 12> kMonthLength{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/// Whether the day that many months and days after the report lies before today. Before any report, never.
bool ReferenceDatePassed(int months, int days) {
    // StarbaseGreet stores the month when it pays for the report. Until then the field holds no
    // month from 1 to 12, and this early return also keeps the table lookup below within bounds.
    int month = GetState(State::ReportMonth);
    if (month < 1 || month > 12)
        return false;
    int day = GetState(State::ReportDay) + days;
    // The state keeps the month and day of the report but no year, so the reckoning starts from
    // 2155 and counts up from there.
    int year = 2155;
    // Days are carried over before months are added. A report on 20 November with 42 days gives
    // day 62; less 30 it is 32 December, less 31 it is 1 January 2156, and so the date has passed
    // from 2 January on.
    while (day > kMonthLength[static_cast<std::size_t>(month - 1)]) {
        day -= kMonthLength[static_cast<std::size_t>(month - 1)];
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    // Counting months from zero lets division give the years and the remainder the month. November
    // plus 3 months is h = 13, which gives one year more and 13 % 12 + 1 = 2, February.
    const int h = month + months - 1;
    const int targetYear = year + h / 12;
    const int targetMonth = h % 12 + 1;
    const GameClock& today = GameState.global.clock;
    if (targetYear != today.year)
        return targetYear < today.year;
    if (targetMonth != today.month)
        return targetMonth < today.month;
    // The comparison is strict: on the target day itself the date has not passed yet. Year and
    // month are known to be equal here.
    return day < today.day;
}

// The number is kept in two fields because one holds just its low eight bits: a high part of 1 and
// a low part of 44 make 300. The shift binds tighter than the bitwise or, so no brackets are
// needed.
int CrewSold() {
    return GetState(State::KaprethCrewSoldHigh) << 8 | GetState(State::KaprethCrewSoldLow);
}

// Built from its two halves in the same way as CrewSold, so both fields must be written together
// whenever the number changes.
int StarbaseCrewPool() {
    return GetState(State::StarbaseCrewPoolHigh) << 8 | GetState(State::StarbaseCrewPoolLow);
}

// Skip leaves an item open for a later visit, Say has it spoken now, and Moot strikes it off
// unspoken by setting its bit in the saved word.
enum class Advice : std::uint8_t { Skip, Say, Moot };

/// The items of advice, each a bit of the word that saved games keep at kAdviceGivenState.
enum AdviceItem : int {
    // The values are bit positions in saved games, so an item must keep its number. Each also
    // serves as the index into kAdvicePhrase, where the numbers missing here, such as 16 and 19,
    // hold 0.
    KrellimAllied = 0,
    HimbaloAllied = 1,
    DabroneAllied = 2,
    BrannocAllied = 3,
    YibAllied = 4,
    PembrikShipsDocked = 5,
    NexariAtHimbaloHome = 6,
    PortalOpens = 7,
    PortalUnused = 8,
    PibbetOnPluto = 9,
    KrellimShielded = 10,
    HimbaloFarAway = 11,
    SylloxAllied = 12,
    GarnukVolunteers = 13,
    WelliboOnTour = 14,
    VaspeenProbes = 15,
    WelliboFleetGone = 17,
    RefitUnderWay = 18,
    HimbaloGone = 21,
    SomeCrewSold = 26,
    MuchCrewSold = 27,
    VolunteersWaiting = 28,
    CrewBurned = 29,
    kAdviceItems = 32,
};

/// Whether advice item n is due, moot or neither. A moot item is never said: the moot test comes first.
Advice AdviceFor(int item, bool repeat) {
    const auto sayIf = [](bool say) { return say ? Advice::Say : Advice::Skip; };
    // When advice is repeated, the moot test is switched off: the item was already said in this
    // talk, and its saved bit is not to be touched. The `say` condition must still hold, though.
    const auto mootOr = [&](bool moot, bool say) { return !repeat && moot ? Advice::Moot : sayIf(say); };
    switch (item) {
    case KrellimAllied:
        return sayIf(RaceAllied(Race::Krellim));
    case HimbaloAllied:
        return sayIf(RaceAllied(Race::Himbalo));
    case DabroneAllied:
        return sayIf(RaceAllied(Race::Dabrone));
    case BrannocAllied:
        return sayIf(RaceAllied(Race::Brannoc));
    case YibAllied:
        return sayIf(RaceAllied(Race::Yib));
    // The first telling also hands over ships, so it waits for free escort places. A repeat drops
    // that test, because the ships just given may themselves have filled the places.
    case PembrikShipsDocked:
        return mootOr(GetState(State::PembrikAttitude) == kPembrikOffended,
                      IsSet(State::ShieldCoilGiven) &&
                          (repeat || RaceFleetOp(Race::Pembrik, FleetOp::FreeEscortPlaces) != 0));
    case NexariAtHimbaloHome:
        return sayIf(GetState(State::HimbaloUnrest) == kHimbaloRestless);
    // This and the next item run three and six months after the report and go moot once the trader
    // has been met. On a first visit after six months both are due and are said one after the
    // other.
    case PortalOpens:
        return mootOr(IsSet(State::TraderMet), ReferenceDatePassed(3, 0));
    case PortalUnused:
        return mootOr(IsSet(State::TraderMet), ReferenceDatePassed(6, 0));
    case PibbetOnPluto:
        return mootOr(IsSet(State::PibbetSite), ReferenceDatePassed(0, 7));
    case KrellimShielded:
        return sayIf(IsSet(State::KrellimWithdrawn));
    // Either the greetings or a resident group already on record makes the hint pointless;
    // otherwise it falls due once 42 days have gone by.
    case HimbaloFarAway:
        return mootOr(IsSet(State::HimbaloGreetings) || ReadState32(ResidentGroupRef::Himbalo) != 0,
                      ReferenceDatePassed(0, 42));
    case SylloxAllied:
        return sayIf(RaceAllied(Race::Syllox));
    case GarnukVolunteers:
        return sayIf(RaceAllied(Race::Garnuk));
    case WelliboOnTour:
        return sayIf(IsSet(State::WelliboVoyages));
    case VaspeenProbes:
        return mootOr(IsSet(State::VaspeenProbesStopped), ReferenceDatePassed(7, 0));
    case WelliboFleetGone:
        return sayIf(IsSet(State::WelliboFleetLost));
    case RefitUnderWay:
        return sayIf(GetState(State::FlagshipRefit) == kRefitUnderWay);
    case HimbaloGone:
        return sayIf(GetState(State::HimbaloUnrest) == kHimbaloDeparted);
    // This, MuchCrewSold and CrewBurned split the crew sold into 1 to 100, 101 to 250 and more
    // than 250. At 180 sold the first is moot, the second is said and the third is skipped, so a
    // remark made for a smaller number never follows a bigger sale.
    case SomeCrewSold:
        return mootOr(CrewSold() > 100, CrewSold() >= 1 && CrewSold() <= 100);
    case MuchCrewSold:
        return mootOr(CrewSold() > 250, CrewSold() >= 101 && CrewSold() <= 250);
    case VolunteersWaiting:
        return sayIf(StarbaseCrewPool() >= 1000);
    case CrewBurned:
        return sayIf(CrewSold() > 250);
    default:
        return Advice::Skip;
    }
}

/// The phrase of each advice item; 0 for the numbers that have none.
constexpr std::array<std::uint16_t, kAdviceItems> kAdvicePhrase{145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155,
                                                                156, 157, 158, 159, 160, 0,   161, 162, 0,   0,   163,
                                                                0,   0,   0,   0,   164, 165, 166, 167, 0,   0};
// Handed to RaceFleetOp in the place where other calls pass a FleetOp, so it must not equal one of
// the FleetOp values.
constexpr int kPembrikShipsGiven = 3;

// A fresh round considers the items whose saved bit is clear; a repeat considers those spoken
// since the talk began. StarbaseGreet runs the fresh round and the main menu the repeat. Items are
// spoken in the order of their numbers.
void StarbaseGiveAdvice(bool repeat) {
    const std::uint32_t given = ReadState32(kAdviceGivenState);
    std::uint32_t moot = 0;
    bool spoken = false;
    for (int item = 0; item < kAdviceItems; ++item) {
        // Unsigned, because item goes up to 31 and that bit would be the sign bit of an int.
        const std::uint32_t bit = 1U << item;
        // Numbers without a phrase are dropped together with those that are not candidates, so
        // AdviceFor is asked just about items that can be spoken.
        const bool candidate = repeat ? (AdviceGivenNow & bit) != 0 : (given & bit) == 0;
        if (!candidate || kAdvicePhrase[static_cast<std::size_t>(item)] == 0)
            continue;
        const Advice advice = AdviceFor(item, repeat);
        if (advice == Advice::Moot)
            moot |= bit;
        if (advice != Advice::Say)
            continue;
        // The gift belongs to the first telling alone. Without the test on `repeat`, asking for
        // the advice again would add three more ships each time.
        if (!repeat && item == PembrikShipsDocked)
            RaceFleetOp(Race::Pembrik, kPembrikShipsGiven);
        // NextAdvice joins an item to the one before it. The first item of a fresh round opens
        // with one of seven lead-ins, AdviceLeadIn + 0 to 6, which are phrases 1 to 7; a repeat
        // starts straight with the advice.
        if (spoken)
            SayPhrase(NextAdvice);
        else if (!repeat)
            SayPhrase(AdviceLeadIn + static_cast<int>((Random_next() & 255) % 7));
        SayPhrase(kAdvicePhrase[static_cast<std::size_t>(item)]);
        // Marks the item for repeating in this talk; StarbaseFarewell later copies these bits into
        // the saved word.
        AdviceGivenNow |= bit;
        spoken = true;
    }
    // On the very first visit StarbaseGreeted is still clear, so a round with nothing to say
    // passes in silence instead of claiming that there is nothing new.
    if (!spoken && IsSet(State::StarbaseGreeted)) {
        SayPhrase(NothingNew);
        return;
    }
    // Only moot items enter the saved word here. Those just spoken wait in AdviceGivenNow until
    // the farewell, and a repeat writes nothing.
    if (!repeat)
        WriteState32(kAdviceGivenState, given | moot);
}

// One item of news: the phrase is due while the condition holds and the `told` field is still 0.
// Entries may share a `told` field, and then telling one silences the others.
struct NewsEntry {
    std::uint16_t phrase;
    StateField condition;
    int value; ///< What the condition's field holds; 0 for any value but 0.
    StateField told;
};

// News is told in the order of this table. The four Peltrane stages ask for different values of
// one field, so at most one of them can hold at a time, and their common `told` field keeps a
// later stage quiet once an earlier one was reported.
constexpr std::array<NewsEntry, 24> kNews{{
    {171, State::WayspinnerAboard, 0, State::WayspinnerNewsTold},
    {172, State::TalkingPetAboard, 0, State::TalkingPetNewsTold},
    {173, State::BombAboard, 0, State::BombNewsTold},
    {174, State::SunDeviceAboard, 0, State::SunDeviceNewsTold},
    {176, State::BellOfTermsAboard, 0, State::BellOfTermsNewsTold},
    {177, State::VandropeAboard, 0, State::VandropeNewsTold},
    {178, State::SpindleAboard, 0, State::SpindleNewsTold},
    {179, State::PeltraneStage, 1, State::PeltraneNewsTold},
    {180, State::PeltraneStage, 2, State::PeltraneNewsTold},
    {181, State::PeltraneStage, 3, State::PeltraneNewsTold},
    {182, State::PeltraneStage, 4, State::PeltraneNewsTold},
    {175, State::MaidensAboard, 0, State::MaidensNewsTold},
    {183, State::TizzekCasterAboard, 0, State::TizzekCasterNewsTold},
    {184, State::NaddrinCasterAboard, 0, State::NaddrinCasterNewsTold},
    {185, State::UmbrithDeviceAboard, 0, State::UmbrithNewsTold},
    {186, State::FirstEggCaseAboard, 0, State::FirstEggCaseNewsTold},
    {186, State::SecondEggCaseAboard, 0, State::SecondEggCaseNewsTold},
    {186, State::ThirdEggCaseAboard, 0, State::ThirdEggCaseNewsTold},
    {187, State::VaultKeyAboard, 0, State::VaultKeyNewsTold},
    {TallyHoundNews, State::TallyHoundAboard, 0, State::TallyHoundNewsTold},
    {190, State::VaspeenProbesStopped, 0, State::ProbesNewsTold},
    {191, State::ShieldCoilAboard, 0, State::ShieldCoilNewsTold},
    {192, State::BellmastersWritAboard, 0, State::WritNewsTold},
    {193, State::QuietBellAboard, 0, State::QuietBellNewsTold},
}};

/// EggCaseNewsTold: the news of one case is the news of them all.
constexpr int kEveryEggCaseTold = 0b111;

// An entry with value 0 accepts any value but 0 in its condition field, so an entry cannot be made
// to wait for a field to be 0.
bool NewsCounts(const NewsEntry& entry) {
    const int value = GetState(entry.condition);
    const bool holds = entry.value == 0 ? value != 0 : value == entry.value;
    return holds && GetState(entry.told) == 0;
}

/// Whether there is news; with speak, tells all of it, each item once.
bool StarbaseReportNews(bool speak) {
    // Without `speak` this is a pure question, used by the main menu to decide whether to offer
    // the news; it says nothing and marks nothing.
    bool any = false;
    // Counts the phrases said so far, because TalkUntilPhrase is given a position and not a phrase
    // number. The count starts at 0 here, so nothing should be said before this call in the same
    // reply.
    std::uint16_t queued = 0;
    std::uint16_t howlAt = 0;
    for (const NewsEntry& entry : kNews) {
        if (!NewsCounts(entry))
            continue;
        // The first entry that counts settles the question, and returning here keeps its `told`
        // field untouched.
        if (!speak)
            return true;
        SayPhrase(any ? NewsBetween : NewsOpens);
        ++queued;
        any = true;
        // Comparing first bits tells whether the field is one of the egg case fields inside the
        // group. Marking the whole group at once makes the other egg case rows fail NewsCounts
        // later in this same loop, so phrase 186 is said once even with three cases aboard.
        if (entry.told.first >= State::EggCaseNewsTold.first && entry.told.first <= State::EggCaseNewsTold.last)
            SetState(State::EggCaseNewsTold, kEveryEggCaseTold);
        else
            SetState(entry.told, 1);
        SayPhrase(entry.phrase);
        ++queued;
        // If the hound is the third item, two phrases for each item make queued 6 at its news.
        // howlAt is then 6 and the howl itself is phrase 7.
        if (entry.phrase == TallyHoundNews) {
            howlAt = queued;
            SayPhrase(TallyHoundHowls);
            ++queued;
        }
    }
    if (!any)
        return false;
    SayPhrase(NewsCloses);
    // All phrases, NewsCloses included, are queued before any talking starts here. The first wait
    // runs through the hound's news, her face then rests for one phrase, and the animation must be
    // allowed again so that she speaks the closing line.
    if (howlAt != 0) {
        // The hound speaks for itself down the channel; the commander only listens.
        TalkUntilPhrase(howlAt);
        AllowTalkAnimation(false);
        TalkUntilPhrase(howlAt + 1);
        AllowTalkAnimation(true);
    }
    return true;
}

// The menus name one another as reply handlers in circles, so they have to be declared before the
// first of them is defined.
void StarbaseMainMenu(std::uint16_t phrase);
void StarbaseUnloadCargo(std::uint16_t phrase);
void StarbaseFarewell(std::uint16_t phrase);
void StarbaseQuestions(std::uint16_t phrase);

// A visit that brings the moonbase report gets the payment speech in place of welcome and advice.
// StarbaseAfterTalk clears MoonbaseReported, which keeps the 2500 units from being paid again on
// the next visit.
void StarbaseGreet() {
    const bool speechOff = SpeechOff();
    if (IsSet(State::MoonbaseReported)) {
        // The ship's name and the rest of its sentence share a page: the credit goes on with that page.
        SayPhrase(StrongboxPaid);
        SayShipName(SpokenShipName + 1, speechOff);
        AppendPhrase(StrongboxCrew);
        SayPhrase(StrongboxCredit);
        {
            // The gauges are drawn under the graphics lock, and the inner block gives it back as
            // soon as they are updated.
            MutexGuard graphics{GraphicsMutex};
            UpdateFlagshipGauges(0, 0, 2500);
        }
        // The day of payment becomes the reference date for all timed advice; before it is stored,
        // ReferenceDatePassed answers false.
        SetState(State::ReportMonth, GameState.global.clock.month);
        SetState(State::ReportDay, GameState.global.clock.day);
    } else {
        if (!IsSet(State::StarbaseGreeted))
            SayPair(WelcomeFirst + 2 * static_cast<int>(Random_next() & 7), speechOff);
        StarbaseGiveAdvice(false);
    }
    // Set last, because both the welcome and StarbaseGiveAdvice read the flag to tell a first
    // visit from later ones.
    SetState(State::StarbaseGreeted, 1);
}

// Serves as the opening of the talk, with phrase 0, and as the handler of its own replies. What
// the player chose is answered first and the offers are worked out afterwards, so they reflect
// what the answer changed: news just told or cargo just sold is no longer offered.
void StarbaseMainMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyBackToBusiness:
        SayPhrase(BackToBusiness);
        break;
    case ReplyNews:
        StarbaseReportNews(true);
        break;
    case ReplyAdviceAgain:
        StarbaseGiveAdvice(true);
        break;
    case 0:
        StarbaseGreet();
        break;
    default:
        break;
    }
    if (GameState.flagship.cargoTotal != 0)
        OfferReply(ReplySell, StarbaseUnloadCargo);
    if (StarbaseReportNews(false))
        OfferReply(ReplyNews, StarbaseMainMenu);
    // The saved word does not count here: only advice spoken in this talk can be asked for again.
    if (AdviceGivenNow != 0)
        OfferReply(ReplyAdviceAgain, StarbaseMainMenu);
    OfferReply(ReplyQuestions, StarbaseQuestions);
    OfferReply(ReplyGoodbye, StarbaseFarewell);
}

// Adds the advice of this talk to what was saved before, so that it is not volunteered on later
// visits. No reply is offered afterwards, which leaves the player nothing more to choose.
void StarbaseFarewell(std::uint16_t /*phrase*/) {
    AdviceGivenNow |= ReadState32(kAdviceGivenState);
    WriteState32(kAdviceGivenState, AdviceGivenNow);
    // Takes in the refit under way and any higher stage, unlike the advice item, which asks for
    // the under way stage alone.
    if (GetState(State::FlagshipRefit) >= kRefitUnderWay)
        SayPhrase(RefitSaysGoodbye);
    else
        SayPair(FarewellFirst + 2 * static_cast<int>(Random_next() & 7), SpeechOff());
}

// An abort counts like a key press, so leaving the game does not have to sit through the counting
// of a full hold.
bool SaleInterrupted() {
    return AnyKeyPressed() || AbortRequested();
}

// Takes the graphics lock for a single update, so callers come without holding it, and it is free
// again between two units of a sale.
void Credit(std::int32_t units) {
    MutexGuard graphics{GraphicsMutex};
    UpdateFlagshipGauges(0, 0, units);
}

/// Sells the minerals of one cargo row, a unit at a time while `animate` holds. A key sells the rest of the cargo at
/// once: it clears `animate`, and the rows after it are sold without a pause. Returns what the row was worth.
std::uint32_t SellMineralRow(int i, bool& animate) {
    FlagshipRecord& flagship = GameState.flagship;
    const auto row = static_cast<std::size_t>(i);
    // Remembers when the row was last drawn or a unit last sold; the pause at the end is measured
    // from it.
    Ticks t = 0;
    // The first row has no row before it to move from. The whole cargo is shown selected for a
    // moment instead, and then the selection settles on row 0.
    if (i == 0) {
        DrawCargoSelection(kWholeCargoDisplay, kWholeCargoDisplay);
        Thread_Sleep(420);
        t = Time_Now();
        DrawCargoSelection(0, 0);
    } else if (animate) {
        DrawCargoSelection(i - 1, i);
        t = Time_Now();
    }
    int n = flagship.minerals[row];
    const int worth = GameState.global.mineralWorth[row];
    // Worked out before the loop, since n shrinks while units are sold. With 12 units worth 5 each
    // it is 60: if a key comes after 4 units, these have brought 20, the rest is credited as 40,
    // and the sum agrees with what is returned.
    const auto rowWorth = static_cast<std::uint32_t>(n * worth);
    // Each turn moves one unit out of both the row and the total before the display is redrawn, so
    // the free space drawn agrees with the hold at each step.
    while (animate && n > 0) {
        if (SaleInterrupted()) {
            animate = false;
            break;
        }
        --flagship.minerals[row];
        --flagship.cargoTotal;
        Thread_Yield();
        t = Time_Now();
        DrawCargoSelection(i, i);
        DrawCargoFreeSpace(); // Takes the graphics lock itself.
        Credit(worth);
        --n;
    }
    // Reached with units left after a key in this row, or for a whole row when `animate` was
    // already off. The total must include the row's units, as it is an unsigned number that would
    // wrap below zero.
    if (n > 0) {
        flagship.minerals[row] = 0;
        flagship.cargoTotal = static_cast<std::uint16_t>(flagship.cargoTotal - n);
        Credit(static_cast<std::int32_t>(n) * worth);
    }
    // An empty row is also held for this moment while the animation runs, so the selection visibly
    // passes over it. After a key there is no wait.
    if (animate)
        Thread_SleepUntil(t + 210);
    return rowWorth;
}

/// The commander's word on a sale, from the lines for small, medium or large sales, each counted on.
void RemarkOnTheSale(std::uint32_t sum) {
    // Sums under 1000 are small, 1000 to 2499 medium, and 2500 or more large. Each size has its
    // own counter in the state, so the remarks of one size advance without touching the others.
    StateField counter = State::SmallSales;
    int first = SmallSaleFirst;
    if (sum >= 2500) {
        counter = State::LargeSales;
        first = LargeSaleFirst;
    } else if (sum >= 1000) {
        counter = State::MediumSales;
        first = MediumSaleFirst;
    }
    // The counter picks the pair. The third medium sale finds v = 2 and says phrases 60 and 61.
    const int v = GetState(counter);
    SayPair(first + 2 * v, SpeechOff());
    // Stops at 6, the last of the seven pairs, so from the seventh sale on the same pair is
    // repeated; counting further would run into the phrases of the next size.
    SetState(counter, v < 6 ? v + 1 : 6);
}

/// Buys the whole hold, one row at a time on the cargo display; a key credits the rest at once.
void StarbaseUnloadCargo(std::uint16_t /*phrase*/) {
    std::uint32_t sum = 0;
    // One flag for all rows, passed by reference, so a key pressed during any row also hurries the
    // rows that follow.
    bool animate = true;
    for (int i = 0; i < kCargoClassRows; ++i)
        sum += SellMineralRow(i, animate);
    Thread_Sleep(420);
    {
        MutexGuard graphics{GraphicsMutex};
        RedrawFlagshipPanel(PanelPart::Gauges);
    }
    RemarkOnTheSale(sum);
    // ReplySell matches no case of the main menu, so nothing is said beyond the remark and the
    // replies are simply offered again.
    StarbaseMainMenu(ReplySell);
}

// The question trees. A question's answer is said once it is chosen, and the question is not offered again.

struct Question {
    // Ties a reply to the answer it gets and to its bit in the menu's mask. The masks are eight
    // bits wide, so bit must stay below 8 and be unique within its table.
    std::uint16_t reply;
    std::uint16_t answer;
    std::uint8_t bit;
};

/// Answers the question chosen, if it is one of these, and marks it asked.
void Answer(std::span<const Question> questions, std::uint16_t phrase, std::uint8_t& asked) {
    // A phrase from outside the table, such as the reply that opened the menu, matches nothing and
    // leaves the mask as it was, so callers can pass any reply here.
    for (const Question& question : questions) {
        if (question.reply == phrase) {
            SayPhrase(question.answer);
            asked = static_cast<std::uint8_t>(asked | 1U << question.bit);
        }
    }
}

// Offers follow the order of the table, so reordering its rows changes the order of the replies
// without touching the saved-off bits.
void OfferUnasked(std::span<const Question> questions, std::uint8_t asked, ReplyHandler handler) {
    for (const Question& question : questions) {
        if ((asked & 1U << question.bit) == 0)
            OfferReply(question.reply, handler);
    }
}

// Called when the ship or stronghold menu opens, so every question of that menu is on offer again.
void ClearTopic() {
    TopicDoneA = TopicStepB = TopicDoneC = TopicStepD = 0;
}

void StarbaseShipMenu(std::uint16_t phrase);
void StarbaseGalaxyMenu(std::uint16_t phrase);
void StarbaseStrongholdMenu(std::uint16_t phrase);
void StarbaseWhatItTakesMenu(std::uint16_t phrase);
void StarbasePeoplesMenu(std::uint16_t phrase);
void StarbaseLookingMenu(std::uint16_t phrase);
void StarbaseTermMenu(std::uint16_t phrase);
void StarbaseHelpersMenu(std::uint16_t phrase);
void StarbaseDangersMenu(std::uint16_t phrase);

/// A menu of questions that stay offered until they are asked: the reply that opens it, with its answer, and the
/// reply that goes back.
struct QuestionMenu {
    // The reply in `back` is handled by `backTo`, not by this menu, so the parent says the closing
    // words and records that the subject is done. The questions are held as a span, so their table
    // must outlive the menu; here both are constants.
    std::uint16_t opening;
    std::uint16_t openingAnswer;
    std::span<const Question> questions;
    std::uint16_t back;
    ReplyHandler menu;
    ReplyHandler backTo;
};

/// Answers the reply chosen in the menu and offers what is left of it; `asked` is cleared as the menu opens.
void AskFrom(const QuestionMenu& menu, std::uint16_t phrase, std::uint8_t& asked) {
    // Clearing the mask on the opening reply alone matters: questions come back to the same
    // handler, and clearing then would offer them again at once. Opening the menu a second time
    // starts it afresh.
    if (phrase == menu.opening) {
        SayPhrase(menu.openingAnswer);
        asked = 0;
    }
    Answer(menu.questions, phrase, asked);
    OfferUnasked(menu.questions, asked, menu.menu);
    OfferReply(menu.back, menu.backTo);
}

// The hub between the three subjects and the main menu. Each way back has its own closing phrase,
// and no subject is struck off, so the player can enter any of them again.
void StarbaseQuestions(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyQuestions:
        SayPhrase(QuestionsOpen);
        break;
    case ReplyBackFromShip:
        SayPhrase(QuestionsAgain);
        break;
    case ReplyBackFromGalaxy:
        SayPhrase(GalaxyDone);
        break;
    case ReplyBackFromStronghold:
        SayPhrase(StrongholdDone);
        break;
    default:
        break;
    }
    OfferReply(ReplyShipAndCrew, StarbaseShipMenu);
    OfferReply(ReplyGalaxy, StarbaseGalaxyMenu);
    OfferReply(ReplyStronghold, StarbaseStrongholdMenu);
    OfferReply(ReplyBackToBusiness, StarbaseMainMenu);
}

void StarbaseShipMenu(std::uint16_t phrase) {
    const bool speechOff = SpeechOff();
    switch (phrase) {
    case ReplyShipAndCrew:
        SayPhrase(ShipAndCrewOpens);
        ClearTopic();
        break;
    case ReplyShipHistory:
        SayPhrase(ShipHistory);
        TopicDoneA = 1;
        break;
    case ReplyCrewMorale:
        SayPhrase(CrewMorale);
        TopicDoneC = 1;
        break;
    // The name is discussed in two stages: the first answer sets step 1, which brings up the
    // follow-up question, and its answer sets step 2, which offers neither.
    case ReplyShipName:
        SayPhrase(ShipWarship);
        TopicStepB = 1;
        break;
    case ReplyShipNameFollowUp:
        SayPhrase(ShipPlainly);
        // The flagship's name falls in the middle of the sentence, so ShipOnlyOne is appended to
        // the name's page instead of starting one, and ShipOutfit goes on from there.
        SayShipName(SpokenShipName + 2, speechOff);
        AppendPhrase(ShipOnlyOne);
        SayPhrase(ShipOutfit);
        TopicStepB = 2;
        break;
    // The three replies and the three answers run in parallel. Reply 251 has offset 1, so phrase
    // 98 is said, and the step becomes 2, which makes 252 the next one offered.
    case ReplyWhereCrew:
    case ReplyWhereCrew + 1:
    case ReplyWhereCrew + 2:
        SayPhrase(WhereCrew + (phrase - ReplyWhereCrew));
        TopicStepD = static_cast<std::uint8_t>(phrase - ReplyWhereCrew + 1);
        break;
    default:
        break;
    }
    const char* shipName = GameState.flagship.shipName.data();
    if (TopicDoneA == 0) {
        // These replies contain the flagship's name, so their text is put together here and passed
        // along; the phrase number still identifies the choice when it comes back.
        JoinPhrases(StarbaseReplyText, {{ReplyShipHistory, shipName}, {ReplyShipHistoryEnd, nullptr}});
        OfferReply(ReplyShipHistory, StarbaseShipMenu, StarbaseReplyText.data());
    }
    if (TopicDoneC == 0) {
        JoinPhrases(shared_phrase_buf, {{ReplyCrewMorale, shipName}, {ReplyCrewMoraleEnd, nullptr}});
        OfferReply(ReplyCrewMorale, StarbaseShipMenu, shared_phrase_buf);
    }
    if (TopicStepB == 0)
        OfferReply(ReplyShipName, StarbaseShipMenu);
    else if (TopicStepB == 1)
        OfferReply(ReplyShipNameFollowUp, StarbaseShipMenu);
    // Offers one of the three at a time, in a fixed order; at step 3 all have been asked.
    if (TopicStepD < 3)
        OfferReply(static_cast<std::uint16_t>(ReplyWhereCrew + TopicStepD), StarbaseShipMenu);
    OfferReply(ReplyBackFromShip, StarbaseQuestions);
}

// A subject is closed by the reply that returns from it, not by the one that opens it, so it drops
// off this menu after the submenu has been left.
void StarbaseGalaxyMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyGalaxy:
        SayPhrase(GalaxyOpens);
        TopicDoneA = TopicDoneC = TopicStepB = 0;
        break;
    case ReplyBackFromPeoples:
        SayPhrase(GalaxyBack);
        TopicDoneA = 1;
        break;
    case ReplyBackFromLooking:
        SayPhrase(LookDone);
        TopicDoneC = 1;
        break;
    case ReplyBackFromTerm:
        SayPhrase(TermDone);
        TopicStepB = 1;
        break;
    default:
        break;
    }
    if (TopicDoneA == 0)
        OfferReply(ReplyPeoples, StarbasePeoplesMenu);
    if (TopicDoneC == 0)
        OfferReply(ReplyWhatToLookFor, StarbaseLookingMenu);
    if (TopicStepB == 0)
        OfferReply(ReplyTheTerm, StarbaseTermMenu);
    OfferReply(ReplyBackFromGalaxy, StarbaseQuestions);
}

// The first two rows are replies that come back from submenus. Treating them as questions makes
// Answer say the closing phrase and set the bit that hides the way in.
constexpr std::array<Question, 3> kPeoplesQuestions{
    {{ReplyBackFromHelpers, HelpersDone, 0}, {ReplyBackFromDangers, DangersDone, 1}, {ReplyTheKept, TheKept, 2}}};

void StarbasePeoplesMenu(std::uint16_t phrase) {
    if (phrase == ReplyPeoples) {
        SayPhrase(PeoplesOpen);
        PeoplesAsked = 0;
    }
    Answer(kPeoplesQuestions, phrase, PeoplesAsked);
    // The masks 1, 2 and 4 stand for bits 0, 1 and 2 of the table above. OfferUnasked would not do
    // here: for the first two rows the reply to offer, which opens the submenu, differs from the
    // one recorded.
    if ((PeoplesAsked & 1U) == 0)
        OfferReply(ReplyHelpers, StarbaseHelpersMenu);
    if ((PeoplesAsked & 2U) == 0)
        OfferReply(ReplyDangers, StarbaseDangersMenu);
    if ((PeoplesAsked & 4U) == 0)
        OfferReply(ReplyTheKept, StarbasePeoplesMenu);
    OfferReply(ReplyBackFromPeoples, StarbaseGalaxyMenu);
}

constexpr std::array<Question, 6> kHelpersQuestions{{{ReplyPembrik, AboutPembrik, 0},
                                                     {ReplySyllox, AboutSyllox, 1},
                                                     {ReplyDabrone, AboutDabrone, 2},
                                                     {ReplyGarnuk, AboutGarnuk, 3},
                                                     {ReplyYib, AboutYib, 4},
                                                     {ReplyHimbalo, AboutHimbalo, 5}}};

// Leaving goes to StarbasePeoplesMenu with ReplyBackFromHelpers, which kPeoplesQuestions turns
// into bit 0, so the helpers are not offered again until that menu is reopened.
constexpr QuestionMenu kHelpersMenu{.opening = ReplyHelpers,
                                    .openingAnswer = HelpersOpen,
                                    .questions = kHelpersQuestions,
                                    .back = ReplyBackFromHelpers,
                                    .menu = StarbaseHelpersMenu,
                                    .backTo = StarbasePeoplesMenu};

void StarbaseHelpersMenu(std::uint16_t phrase) {
    AskFrom(kHelpersMenu, phrase, HelpersAsked);
}

// The last two are offered in this order; each keeps its own answer and bit.
constexpr std::array<Question, 6> kDangersQuestions{{{ReplyVelgor, AboutVelgor, 0},
                                                     {ReplyNexari, AboutNexari, 1},
                                                     {ReplyKapreth, AboutKapreth, 2},
                                                     {ReplyZuvenne, AboutZuvenne, 3},
                                                     {ReplyTizzek, AboutTizzek, 4},
                                                     {ReplyCorrask, AboutCorrask, 5}}};

constexpr QuestionMenu kDangersMenu{.opening = ReplyDangers,
                                    .openingAnswer = DangersOpen,
                                    .questions = kDangersQuestions,
                                    .back = ReplyBackFromDangers,
                                    .menu = StarbaseDangersMenu,
                                    .backTo = StarbasePeoplesMenu};

void StarbaseDangersMenu(std::uint16_t phrase) {
    AskFrom(kDangersMenu, phrase, DangersAsked);
}

constexpr std::array<Question, 4> kLookingQuestions{{{ReplyMinerals, LookForMinerals, 0},
                                                     {ReplyAllies, LookForAllies, 1},
                                                     {ReplyDevices, LookForDevices, 2},
                                                     {ReplyInformation, LookForInformation, 3}}};

// Its way back lands in StarbaseGalaxyMenu, which says LookDone and sets TopicDoneC.
constexpr QuestionMenu kLookingMenu{.opening = ReplyWhatToLookFor,
                                    .openingAnswer = WhatToLookFor,
                                    .questions = kLookingQuestions,
                                    .back = ReplyBackFromLooking,
                                    .menu = StarbaseLookingMenu,
                                    .backTo = StarbaseGalaxyMenu};

void StarbaseLookingMenu(std::uint16_t phrase) {
    AskFrom(kLookingMenu, phrase, LookingAsked);
}

constexpr std::array<Question, 3> kTermQuestions{
    {{ReplyTermEnd, TermEnd, 0}, {ReplyTermThen, TermThen, 1}, {ReplyTermStop, TermStop, 2}}};

constexpr QuestionMenu kTermMenu{.opening = ReplyTheTerm,
                                 .openingAnswer = TheTermOpens,
                                 .questions = kTermQuestions,
                                 .back = ReplyBackFromTerm,
                                 .menu = StarbaseTermMenu,
                                 .backTo = StarbaseGalaxyMenu};

void StarbaseTermMenu(std::uint16_t phrase) {
    AskFrom(kTermMenu, phrase, TermAsked);
}

constexpr std::array<Question, 4> kWhatItTakesQuestions{{{ReplyTheGuards, TheGuards, 0},
                                                         {ReplyTheStation, TheStation, 1},
                                                         {ReplyTheNexariThere, TheNexariThere, 2},
                                                         {ReplyAnythingElse, AnythingElse, 3}}};

// The way back is ReplyUnderstand, which moves TopicStepD to 2 in the stronghold menu and so ends
// this line of questions there.
constexpr QuestionMenu kWhatItTakesMenu{.opening = ReplyWhatItTakes,
                                        .openingAnswer = WhatItTakes,
                                        .questions = kWhatItTakesQuestions,
                                        .back = ReplyUnderstand,
                                        .menu = StarbaseWhatItTakesMenu,
                                        .backTo = StarbaseStrongholdMenu};

void StarbaseWhatItTakesMenu(std::uint16_t phrase) {
    AskFrom(kWhatItTakesMenu, phrase, WhatItTakesAsked);
}

/// What the flagship has for the fight, counted from its slots, hold and escorts.
struct Readiness {
    int drives = 0;
    int jets = 0;
    int storage = 0;
    // A recharger counts 1 and a generator 2, so the 4 needed for a full fitting can be two
    // generators, four rechargers or a mix.
    int power = 0;
    // The sum of the gun modules' grades, 1 to 3 each, with a bonus for tracking.
    int guns = 0;
    int tracking = 0;
    int defence = 0;
    int escortWorth = 0;
    int allies = 0;
};

// Reads the flagship's slots as they are at this moment and changes nothing, so it can be called
// at any point of the talk.
Readiness CountReadiness() {
    const FlagshipRecord& flagship = GameState.flagship;
    Readiness r;
    for (const FlagshipModule slot : flagship.driveSlots)
        r.drives += IsFitted(slot) ? 1 : 0;
    for (const FlagshipModule slot : flagship.jetSlots)
        r.jets += IsFitted(slot) ? 1 : 0;
    for (const FlagshipModule slot : flagship.moduleSlots) {
        switch (slot) {
        case FlagshipModule::StorageBay:
            ++r.storage;
            break;
        case FlagshipModule::RechargerModule:
            r.power += 1;
            break;
        case FlagshipModule::GeneratorModule:
            r.power += 2;
            break;
        case FlagshipModule::GunModule1:
            r.guns += 1;
            break;
        case FlagshipModule::GunModule2:
            r.guns += 2;
            break;
        case FlagshipModule::GunModule3:
            r.guns += 3;
            break;
        case FlagshipModule::TrackingModule:
            ++r.tracking;
            break;
        case FlagshipModule::DefenceModule:
            ++r.defence;
            break;
        default:
            break;
        }
    }
    // Done after the loop, when both totals are known. The bonus is 2 however many tracking
    // modules are fitted, and without a gun there is none: two grade 2 guns with tracking make 6,
    // one short of a full fitting.
    if (r.tracking > 0 && r.guns > 0)
        r.guns += 2;
    r.escortWorth = RaceFleetOp(Race::Pembrik, FleetOp::EscortWorth);
    // The player's own race is left out, so the count is of allies won.
    for (int race = 0; race < kRaceCount; ++race) {
        if (race != static_cast<int>(Race::Earthling) && RaceAllied(static_cast<Race>(race)))
            ++r.allies;
    }
    return r;
}

/// What the flagship needs to fly at all, and what she needs to win.
struct Verdict {
    Readiness r;
    int crew = 0;
    std::uint32_t fuel = 0;
    int landers = 0;
    bool richEnough = false;
    bool refit = false;

    // The least with which she is called fit to fly. The list in SayUnfitToFly repeats these
    // limits turned round and must change with them, or she would be refused without a reason
    // given.
    bool basic() const {
        return r.drives > 6 && r.jets > 4 && crew >= 50 && fuel >= 5000 && r.storage > 0 && landers > 0 &&
               r.power > 0 && r.guns > 1;
    }
    // Storage is not asked for here, because a ship without it has already failed basic(). The
    // limits are mirrored in SayFleetVerdict's list of shortfalls, so both must be changed
    // together.
    bool full() const {
        return r.drives == 11 && r.jets == 8 && crew >= 150 && fuel >= 15000 && landers >= 3 && r.power > 3 &&
               r.guns > 6 && r.defence > 1;
    }
};

// Says every phrase whose condition holds, in the order given, so the order of the array is the
// order of her complaints.
void SayShortfalls(std::span<const std::pair<bool, Phrase>> shortfalls) {
    for (const auto& [lacking, phrase] : shortfalls) {
        if (lacking)
            SayPhrase(phrase);
    }
}

void SayUnfitToFly(const Verdict& v) {
    SayPhrase(NotFitToFly);
    const std::array<std::pair<bool, Phrase>, 8> shortfalls{{{v.r.drives < 7, NeedDrives},
                                                             {v.r.jets < 5, NeedJets},
                                                             {v.r.guns < 2, NeedGuns},
                                                             {v.crew < 50, NeedCrew},
                                                             {v.fuel < 5000, NeedFuel},
                                                             {v.r.storage == 0, NeedStorage},
                                                             {v.landers == 0, NeedALander},
                                                             {v.r.power == 0, NeedPower}}};
    SayShortfalls(shortfalls);
    // The closing line turns on the 3000 units tested in AssessFlagshipReadiness, whatever the
    // number of shortfalls just named.
    SayPhrase(v.richEnough ? CanAffordRepairs : CannotAffordRepairs);
}

// For a rebuilt flagship the modules no longer matter, just the escort: 20000 or more in worth
// sends her off, with a special line if the pet is aboard, and anything less brings the request
// for a stronger escort.
void SayRefitVerdict(const Verdict& v) {
    SayPhrase(SylloxRebuiltHer);
    if (v.r.escortWorth > 19999) {
        SayPhrase(StrongestEscort);
        SayPhrase(IsSet(State::TalkingPetAboard) ? PetAboardGo : EscortStrong);
    } else {
        SayPhrase(RefitNeedsEscort);
    }
}

/// The last word on a fully fitted flagship with allies and escort: the bomb, if the stronghold has been found.
int LastWordWhenReady() {
    // Until the stronghold is found the bomb goes unmentioned. After that there are three
    // outcomes: no intact bomb, one aboard, or one that is intact but elsewhere, for which 0 is
    // returned as no further phrase is picked.
    if (!IsSet(State::StrongholdFound))
        return ReadyAsCanBe;
    SayPhrase(AndTheBomb);
    if (!IsSet(State::BombIntact))
        return StillNeedTheBomb;
    return IsSet(State::BombAboard) ? BombIsAboard : 0;
}

/// Gives the last word on a ship fit to fly: allies, escort, and then what she still lacks.
int SayFleetVerdict(const Verdict& v, bool full) {
    // The checks run from the weightiest down and stop at the first that fails: at least two
    // allies, then an escort worth 6000 or more, and only then the fitting of the ship.
    if (v.r.allies <= 1)
        return FindAlliesFirst;
    SayPhrase(HaveAllies);
    if (v.r.escortWorth <= 5999)
        return v.richEnough ? EscortThinWithFunds : EscortThin;
    SayPhrase(EscortHolds);
    if (full)
        return LastWordWhenReady();
    SayPhrase(NotReadyNeeds);
    // The opposite of each limit in Verdict::full() except defence, which is kept for the return
    // value so that it comes as the last word.
    const std::array<std::pair<bool, Phrase>, 7> shortfalls{{{v.r.drives < 11, NeedAllDrives},
                                                             {v.r.jets < 8, NeedAllJets},
                                                             {v.r.guns < 7, NeedHeavierGuns},
                                                             {v.crew < 150, NeedFullCrew},
                                                             {v.fuel < 15000, NeedFullFuel},
                                                             {v.landers < 3, NeedThreeLanders},
                                                             {v.r.power < 4, NeedMorePower}}};
    SayShortfalls(shortfalls);
    return v.r.defence > 1 ? 0 : NeedDefence;
}

void AssessFlagshipReadiness() {
    const FlagshipRecord& flagship = GameState.flagship;
    // All figures are gathered once, so every later test in the verdict works on the same state of
    // the ship.
    const Verdict v{.r = CountReadiness(),
                    .crew = flagship.crew,
                    .fuel = flagship.fuel,
                    .landers = flagship.landers,
                    .richEnough = flagship.resourceUnits >= 3000,
                    .refit = GetState(State::FlagshipRefit) >= kRefitUnderWay};
    SayPhrase(VerdictOpens);
    // A ship under refit or past it skips the test for basic fitness, since her slots are no
    // longer what she is judged by.
    if (!v.basic() && !v.refit)
        return SayUnfitToFly(v);
    const bool full = v.full();
    // A refit earns the same praise as a full fitting. The refit branch then has to come before
    // SayFleetVerdict, which would otherwise list missing drives and jets.
    SayPhrase(full || v.refit ? RealWarship : WouldSurvive);
    if (v.refit)
        return SayRefitVerdict(v);
    SayPhrase(SayFleetVerdict(v, full));
}

// Uses the shared topic variables for its own questions: A for where, C for what is there, B for
// the readiness verdict and D for how to break it. ClearTopic on opening allows the verdict to be
// asked for again after the player has left and come back.
void StarbaseStrongholdMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyStronghold:
        SayPhrase(StrongholdOpens);
        ClearTopic();
        break;
    case ReplyWhereStronghold:
        SayPhrase(WhereStronghold);
        TopicDoneA = 1;
        break;
    case ReplyWhatIsThere:
        SayPhrase(WhatIsThere);
        TopicDoneC = 1;
        break;
    case ReplyHowToBreakIt:
        SayPhrase(HowToBreakIt);
        TopicStepD = 1;
        break;
    case ReplyUnderstand:
        SayPhrase(Understood);
        TopicStepD = 2;
        break;
    case ReplyReady:
        AssessFlagshipReadiness();
        TopicStepB = 1;
        break;
    default:
        break;
    }
    if (TopicDoneA == 0)
        OfferReply(ReplyWhereStronghold, StarbaseStrongholdMenu);
    if (TopicDoneC == 0)
        OfferReply(ReplyWhatIsThere, StarbaseStrongholdMenu);
    if (TopicStepB == 0)
        OfferReply(ReplyReady, StarbaseStrongholdMenu);
    // Step 0 offers the question and step 1 the submenu it leads to. Step 2, set on the way back
    // from there, offers neither.
    if (TopicStepD == 0)
        OfferReply(ReplyHowToBreakIt, StarbaseStrongholdMenu);
    else if (TopicStepD == 1)
        OfferReply(ReplyWhatItTakes, StarbaseWhatItTakesMenu);
    OfferReply(ReplyBackFromStronghold, StarbaseQuestions);
}

// These changes wait until the talk is over, because greeting, advice and farewell still read both
// fields. The report is used up, and a refit that was under way counts as done from the next visit
// on.
void StarbaseAfterTalk() {
    SetState(State::MoonbaseReported, 0);
    if (GetState(State::FlagshipRefit) == kRefitUnderWay)
        SetState(State::FlagshipRefit, kRefitDone);
}

} // namespace

ConversationDescriptor* PrepareStarbaseConversation(ConversationDescriptor& descriptor) {
    // Phrase 0 is no reply, so the main menu takes it as the sign to greet.
    descriptor.greeting = [] { StarbaseMainMenu(0); };
    descriptor.afterTalk = StarbaseAfterTalk;
    descriptor.release = [] { return 0; };
    descriptor.ambientCount = kAmbient.size();
    // The descriptor's own array must have room for all ten entries; std::copy does not check it.
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    descriptor.textAnchor = {164, 20};
    descriptor.textWidth = 143;
    descriptor.altMusicKey = "comm.starbase.music";
    // Added with an or, so music flags already in the descriptor are kept.
    descriptor.musicFlags |= kPlayAltMusic;
    // The variable outlives a talk, and the farewell leaves the saved bits in it as well. Without
    // this reset the next talk would offer to repeat advice from earlier visits.
    AdviceGivenNow = 0;
    // Settled before the talk begins, so a value left by an earlier conversation does not carry
    // over into this one.
    SetState(State::BattleFollows, 0);
    return &descriptor;
}
