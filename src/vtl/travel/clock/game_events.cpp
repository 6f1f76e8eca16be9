/*
 * Carries out the dated events of the game calendar and keeps the recurring ones going.
 * ScheduleInitialEvents seeds the queue, and RunGameEvent passes each due event to its handler by
 * kind. Handlers act on the game state and the race fleets, and a chain of events goes on only
 * while a handler queues the next link. Some handlers first ask Deferred whether the flagship is
 * in the system concerned, and then do nothing but wait for the event to come round again.
 */
#include "vtl/travel/clock/game_events.h"

#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/clock/event_queue.h"
#include "vtl/travel/clock/fleet_campaigns.h"
#include "vtl/travel/clock/fleet_movement.h"
#include "vtl/travel/hyperspace/hyperspace_groups.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

/// The special systems whose visitors hold up an event until they have left.
constexpr std::uint8_t kHimbaloSystem = 6;
constexpr std::uint8_t kKrellimHomeSystem = 5;
constexpr std::uint8_t kNexariLairSystem = 29;

constexpr std::uint8_t kPortalDay = 17;
constexpr int kPortalOpenDays = 3;
constexpr int kHimbaloUnrestMonths = 6;
constexpr int kCrewPriceCut = 2;
constexpr int kProbeWaveDays = 182;
constexpr int kProbeRecallDays = 23;
constexpr int kLastProbeWave = 4;
constexpr Point kCorraskRebelHome{5150, 0};

constexpr int kNewsCame = 2;

void Schedule(EventDate offset, EventKind kind) {
    ScheduleEvent(EventTime::Relative, offset, kind);
}

/// The flagship is in that special system, whose business holds the event up: it comes back a week later.
bool Deferred(std::uint8_t special, EventKind kind) {
    const bool held =
        ActivityWord.code() == ActivityCode::SolarSystem && CurrentStar != nullptr && CurrentStar->special == special;
    // The event is queued afresh here, so a caller must return at once on true; going on would
    // carry it out now and again in seven days.
    if (held)
        Schedule({.days = kDeferDays}, kind);
    return held;
}

void OpenPortal() {
    SetState(State::PortalOpen, 1);
    Schedule({.days = kPortalOpenDays}, EventKind::ClosePortalWindow);
}

void ClosePortal() {
    SetState(State::PortalOpen, 0);
    const CalendarDate today = Today();
    // Without the wrap December would give month 13. A window that closes on 20 March next opens
    // on 17 April of the same year, one that closes on 20 December on 17 January of the next.
    const bool december = today.month == kMonthsPerYear;
    const EventDate next{.months = static_cast<std::uint16_t>(december ? 1 : today.month + 1),
                         .days = kPortalDay,
                         .years = static_cast<std::uint16_t>(december ? today.year + 1 : today.year)};
    ScheduleEvent(EventTime::Absolute, next, EventKind::OpenPortalWindow);
}

void RunDailyFleetUpdate() {
    DailyFleetUpdate();
    if (ActivityWord.code() == ActivityCode::Hyperspace && !InQuasispace())
        SpawnHyperspaceGroups();
    // The update queues its own successor; without this line the fleets would stand still from the
    // next day on.
    Schedule({.days = 1}, EventKind::DailyFleetUpdate);
}

void NexariHuntStep() {
    // Only the start of the hunt can be held up. Once the state is set, each step goes ahead even
    // with the flagship in the lair system.
    if (GetState(State::NexariHuntUnderWay) == 0 && Deferred(kNexariLairSystem, EventKind::AdvanceNexariHunt))
        return;
    AdvanceNexariHunt();
}

void NexariHuntComesDue() {
    // The campaign puts the hunt off by a year. It comes back as AdvanceNexariHunt, which goes
    // straight to NexariHuntStep and does not ask about the campaign again.
    if (GetState(State::BrannocDabroneCampaign) != 0)
        Schedule({.years = 1}, EventKind::AdvanceNexariHunt);
    else
        NexariHuntStep();
}

void StirHimbaloUnrest() {
    if (Deferred(kHimbaloSystem, EventKind::HimbaloUnrest))
        return;
    SetState(State::HimbaloUnrest, kHimbaloRestless);
    Schedule({.months = kHimbaloUnrestMonths}, EventKind::HimbaloDeparture);
}

void HimbaloLeave() {
    // The flagship's visit is tested first, so the event is queued again even when the unrest is
    // already over; with no unrest and no visit the chain ends here.
    if (Deferred(kHimbaloSystem, EventKind::HimbaloDeparture) || GetState(State::HimbaloUnrest) == 0)
        return;
    if (RaceListEntry* himbalo = RaceFleet(Race::Himbalo))
        DestroyRaceFleet(*himbalo);
    SetState(State::HimbaloUnrest, kHimbaloDeparted);
}

void AllyGarnuk() {
    RaceFleetOp(Race::Garnuk, FleetOp::Ally);
    // A price of 3 becomes 1, and prices of 2 or less become 0.
    std::uint8_t& price = GameState.global.crewPrice;
    // Cheaper crew, but never a price that wraps round to the dearest.
    price = static_cast<std::uint8_t>(price > kCrewPriceCut ? price - kCrewPriceCut : 0);
    SetState(State::StarbaseCrewPoolLow, 0);
    SetState(State::StarbaseCrewPoolHigh, 0);
}

void WithdrawKrellim() {
    if (Deferred(kKrellimHomeSystem, EventKind::KrellimWithdrawal))
        return;
    RaceListEntry* krellim = RaceFleet(Race::Krellim);
    // A fleet already without strength leaves the alliance and the withdrawal state untouched.
    if (!krellim || krellim->strength == kNoFleet)
        return;
    RaceFleetOp(Race::Krellim, FleetOp::EndAlliance);
    SetState(State::KrellimWithdrawn, 1);
    krellim->strength = kNoFleet;
}

void SplitCorrask() {
    RaceListEntry* loyal = RaceFleet(Race::Corrask);
    RaceListEntry* rebels = RaceFleet(Race::CorraskRebels);
    // Both entries are needed before either changes, so the split is never half done.
    if (!loyal || !rebels)
        return;
    // Multiplying first keeps the rounding loss below one ship, and the product is an int, so it
    // cannot overflow. The rebels get the same reduced number, not the remaining third: 1500
    // becomes 1000 and 1000.
    loyal->strength = static_cast<std::int16_t>(2 * loyal->strength / 3);
    rebels->strength = loyal->strength;
    rebels->position = kCorraskRebelHome;
    RaceFleetOp(Race::CorraskRebels, FleetOp::StartTracking);
}

void SendProbeWave() {
    if (GetState(State::VaspeenProbesStopped) != 0)
        return;
    const int waves = GetState(State::VaspeenProbeWaves) + 1;
    // Wave 4 still queues an event; that one counts to 5, stops here and ends the chain.
    if (waves > kLastProbeWave)
        return;
    SetState(State::VaspeenProbeWaves, waves);
    Schedule({.days = kProbeWaveDays}, EventKind::VaspeenProbesMultiply);
}

/// A wave a time. With none out, nothing is recalled: counting down from 0 would send out seven.
void RecallProbeWave() {
    const int waves = GetState(State::VaspeenProbeWaves);
    if (waves == 0)
        return;
    // The last recall queues nothing. Three waves go to 2, 1 and 0 in three events, 23 days apart.
    if (waves > 1)
        Schedule({.days = kProbeRecallDays}, EventKind::VaspeenProbesRecalled);
    SetState(State::VaspeenProbeWaves, waves - 1);
}

} // namespace

void ScheduleInitialEvents() {
    Schedule({.days = 1}, EventKind::DailyFleetUpdate);
    // The month is not wrapped here, so kFirstDay must not fall in December.
    ScheduleEvent(EventTime::Absolute, {.months = kFirstDay.month + 1, .days = kPortalDay, .years = kFirstDay.year},
                  EventKind::OpenPortalWindow);
    Schedule({.years = 4}, EventKind::NexariHuntDue);
    Schedule({}, EventKind::VaspeenProbesMultiply);
}

void RunGameEvent(EventKind kind) {
    // There is no default case: a new EventKind does nothing until it gets a case here.
    switch (kind) {
    case EventKind::OpenPortalWindow:
        return OpenPortal();
    case EventKind::ClosePortalWindow:
        return ClosePortal();
    case EventKind::DailyFleetUpdate:
        return RunDailyFleetUpdate();
    case EventKind::NexariHuntDue:
        return NexariHuntComesDue();
    case EventKind::MoveWelliboFleet:
        return MoveWelliboFleet();
    case EventKind::MoveEmrokaiFleet:
        return MoveEmrokaiFleet();
    case EventKind::HimbaloUnrest:
        return StirHimbaloUnrest();
    case EventKind::HimbaloDeparture:
        return HimbaloLeave();
    case EventKind::GarnukAlliance:
        return AllyGarnuk();
    case EventKind::MoveBrannocDabroneFleets:
        return MoveBrannocDabroneFleets();
    case EventKind::AdvanceNexariHunt:
        return NexariHuntStep();
    case EventKind::KrellimWithdrawal:
        return WithdrawKrellim();
    case EventKind::StartKaprethEmrokaiWar:
        return StartKaprethEmrokaiWar();
    case EventKind::MoveReshpaFleet:
        return MoveReshpaFleet();
    case EventKind::PembrikNews:
        return SetState(State::PembrikNews, kNewsCame);
    case EventKind::CorraskSplit:
        return SplitCorrask();
    case EventKind::VaspeenProbesMultiply:
        return SendProbeWave();
    case EventKind::VaspeenProbesRecalled:
        return RecallProbeWave();
    }
}
