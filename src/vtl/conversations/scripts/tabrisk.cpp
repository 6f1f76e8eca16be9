// The Tabrisk traders: their introduction, their moods after rude replies, the rescue of a stranded flagship for parts
// of it, and their trade: credit for biological data and rainbow worlds, spent on fuel, facts and technology.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>

#include "graphics/color_map.h"
#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "support/clock.h"
#include "support/random.h"
#include "vtl/controls.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/phrase_steps.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/visit_counter.h"
#include "vtl/planets/lander/planet_side.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/cargo_display.h"
#include "vtl/status/flagship_capacities.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/status_line.h"
#include "vtl/travel/starmap/star_map.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// Runs a talk as a chain of menu handlers. PrepareTabriskConversation hooks the greeting into the
// descriptor and resets what one talk remembers, and TabriskGreeting then picks the opening menu
// from the saved state. Each menu takes the phrase number of the reply just chosen, or 0 when it
// opens the talk, says the answer, updates the state and offers the next replies, each bound to
// the handler that will receive it. TabriskFinal offers no replies, so the talk stops there.
// Progress, attitude and credit live in the saved state, while the rescue deal waits in variables
// here between its offer and its acceptance.
enum Phrase : std::uint16_t {
    FirstGreeting = 1, ///< And the two after it, for the later introductions.
    NameNoted = 4,
    ReplyWhoAreYou = 5,
    WeAreTheBank = 6,
    // From here to TheBankIsOld each question is answered by the phrase after it, and the menu
    // says phrase + 1: question 11 gets answer 12. A new phrase put between such a pair would be
    // spoken as the answer.
    ReplyWhatShips = 7,
    OurShips = 8,
    ReplyWhyHere = 9,
    WhyHere = 10,
    ReplyWhatTrade = 11,
    WhatWeTrade = 12,
    ReplyWhatCredit = 13,
    HowCreditWorks = 14,
    ReplyWhatBank = 15,
    TheBankIsOld = 16,
    ReplyDoBusiness = 17,
    ReplyTellSecret = 18,
    SecretsCost = 19,
    ReplyGoodbyeIntro = 20,
    FarewellIntro = 21,
    FirstVisitLine = 22, ///< Up to the tenth visit; the eleventh line stays from then on.
    LastVisitLine = 31,
    AngryGreeting = 33, ///< And the two after it.
    ReplyApologyFirst = 36,
    ApologyAnswerFirst = 37, ///< Each apology 36, 38, 40, 42 is answered by the phrase after it.
    ReplyStartOver = 44,
    StartOver = 45,
    ReplyOffend = 46,
    Offended = 47,
    ReplyLeaveAngry = 48,
    LeaveAngry = 49,
    HostileGreeting = 50, ///< And the two after it.
    ReplyAttack = 53,
    ReplyLeaveHostile = 54,
    LeaveHostile = 55,
    Attacked = 56,
    StrandedGreeting = 57, ///< And the five after it.
    DeclinedBefore = 63,
    ReplyDeclineAgain = 64,
    ReplyRescueAgain = 65,
    StrandedOffer = 66,
    ReplyRescue = 67,
    ReplyDecline = 68,
    SalvageTerms = 69,
    SalvageFull = 70,
    SalvageLowered = 71,
    ReplyAcceptSalvage = 72,
    ReplyDeclineSalvage = 73,
    SalvageDone = 74,
    SalvageRefused = 75,
    RescueDeclined = 76,
    DeclinedAgain = 77,
    OffendedGreeting = 78, ///< And the two after it.
    ReplyAmends = 81,
    Amends = 82,
    ReplyMoreAmends = 83,
    MoreAmends = 84,
    ReplyTakeTheShip = 85,
    ShipWorthless = 87,
    ShipTaken = 88,
    ReplyLeaveOffended = 89,
    LeaveOffended = 90,
    ReplyInsult = 91,
    Hostile = 92,
    ReplyAskTheBank = 93,
    TheBankIsOne = 94,
    ReplySecretFirst = 95,
    SecretFirst = 96,
    ReplySecretSecond = 97,
    SecretSecond = 98,
    ReplySecretThird = 99,
    SecretThird = 100,
    ReplyKeepTheSecret = 101,
    SecretKept = 102,
    ReplyBackToIntro = 103,
    BackToIntro = 104,
    ReplyRude = 105,
    Angry = 106,
    FirstTradeRemark = 107,
    TradeLine = 108,
    ReplyGoodbye = 109,
    ReplyWhatIsCredit = 110,
    ReplyShop = 111,
    ReplySell = 112,
    CreditExplained = 113,
    NothingToSell = 114,
    WhatElseToSell = 115,
    BackFromSales = 116,
    ReplySellData = 117,
    DataFirst = 118,
    DataMiddle = 119,
    DataLast = 120,
    ReplySellWorlds = 121,
    WorldsFirst = 122,
    WorldsMiddle = 123,
    WorldsLast = 124,
    ReplyBackFromSales = 128,
    NoCredit = 129,
    ShopOpen = 130,
    BackFromShop = 132,
    ReplyFuel = 133,
    ReplyBackFromShop = 134,
    ReplyGoodbyeShop = 135,
    FuelOffer = 136,
    ReplyFuel1 = 137,
    FuelSold = 138,
    ReplyFuel5 = 139,
    ReplyFuel10 = 140,
    ReplyFuel25 = 141,
    ReplyNoFuel = 142,
    Farewell = 143,
    ShortFirst = 146,
    ShortLast = 147,
    FuelFirstRemark = 148,
    TankFull = 149,
    ReplyInformation = 150,
    ReplyTechnology = 151,
    ReplyPlaces = 152,
    ReplyPeoples = 153,
    ReplyWar = 154,
    ReplyNoInformation = 155,
    InformationFirst = 157,
    InformationAgain = 158,
    NoInformation = 160,
    PlacesFirst = 161,
    PeoplesFirst = 169,
    WarFirst = 185,
    LineExhausted = 194,
    ReplyBuyTech = 195,
    ReplyNoTech = 196,
    ReplyFillTank = 198,
    TechFirstRemark = 200,
    TechDeclined = 202,
    NoFuelBought = 204,
    TechOfferFirst = 205,
    TechSaleFirst = 218,
    FreeFuel = 231,
    AllTechSold = 232,
    ReplyOurAlliance = 233,
    ItemName = 235, ///< Landers, drives, jets, crew pods, storage bays; then 240 on for kinds 7 to 13.
    ItemNameRecharger = 240,
    AllianceNames = 247,
    CountBase = 251, ///< Phrase 251 + n says the count n.
    // Counts 1 to 16 lie in one run, 252 to 267. The run ends here, since 251 + 17 is this phrase;
    // 17 to 19 sit apart at 270 to 272.
    And = 268,
    Zero = 269,
    One = 252,
    Ten = 261,
    Seventeen = 270,
    Twenty = 273,
    Hundred = 281,
    Thousand = 282,
    ListComma = 283,
    ListEnd = 284,
    ReplyOurAllianceEnd = 285,
};

// The moods are indexes into the conversation's colour maps, passed to ChangeMood.
constexpr int kCalmMood = 0;
constexpr int kBusinessMood = 1;
constexpr int kDispleasedMood = 2;
constexpr int kMoodTicks = 420;
constexpr int kSaleTicks = 420;

// Values of TraderAttitude, kept between talks. A rude reply in TabriskFinal sets one of the last
// three; starting over or giving up the ship returns it to kNormal.
constexpr int kNormal = 0;
constexpr int kAngry = 1;
constexpr int kOffended = 2;
constexpr int kHostile = 3;

// TraderTradeTopic serves two purposes. Values 0 to 3 count the trade questions asked in the
// introduction, 4 means that the secret was opened, and 5 to 14 count the business visits. The
// ranges must not overlap, because OfferTradeTopic and SayVisitLine read the same field.
constexpr int kFirstVisit = 5;
constexpr int kLastVisit = 14;
constexpr int kSecretOpened = 4;

// The credit is split over two state fields of eight bits each, so this is the most they can hold.
constexpr int kMaxCredit = 0xFFFF;
/// The largest step of the credit, and of the fuel gauge.
constexpr int kMaxStep = 16383;
// One unit costs one credit and adds this much to the fuel gauge. A rescue uses the same rate: 700
// of fuel asks for parts worth 7.
constexpr int kFuelPerUnit = 100;
constexpr int kInformationPrice = 75;
constexpr int kTechnologyPrice = 150;
constexpr int kDataPrice = 2;
constexpr int kWorldPrice = 500;
/// Below this worth the trader will not take the whole ship.
constexpr int kWorthTaking = 80;
/// Fuel that the whole ship keeps.
constexpr std::uint32_t kFuelLeft = 1000;
// A draw may find nothing to take, so the number of draws is bounded as well as the value.
constexpr int kMaxSalvageDraws = 255;
// Module values 0 to 13 count as parts. Code that prices or tallies a module slot checks against
// this first, because SalvagedParts has just this many counters.
constexpr std::uint8_t kSalvageKinds = 14;
/// Fuel that a rescue gives beyond what takes the flagship home.
constexpr int kRescueMargin = 200;

// The first two entries name each other by index in blockMask, so a change in the order of the
// table needs new masks. The frames run from 6 to 23 without overlap and leave 1 to 5 to kTalk.
constexpr std::array<CommAnimation, 4> kAmbient{{
    // The fingers tell the beads of the counting cord.
    {.firstFrame = 6,
     .frameCount = 5,
     .flags = AnimBit(CommAnimFlag::YoYo),
     .frameDelay = 70,
     .restartDelay = 3360,
     .restartDelayRandom = 3360,
     .blockMask = 1U << 1},
    // The head tilts to read the ledger slate, and back.
    {.firstFrame = 11,
     .frameCount = 9,
     .flags = AnimBit(CommAnimFlag::YoYo),
     .frameDelay = 42,
     .restartDelay = 3360,
     .restartDelayRandom = 3360,
     .blockMask = 1U << 0},
    // The eyelids close, slowly.
    {.firstFrame = 20,
     .frameCount = 2,
     .flags = AnimBit(CommAnimFlag::YoYo),
     .frameDelay = 84,
     .frameDelayRandom = 56,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // The crest's feelers lift.
    {.firstFrame = 22,
     .frameCount = 2,
     .flags = AnimBit(CommAnimFlag::YoYo),
     .frameDelay = 84,
     .frameDelayRandom = 56,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
}};
constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 5, .frameDelay = 56, .restartDelay = 70};

// The traders name every number aloud.
constexpr std::array<std::uint16_t, 10> kUnits{Zero,    One,     One + 1, One + 2, One + 3,
                                               One + 4, One + 5, One + 6, One + 7, One + 8};
// The tens digits 0 and 1 have no word here: 10 to 19 are covered by kTeens, and below ten the
// units are enough.
constexpr std::array<std::uint16_t, 10> kTens{0,          0,          Twenty,     Twenty + 1, Twenty + 2,
                                              Twenty + 3, Twenty + 4, Twenty + 5, Twenty + 6, Twenty + 7};
// Indexed by the number less ten. The entries follow the phrase run up to 16 and then jump to 270
// for 17.
constexpr std::array<std::uint16_t, 10> kTeens{Ten,     Ten + 1, Ten + 2,   Ten + 3,       Ten + 4,
                                               Ten + 5, Ten + 6, Seventeen, Seventeen + 1, Seventeen + 2};
// Runs from the largest divisor down, with the teens ahead of the plain units since both divide by
// 1. For 47, the tens row picks kTens[4] and the last row kUnits[7]. For 13, taking off the
// subtrahend leaves 3, and kTeens[3] is phrase 264, the same as CountBase + 13.
constexpr std::array<NumberSpeechRow, 5> kNumberRows{{
    {.divisor = 1000, .suffix = Thousand},
    {.divisor = 100, .digits = &kUnits, .suffix = Hundred},
    {.divisor = 10, .digits = &kTens},
    {.divisor = 1, .subtrahend = 10, .digits = &kTeens},
    {.divisor = 1, .digits = &kUnits},
}};
// Holds a pointer to the rows, and the descriptor gets a pointer to this table, so both must live
// as long as the descriptor is in use.
constexpr NumberSpeechTable kNumberSpeech{.rowCount = kNumberRows.size(), .rows = kNumberRows.data()};

// One talk's memory.
StatusLineMode savedStatusMode = StatusLineMode::Date;
// Set by the greeting and cleared after the talk, so that the old status line mode is put back
// just when there is one to put back.
bool statusModeSaved = false;
// How many of the three secrets were told in this talk, 0 to 3; it picks the next one to offer.
int secretStage = 0;
int secretKeptStage = 0;
// Hides the shop reply once the trader has refused for want of credit. A sale clears it.
bool saidNoCredit = false;
// A copy of the flagship with the agreed parts already gone. It replaces the real one when the
// player accepts; a refusal leaves the flagship as it was.
FlagshipRecord salvagedShip;
// The fuel promised in that deal, already cut to what the tanks can hold.
std::uint32_t rescueFuel = 0;

void TabriskIntroMenu(std::uint16_t phrase);
void TabriskSecretMenu(std::uint16_t phrase);
void TabriskMainMenu(std::uint16_t phrase);
void TabriskRescue(std::uint16_t phrase);
void TabriskShop(std::uint16_t phrase);
void TabriskSellMenu(std::uint16_t phrase);
void TabriskFinal(std::uint16_t phrase);

// Brings a phrase number that was worked out as an int back to the type that replies take.
std::uint16_t At(int phrase) {
    return static_cast<std::uint16_t>(phrase);
}

/// Fades the picture into a mood. The greeting's mood is also the one that the screen first shows.
void ChangeMood(int map) {
    // Without colour maps there is nothing to fade, and the conversation goes on unchanged.
    if (ActiveConversation.colormaps == nullptr)
        return;
    // The chosen entry is stored back, so it becomes the conversation's current map and the
    // starting point of the next call.
    ActiveConversation.colormaps = StringEntry_AtIndex(ActiveConversation.colormaps, map);
    MutexGuard graphics{GraphicsMutex};
    CMap_StartTransform(CMap_DataOf(ActiveConversation.colormaps), kMoodTicks);
}

int Attitude() {
    return GetState(State::TraderAttitude);
}

// The credit.

int Credit() {
    return GetState(State::CreditHigh) * 256 + GetState(State::CreditLow);
}

// Expects 0 to 65535, which TabriskChangeCredit ensures. A credit of 1000 is stored as low 232 and
// high 3, since 3 * 256 + 232 = 1000.
void StoreCredit(int credit) {
    SetState(State::CreditLow, credit & 0xFF);
    SetState(State::CreditHigh, credit >> 8);
}

/// Changes the credit by a signed amount and redraws it; a debit larger than the credit is refused with the missing
/// amount. A gain stops at the most the credit holds.
int TabriskChangeCredit(std::int16_t change) {
    const int credit = Credit();
    // The refusal leaves the credit alone. With 40 in credit and a change of -75, the trader names
    // the missing 35. Callers that hand over goods must check the credit themselves first, or the
    // goods would go out unpaid.
    if (change < 0 && -change > credit) {
        SayPhrase(ShortFirst);
        SayNumber(-change - credit);
        SayPhrase(ShortLast);
        return credit;
    }
    // A change of zero stores nothing and just redraws the status line, which TabriskMainMenu uses
    // to show the current credit.
    if (change != 0)
        StoreCredit(std::min(credit + change, kMaxCredit));
    MutexGuard graphics{GraphicsMutex};
    DrawStatusLine();
    return Credit();
}

/// A gain of any size, in steps that a credit change takes.
void GainCredit(std::int32_t amount) {
    // A gain of 20000 goes in as 16383 and then 3617, as one step must fit a signed 16-bit change.
    // Once the credit is at its maximum the loop ends and the rest of the gain is dropped.
    while (amount > 0 && Credit() < kMaxCredit) {
        const int step = std::min(amount, kMaxStep);
        TabriskChangeCredit(static_cast<std::int16_t>(step));
        amount -= step;
    }
}

// Feeds the gauge in steps of at most kMaxStep. It takes the graphics lock itself, so callers here
// call it before they take the lock for their own drawing.
void AddFuel(std::uint32_t amount) {
    MutexGuard graphics{GraphicsMutex};
    while (amount > 0) {
        const auto step = std::min<std::uint32_t>(amount, kMaxStep);
        UpdateFlagshipGauges(0, static_cast<std::int32_t>(step), 0);
        amount -= step;
    }
}

// Each set bit of the 16-bit mask is one world found, while the paid field is a plain count. A
// high byte of 1 and a low byte of 6 make three worlds; with one paid, two are left. The result
// does not go below zero.
int UnpaidWorlds() {
    const unsigned found = static_cast<unsigned>(GetState(State::RainbowWorldsHigh)) << 8 |
                           static_cast<unsigned>(GetState(State::RainbowWorldsLow));
    return std::max(std::popcount(found) - GetState(State::RainbowWorldsPaid), 0);
}

// The worth of a ship.

int Price(FlagshipModule kind) {
    return GameState.global.modulePrices[static_cast<std::size_t>(kind)];
}

// Rounds up: one crew member more than a full pod holds needs another pod, and no crew needs none.
int PodsNeeded(const FlagshipRecord& ship) {
    return (ship.crew + kCrewPerPod - 1) / kCrewPerPod;
}

int CountIn(const FlagshipRecord& ship, FlagshipModule kind) {
    return static_cast<int>(std::ranges::count(ship.moduleSlots, kind));
}

/// What the trader would give for the ship: its landers, drives, jets and modules, the pods the crew needs aside.
int TabriskShipValue(const FlagshipRecord& ship) {
    int value = ship.landers * Price(FlagshipModule::Lander);
    for (const FlagshipModule drive : ship.driveSlots)
        value += IsFitted(drive) ? Price(FlagshipModule::DriveUnit) : 0;
    for (const FlagshipModule jet : ship.jetSlots)
        value += IsFitted(jet) ? Price(FlagshipModule::JetUnit) : 0;
    // The first pods met in slot order are the ones set aside. If the crew needs two pods and the
    // ship has three, just the third adds to the value.
    int podsToKeep = PodsNeeded(ship);
    for (const FlagshipModule module : ship.moduleSlots) {
        // Checked before the price is read, so slot values that are no part for sale add nothing.
        if (static_cast<std::uint8_t>(module) >= kSalvageKinds)
            continue;
        if (module == FlagshipModule::CrewPodModule && podsToKeep > 0) {
            --podsToKeep;
            continue;
        }
        value += Price(module);
    }
    return value;
}

// Works on the record it is given, so it can measure the salvage copy as well as the real
// flagship.
std::uint32_t TankCapacity(const FlagshipRecord& ship) {
    return kBuiltInFuel + kFuelPerTank * static_cast<std::uint32_t>(CountIn(ship, FlagshipModule::FuelTank)) +
           kFuelPerLargeTank * static_cast<std::uint32_t>(CountIn(ship, FlagshipModule::LargeFuelTank));
}

/// The parts the trader picks off a ship, counted by kind.
struct SalvagedParts {
    // Indexed by module kind, so a kind passed to take() must be below kSalvageKinds.
    std::array<int, kSalvageKinds> taken{};
    int value = 0;
    int firstKind = -1; ///< The kind taken first, or -1 while none is.
    int highestKind = -1;

    // Only keeps the tally; the caller must empty the slot or lower the lander count on the ship
    // itself.
    void take(FlagshipModule kind) {
        const int k = static_cast<int>(kind);
        value += Price(kind);
        ++taken[static_cast<std::size_t>(k)];
        if (firstKind < 0)
            firstKind = k;
        highestKind = std::max(highestKind, k);
    }
};

/// Takes a module from the slot that a draw names, unless it holds fuel, is no part for sale, or is a pod or bay
/// that the crew and cargo need.
void TakeDrawnModule(FlagshipRecord& ship, std::uint32_t r, int sparePods, int spareBays, SalvagedParts& parts) {
    // The draw reached this function because its two lowest bits are both set. Taking the slot
    // from the bits above the lowest eight keeps it independent of that choice.
    FlagshipModule& slot = ship.moduleSlots[(r >> 8) % kModuleSlotCount];
    // Copied, because slot is a reference that is overwritten before the part is tallied.
    const FlagshipModule kind = slot;
    // TabriskSalvage sizes the fuel to the tanks before any part is drawn, so taking a tank would
    // leave less room than the deal promises.
    if (static_cast<std::uint8_t>(kind) >= kSalvageKinds || kind == FlagshipModule::FuelTank ||
        kind == FlagshipModule::LargeFuelTank)
        return;
    // The spare numbers were fixed before the first draw, so they are compared with how many of
    // the kind have been taken so far.
    const int already = parts.taken[static_cast<std::size_t>(kind)];
    if ((kind == FlagshipModule::CrewPodModule && already >= sparePods) ||
        (kind == FlagshipModule::StorageBay && already >= spareBays))
        return;
    slot = FlagshipModule::EmptyModuleSlot;
    parts.take(kind);
}

/// Draws parts off the ship, a lander, a drive, a jet or a module at random, until they are worth the price or the
/// ship has nothing of worth left.
SalvagedParts PickParts(FlagshipRecord& ship, int price) {
    // Counted once on the untouched ship. Three pods with a crew that needs two leave one to
    // spare; too few pods count as none.
    const int sparePods = std::max(CountIn(ship, FlagshipModule::CrewPodModule) - PodsNeeded(ship), 0);
    // Bays are counted like the pods, with the cargo rounded up to whole bays.
    const int spareBays = std::max(
        CountIn(ship, FlagshipModule::StorageBay) - (ship.cargoTotal + kStoragePerBay - 1) / kStoragePerBay, 0);
    SalvagedParts parts;
    // Parts are taken whole, so the total may pass the price: for a price of 12, parts worth 10
    // and 5 end the loop at 15. The ship's value also counts tanks and bays that TakeDrawnModule
    // refuses, so it can stay above zero with nothing left to take; the limit on draws then ends
    // the loop.
    for (int draw = 0; draw < kMaxSalvageDraws && parts.value < price && TabriskShipValue(ship) > 0; ++draw) {
        const std::uint32_t r = Random_next();
        // Each class of part has one chance in four, whatever the ship carries. A draw for a class
        // that is empty takes nothing, and the loop draws again.
        switch (r % 4) {
        case 0:
            if (ship.landers > 0) {
                --ship.landers;
                parts.take(FlagshipModule::Lander);
            }
            break;
        case 1:
            // Which drive goes is not random: the first fitted slot is emptied. The jets work the
            // same way.
            if (auto drive = std::ranges::find_if(ship.driveSlots, IsFitted); drive != ship.driveSlots.end()) {
                *drive = FlagshipModule::EmptyDriveSlot;
                parts.take(FlagshipModule::DriveUnit);
            }
            break;
        case 2:
            if (auto jet = std::ranges::find_if(ship.jetSlots, IsFitted); jet != ship.jetSlots.end()) {
                *jet = FlagshipModule::EmptyJetSlot;
                parts.take(FlagshipModule::JetUnit);
            }
            break;
        default:
            TakeDrawnModule(ship, r, sparePods, spareBays, parts);
            break;
        }
    }
    return parts;
}

/// Names the parts taken as a list: commas between the kinds, an "and" before the last, and a full stop.
void SayTaken(const SalvagedParts& parts) {
    int listed = 0;
    for (int kind = 0; kind < kSalvageKinds; ++kind) {
        const int count = parts.taken[static_cast<std::size_t>(kind)];
        if (count == 0)
            continue;
        // The "and" needs an earlier item, so a single kind is said without it.
        if (kind == parts.highestKind && listed > 0)
            AppendPhrase(And);
        else if (listed > 0)
            AppendPhrase(ListComma);
        AppendPhrase(At(CountBase + count));
        // Kinds 0 to 4 are phrases 235 to 239, and kinds 7 to 13 are 240 to 246. Two landers and
        // one jet come out as 253, 235, 268, 252, 237, 284. Kinds 5 and 6 have no name of their
        // own: 240 + 5 - 7 would be 238, the phrase for pods.
        AppendPhrase(At(kind < 5 ? ItemName + kind : ItemNameRecharger + kind - 7));
        ++listed;
    }
    AppendPhrase(ListEnd);
}

/// Prepares the deal that gives the amount of fuel for parts of the ship; false when the fuel came free.
bool TabriskSalvage(std::uint32_t amount) {
    // Asking for the rescue wipes an earlier refusal; declining the terms sets it again.
    SetState(State::TraderRescueDeclined, 0);
    // The parts come off a copy, so the player can still say no after hearing the terms.
    salvagedShip = GameState.flagship;
    const std::uint32_t capacity = TankCapacity(salvagedShip);
    // Must be worked out before the next line cuts the amount, or it could not be true.
    const bool lowered = amount > capacity;
    amount = std::min(amount, capacity);
    // The price is in whole units, so 1450 of fuel asks for parts worth 14.
    const SalvagedParts parts = PickParts(salvagedShip, static_cast<int>(amount / kFuelPerUnit));
    // When no part was taken, the fuel goes into the tanks at once and the copy is ignored. The
    // false result tells TabriskRescue to offer no terms.
    if (parts.firstKind < 0) {
        SayPhrase(FreeFuel);
        AddFuel(amount);
        return false;
    }
    SayPhrase(SalvageTerms);
    rescueFuel = amount;
    SayPhrase(lowered ? SalvageLowered : SalvageFull);
    SayTaken(parts);
    return true;
}

// Serves both the first and the repeated request, which need no different answer, so the phrase is
// ignored.
void TabriskRescue(std::uint16_t /*phrase*/) {
    const Point flagship = FlagshipUniversePoint();
    const std::int32_t dx = flagship.x - kHomeStarPoint.x;
    const std::int32_t dy = flagship.y - kHomeStarPoint.y;
    // The fuel is the straight distance to the home star plus the margin. At offsets of 300 and
    // 400 the distance is 500, so 700 is asked for.
    const auto squared = static_cast<std::uint32_t>(dx * dx) + static_cast<std::uint32_t>(dy * dy);
    if (TabriskSalvage(IntegerSqrt(squared) + kRescueMargin)) {
        OfferReply(ReplyAcceptSalvage, TabriskFinal);
        OfferReply(ReplyDeclineSalvage, TabriskFinal);
    }
}

/// The trader takes everything but the pods that hold the crew, and leaves enough fuel to limp home.
void TakeWholeShip() {
    FlagshipRecord& ship = GameState.flagship;
    std::ranges::fill(ship.driveSlots, FlagshipModule::EmptyDriveSlot);
    std::ranges::fill(ship.jetSlots, FlagshipModule::EmptyJetSlot);
    ship.landers = 0;
    // A ship with less than this keeps what it has; the trader adds nothing.
    ship.fuel = std::min(ship.fuel, kFuelLeft);
    ship.biologicalData = 0;
    ship.minerals.fill(0);
    // Cleared together with the minerals, so that the total still matches the holds.
    ship.cargoTotal = 0;
    // The crew stays aboard, so the pods it needs are passed over in the loop below. The other
    // modules counted as parts go, tanks included.
    int podsToKeep = PodsNeeded(ship);
    for (FlagshipModule& module : ship.moduleSlots) {
        if (static_cast<std::uint8_t>(module) >= kSalvageKinds)
            continue;
        if (module == FlagshipModule::CrewPodModule && podsToKeep > 0) {
            --podsToKeep;
            continue;
        }
        module = FlagshipModule::EmptyModuleSlot;
    }
    MutexGuard graphics{GraphicsMutex};
    RedrawFlagshipPanel(PanelPart::Gauges);
}

// The introduction.

void OfferNameTopic() {
    if (GetState(State::TraderNameTopic) == 0) {
        std::array<char, 128> alliance{};
        FormatAllianceName(alliance, AllianceNames);
        // The player's alliance name is set between the two halves of the reply. The handler still
        // receives ReplyOurAlliance, whatever text was shown.
        JoinPhrases(shared_phrase_buf, {{ReplyOurAlliance, alliance.data()}, {ReplyOurAllianceEnd, nullptr}});
        OfferReply(ReplyOurAlliance, TabriskIntroMenu, shared_phrase_buf);
    } else if (GetState(State::TraderNameTopic) == 1) {
        OfferReply(ReplyWhoAreYou, TabriskIntroMenu);
    }
}

// Business is offered from step 1 on, so the player has to ask about the ships before trading can
// begin. Step 2 leaves that reply alone.
void OfferShipTopic() {
    switch (GetState(State::TraderShipTopic)) {
    case 0:
        OfferReply(ReplyWhatShips, TabriskIntroMenu);
        break;
    case 1:
        OfferReply(ReplyWhyHere, TabriskIntroMenu);
        OfferReply(ReplyDoBusiness, TabriskMainMenu);
        break;
    case 2:
        OfferReply(ReplyDoBusiness, TabriskMainMenu);
        break;
    default:
        break;
    }
}

void OfferTradeTopic() {
    // Must stay in the order of the phrase numbers, because TabriskIntroMenu works out the next
    // step from them.
    constexpr std::array kQuestions{ReplyWhatTrade, ReplyWhatCredit, ReplyWhatBank};
    const int step = GetState(State::TraderTradeTopic);
    if (step < 3)
        OfferReply(kQuestions[static_cast<std::size_t>(step)], TabriskIntroMenu);
    else if (step == 3)
        OfferReply(ReplyTellSecret, TabriskSecretMenu);
}

void TabriskIntroMenu(std::uint16_t phrase) {
    std::size_t topic = 0;
    switch (phrase) {
    case 0:
        SayByCounter(State::TraderIntroGreeting, FirstGreeting, 3);
        break;
    case ReplyOurAlliance:
        SetState(State::TraderNameTopic, 1);
        SayPhrase(NameNoted);
        break;
    case ReplyWhoAreYou:
        SetState(State::TraderNameTopic, 2);
        SayPhrase(WeAreTheBank);
        break;
    case ReplyWhatShips:
    case ReplyWhyHere:
        SetState(State::TraderShipTopic, phrase == ReplyWhatShips ? 1 : 2);
        SayPhrase(phrase + 1);
        topic = 1;
        break;
    case ReplyWhatTrade:
    case ReplyWhatCredit:
    case ReplyWhatBank:
        // The questions are two apart, so 11, 13 and 15 store 1, 2 and 3, each the index of the
        // next question. At 3 the secret is offered instead.
        SetState(State::TraderTradeTopic, (phrase - ReplyWhatTrade) / 2 + 1);
        SayPhrase(phrase + 1);
        topic = 2;
        break;
    case ReplyBackToIntro:
        ChangeMood(kCalmMood);
        SayPhrase(BackToIntro);
        break;
    case ReplyStartOver:
        // Ends the anger for later talks as well; TabriskAngryMenu offers this reply whether or
        // not the player has apologised.
        SetState(State::TraderAttitude, kNormal);
        ChangeMood(kCalmMood);
        SayPhrase(StartOver);
        break;
    default:
        break;
    }
    // The topic of the question just answered comes first.
    std::array builders{OfferNameTopic, OfferShipTopic, OfferTradeTopic};
    // With topic 2 the order becomes trade, ships, name. With topic 0 the entry is swapped with
    // itself and nothing moves.
    std::swap(builders[0], builders[topic]);
    for (const auto builder : builders)
        builder();
    OfferReply(ReplyGoodbyeIntro, TabriskFinal);
}

void TabriskSecretMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyTellSecret:
        ChangeMood(kDispleasedMood);
        // Moves the trade topic past 3, so the introduction does not offer the secret again.
        SetState(State::TraderTradeTopic, kSecretOpened);
        SayPhrase(SecretsCost);
        break;
    case ReplyAskTheBank:
        SetState(State::TraderSecretAsked, 1);
        SayPhrase(TheBankIsOne);
        break;
    case ReplySecretFirst:
    case ReplySecretSecond:
    case ReplySecretThird:
        // Replies 95, 97 and 99 give stages 1, 2 and 3. The offer below turns the stage back into
        // the next reply, 95 + 2 * stage, and stops at 3.
        secretStage = (phrase - ReplySecretFirst) / 2 + 1;
        SayPhrase(phrase + 1);
        break;
    case ReplyKeepTheSecret:
        secretKeptStage = 1;
        SayPhrase(SecretKept);
        break;
    default:
        break;
    }
    if (GetState(State::TraderSecretAsked) == 0)
        OfferReply(ReplyAskTheBank, TabriskSecretMenu);
    if (secretStage < 3)
        OfferReply(At(ReplySecretFirst + 2 * secretStage), TabriskSecretMenu);
    // The way back to the introduction appears after the player has agreed to keep the secret.
    // Until then the other way out of this menu is the rude reply.
    if (secretKeptStage == 0)
        OfferReply(ReplyKeepTheSecret, TabriskSecretMenu);
    else
        OfferReply(ReplyBackToIntro, TabriskIntroMenu);
    OfferReply(ReplyRude, TabriskFinal);
}

// The moods after rude replies.

void TabriskAngryMenu(std::uint16_t phrase) {
    if (phrase == 0) {
        SayByCounter(State::TraderAngryGreeting, AngryGreeting, 3);
        ChangeMood(kDispleasedMood);
    } else if (phrase >= ReplyApologyFirst && phrase < ReplyStartOver) {
        // Apologies 36, 38, 40 and 42 store 1 to 4. The count is saved, so a later talk goes on
        // with the next apology, and at 4 none is left.
        SetState(State::TraderApology, (phrase - ReplyApologyFirst) / 2 + 1);
        SayPhrase(phrase + 1);
    }
    const int apology = GetState(State::TraderApology);
    if (apology < 4)
        OfferReply(At(ReplyApologyFirst + 2 * apology), TabriskAngryMenu);
    OfferReply(ReplyStartOver, TabriskIntroMenu);
    OfferReply(ReplyOffend, TabriskFinal);
    OfferReply(ReplyLeaveAngry, TabriskFinal);
}

void TabriskOffendedMenu(std::uint16_t phrase) {
    if (phrase == 0) {
        SayByCounter(State::TraderOffendedGreeting, OffendedGreeting, 3);
        ChangeMood(kDispleasedMood);
    } else if (phrase == ReplyAmends || phrase == ReplyMoreAmends) {
        // Two rounds of amends, at saved steps 0 and 1, come before the offer of the ship itself.
        SetState(State::TraderOffence, phrase == ReplyAmends ? 1 : 2);
        SayPhrase(phrase + 1);
    }
    switch (GetState(State::TraderOffence)) {
    case 0:
        OfferReply(ReplyAmends, TabriskOffendedMenu);
        break;
    case 1:
        OfferReply(ReplyMoreAmends, TabriskOffendedMenu);
        break;
    default:
        OfferReply(ReplyTakeTheShip, TabriskFinal);
        break;
    }
    OfferReply(ReplyInsult, TabriskFinal);
    OfferReply(ReplyLeaveOffended, TabriskFinal);
}

// The trading menu.

bool HasSomethingToTrade() {
    // Any fuel at all counts as something to trade, so a rescue needs an empty tank as well as no
    // data, no credit and no unpaid world.
    const FlagshipRecord& ship = GameState.flagship;
    return ship.fuel > 0 || ship.biologicalData > 0 || Credit() > 0 || UnpaidWorlds() > 0;
}

/// The line of a business visit, counted up to the tenth; the eleventh stays from then on.
void SayVisitLine() {
    // A stored 5 says phrase 22 and becomes 6; a stored 13 says 30 and becomes 14. From then on
    // phrase 31 is said and the number stays.
    const int visit = GetState(State::TraderTradeTopic);
    if (visit >= kFirstVisit && visit < kLastVisit) {
        SayPhrase(FirstVisitLine + visit - kFirstVisit);
        SetState(State::TraderTradeTopic, visit + 1);
    } else {
        SayPhrase(LastVisitLine);
    }
}

/// A flagship with nothing to trade is stranded: the trader offers fuel for parts of it.
void OfferRescue() {
    // Someone who refused before gets a short question and not the whole greeting. The flag is
    // cleared once the terms are asked for.
    if (GetState(State::TraderRescueDeclined) != 0) {
        SayPhrase(DeclinedBefore);
        OfferReply(ReplyRescueAgain, TabriskRescue);
        OfferReply(ReplyDeclineAgain, TabriskFinal);
    } else {
        SayByCounter(State::TraderRescueGreeting, StrandedGreeting, 6);
        SayPhrase(StrandedOffer);
        OfferReply(ReplyRescue, TabriskRescue);
        OfferReply(ReplyDecline, TabriskFinal);
    }
}

void TabriskMainMenu(std::uint16_t phrase) {
    if (phrase == ReplyDoBusiness) {
        // Starts the visit count, and from here on the menu behaves as if the talk had opened with
        // it.
        SetState(State::TraderTradeTopic, kFirstVisit);
        phrase = 0;
    }
    TabriskChangeCredit(0);
    if (phrase == 0)
        SayVisitLine();
    // Tested after the visit line, so a stranded captain hears that line first and then gets the
    // rescue replies in place of the trading ones.
    if (!HasSomethingToTrade())
        return OfferRescue();
    if (GetState(State::TraderTradeRemarked) == 0) {
        SayPhrase(FirstTradeRemark);
        SetState(State::TraderTradeRemarked, 1);
    }
    switch (phrase) {
    case 0:
        SayPhrase(TradeLine);
        // The face turns to business after the greeting.
        TalkUntilPhrase(1);
        ChangeMood(kBusinessMood);
        TalkUntilPhrase(kAllPages);
        break;
    case ReplyWhatIsCredit:
        SetState(State::TraderBankAsked, 1);
        SayPhrase(CreditExplained);
        break;
    case ReplyBackFromSales:
        SayPhrase(BackFromSales);
        break;
    case ReplyBackFromShop:
        SayPhrase(BackFromShop);
        break;
    // The shop and the sales come here with their own phrase after they have already spoken, so
    // nothing more is said.
    default:
        break;
    }
    if (GetState(State::TraderBankAsked) == 0)
        OfferReply(ReplyWhatIsCredit, TabriskMainMenu);
    if (!saidNoCredit)
        OfferReply(ReplyShop, TabriskShop);
    // TabriskSellMenu disables this reply once nothing is left to sell.
    OfferIfEnabled(ReplySell, TabriskSellMenu);
    OfferReply(ReplyGoodbye, TabriskFinal);
}

// The shop.

struct InformationLine {
    StateField told;
    std::uint16_t reply;
    std::uint16_t firstPhrase;
    int items;
};
// The order must match replies 152 to 154, as TabriskShop uses phrase - ReplyPlaces as the index.
// The item counts fill the phrases without a gap: 161 to 168, 169 to 184 and 185 to 193, right up
// to LineExhausted.
constexpr std::array<InformationLine, 3> kLines{{{State::TraderPlacesTold, ReplyPlaces, PlacesFirst, 8},
                                                 {State::TraderPeoplesTold, ReplyPeoples, PeoplesFirst, 16},
                                                 {State::TraderWarTold, ReplyWar, WarFirst, 9}}};
// These two index the peoples line, phrases 182 and 183. Hearing them changes the state as well;
// see TellInformation.
constexpr int kPibbetItem = 13;
constexpr int kEggsItem = 14;
constexpr int kPibbetsWord = 7;

bool HasItemsLeft(const InformationLine& line) {
    return GetState(line.told) < line.items;
}

bool AnyInformationLeft() {
    return std::ranges::any_of(kLines, HasItemsLeft);
}

/// A piece of technology the traders sell, in the order they offer it: a module that the starbase sells from then
/// on at its price, an upgrade of the lander, or a shield of the lander against a danger.
enum class TechnologyKind : std::uint8_t { Module, LanderUpgrade, LanderShield };
// The kind decides which other fields count: module and price for a module, upgrade for an
// upgrade, danger for a shield. The rest keep their defaults.
struct Technology {
    TechnologyKind kind;
    FlagshipModule module{};
    std::uint8_t price = 0;
    StateField upgrade{};
    Danger danger{};
};

// The position of each is its phrase after TechOfferFirst and TechSaleFirst, and is kept in TraderTechOffered.
constexpr std::array<Technology, 13> kTechnologies{{
    {.kind = TechnologyKind::Module, .module = FlagshipModule::GunModule2, .price = 80},
    {.kind = TechnologyKind::LanderUpgrade, .upgrade = State::LanderSpeedUpgrade},
    {.kind = TechnologyKind::Module, .module = FlagshipModule::DefenceModule, .price = 80},
    {.kind = TechnologyKind::LanderShield, .danger = Danger::Creatures},
    {.kind = TechnologyKind::LanderUpgrade, .upgrade = State::LanderCargoUpgrade},
    {.kind = TechnologyKind::Module, .module = FlagshipModule::LargeFuelTank, .price = 20},
    {.kind = TechnologyKind::LanderUpgrade, .upgrade = State::LanderRapidFire},
    {.kind = TechnologyKind::LanderShield, .danger = Danger::Quakes},
    {.kind = TechnologyKind::Module, .module = FlagshipModule::TrackingModule, .price = 100},
    {.kind = TechnologyKind::LanderShield, .danger = Danger::Lightning},
    {.kind = TechnologyKind::LanderShield, .danger = Danger::Fire},
    {.kind = TechnologyKind::Module, .module = FlagshipModule::GunModule3, .price = 120},
    {.kind = TechnologyKind::Module, .module = FlagshipModule::GeneratorModule, .price = 80},
}};
constexpr int kTechnologyCount = kTechnologies.size();

// LanderShields holds one bit for each danger, at the position of its enumerator.
int ShieldBit(Danger danger) {
    return 1 << static_cast<int>(danger);
}

bool TechnologyOwned(int item) {
    const Technology& technology = kTechnologies[static_cast<std::size_t>(item)];
    switch (technology.kind) {
    case TechnologyKind::Module:
        // A price is the sign of ownership, so each module in the table needs a price above zero,
        // or it would be offered again after being bought.
        return Price(technology.module) != 0;
    case TechnologyKind::LanderUpgrade:
        return GetState(technology.upgrade) != 0;
    case TechnologyKind::LanderShield:
        return (GetState(State::LanderShields) & ShieldBit(technology.danger)) != 0;
    }
    return false;
}

void GrantTechnology(int item) {
    const Technology& technology = kTechnologies[static_cast<std::size_t>(item)];
    switch (technology.kind) {
    case TechnologyKind::Module:
        GameState.global.modulePrices[static_cast<std::size_t>(technology.module)] = technology.price;
        break;
    case TechnologyKind::LanderUpgrade:
        SetState(technology.upgrade, 1);
        break;
    case TechnologyKind::LanderShield:
        // Adds the new bit and keeps the shields that the lander already has.
        SetState(State::LanderShields, GetState(State::LanderShields) | ShieldBit(technology.danger));
        break;
    }
}

void OfferShopMenu() {
    if (GameState.flagship.fuel < TankCapacity(GameState.flagship))
        OfferReply(ReplyFuel, TabriskShop);
    // The field holds the position last offered and reaches 13 when the player owns them all; this
    // reply then disappears.
    if (GetState(State::TraderTechOffered) < kTechnologyCount)
        OfferReply(ReplyTechnology, TabriskShop);
    if (AnyInformationLeft())
        OfferReply(ReplyInformation, TabriskShop);
    OfferReply(ReplyBackFromShop, TabriskMainMenu);
    OfferReply(ReplyGoodbyeShop, TabriskFinal);
}

void OfferFuelMenu() {
    for (const std::uint16_t reply : {ReplyFuel1, ReplyFuel5, ReplyFuel10, ReplyFuel25, ReplyFillTank, ReplyNoFuel})
        OfferReply(reply, TabriskShop);
}

void OfferInformationMenu() {
    for (const InformationLine& line : kLines) {
        if (HasItemsLeft(line))
            OfferReply(line.reply, TabriskShop);
    }
    OfferReply(ReplyNoInformation, TabriskShop);
}

/// Offers the first technology from `item` on that the player lacks; after the last, the shop menu.
void OfferTechnology(int item) {
    for (; item < kTechnologyCount; ++item) {
        if (!TechnologyOwned(item)) {
            SayPhrase(TechOfferFirst + item);
            // Remembered because the reply that buys carries no item number: BuyTechnology reads
            // it from here.
            SetState(State::TraderTechOffered, item);
            OfferReply(ReplyBuyTech, TabriskShop);
            OfferReply(ReplyNoTech, TabriskShop);
            return;
        }
    }
    SayPhrase(AllTechSold);
    SetState(State::TraderTechOffered, kTechnologyCount);
    OfferShopMenu();
}

void BuyFuel(int units) {
    const std::uint32_t capacity = TankCapacity(GameState.flagship);
    // Compares whole units. With a capacity of 1000 and 950 in the tank, one unit passes, since 9
    // + 1 is not above 10, but two units are refused.
    if (capacity / kFuelPerUnit < GameState.flagship.fuel / kFuelPerUnit + static_cast<std::uint32_t>(units)) {
        SayPhrase(TankFull);
        return OfferFuelMenu();
    }
    // Fuel is added only when the credit covers it. The call below then either takes the payment
    // or names what is missing, so both outcomes go through it.
    if (units <= Credit()) {
        SayPhrase(FuelSold);
        AddFuel(static_cast<std::uint32_t>(units * kFuelPerUnit));
    }
    TabriskChangeCredit(static_cast<std::int16_t>(-units));
    // The fuel has just changed, so it is read again: with a full tank the counter closes and the
    // shop menu returns.
    if (GameState.flagship.fuel < capacity)
        OfferFuelMenu();
    else
        OfferShopMenu();
}

void TellInformation(const InformationLine& line) {
    // Without enough credit nothing is told and the counter stays, so no item is lost. The debit
    // below still runs, to name the shortfall: with 60 in credit, the missing 15.
    if (Credit() >= kInformationPrice) {
        const int item = GetState(line.told);
        SayPhrase(line.firstPhrase + item);
        SetState(line.told, item + 1);
        // The item number alone is not enough, because the other lines count from zero as well;
        // the reply tells which line is being read.
        if (line.reply == ReplyPeoples && item == kPibbetItem && GetState(State::PibbetSite) == 0) {
            SetState(State::KrellimPathOpen, 1);
            SetState(State::KrellimSecondCounter, kPibbetsWord);
        } else if (line.reply == ReplyPeoples && item == kEggsItem) {
            RaiseState(State::EggCaseWorldsKnown, kReshpaSecretKnown);
            SetState(State::ReshpaEggsTold, 1);
        }
    }
    TabriskChangeCredit(-kInformationPrice);
    if (AnyInformationLeft())
        return OfferInformationMenu();
    SayPhrase(LineExhausted);
    OfferShopMenu();
}

void BuyTechnology() {
    const int item = GetState(State::TraderTechOffered);
    // Keeps the stored position within the table before it is used as an index.
    if (item >= kTechnologyCount)
        return OfferTechnology(kTechnologyCount);
    // Checked ahead of the sale, since a refused debit does not stop the code after it. The debit
    // is called here just for its words about the missing credit.
    if (Credit() < kTechnologyPrice) {
        TabriskChangeCredit(-kTechnologyPrice);
        return OfferShopMenu();
    }
    SayPhrase(TechSaleFirst + item);
    TabriskChangeCredit(-kTechnologyPrice);
    GrantTechnology(item);
    // Goes straight on to the next piece that the player lacks, without a return to the shop menu.
    OfferTechnology(item + 1);
}

/// The fuel counter: its offer, and a sale of so many units or of what fills the tank.
void SellFuel(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyFuel:
        if (GetState(State::TraderFuelRemarked) == 0) {
            SayPhrase(FuelFirstRemark);
            SetState(State::TraderFuelRemarked, 1);
        }
        SayPhrase(FuelOffer);
        return OfferFuelMenu();
    case ReplyFuel1:
        return BuyFuel(1);
    case ReplyFuel5:
        return BuyFuel(5);
    case ReplyFuel10:
        return BuyFuel(10);
    case ReplyFuel25:
        return BuyFuel(25);
    case ReplyFillTank: {
        const auto missing = static_cast<std::int64_t>(TankCapacity(GameState.flagship)) -
                             static_cast<std::int64_t>(GameState.flagship.fuel);
        if (missing <= 0)
            return OfferFuelMenu();
        // Rounds up, so a tank that lacks 50 is charged one unit and a tank that lacks 101 is
        // charged two.
        return BuyFuel(static_cast<int>((missing + kFuelPerUnit - 1) / kFuelPerUnit));
    }
    default:
        break;
    }
}

void TabriskShop(std::uint16_t phrase) {
    // Tested at each reply, so spending the last credit ends the shop at the next choice. The
    // phrase is passed on to the main menu, which adds no line of its own for it.
    if (Credit() == 0) {
        saidNoCredit = true;
        SayPhrase(NoCredit);
        return TabriskMainMenu(phrase);
    }
    switch (phrase) {
    case ReplyShop:
        SayPhrase(ShopOpen);
        break;
    case ReplyFuel:
    case ReplyFuel1:
    case ReplyFuel5:
    case ReplyFuel10:
    case ReplyFuel25:
    case ReplyFillTank:
        return SellFuel(phrase);
    case ReplyNoFuel:
        SayPhrase(NoFuelBought);
        break;
    case ReplyInformation:
        if (GetState(State::TraderInfoRemarked) == 0) {
            SayPhrase(InformationFirst);
            SetState(State::TraderInfoRemarked, 1);
        } else {
            SayPhrase(InformationAgain);
        }
        return OfferInformationMenu();
    case ReplyPlaces:
    case ReplyPeoples:
    case ReplyWar:
        return TellInformation(kLines[static_cast<std::size_t>(phrase - ReplyPlaces)]);
    case ReplyNoInformation:
        SayPhrase(NoInformation);
        break;
    case ReplyTechnology:
        if (GetState(State::TraderTechRemarked) == 0) {
            SayPhrase(TechFirstRemark);
            SetState(State::TraderTechRemarked, 1);
        }
        // Starts from the first piece each time. Owned ones are skipped, so a piece that was
        // declined comes up again.
        return OfferTechnology(0);
    case ReplyBuyTech:
        return BuyTechnology();
    case ReplyNoTech:
        SayPhrase(TechDeclined);
        break;
    default:
        break;
    }
    OfferShopMenu();
}

// The sales.

/// Takes the data off the flagship a unit at a time, for two credits each; a key takes the rest at once.
void UnloadData() {
    DrawCargoSelection(kWholeCargoDisplay, kBiologicalDataRow);
    Thread_Sleep(kSaleTicks);
    FlagshipRecord& ship = GameState.flagship;
    // An abort stops the unloading where it is: units not yet taken stay aboard and are not paid
    // for.
    while (ship.biologicalData > 0 && !ActivityWord.has(ActivityFlag::Abort)) {
        if (AnyKeyPressed()) {
            // Read before the field is cleared, because the payment depends on it: 30 units left
            // bring 60 credits in one go.
            const std::int32_t rest = ship.biologicalData;
            ship.biologicalData = 0;
            GainCredit(rest * kDataPrice);
        } else {
            --ship.biologicalData;
            GainCredit(kDataPrice);
        }
        DrawCargoSelection(kBiologicalDataRow, kBiologicalDataRow);
        Thread_Yield();
    }
    Thread_Sleep(kSaleTicks);
    // Locked only now, after the loop, because each credit change inside it takes the graphics
    // lock itself.
    MutexGuard graphics{GraphicsMutex};
    RedrawFlagshipPanel(PanelPart::Gauges);
}

void TabriskSellMenu(std::uint16_t phrase) {
    // Set when the sale's own speech has already asked the question, so that it is not asked again
    // below.
    bool askedWhatElse = false;
    if (phrase == ReplySellData) {
        const int units = GameState.flagship.biologicalData;
        SayPhrase(DataFirst);
        SayNumber(units);
        SayPhrase(DataMiddle);
        SayNumber(units * kDataPrice);
        SayPhrase(DataLast);
        if (UnpaidWorlds() > 0) {
            SayPhrase(WhatElseToSell);
            askedWhatElse = true;
        }
        TalkUntilPhrase(1);
        UnloadData();
        saidNoCredit = false;
    } else if (phrase == ReplySellWorlds) {
        const int worlds = UnpaidWorlds();
        SayPhrase(WorldsFirst);
        SayNumber(worlds);
        SayPhrase(WorldsMiddle);
        SayNumber(worlds * kWorldPrice);
        SayPhrase(WorldsLast);
        // Raising the paid count brings UnpaidWorlds to zero, so the check below drops this reply.
        // Three worlds bring 1500 credits.
        SetState(State::RainbowWorldsPaid, GetState(State::RainbowWorldsPaid) + worlds);
        GainCredit(worlds * kWorldPrice);
        saidNoCredit = false;
    }
    // Looked up after the sale, so the menu shows what is still left, including data that an abort
    // kept aboard.
    const bool data = GameState.flagship.biologicalData > 0;
    const bool worlds = UnpaidWorlds() > 0;
    if (!data && !worlds) {
        // Said just to a player who came in to sell and had nothing. After a finished sale the
        // menu goes back without it.
        if (phrase == ReplySell)
            SayPhrase(NothingToSell);
        DisablePhrase(ReplySell);
        return TabriskMainMenu(phrase);
    }
    if (!askedWhatElse)
        SayPhrase(WhatElseToSell);
    if (data)
        OfferReply(ReplySellData, TabriskSellMenu);
    if (worlds)
        OfferReply(ReplySellWorlds, TabriskSellMenu);
    OfferReply(ReplyBackFromSales, TabriskMainMenu);
}

// The ends of a talk.

/// What the flagship pays, or refuses to pay: parts of it for the fuel of a rescue, or the whole ship for amends.
void PayWithTheShip(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyTakeTheShip:
        if (TabriskShipValue(GameState.flagship) < kWorthTaking) {
            SayPhrase(ShipWorthless);
        } else {
            SayPhrase(ShipTaken);
            // The amends are complete, so the next talk opens with the ordinary greeting for
            // kNormal.
            SetState(State::TraderAttitude, kNormal);
            TakeWholeShip();
        }
        break;
    case ReplyAcceptSalvage: {
        SayPhrase(SalvageDone);
        // The whole record is replaced, so the fuel must be added afterwards; added before, it
        // would be overwritten.
        GameState.flagship = salvagedShip;
        AddFuel(rescueFuel);
        MutexGuard graphics{GraphicsMutex};
        RedrawFlagshipPanel(PanelPart::Gauges);
        break;
    }
    case ReplyDeclineSalvage:
    case ReplyDecline:
        SayPhrase(phrase == ReplyDecline ? RescueDeclined : SalvageRefused);
        // Makes the next stranded talk open with the reminder in OfferRescue.
        SetState(State::TraderRescueDeclined, 1);
        break;
    case ReplyDeclineAgain:
        SayPhrase(DeclinedAgain);
        break;
    default:
        break;
    }
}

void TabriskFinal(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyGoodbyeIntro:
    case ReplyLeaveAngry:
    case ReplyLeaveOffended:
    case ReplyLeaveHostile:
        // Each farewell in this group has its answer right after it, for example 48 and 49.
        SayPhrase(phrase + 1);
        break;
    case ReplyRude:
    case ReplyOffend:
    case ReplyInsult:
        SayPhrase(phrase + 1);
        // The three insults lead to three different attitudes, which decide the opening of the
        // next talk. Each of them also leads to battle.
        SetState(State::TraderAttitude, phrase == ReplyRude ? kAngry : phrase == ReplyOffend ? kOffended : kHostile);
        SetState(State::BattleFollows, 1);
        break;
    case ReplyAttack:
        SayPhrase(Attacked);
        SetState(State::BattleFollows, 1);
        break;
    case ReplyTakeTheShip:
    case ReplyAcceptSalvage:
    case ReplyDeclineSalvage:
    case ReplyDecline:
    case ReplyDeclineAgain:
        PayWithTheShip(phrase);
        break;
    case ReplyGoodbyeShop:
    case ReplyGoodbye:
        SayPhrase(Farewell);
        break;
    default:
        break;
    }
}

void TabriskGreeting() {
    // The mode in use before is kept, so that TabriskAfterTalk can bring it back.
    savedStatusMode = SetStatusLineMode(StatusLineMode::TradeCredit);
    statusModeSaved = true;
    {
        // The inner block releases the lock before the menus run, as they take it again for their
        // own drawing.
        MutexGuard graphics{GraphicsMutex};
        DrawStatusLine();
    }
    if (GetState(State::TraderMet) == 0) {
        SetState(State::TraderMet, 1);
        return TabriskIntroMenu(0);
    }
    switch (Attitude()) {
    case kNormal:
        // The first business visit leaves the topic at 6. Below that the player has not traded yet
        // and gets the introduction again.
        return GetState(State::TraderTradeTopic) < kFirstVisit + 1 ? TabriskIntroMenu(0) : TabriskMainMenu(0);
    case kAngry:
        return TabriskAngryMenu(0);
    case kOffended:
        return TabriskOffendedMenu(0);
    default:
        SayByCounter(State::TraderHostileGreeting, HostileGreeting, 3);
        ChangeMood(kDispleasedMood);
        OfferReply(ReplyAttack, TabriskFinal);
        OfferReply(ReplyLeaveHostile, TabriskFinal);
        return;
    }
}

// Undoes what the greeting did to the status line, and redraws it under the same lock.
void TabriskAfterTalk() {
    MutexGuard graphics{GraphicsMutex};
    if (statusModeSaved) {
        SetStatusLineMode(savedStatusMode);
        statusModeSaved = false;
    }
    DrawStatusLine();
}

} // namespace

ConversationDescriptor* PrepareTabriskConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = TabriskGreeting;
    descriptor.afterTalk = TabriskAfterTalk;
    // The script allocates nothing for a talk, so there is nothing to give back.
    descriptor.release = [] { return 0; };
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.transition = {};
    descriptor.talk = kTalk;
    descriptor.numberSpeech = &kNumberSpeech;
    descriptor.textValign = SubtitleRise::None;
    SetStandardTextBox(descriptor);
    // These variables outlive a talk, so they are cleared here; otherwise the secrets told or a
    // refused shop would carry over into the next one.
    statusModeSaved = false;
    secretStage = 0;
    secretKeptStage = 0;
    saidNoCredit = false;
    salvagedShip = {};
    rescueFuel = 0;
    // Cleared ahead of the talk, so that a battle follows only if this conversation asks for one.
    SetState(State::BattleFollows, 0);
    return &descriptor;
}
