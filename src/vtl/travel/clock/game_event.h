#pragma once

#include <cstdint>

#include "vtl/link_queue.h"

/// What happens when an event comes due. Saved games store these numbers.
enum class EventKind : std::uint8_t {
    OpenPortalWindow = 0,
    ClosePortalWindow = 1,
    DailyFleetUpdate = 2,
    NexariHuntDue = 3,
    MoveWelliboFleet = 4,
    MoveEmrokaiFleet = 5,
    HimbaloUnrest = 6,
    HimbaloDeparture = 7,
    GarnukAlliance = 8,
    MoveBrannocDabroneFleets = 9,
    AdvanceNexariHunt = 10,
    KrellimWithdrawal = 11,
    StartKaprethEmrokaiWar = 12,
    MoveReshpaFleet = 13,
    PembrikNews = 14,
    CorraskSplit = 15,
    VaspeenProbesMultiply = 16,
    VaspeenProbesRecalled = 17,
};

inline constexpr int kEventKindCount = 18;

/// The size of the event pool: more events than this cannot wait at once.
inline constexpr int kMaxEvents = 18;

/// One dated event of the queue, which is kept sorted by date.
struct GameEvent : QueueLink<GameEvent> {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;
    std::uint8_t kind = 0; ///< An EventKind; any other value does nothing when it runs.
};
