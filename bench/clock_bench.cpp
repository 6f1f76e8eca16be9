// The calendar of a game in flight: what a day costs when every race's fleet moves and the event queue is full.

#include "bench/harness/figures.h"
#include "bench/harness/timing.h"
#include "graphics/graphics_lock.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/clock/event_queue.h"
#include "vtl/travel/clock/fleet_movement.h"

namespace {

constexpr int kDaysPerYear = 365;
constexpr int kTicksPerFlightDay = 120;
constexpr int kCourseDays = 40;

/// A fleet that has arrived sets out again, to the far corner of a square around its start.
void KeepMoving(RaceListEntry& fleet, int index) {
    if (fleet.travelSteps != 0)
        return;
    const bool out = fleet.position.x < 5000;
    const int offset = 100 * index;
    SetRaceFleetCourse(fleet, out ? Point{9000 - offset, 8000} : Point{1000 + offset, 2000}, kCourseDays);
}

void SetUpGalaxy() {
    CreateCalendar();
    CreateLinkPool(GameState.global.raceList, kRaceCount);
    for (int index = 0; index < kRaceCount; ++index) {
        RaceListEntry& fleet = *AppendNewLink(GameState.global.raceList, ShipId{});
        fleet.alliance = Alliance::NotAllied;
        fleet.strength = 1000;
        fleet.dailyChange = static_cast<std::int8_t>(index % 2 == 0 ? 1 : -1);
        fleet.growthStep = 100;
        fleet.arrivalEvent = kNoArrivalEvent;
        fleet.position = {1000 + 100 * index, 2000};
        KeepMoving(fleet, index);
    }
    // The daily update, and events of a quiet kind that wait beyond the year.
    ScheduleEvent(EventTime::Relative, {.days = 1}, EventKind::DailyFleetUpdate);
    for (int n = 1; n < kMaxEvents; ++n)
        ScheduleEvent(EventTime::Relative, {.days = static_cast<std::uint16_t>(kDaysPerYear + n)},
                      EventKind::PembrikNews);
    ActivityWord = Activity{ActivityCode::Hyperspace};
    SetDayLength(kHyperspaceDayRate);
}

void TearDownGalaxy() {
    DestroyCalendar();
    DestroyLinkPool(GameState.global.raceList);
    ClearGameState();
}

/// A year of days in flight, a frame's tick at a time.
void CalendarYear(benchmark::State& state) {
    double seconds = 0;
    double days = 0;
    for (auto _ : state) {
        SetUpGalaxy();
        const MutexGuard graphics{GraphicsMutex};
        const CpuStopwatch stopwatch;
        for (int day = 0; day < kDaysPerYear; ++day) {
            for (int tick = 0; tick < kTicksPerFlightDay; ++tick)
                CalendarTick();
            int index = 0;
            for (RaceListEntry& fleet : GameState.global.raceList)
                KeepMoving(fleet, index++);
        }
        seconds += stopwatch.seconds();
        days += kDaysPerYear;
        if (QueueLength(GameState.global.eventQueue) != kMaxEvents)
            state.SkipWithError("the queue lost an event");
        TearDownGalaxy();
    }
    RecordFigure("a day of flight, all fleets moving, queue full", 1e6 * seconds / days, "us", AtMost(100));
}
BENCHMARK(CalendarYear)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
