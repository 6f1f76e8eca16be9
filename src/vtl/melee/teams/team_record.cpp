/*
 * Names, prices, reads and writes a TeamRecord. A read fills a separate record first, then empties
 * slots with unknown ships and cuts the name, and only then touches the caller's team.
 */
#include "vtl/melee/teams/team_record.h"

#include "support/log.h"
#include "support/utf8.h"
#include "vfs/stream.h"
#include "vtl/battle/ship/master_list.h"

namespace {

void DropUnknownShips(FleetSlots& ships) {
    for (int slot = 0; slot < MELEE_FLEET_SIZE; ++slot) {
        if (IsShipOrEmpty(ships[slot]))
            continue;
        LogPrint(LogLevel::Warning, "Invalid ship type in loaded team (index %d, ship type is %d, max valid is %d).",
                 slot, ships[slot], SKIRVANE_SHIP_COUNT - 1);
        ships[slot] = kNoShip;
    }
}

} // namespace

void TeamRecord_setName(TeamRecord& team, std::string_view name) {
    // The text may be the team's own name.
    std::array<char, kTeamNameSize> padded{};
    // A name from a file arrives with its padding, so the text ends at the first NUL. The zeroed
    // buffer gives equal names equal bytes, which comparing records relies on.
    Utf8_Copy(padded, name.substr(0, name.find('\0')));
    team.name = padded;
}

std::uint16_t ShipCostOrInvalid(SkirvaneShipIndex ship) {
    if (ship == kNoShip)
        return 0;
    const int cost = MasterListCost(ship);
    // A cost of 0 means that the list lacks the ship, and must not pass for an empty slot.
    return cost == 0 ? kInvalidShipCost : static_cast<std::uint16_t>(cost);
}

std::uint16_t TeamRecord_fleetValue(const TeamRecord& team) {
    std::uint16_t value = 0;
    // Adding kInvalidShipCost would wrap the sum: 100 + 65535 gives 99 in 16 bits.
    for (const SkirvaneShipIndex ship : team.ships)
        if (const std::uint16_t cost = ShipCostOrInvalid(ship); cost != kInvalidShipCost)
            value += cost;
    return value;
}

bool TeamRecord_write(const TeamRecord& team, vfo_Stream* stream) {
    // Each array counts as one item, so any result but 1 means that it was not written whole.
    return vfo_fwrite(team.ships.data(), team.ships.size(), 1, stream) == 1 &&
           vfo_fwrite(team.name.data(), team.name.size(), 1, stream) == 1;
}

bool TeamRecord_read(TeamRecord& team, vfo_Stream* stream) {
    TeamRecord stored;
    if (vfo_fread(stored.ships.data(), stored.ships.size(), 1, stream) != 1 ||
        vfo_fread(stored.name.data(), stored.name.size(), 1, stream) != 1)
        return false;
    DropUnknownShips(stored.ships);
    team.ships = stored.ships;
    TeamRecord_setName(team, Utf8_Truncate({stored.name.data(), stored.name.size()}, kMaxTeamNameLength));
    return true;
}
