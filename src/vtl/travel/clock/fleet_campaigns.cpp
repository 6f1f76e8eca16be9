/*
 * Moves the race fleets through their story campaigns, one step per call. A handler reads its
 * progress from the game state or from the fleet itself, sets a course or queues an event that
 * names the same handler, and stores the new progress, so the arrival or the due day brings the
 * next step. The Kapreth war and the Emrokai migration are interlocked: each looks at the other's
 * state and may send the Emrokai to the battlefield. Courses replace one another, so a handler
 * called early turns a fleet that is still under way.
 */
#include "vtl/travel/clock/fleet_campaigns.h"

#include <algorithm>
#include <cstdint>

#include "support/random.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/clock/event_queue.h"
#include "vtl/travel/clock/fleet_movement.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// Arrival events are kept in the fleet as a byte. Giving a course its own campaign's event is what
// keeps that campaign going; a course without one ends it.
constexpr auto kWelliboArrives = static_cast<std::uint8_t>(EventKind::MoveWelliboFleet);
constexpr auto kEmrokaiArrives = static_cast<std::uint8_t>(EventKind::MoveEmrokaiFleet);
constexpr auto kBrannocArrives = static_cast<std::uint8_t>(EventKind::MoveBrannocDabroneFleets);
constexpr auto kNexariArrive = static_cast<std::uint8_t>(EventKind::AdvanceNexariHunt);
constexpr auto kKaprethArrive = static_cast<std::uint8_t>(EventKind::StartKaprethEmrokaiWar);
constexpr auto kReshpaArrive = static_cast<std::uint8_t>(EventKind::MoveReshpaFleet);

constexpr Point kWelliboFarShore{4970, 400};
constexpr Point kWelliboHome{502, 401};
constexpr int kWelliboVoyageDays = 182;
constexpr int kWelliboRestMonths = 3;

constexpr Point kEmrokaiGathering{4879, 7201};
constexpr Point kEmrokaiNewHome{2535, 8358};
constexpr int kEmrokaiStepDays = 14;
constexpr int kEmrokaiSettled = 3;
constexpr int kEmrokaiWarStep = 4;

constexpr Point kBrannocMuster{7208, 7000};
constexpr Point kDabroneMuster{6479, 7541};
constexpr Point kBrannocRetreat{8534, 8797};
constexpr Point kDabroneRetreat{7468, 9246};
constexpr int kBrannocMarchDays = 21;
constexpr int kBrannocSiegeDays = 80;
constexpr int kBrannocLossDays = 160;
constexpr int kBrannocSteps = 5;

constexpr int kNexariDistancePerDay = 158;
// The steps of a course are stored in a byte, so no course can be longer than this.
constexpr int kLongestCourse = 255;

constexpr Point kKaprethStaging{2500, 8070};
constexpr Point kBattlefield{2517, 8214};
constexpr int kKaprethStagingDays = 90;
constexpr int kKaprethMarchDays = 127;
constexpr int kWarLossDays = 128;
constexpr int kEmrokaiRallyDays = 10;

constexpr Point kReshpaRefuge{6392, 2200};
constexpr Point kReshpaOutpost{6858, 577};
constexpr int kReshpaTravelDays = 30;
constexpr int kReshpaLossDays = 14;

void Schedule(EventDate offset, EventKind kind) {
    ScheduleEvent(EventTime::Relative, offset, kind);
}

bool Travelling(const RaceListEntry& fleet) {
    return fleet.travelSteps != 0;
}

/// What the war costs a fleet: all its strength in 128 days. Its growth timer runs on as it was.
void SufferWarLosses(RaceListEntry& fleet) {
    // A strength of 300 loses 300 / 128 = 2 a day.
    fleet.dailyChange = static_cast<std::int8_t>(-(fleet.strength / kWarLossDays));
    // The remainder is scaled to 256ths, as 256 / 128 = 2: the 44 left of 300 give a step of 88,
    // so about 88 days in 256 cost one more. The largest remainder, 127, gives 254 and still fits
    // the byte.
    fleet.growthStep = static_cast<std::uint8_t>(fleet.strength % kWarLossDays * 2);
}

std::int64_t SquaredDistance(Point a, Point b) {
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    return dx * dx + dy * dy;
}

int NexariCourseDays(Point from, Point to) {
    // Limited before it is narrowed to the 32 bits that the root is taken of.
    const auto squared = static_cast<std::uint32_t>(std::min<std::int64_t>(SquaredDistance(from, to), UINT32_MAX));
    // 1580 units take 10 days. Anything under 158 would give 0, a course that never moves and
    // never arrives, and the hunt would stop there; hence at least 1.
    return std::clamp(IntegerSqrt(squared) / kNexariDistancePerDay, 1, kLongestCourse);
}

/// The fleet that the Nexari go for next: the nearest, but the Kapreth before all. A fleet where the Nexari stand is
/// wiped out and no longer counts. Null when none is left.
RaceListEntry* PickNexariPrey(const RaceListEntry& nexari) {
    RaceListEntry* prey = nullptr;
    std::int64_t nearest = 0;
    int index = -1;
    for (RaceListEntry& fleet : GameState.global.raceList) {
        // The race is counted along the list, so the list must stand in the order of Race. The
        // count goes up before any skip, or later fleets would be taken for the wrong race.
        const auto race = static_cast<Race>(++index);
        if (race == Race::Nexari || race == Race::Velgor || fleet.strength == kUnboundedStrength)
            continue;
        // This is how a hunted fleet falls: the Nexari arrive, their event runs, and the search
        // for the next prey clears the place they have reached.
        if (fleet.position == nexari.position) {
            DestroyRaceFleet(fleet);
            continue;
        }
        if (fleet.strength == kNoFleet)
            continue;
        const std::int64_t distance = SquaredDistance(nexari.position, fleet.position);
        // At equal distance the earlier fleet in the list stays the prey.
        if (!prey || distance < nearest || race == Race::Kapreth) {
            prey = &fleet;
            nearest = distance;
        }
        // Nothing can outrank the Kapreth, so the search ends here and fleets further down the
        // list are not looked at.
        if (race == Race::Kapreth)
            break;
    }
    return prey;
}

/// Nothing is left to hunt and the Nexari are home: the player has lost, and the game ends with their words.
void NexariTriumph() {
    ActivityWord.clear(ActivityFlag::BattleRunning);
    GameState.flagship.crew = kFlagshipLostCrew;
    SetState(State::NexariTriumphant, 1);
}

// Runs for each new course, so the talk starts afresh with every target.
void ResetNexariTalk() {
    SetState(State::NexariHuntUnderWay, 1);
    for (const StateField talk : {State::NexariVisits, State::NexariThreatTalk, State::NexariQuestionTalk,
                                  State::NexariBoastTalk, State::VelgorHuntTalk})
        SetState(talk, 0);
}

void ResetBrannocDabroneTalk() {
    SetState(State::BrannocCampaignTalk, 0);
    SetState(State::BrannocHuntAsked, 0);
    SetState(State::DabroneCampaignTalk, 0);
    SetState(State::DabroneHuntAsked, 0);
}

void CalmBrannocDabrone() {
    SetState(State::BrannocMood, 0);
    SetState(State::DabroneMood, 0);
}

void MarchBrannocDabrone(RaceListEntry& brannoc, RaceListEntry& dabrone, Point brannocTarget, Point dabroneTarget) {
    ResetBrannocDabroneTalk();
    SetRaceFleetCourse(brannoc, brannocTarget, kBrannocMarchDays, kBrannocArrives);
    // Only the Brannoc course carries the event. With one on both, the shared campaign would take
    // two steps for a single march.
    SetRaceFleetCourse(dabrone, dabroneTarget, kBrannocMarchDays);
}

/// The Emrokai answer the Kapreth: the migration's steps take their own way, anything else joins the battle.
void EmrokaiJoinWar(RaceListEntry& emrokai, const RaceListEntry& kapreth) {
    const int migration = GetState(State::EmrokaiMigration);
    if (migration == 1 || migration == 2) {
        // Cuts the migration short: 10 days to the new home, whose arrival runs MoveEmrokaiFleet
        // at step 3. That makes the step 4 and calls the war again, and this time the branch below
        // sends them to the battlefield.
        SetRaceFleetCourse(emrokai, kEmrokaiNewHome, kEmrokaiRallyDays, kEmrokaiArrives);
        SetState(State::EmrokaiMigration, kEmrokaiSettled);
    } else if (migration != kEmrokaiSettled) {
        // One step more than the Kapreth have left, so 128 when those have just set out on their
        // 127. At kEmrokaiSettled nothing is done, as the fleet is still on its way to the new
        // home.
        SetRaceFleetCourse(emrokai, kBattlefield, kapreth.travelSteps + 1);
    }
}

} // namespace

// The voyage count is even when the next course leads out and odd when it leads home. The first
// call sets out and makes it 1. Arriving with 1 means the far shore was reached, and the fleet is
// lost. A call on the way turns it home and makes the count 2, and that arrival begins the rest.
void MoveWelliboFleet() {
    RaceListEntry* wellibo = RaceFleet(Race::Wellibo);
    if (!wellibo || wellibo->strength == kNoFleet)
        return;
    const int voyage = GetState(State::WelliboVoyages);
    if (!Travelling(*wellibo) && voyage != 0) {
        if (voyage % 2 != 0 || wellibo->position == kWelliboFarShore) {
            wellibo->strength = kNoFleet;
        } else if (wellibo->position == kWelliboHome && GetState(State::WelliboVoyageUnderWay) != 0) {
            // Clearing this lets the call after the rest pass this branch and set out again. The
            // count is left alone, so it stays even and the course leads out.
            SetState(State::WelliboVoyageUnderWay, 0);
            Schedule({.months = kWelliboRestMonths}, EventKind::MoveWelliboFleet);
            return;
        }
    }
    if (wellibo->strength == kNoFleet) {
        SetState(State::WelliboFleetLost, 1);
        wellibo->alliance = Alliance::Gone;
        RaceFleetOp(Race::Corrask, FleetOp::StartTracking);
    } else {
        SetState(State::WelliboVoyageUnderWay, 1);
        SetState(State::WelliboVoyageTold, 0);
        // A voyage turned back on the way takes as long to come home as it has been out.
        const auto days = static_cast<std::uint8_t>(kWelliboVoyageDays - wellibo->travelSteps);
        SetRaceFleetCourse(*wellibo, voyage % 2 == 0 ? kWelliboFarShore : kWelliboHome, days, kWelliboArrives);
    }
    SetState(State::WelliboVoyages, voyage + 1);
}

void MoveEmrokaiFleet() {
    RaceListEntry* emrokai = RaceFleet(Race::Emrokai);
    if (!emrokai)
        return;
    const int step = GetState(State::EmrokaiMigration);
    if (emrokai->strength != kNoFleet && step < kEmrokaiSettled) {
        // Step 1 sets a course to the gathering place where the fleet already stands; it serves as
        // a 14-day wait while half the strength goes.
        if (step == 1)
            ShrinkFleetOver(*emrokai, emrokai->strength / 2, kEmrokaiStepDays);
        else if (step == 2)
            HoldFleetStrength(*emrokai);
        SetRaceFleetCourse(*emrokai, step < 2 ? kEmrokaiGathering : kEmrokaiNewHome, kEmrokaiStepDays, kEmrokaiArrives);
    }
    // Stored before the war is called, because EmrokaiJoinWar reads it and would do nothing at 3.
    // The step counts on even for a fleet that is gone.
    SetState(State::EmrokaiMigration, step + 1);
    if (step + 1 == kEmrokaiWarStep && GetState(State::KaprethWarDeclared) != 0)
        StartKaprethEmrokaiWar();
}

// The stored step runs 0, 1, 2, 4, 5: march, siege, siege again, retreat. The arrival from the
// retreat finds 5, sets no course and ends the campaign.
void MoveBrannocDabroneFleets() {
    RaceListEntry* brannoc = RaceFleet(Race::Brannoc);
    RaceListEntry* dabrone = RaceFleet(Race::Dabrone);
    if (!brannoc || !dabrone)
        return;
    int step = GetState(State::BrannocDabroneCampaign);
    if (brannoc->strength != kNoFleet && step < kBrannocSteps) {
        switch (step) {
        case 0:
            MarchBrannocDabrone(*brannoc, *dabrone, kBrannocMuster, kDabroneMuster);
            break;
        case 1:
            Schedule({.days = kBrannocSiegeDays}, EventKind::MoveBrannocDabroneFleets);
            // Half the strength over 160 days matches the two sieges of 80; the retreat then stops
            // the loss.
            ShrinkFleetOver(*brannoc, brannoc->strength / 2, kBrannocLossDays);
            // Half of a strength of 0 or 1 is nothing, and such a fleet keeps the growth it has.
            if (dabrone->strength / 2 != 0)
                ShrinkFleetOver(*dabrone, dabrone->strength / 2, kBrannocLossDays);
            CalmBrannocDabrone();
            break;
        case 2:
            // The siege goes on: the next step, 80 days on, is the retreat.
            Schedule({.days = kBrannocSiegeDays}, EventKind::MoveBrannocDabroneFleets);
            step = 3;
            break;
        default:
            HoldFleetStrength(*brannoc);
            HoldFleetStrength(*dabrone);
            CalmBrannocDabrone();
            MarchBrannocDabrone(*brannoc, *dabrone, kBrannocRetreat, kDabroneRetreat);
            break;
        }
    }
    SetState(State::BrannocDabroneCampaign, step + 1);
}

void AdvanceNexariHunt() {
    RaceListEntry* nexari = RaceFleet(Race::Nexari);
    if (!nexari)
        return;
    // This may also wipe out fleets, so it comes before the test for triumph: the last prey falls
    // in the same call that finds none left.
    const RaceListEntry* prey = PickNexariPrey(*nexari);
    if (!prey && nexari->position == kHomeStarPoint)
        return NexariTriumph();
    // The target is where the prey stands now. If it moves on meanwhile, the Nexari reach the old
    // place and choose again from there. With no prey they sail home, and the arrival there is the
    // triumph.
    const Point target = prey ? prey->position : kHomeStarPoint;
    ResetNexariTalk();
    SetRaceFleetCourse(*nexari, target, NexariCourseDays(nexari->position, target), kNexariArrive);
}

void StartKaprethEmrokaiWar() {
    RaceListEntry* kapreth = RaceFleet(Race::Kapreth);
    RaceListEntry* emrokai = RaceFleet(Race::Emrokai);
    if (!kapreth || !emrokai)
        return;
    // The end of the war: the march is over, and both fleets are destroyed wherever the Emrokai
    // are.
    if (kapreth->position == kBattlefield) {
        DestroyRaceFleet(*kapreth);
        DestroyRaceFleet(*emrokai);
        return;
    }
    if (kapreth->strength == kNoFleet)
        return;
    // The first call sends the Kapreth to the staging point. Their arrival finds that destination
    // already set, passes this test and declares the war below.
    if (GetState(State::KaprethWarDeclared) == 0 && kapreth->destination != kKaprethStaging) {
        SetRaceFleetCourse(*kapreth, kKaprethStaging, kKaprethStagingDays, kKaprethArrive);
        return;
    }
    // A call during the march, as from MoveEmrokaiFleet, skips this block, so the war is not
    // declared twice and only the Emrokai get their orders.
    if (!Travelling(*kapreth)) {
        SetState(State::KaprethWarDeclared, 1);
        SetState(State::KaprethWarBegun, 1);
        SufferWarLosses(*kapreth);
        SetRaceFleetCourse(*kapreth, kBattlefield, kKaprethMarchDays, kKaprethArrive);
        SufferWarLosses(*emrokai);
        SetState(State::EmrokaiWarTalk, 0);
        if (emrokai->alliance == Alliance::Allied)
            RaceFleetOp(Race::Emrokai, FleetOp::EndAlliance);
    }
    EmrokaiJoinWar(*emrokai, *kapreth);
}

void MoveReshpaFleet() {
    RaceListEntry* reshpa = RaceFleet(Race::Reshpa);
    if (!reshpa || reshpa->strength == kNoFleet)
        return;
    // The daily change tells the stages apart: at the outpost it is still 0, and the losses set
    // it. A strength of 140 loses 70 over 14 days, 5 a day, and the next call finds -5 and
    // withdraws. That last course has no event.
    if (reshpa->dailyChange != 0) {
        SetState(State::ReshpaWithdrawn, 1);
        SetRaceFleetCourse(*reshpa, kReshpaRefuge, kReshpaTravelDays);
        HoldFleetStrength(*reshpa);
    } else if (reshpa->position == kReshpaOutpost) {
        Schedule({.days = kReshpaLossDays}, EventKind::MoveReshpaFleet);
        ShrinkFleetOver(*reshpa, reshpa->strength / 2, kReshpaLossDays);
    } else {
        SetRaceFleetCourse(*reshpa, kReshpaOutpost, kReshpaTravelDays, kReshpaArrive);
    }
}
