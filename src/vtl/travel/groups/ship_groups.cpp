/*
 * Looks the race up in the race list before it takes a link from the pool, so that an unknown race
 * uses up no link.
 */
#include "vtl/travel/groups/ship_groups.h"

#include "vtl/state/game_state.h"

SystemGroup* AddSystemGroup(LinkQueue<SystemGroup>& queue, std::uint8_t race) {
    const RaceListEntry* entry = GetLinkAt(GameState.global.raceList, race);
    if (!entry)
        return nullptr;
    SystemGroup* group = AllocLink(queue);
    if (!group)
        return nullptr;
    *group = SystemGroup{};
    group->race = race;
    group->icons = entry->skirvaneIcon;
    AppendLink(queue, *group);
    return group;
}
