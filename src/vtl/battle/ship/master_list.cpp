/*
 * Builds and serves the list of ships for the two-player mode. MasterListLoad empties the list,
 * then loads the ships one by one, and AddShip puts each in its place by name. Lookups go by ship
 * id or by position, and a position is not an id: sorting and left-out ships shift it.
 */
#include "vtl/battle/ship/master_list.h"

#include <algorithm>

#include "support/log.h"
#include "vtl/content_handles.h"

namespace {

std::string_view NameOf(const ShipInfo& info) {
    return TextAt(info.strings, kShipNameText);
}

void AddShip(ShipId id) {
    ShipDescriptor* descriptor = ShipDescriptorLoad(id, ShipLoad::InfoOnly);
    if (!descriptor || !descriptor->info.strings) {
        LogPrint(LogLevel::Warning, "The ship '%s' did not load and is left out.", ShipRaceWord(id));
        ShipDescriptorFree(descriptor, ShipFree::Everything);
        return;
    }
    MasterShipEntry& entry = *AllocLink(MasterShipList);
    entry.shipId = id;
    entry.info = descriptor->info;
    entry.fleetStrength = descriptor->fleetStrength;
    entry.homeX = descriptor->homeX;
    entry.homeY = descriptor->homeY;
    // The entry has copied the info and now owns its texts and icons, so only the rest of the
    // descriptor may go.
    ShipDescriptorFree(descriptor, ShipFree::KeepInfo);

    // The comparison is strict, so a ship goes behind those of the same name.
    const auto later = std::ranges::find_if(
        MasterShipList, [&](const MasterShipEntry& other) { return NameOf(other.info) > NameOf(entry.info); });
    InsertLinkBefore(MasterShipList, entry, later.record);
}

const ShipInfo& InfoAt(int position) {
    // Static, because a reference to it is returned. Its default values are the 0 and null that
    // callers get for a bad position.
    static constexpr ShipInfo kNoShip;
    const MasterShipEntry* entry = MasterListAt(position);
    return entry ? entry->info : kNoShip;
}

} // namespace

void MasterListLoad(void (*hook)()) {
    MasterListFree();
    // One place for each id is enough, and AddShip relies on it by using the new link without a
    // check.
    CreateLinkPool(MasterShipList, kSkirvaneShipCount);
    for (int id = 1; id <= kSkirvaneShipCount; ++id) {
        if (hook)
            hook();
        AddShip(static_cast<ShipId>(id));
    }
}

void MasterListFree() {
    // The texts and icons go first, while the entries that point to them still exist.
    for (MasterShipEntry& entry : MasterShipList)
        FreeShipInfo(entry.info);
    DestroyLinkPool(MasterShipList);
}

MasterShipEntry* MasterListFindRace(ShipId id) {
    return std::ranges::find(MasterShipList, id, &MasterShipEntry::shipId).record;
}

int MasterListIndexOf(ShipId id) {
    const MasterShipEntry* entry = MasterListFindRace(id);
    return entry ? LinkPosition(MasterShipList, *entry) : -1;
}

MasterShipEntry* MasterListAt(int position) {
    return GetLinkAt(MasterShipList, position);
}

int MasterListCost(int position) {
    return InfoAt(position).cost;
}

Frame* MasterListIcons(int position) {
    return InfoAt(position).icons;
}

Frame* MasterListSkirvaneIcon(int position) {
    return InfoAt(position).skirvaneIcon;
}
