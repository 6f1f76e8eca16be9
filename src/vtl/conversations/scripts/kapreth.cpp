// The Kapreth, bell-ringers and merchants. At their trading post they buy crew for ships, fuel, favours and their
// trust, and trade ships and fuel for the story's treasures; their outposts talk before they fight, their guards
// elsewhere warn and fight, and a ship too weak to be worth a word is simply attacked.

#include <algorithm>
#include <array>
#include <initializer_list>

#include "graphics/graphics_lock.h"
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
#include "vtl/status/flagship_capacities.h"
#include "vtl/status/flagship_panel.h"

namespace {

// Phrases and replies share one numbering, and a menu gets the number of the chosen reply as its
// argument. No entry may be 0, since the greetings call a menu with 0 to open it without an
// answer. Where a name stands for a run, the code adds to it, as PostGreetings + 4 gives 54, so
// the numbers of a run must stay together.
enum Phrase : std::uint16_t {
    OutpostFirst = 2,
    OutpostAgain = 3,
    OutpostWhose = 5,
    OutpostWhy = 7,
    Battle = 9,
    OutpostLeave = 10,
    NoRoomForShips = 11,
    TermsWarning = 12,
    TradeOnce = 14,
    TermsAccepted = 16,
    TermsExplained = 18,
    SalesIntro = 19,
    BackToThePost = 21,
    SalesFirstStep = 23,
    SalesSecondStep = 25,
    PriceOfTrust = 28,
    PriceOfQuietBell = 29,
    PriceOfWrit = 30,
    PricesEnd = 31,
    ShipSold = 32,
    FuelSold = 33,
    QuietBellSold = 34,
    WritSold = 35,
    TrustSold = 36,
    GuardFirst = 38,
    GuardAgain = 39,
    GuardAnswers = 41, ///< And the three after it.
    GuardLeave = 45,
    FoesAtThePost = 46, ///< And the one after it.
    FoesElsewhere = 48, ///< And the one after it.
    PostGreetings = 50, ///< And the four after it, one a visit.
    PostAnswers = 56,   ///< And the three after it.
    MaidensRemark = 60,
    EggCaseRemark = 61,
    CasterRemark = 62,
    WayspinnerRemark = 63,
    LastEggCaseRemark = 64,
    TradeOffer = 65,
    PricesBegin = 66,
    FirstFarewell = 67,
    Farewell = 68,
    TooFewCrew = 69,
    SalesLeft = 71,
    TradeLeft = 72,
    MaidensTaken = 87,
    EggCaseTaken = 88,
    CasterTaken = 89,
    DealRung = 90,
    FuelFollows = 91,
    WayspinnerTaken = 92,
    HelplessGreeting = 93, ///< And the one after it.
    ShipsAllFit = 95,
    ShipsSomeFit = 96,
    ShipsNoneFit = 97,
    FuelFilled = 98,
    FuelUnits = 99,
    FuelTankful = 100, ///< Down to 104, by the amount.
    FuelHardlyAny = 104,
    Parade = 105,
    FuelUnit = 106,

    ReplyWhoseOutpost = 4,
    ReplyWhyGuardIt = 6,
    ReplyOutpostFight = 8,
    ReplyTradeOnce = 13,
    ReplyAcceptTerms = 15,
    ReplyWhatTerms = 17,
    ReplyBackToThePost = 20,
    ReplySalesFirst = 22,
    ReplySalesSecond = 24,
    ReplySalesPrices = 26,
    ReplyGuardQuestion = 40,
    ReplyPostQuestion = 55,
    ReplyLeave = 73,
    ReplyTrade = 74,
    ReplySell = 75,
    ReplyBuyShip = 76,
    ReplyBuyFuel = 77,
    ReplyBuyWrit = 78,
    ReplyBuyQuietBell = 79,
    ReplyBuyTrust = 80,
    ReplySalesBack = 81,
    ReplyTradeBack = 82,
    ReplyOfferMaidens = 83,
    ReplyOfferCaster = 84,
    ReplyOfferEggCase = 85,
    ReplyOfferWayspinner = 86,
};

// Last value of KaprethSalesTalk. Values 0 to 2 mark the steps of the introduction, and at 3
// ReplySell leads straight to the goods.
constexpr int kSalesExplained = 3;
constexpr int kPostGreetings = 5;
constexpr int kCrewPerSale = 100;
constexpr int kCrewPerFuelSale = 10;
// In tank units, a hundred of which make one spoken unit in FillTheTank, so a sale brings 10
// spoken units.
constexpr std::int32_t kFuelPerSale = 1000;
// Egg cases are no longer taken once this many have been traded, although there are three of them.
constexpr int kEggCasesWanted = 2;
/// UpdateFlagshipGauges takes signed 16-bit changes, and 0x7FFF means "redraw".
constexpr std::int32_t kLargestFuelStep = 16383;

/// The crew price at the starbase rises as the Kapreth's total of crew bought passes these.
constexpr int kFirstCrewMark = 100;
constexpr int kSecondCrewMark = 250;
constexpr int kRiseAtFirstMark = 7;
constexpr int kRiseAtSecondMark = 15;
// A total that passes both marks in one talk brings both rises, 7 + 15 = 22, so this must change
// along with either of them.
constexpr int kRiseAtBothMarks = 22;

// The frames run from 5 to 47 without a gap, entry after entry, and leave 1 to 4 to kTalk. The
// array's size becomes ambientCount.
constexpr std::array<CommAnimation, 11> kAmbient{{
    // The three bells of the trading bench swing and ring.
    {.firstFrame = 5, .frameCount = 4, .flags = AnimBit(CommAnimFlag::Circular), .frameDelay = 63, .restartDelay = 63},
    {.firstFrame = 9, .frameCount = 4, .flags = AnimBit(CommAnimFlag::Circular), .frameDelay = 63, .restartDelay = 63},
    {.firstFrame = 13, .frameCount = 6, .flags = AnimBit(CommAnimFlag::Circular), .frameDelay = 63, .restartDelay = 63},
    // The eyes blink.
    {.firstFrame = 19,
     .frameCount = 3,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 42,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // The tally lamps of the ledger flicker as sums are counted.
    {.firstFrame = 22,
     .frameCount = 3,
     .flags = AnimBit(CommAnimFlag::Random),
     .frameDelay = 70,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    {.firstFrame = 25,
     .frameCount = 3,
     .flags = AnimBit(CommAnimFlag::Random),
     .frameDelay = 70,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    {.firstFrame = 28,
     .frameCount = 3,
     .flags = AnimBit(CommAnimFlag::Random),
     .frameDelay = 70,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // The crest on the brow lifts.
    {.firstFrame = 31,
     .frameCount = 2,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 70,
     .restartDelay = 840,
     .restartDelayRandom = 2520},
    // A hand counts coins on the bench, and rests while the merchant talks.
    {.firstFrame = 33,
     .frameCount = 7,
     .flags = CommAnimFlag::Circular | CommAnimFlag::RestsForTalk,
     .frameDelay = 70,
     .restartDelay = 5880,
     .restartDelayRandom = 2520},
    // Crew pods drift along the conveyor behind the bench.
    {.firstFrame = 40,
     .frameCount = 4,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 252,
     .restartDelay = 252},
    // The great post bell's light pulses.
    {.firstFrame = 44,
     .frameCount = 4,
     .flags = AnimBit(CommAnimFlag::Circular),
     .frameDelay = 168,
     .restartDelay = 168},
}};
constexpr CommAnimation kTalk{.firstFrame = 1,
                              .frameCount = 4,
                              .frameDelay = 56,
                              .frameDelayRandom = 56,
                              .restartDelay = 70,
                              .restartDelayRandom = 70};

// What this talk has done: cleared by the init.
std::uint16_t crewSold = 0;
// Set when the flagship's weakness alone brings the fight; KaprethAfterTalk then leaves
// KaprethHostile as it was.
bool attackedAsHelpless = false;
// The treasure reply chosen before the terms were settled, held while KaprethTradeWarning waits
// for a decision. Zero means that none has been offered.
std::uint16_t offeredItem = 0;

// The menus name one another as reply handlers in a circle, so they are declared ahead.
void KaprethFinal(std::uint16_t phrase);
void KaprethPostMenu(std::uint16_t phrase);
void KaprethSalesMenu(std::uint16_t phrase);
void KaprethTradeMenu(std::uint16_t phrase);

bool InTheEnding() {
    return ActivityWord.code() == ActivityCode::GameWon;
}

std::uint8_t Site() {
    return static_cast<std::uint8_t>(GetState(State::TalkSite));
}

// The top bit of the site byte marks the post and turns the signed value negative: 0x80 reads as
// -128, while 0x7F stays 127 and is not the post.
bool AtThePost() {
    return static_cast<std::int8_t>(Site()) < 0;
}

// The callers ask AtThePost first, so this test tells an outpost from a guard elsewhere just for
// sites that are not the post.
bool AtAnOutpost() {
    return (Site() & kGuardSite) != 0;
}

// Counts slots, not kinds: two slots that both hold GunModule1 count as 2.
int CountModules(std::initializer_list<FlagshipModule> kinds) {
    return static_cast<int>(std::ranges::count_if(GameState.flagship.moduleSlots, [kinds](FlagshipModule slot) {
        return std::ranges::find(kinds, slot) != kinds.end();
    }));
}

// Both conditions must hold, so a single escort ship or a single gun module is enough to be spoken
// to by guards who are not hostile.
bool Defenceless() {
    return GameState.global.escortQueue.head == nullptr &&
           CountModules({FlagshipModule::GunModule1, FlagshipModule::GunModule2, FlagshipModule::GunModule3}) == 0;
}

// The order matters to HandOver, which gives away the first case it finds aboard.
constexpr std::array kEggCases{State::FirstEggCaseAboard, State::SecondEggCaseAboard, State::ThirdEggCaseAboard};

bool EggCaseAboard() {
    return std::ranges::any_of(kEggCases, [](StateField egg) { return GetState(egg) != 0; });
}

void RemarkOnTreasures() {
    if (GetState(State::KaprethHostile) != 0)
        SetState(State::KaprethHostilityNoted, 1);
    // The mark is set only when the remark is made, so a treasure that is not yet aboard can still
    // be remarked on in a later talk.
    const auto remark = [](bool aboard, StateField remarked, std::uint16_t phrase) {
        if (aboard && GetState(remarked) == 0) {
            SayPhrase(phrase);
            SetState(remarked, 1);
        }
    };
    remark(GetState(State::MaidensAboard) != 0, State::MaidensRemarked, MaidensRemark);
    // One mark serves all three cases, so a second case brings no new remark while it is set. With
    // 0 or 1 traded the phrase is EggCaseRemark, from 2 on LastEggCaseRemark.
    remark(EggCaseAboard(), State::EggCaseRemarked,
           GetState(State::EggCasesTraded) < kEggCasesWanted ? EggCaseRemark : LastEggCaseRemark);
    remark(GetState(State::NaddrinCasterAboard) != 0, State::NaddrinCasterRemarked, CasterRemark);
    remark(GetState(State::WayspinnerAboard) != 0, State::WayspinnerRemarked, WayspinnerRemark);
}

void KaprethGuardMenu(std::uint16_t phrase) {
    if (phrase == ReplyGuardQuestion) {
        SayByCounter(State::KaprethGuardQuestions,
                     {GuardAnswers, GuardAnswers + 1, GuardAnswers + 2, GuardAnswers + 3});
        // With the question withdrawn, the pass below offers ReplyLeave alone, so a talk yields at
        // most one of the four answers.
        DisablePhrase(ReplyGuardQuestion);
    }
    OfferIfEnabled(ReplyGuardQuestion, KaprethGuardMenu);
    OfferReply(ReplyLeave, KaprethFinal);
}

// KaprethOutpostTalk holds the stage between visits: 1 offers the first question, 2 the second,
// and 3 the reply that starts a fight. A return visit takes up the talk at the stage it had
// reached.
void KaprethOutpostMenu(std::uint16_t phrase) {
    if (phrase == ReplyWhoseOutpost) {
        SayPhrase(OutpostWhose);
        SetState(State::KaprethOutpostTalk, 2);
    } else if (phrase == ReplyWhyGuardIt) {
        SayPhrase(OutpostWhy);
        SetState(State::KaprethOutpostTalk, 3);
    }
    // Read after the answer has moved it: ReplyWhoseOutpost sets 2, and the same pass already
    // offers ReplyWhyGuardIt.
    const int stage = GetState(State::KaprethOutpostTalk);
    if (stage == 1)
        OfferReply(ReplyWhoseOutpost, KaprethOutpostMenu);
    else if (stage == 2)
        OfferReply(ReplyWhyGuardIt, KaprethOutpostMenu);
    else
        OfferReply(ReplyOutpostFight, KaprethFinal);
    OfferReply(ReplyLeave, KaprethFinal);
}

// An introduction in steps that can be cut short, since the way back and the prices are offered at
// each of them. Going back keeps the stage, so the next ReplySell continues from there.
void KaprethSalesIntro(std::uint16_t phrase) {
    if (phrase == ReplySell) {
        SayPhrase(SalesIntro);
    } else if (phrase == ReplySalesFirst) {
        SayPhrase(SalesFirstStep);
        SetState(State::KaprethSalesTalk, 1);
    } else if (phrase == ReplySalesSecond) {
        SayPhrase(SalesSecondStep);
        SetState(State::KaprethSalesTalk, 2);
    }
    const int stage = GetState(State::KaprethSalesTalk);
    if (stage == 0)
        OfferReply(ReplySalesFirst, KaprethSalesIntro);
    else if (stage == 1)
        OfferReply(ReplySalesSecond, KaprethSalesIntro);
    OfferReply(ReplyBackToThePost, KaprethPostMenu);
    OfferReply(ReplySalesPrices, KaprethSalesMenu);
}

// The hub of the post. The greeting opens it with 0, which says nothing, and the sales and trade
// menus come back to it through replies that each have their own phrase.
void KaprethPostMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyPostQuestion:
        // The counter must be read before SayByCounter uses it. At 2 the third answer, PostAnswers
        // + 2, is due, and the knowledge goes with that one.
        if (GetState(State::KaprethPostQuestions) == 2)
            RaiseState(State::EggCaseWorldsKnown, kReshpaSecretKnown);
        SayByCounter(State::KaprethPostQuestions, {PostAnswers, PostAnswers + 1, PostAnswers + 2, PostAnswers + 3});
        DisablePhrase(ReplyPostQuestion);
        break;
    case ReplyTradeBack:
        SayPhrase(TradeLeft);
        break;
    case ReplySalesBack:
        SayPhrase(SalesLeft);
        break;
    case ReplyBackToThePost:
        SayPhrase(BackToThePost);
        break;
    default:
        break;
    }
    OfferIfEnabled(ReplyPostQuestion, KaprethPostMenu);
    OfferReply(ReplyTrade, KaprethTradeMenu);
    OfferReply(ReplySell, GetState(State::KaprethSalesTalk) == kSalesExplained ? KaprethSalesMenu : KaprethSalesIntro);
    OfferReply(ReplyLeave, KaprethFinal);
}

/// Takes crew, and fuel if any, through the gauges, and counts the crew as sold.
void TakeCrew(int crew, std::int32_t fuel) {
    // Adds up over the whole talk and is settled once, at the farewell, by RaiseTheCrewPrice.
    crewSold = static_cast<std::uint16_t>(crewSold + crew);
    // The lock covers just the gauge change; the callers say their phrases after it has been
    // released.
    MutexGuard graphics{GraphicsMutex};
    UpdateFlagshipGauges(-crew, fuel, 0);
}

// The three tests are those by which KaprethSalesMenu offers the same goods. They must change
// together, or a price would be told for something that is not on offer.
void ExplainPrices() {
    SayPhrase(PricesBegin);
    if (GetState(State::BellOfTermsLeftSphere) == 0)
        SayPhrase(PriceOfTrust);
    if (GetState(State::BellmastersWritAboard) == 0)
        SayPhrase(PriceOfWrit);
    if (GetState(State::QuietBellAboard) == 0)
        SayPhrase(PriceOfQuietBell);
    SayPhrase(PricesEnd);
    SetState(State::KaprethSalesTalk, kSalesExplained);
}

// Each refusal comes before TakeCrew, so a failed sale costs nothing. With exactly 100 crew a ship
// can still be bought; with 99 the answer is TooFewCrew.
void Sell(std::uint16_t phrase) {
    const int price = phrase == ReplyBuyFuel ? kCrewPerFuelSale : kCrewPerSale;
    if (GameState.flagship.crew < price)
        return SayPhrase(TooFewCrew);
    switch (phrase) {
    case ReplyBuyShip:
        // FreeEscortPlaces makes the call answer with a number of places, while a plain number,
        // like the 1 below, adds that many ships.
        if (RaceFleetOp(Race::Kapreth, FleetOp::FreeEscortPlaces) <= 0)
            return SayPhrase(NoRoomForShips);
        TakeCrew(price, 0);
        RaceFleetOp(Race::Kapreth, 1);
        return SayPhrase(ShipSold);
    case ReplyBuyTrust:
        TakeCrew(price, 0);
        // Both marks are needed. KaprethTrade takes a bell that is aboard without the second mark
        // as trust still to be paid for, and would give neither ships nor fuel for the next
        // treasure.
        SetState(State::BellOfTermsAboard, 1);
        SetState(State::BellOfTermsLeftSphere, 1);
        return SayPhrase(TrustSold);
    case ReplyBuyWrit:
        TakeCrew(price, 0);
        SetState(State::BellmastersWritAboard, 1);
        return SayPhrase(WritSold);
    case ReplyBuyQuietBell:
        TakeCrew(price, 0);
        SetState(State::QuietBellAboard, 1);
        return SayPhrase(QuietBellSold);
    case ReplyBuyFuel:
        TakeCrew(price, kFuelPerSale);
        return SayPhrase(FuelSold);
    default:
        break;
    }
}

void KaprethSalesMenu(std::uint16_t phrase) {
    if (phrase == ReplySell || phrase == ReplySalesPrices)
        ExplainPrices();
    else
        Sell(phrase);
    // Ships and fuel can be bought repeatedly, so they are offered without a test, and Sell
    // refuses when crew or escort places run short.
    OfferReply(ReplyBuyShip, KaprethSalesMenu);
    // These tests run after the sale, so a thing just bought is already gone from the list.
    if (GetState(State::BellOfTermsLeftSphere) == 0)
        OfferReply(ReplyBuyTrust, KaprethSalesMenu);
    if (GetState(State::BellmastersWritAboard) == 0)
        OfferReply(ReplyBuyWrit, KaprethSalesMenu);
    if (GetState(State::QuietBellAboard) == 0)
        OfferReply(ReplyBuyQuietBell, KaprethSalesMenu);
    OfferReply(ReplyBuyFuel, KaprethSalesMenu);
    OfferReply(ReplySalesBack, KaprethPostMenu);
}

void HandOver(std::uint16_t item) {
    switch (item) {
    case ReplyOfferMaidens:
        return SetState(State::MaidensAboard, 0);
    case ReplyOfferEggCase: {
        // One trade costs one case, the first aboard in the order of kEggCases.
        const auto egg = std::ranges::find_if(kEggCases, [](StateField field) { return GetState(field) != 0; });
        if (egg != kEggCases.end())
            SetState(*egg, 0);
        return SetState(State::EggCasesTraded, std::min(GetState(State::EggCasesTraded) + 1, 3));
    }
    case ReplyOfferCaster:
        return SetState(State::NaddrinCasterAboard, 0);
    case ReplyOfferWayspinner:
        return SetState(State::WayspinnerAboard, 0);
    default:
        break;
    }
}

/// Fills the tank to its capacity and says by how much. Lost tanks may leave more fuel aboard than fits.
void FillTheTank() {
    // Signed and widened, so that too much fuel gives a negative room: a capacity of 5000 with
    // 6000 aboard gives -1000, the amount becomes 0 and no fuel is drained.
    const auto room = static_cast<std::int64_t>(FuelCapacity()) - GameState.flagship.fuel;
    const std::int32_t amount = room > 0 ? static_cast<std::int32_t>(room) : 0;
    {
        MutexGuard graphics{GraphicsMutex};
        // A large fill goes in steps the gauges can take: 40000 is added as 16383, 16383 and 7234.
        // When there is nothing to fill, the loop does not run.
        for (std::int32_t left = amount; left > 0; left -= kLargestFuelStep)
            UpdateFlagshipGauges(0, std::min(left, kLargestFuelStep), 0);
    }
    // Rounds to the nearest spoken unit: 149 gives 1, 150 gives 2, and anything below 50 gives 0,
    // which takes the plural.
    const int units = (amount + 50) / 100;
    SayPhrase(FuelFilled);
    SayNumber(units);
    AppendPhrase(units == 1 ? FuelUnit : FuelUnits);
    constexpr std::array<std::pair<int, int>, 4> kByAmount{
        {{250, FuelTankful}, {100, FuelTankful + 1}, {50, FuelTankful + 2}, {10, FuelTankful + 3}}};
    // The limits fall, and the first one reached ends the search: 120 units miss 250 but reach
    // 100, which says FuelTankful + 1. Below 10 the phrase after the loop is said.
    for (const auto& [least, phrase] : kByAmount) {
        if (units >= least)
            return SayPhrase(phrase);
    }
    SayPhrase(FuelHardlyAny);
}

void KaprethTrade(std::uint16_t item) {
    // The treasure goes first, so KaprethTradeMenu does not offer it again when it lists what is
    // left.
    HandOver(item);
    if (GetState(State::BellOfTermsLeftSphere) == 0 && GetState(State::BellOfTermsAboard) != 0) {
        // The first trade on their terms buys their trust and nothing else.
        return SetState(State::BellOfTermsLeftSphere, 1);
    }
    // What a treasure brings: a number of ships, a full tank whatever that takes, or both.
    struct Price {
        std::uint16_t item;
        std::uint16_t says;
        int ships;
        bool fuel;
    };
    constexpr std::array kPrices{
        Price{ReplyOfferMaidens, MaidensTaken, 6, false}, Price{ReplyOfferEggCase, EggCaseTaken, 1, false},
        Price{ReplyOfferCaster, CasterTaken, 0, true}, Price{ReplyOfferWayspinner, WayspinnerTaken, 3, true}};
    const auto price = std::ranges::find(kPrices, item, &Price::item);
    // An item outside the table, such as the 0 that offeredItem starts with, brings no payment.
    if (price == kPrices.end())
        return;
    // Asked before the ships are added, because they take up the very places that decide the
    // phrase below.
    const int free = RaceFleetOp(Race::Kapreth, FleetOp::FreeEscortPlaces);
    SayPhrase(price->says);
    SayPhrase(DealRung);
    if (price->ships > 0) {
        RaceFleetOp(Race::Kapreth, price->ships);
        // For the 6 ships paid for the maidens, 6 or more free places say ShipsAllFit, 0 says
        // ShipsNoneFit, and 1 to 5 say ShipsSomeFit.
        SayPhrase(free >= price->ships ? ShipsAllFit : free == 0 ? ShipsNoneFit : ShipsSomeFit);
        if (!price->fuel)
            return;
        SayPhrase(FuelFollows);
    }
    FillTheTank();
}

// The handler decides what an offer leads to: the trade itself once trust is won, the warning
// about terms before that.
void OfferTreasures(ReplyHandler handler) {
    if (GetState(State::MaidensAboard) != 0)
        OfferReply(ReplyOfferMaidens, handler);
    if (EggCaseAboard() && GetState(State::EggCasesTraded) < kEggCasesWanted)
        OfferReply(ReplyOfferEggCase, handler);
    if (GetState(State::NaddrinCasterAboard) != 0)
        OfferReply(ReplyOfferCaster, handler);
    if (GetState(State::WayspinnerAboard) != 0)
        OfferReply(ReplyOfferWayspinner, handler);
}

void KaprethTradeWarning(std::uint16_t phrase) {
    if (phrase == ReplyWhatTerms) {
        SayPhrase(TermsExplained);
        DisablePhrase(ReplyWhatTerms);
    } else {
        SayPhrase(TermsWarning);
        // The next reply will be about the terms and no longer names the treasure, so it is kept
        // here. ReplyWhatTerms comes back through this function and must not overwrite it.
        offeredItem = phrase;
    }
    OfferReply(ReplyTradeOnce, KaprethTradeMenu);
    OfferReply(ReplyAcceptTerms, KaprethTradeMenu);
    OfferIfEnabled(ReplyWhatTerms, KaprethTradeWarning);
}

void KaprethTradeMenu(std::uint16_t phrase) {
    switch (phrase) {
    case ReplyTrade:
        SayPhrase(TradeOffer);
        break;
    case ReplyTradeOnce:
        SayPhrase(TradeOnce);
        KaprethTrade(offeredItem);
        break;
    case ReplyAcceptTerms:
        SayPhrase(TermsAccepted);
        // Must be set before KaprethTrade, which reads it to tell that this treasure pays for
        // trust.
        SetState(State::BellOfTermsAboard, 1);
        KaprethTrade(offeredItem);
        break;
    default:
        KaprethTrade(phrase);
        break;
    }
    // Read again after the trade. Accepted terms have set the mark, so the other treasures now
    // change hands without a warning; after a single trade it is still 0 and the warning comes
    // again.
    OfferTreasures(GetState(State::BellOfTermsLeftSphere) != 0 ? KaprethTradeMenu : KaprethTradeWarning);
    OfferReply(ReplyTradeBack, KaprethPostMenu);
}

/// The starbase's crew grows dearer as the Kapreth's stock of human crew passes its marks.
void RaiseTheCrewPrice() {
    // The total is kept as two bytes: high 1 and low 44 make 300.
    const int old = (GetState(State::KaprethCrewSoldHigh) << 8) | GetState(State::KaprethCrewSoldLow);
    const auto total = static_cast<std::uint16_t>(old + crewSold);
    int rise = 0;
    // From 60 to 260 the rise is 22, from 160 to 260 it is 15, and from 60 to 160 it is 7. A total
    // that already stood above 250 brings none.
    if (old <= kFirstCrewMark && total > kSecondCrewMark)
        rise = kRiseAtBothMarks;
    else if (old > kFirstCrewMark && old <= kSecondCrewMark && total > kSecondCrewMark)
        rise = kRiseAtSecondMark;
    else if (old <= kFirstCrewMark && total > kFirstCrewMark && total <= kSecondCrewMark)
        rise = kRiseAtFirstMark;
    std::uint8_t& price = GameState.global.crewPrice;
    // The price is one byte, so it stops at 255; without the limit 250 + 22 would wrap round to
    // 16.
    price = static_cast<std::uint8_t>(std::min(price + rise, 0xFF));
    SetState(State::KaprethCrewSoldLow, total & 0xFF);
    SetState(State::KaprethCrewSoldHigh, total >> 8);
}

// Ends the talk for the menus. Any reply but ReplyLeave counts as a challenge and leads to battle.
void KaprethFinal(std::uint16_t phrase) {
    if (phrase != ReplyLeave) {
        SetState(State::BattleFollows, 1);
        return SayPhrase(Battle);
    }
    SetState(State::BattleFollows, 0);
    if (AtThePost()) {
        if (crewSold > 0)
            RaiseTheCrewPrice();
        // The greeting has already moved this counter on, so 1 here means that this was the first
        // visit.
        SayPhrase(GetState(State::BombMoonGuardTalk) == 1 ? FirstFarewell : Farewell);
    } else {
        SayPhrase(AtAnOutpost() ? OutpostLeave : GuardLeave);
    }
}

// Offers no replies, so nothing can turn the battle aside. It uses the same two counters as the
// friendlier greetings.
void GreetAsFoes() {
    if (AtThePost())
        SayByCounter(State::BombMoonGuardTalk, {FoesAtThePost, FoesAtThePost + 1});
    else
        SayByCounter(State::BombMoonTalk, {FoesElsewhere, FoesElsewhere + 1});
    SetState(State::BattleFollows, 1);
}

// The order decides: open hostility comes before weakness, and just a flagship that passes both
// tests reaches the guard's menu.
void GreetAway() {
    if (GetState(State::KaprethHostile) != 0) {
        SayByCounter(State::BombMoonTalk, {FoesElsewhere, FoesElsewhere + 1});
        return SetState(State::BattleFollows, 1);
    }
    if (Defenceless()) {
        SayByCounter(State::KaprethDefencelessGreeted, {HelplessGreeting, HelplessGreeting + 1});
        SetState(State::BattleFollows, 1);
        attackedAsHelpless = true;
        return;
    }
    SayByCounter(State::BombMoonTalk, {GuardFirst, GuardAgain});
    KaprethGuardMenu(0);
}

// The ending overrides everything, and a missing bomb overrides the place, so even the post greets
// as a foe then.
void KaprethGreeting() {
    if (InTheEnding()) {
        SayPhrase(Parade);
        return SetState(State::BattleFollows, 0);
    }
    if (GetState(State::BombGone) != 0)
        return GreetAsFoes();
    if (AtThePost()) {
        SayByCounter(State::BombMoonGuardTalk,
                     {PostGreetings, PostGreetings + 1, PostGreetings + 2, PostGreetings + 3, PostGreetings + 4});
        RemarkOnTreasures();
        return KaprethPostMenu(0);
    }
    if (AtAnOutpost()) {
        if (GetState(State::KaprethOutpostTalk) == 0) {
            SayPhrase(OutpostFirst);
            SetState(State::KaprethOutpostTalk, 1);
        } else {
            SayPhrase(OutpostAgain);
        }
        return KaprethOutpostMenu(0);
    }
    GreetAway();
}

void KaprethAfterTalk() {
    // Hostility begins only with a quarrel that the player took up: not with an attack on a
    // helpless ship, not after the bomb is gone, and not a second time.
    if (GetState(State::BattleFollows) == 1 && !attackedAsHelpless && GetState(State::BombGone) == 0 &&
        GetState(State::KaprethHostile) == 0) {
        SetState(State::KaprethHostile, 1);
        // The foes' greetings away from the post use this counter too, so it starts over and their
        // first phrase is not skipped.
        SetState(State::BombMoonTalk, 0);
    }
}

} // namespace

ConversationDescriptor* PrepareKaprethConversation(ConversationDescriptor& descriptor) {
    // These three outlive a talk, so a new one must clear them, or crew sold earlier would be
    // counted again.
    crewSold = 0;
    attackedAsHelpless = false;
    offeredItem = 0;
    descriptor.greeting = KaprethGreeting;
    descriptor.afterTalk = KaprethAfterTalk;
    descriptor.release = [] { return 0; };
    descriptor.ambientCount = kAmbient.size();
    std::copy(kAmbient.begin(), kAmbient.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
    SetStandardTextBox(descriptor);
    descriptor.textAnchor.y = 70;
    // Sets what follows if no menu changes it: peace at the post and in the ending, battle
    // elsewhere. Away from the post it is KaprethFinal that clears it, when the player leaves in
    // peace.
    const bool peaceful = (GetState(State::BombGone) == 0 && AtThePost()) || InTheEnding();
    SetState(State::BattleFollows, peaceful ? 0 : 1);
    return &descriptor;
}
