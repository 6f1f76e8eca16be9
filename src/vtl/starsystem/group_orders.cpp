/*
 * Gives all queued groups of one race the same order: hunt, resume, or make for a given target. A
 * target of 0 is what group flight reads as hunting the flagship.
 */
#include "support/random.h"
#include "vtl/starsystem/system_ships.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/groups/ship_groups.h"

namespace {

constexpr int kHunt = 0;
constexpr int kResume = 255;
constexpr std::uint32_t kTourWaits = 5;
constexpr std::uint16_t kTourWaitStep = 16;

} // namespace

void SetRaceGroupOrders(int race, int order) {
    for (SystemGroup& group : GameState.global.systemGroupQueue) {
        if (group.race != race)
            continue;
        if (order == kHunt) {
            group.task = static_cast<std::uint8_t>(group.task & ~kGroupOrdered);
            group.phase = group.target; // the target waits here while the group hunts
            group.target = 0;
            continue;
        }
        group.task |= kGroupOrdered;
        if (order != kResume) {
            group.target = static_cast<std::uint8_t>(order);
            continue;
        }
        // Back from a hunt: a group that left target 3 finds it in phase, which then gets a random
        // waypoint from 0 to 15.
        if (group.target == 0) {
            group.target = group.phase;
            group.phase = static_cast<std::uint8_t>(Random_next() & 15);
        }
        // A waiting group keeps its wait, which is still being counted down.
        if ((group.task & kGroupWaiting) == 0) {
            const bool touring = (group.task & kGroupTaskMask) == static_cast<std::uint8_t>(GroupTask::Tour);
            group.wait = touring ? static_cast<std::uint16_t>(Random_next() % kTourWaits * kTourWaitStep) : 0;
        }
    }
}
