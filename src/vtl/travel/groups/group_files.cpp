/*
 * Keeps the ships and groups of star systems in two files as record sets, each a header of offsets
 * and the lists they point to. Saving goes through SaveGroups, which stamps the header, to
 * WriteRecords, which places and writes one list. LoadSystemGroups hands over to LoadAll, Engage
 * or ReloadAfterEncounter. Engage writes the group list and swaps the group queue for one group's
 * ships; ReloadAfterEncounter stores those ships and reads the groups back. Both queues,
 * EngagedGroupSlot and CurrentStar are shared state, so a list has to be written before its queue
 * is reset.
 */
#include "vtl/travel/groups/group_files.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "support/log.h"
#include "support/random.h"
#include "support/scope_exit.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/groups/system_layout.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

LinkQueue<SystemGroup>& Groups() {
    return GameState.global.systemGroupQueue;
}
LinkQueue<FleetShipEntry>& Encounter() {
    return GameState.global.encounterQueue;
}

// A group list expires a week after it was written.
constexpr int kExpiryDays = 7;

CalendarDate DaysLater(CalendarDate date, int days) {
    for (int day = 0; day < days; ++day)
        date = NextDay(date);
    return date;
}

// Reading and writing at an offset, which every access does, since nested users share a file's one position.

bool Seek(StateFile& file, std::uint32_t offset) {
    // The seek takes a signed 32-bit offset, so one above 2147483647 is refused here before the
    // cast could turn it negative.
    return offset <= std::numeric_limits<std::int32_t>::max() &&
           StateFileSeek(file, static_cast<std::int32_t>(offset), SeekFrom::Start);
}

bool ReadAt(StateFile& file, std::uint32_t offset, std::span<std::uint8_t> bytes) {
    return Seek(file, offset) && StateFileRead(bytes, bytes.size(), file) == 1;
}

bool WriteAt(StateFile& file, std::uint32_t offset, std::span<const std::uint8_t> bytes) {
    return Seek(file, offset) && StateFileWrite(bytes, bytes.size(), file) == 1;
}

// On failure `header` keeps its old contents, as ReadGroupHeader assigns it only after a complete
// read.
bool ReadHeader(StateFile& file, std::uint32_t offset, GroupFileHeader& header) {
    std::array<std::uint8_t, kGroupHeaderBytes> bytes{};
    if (!ReadAt(file, offset, bytes))
        return false;
    ByteReader in{bytes};
    return ReadGroupHeader(in, header);
}

bool WriteHeader(StateFile& file, std::uint32_t offset, const GroupFileHeader& header) {
    std::vector<std::uint8_t> bytes;
    ByteWriter out{bytes};
    WriteGroupHeader(out, header);
    return WriteAt(file, offset, bytes);
}

StateFileIndex FileFor(std::uint32_t headerOffset, int slot) {
    // Slot 0 selects the random file whatever the offset. kAllGroups is 255 and so counts as
    // nonzero: with a nonzero offset it selects the defined file.
    return headerOffset != 0 && slot != 0 ? StateFileIndex::DefinedGroups : StateFileIndex::RandomGroups;
}

void Stamp(GroupFileHeader& header) {
    header.star = CurrentStar ? static_cast<std::uint16_t>(StarNumber(*CurrentStar)) : kNoStar;
    const CalendarDate expiry = DaysLater(Today(), kExpiryDays);
    header.expiryDay = static_cast<std::uint8_t>(expiry.day);
    header.expiryMonth = static_cast<std::uint8_t>(expiry.month);
    header.expiryYear = static_cast<std::uint16_t>(expiry.year);
}

bool IsCurrent(const GroupFileHeader& header) {
    const CalendarDate expiry{.day = header.expiryDay, .month = header.expiryMonth, .year = header.expiryYear};
    // The expiry day itself still counts: a list written on the 1st expires on the 8th and is
    // current through the 8th. Without a current star nothing is current.
    return CurrentStar && header.star == StarNumber(*CurrentStar) && expiry >= Today();
}

// Lists

struct ListHead {
    std::uint8_t first = 0; ///< The race of the first ship, or the engaged slot of the group list.
    std::uint8_t count = 0;
};

/// Where the slot's list lies, or 0 when the file does not hold it. A list inside its own header is damage too:
/// writing the one would overwrite the other.
std::uint32_t ListOffset(const StateFile& file, const GroupFileHeader& header, std::uint32_t headerOffset, int slot) {
    const std::uint32_t offset = header.slots[static_cast<std::size_t>(slot)];
    // The first test keeps the unsigned subtraction from wrapping round for a list that lies
    // before its header.
    const bool inHeader = offset >= headerOffset && offset - headerOffset < kGroupHeaderBytes;
    return offset < StateFileLength(file) && !inHeader ? offset : 0;
}

bool ReadListHead(StateFile& file, std::uint32_t offset, ListHead& head) {
    std::array<std::uint8_t, kListHeadBytes> bytes{};
    // Offset 0 is refused because ListOffset gives it for a list that is absent. `head` is then
    // left as the caller set it.
    if (offset == 0 || !ReadAt(file, offset, bytes))
        return false;
    head = {bytes[0], bytes[1]};
    return true;
}

/// Reads entry n of the list at `offset`: its race and a reader over its image.
bool ReadListEntry(StateFile& file, std::uint32_t offset, int n, std::array<std::uint8_t, kListEntryBytes>& entry) {
    return ReadAt(file, offset + static_cast<std::uint32_t>(kListHeadBytes + kListEntryBytes * n), entry);
}

/// The list goes over the old one when it fits there, else at the end of the file.
std::uint32_t PlaceList(StateFile& file, GroupFileHeader& header, std::uint32_t headerOffset, int slot,
                        std::uint8_t count) {
    std::uint32_t offset = ListOffset(file, header, headerOffset, slot);
    ListHead old;
    // Only the count in the old head tells how much room there is. A list of 5 goes over one of 8,
    // whose head then says 5, so a later list of 7 is appended although 8 once fitted there.
    if (!ReadListHead(file, offset, old) || old.count < count)
        offset = StateFileLength(file);
    // This changes the header in memory only; WriteRecords writes it to the file afterwards.
    header.slots[static_cast<std::size_t>(slot)] = offset;
    return offset;
}

std::uint8_t ListCount(int length) {
    // The count is stored in one byte, so a queue of 300 is written as its first 255 entries.
    return static_cast<std::uint8_t>(std::min(length, int{std::numeric_limits<std::uint8_t>::max()}));
}

constexpr std::size_t ListBytes(std::uint8_t count) {
    return kListHeadBytes + kListEntryBytes * count;
}

/// Null writes an empty list.
std::vector<std::uint8_t> ShipList(const LinkQueue<FleetShipEntry>* ships) {
    std::vector<std::uint8_t> bytes;
    ByteWriter out{bytes};
    const std::uint8_t count = ships ? ListCount(QueueLength(*ships)) : 0;
    // The head ship's race leads the list, and BuildGroups later makes the group from that byte
    // alone, without reading the ships.
    out.u8(count != 0 ? static_cast<std::uint8_t>(ships->head->race) : 0);
    out.u8(count);
    // The byte count ends the loop once `count` entries are written, so the entries agree with the
    // count in the head even when the queue is longer. This needs each entry to take exactly
    // kListEntryBytes.
    for (const FleetShipEntry* ship = ships ? ships->head : nullptr; ship && bytes.size() < ListBytes(count);
         ship = ship->succ) {
        out.u8(static_cast<std::uint8_t>(ship->race));
        WriteShipImage(out, *ship);
    }
    return bytes;
}

std::vector<std::uint8_t> GroupList() {
    std::vector<std::uint8_t> bytes;
    ByteWriter out{bytes};
    const std::uint8_t count = ListCount(QueueLength(Groups()));
    // ReloadAfterEncounter takes the engaged slot back from this byte, so EngagedGroupSlot has to
    // be set before the list is built.
    out.u8(EngagedGroupSlot);
    out.u8(count);
    for (const SystemGroup* group = Groups().head; group && bytes.size() < ListBytes(count); group = group->succ) {
        out.u8(group->race);
        WriteSystemGroupImage(out, *group);
    }
    return bytes;
}

bool IsShipSlot(int slot) {
    return slot >= 1 && slot <= kLastGroupSlot;
}

// Declared ahead because WriteRecords and SettleLostGroups call each other. The recursion goes one
// level deep: only the group list slot settles lost groups, and settling writes only ship slots.
void WriteRecords(GroupFileHeader& header, std::uint32_t headerOffset, int slot, StateFile& file,
                  const LinkQueue<FleetShipEntry>* ships);
std::uint32_t SaveGroups(std::uint32_t headerOffset, int slot, const LinkQueue<FleetShipEntry>* ships);

/// Drops the groups that are gone, each with an empty ship list, so that they never come back.
void SettleLostGroups(GroupFileHeader& header, std::uint32_t headerOffset, StateFile& file) {
    for (SystemGroup* group = Groups().head; group;) {
        // The successor is taken first, since the group may be returned to the pool below and its
        // link can't be followed after that.
        SystemGroup* next = group->succ;
        if (group->alive == 0) {
            if (IsShipSlot(group->slot)) {
                // With a nonzero systemGroupsRef the ship lists belong to a record set in the
                // defined file, which SaveGroups opens for itself. Otherwise they share the header
                // and file that are being written now.
                if (GameState.global.systemGroupsRef != 0)
                    SaveGroups(GameState.global.systemGroupsRef, group->slot, nullptr);
                else
                    WriteRecords(header, headerOffset, group->slot, file, nullptr);
                // The slot now has no list in this header; the WriteRecords call that is settling
                // the groups writes the header once this is done.
                header.slots[group->slot] = 0;
            }
            DetachLink(Groups(), *group);
            ReturnLink(Groups(), *group);
        }
        group = next;
    }
}

void WriteRecords(GroupFileHeader& header, std::uint32_t headerOffset, int slot, StateFile& file,
                  const LinkQueue<FleetShipEntry>* ships) {
    if (slot != kGroupListSlot && !IsShipSlot(slot))
        return;
    // Settling comes before GroupList, so that lost groups are neither counted nor written.
    if (slot == kGroupListSlot)
        SettleLostGroups(header, headerOffset, file);
    else if (slot > header.lastSlot) {
        // BuildGroups looks no further than lastSlot, so a list in a higher slot would go unread
        // unless this is raised.
        header.lastSlot = static_cast<std::uint8_t>(slot);
        header.slots[static_cast<std::size_t>(slot)] = 0; // a new list goes at the end
    }
    const std::vector<std::uint8_t> list = slot == kGroupListSlot ? GroupList() : ShipList(ships);
    // list[1] is the list's count byte. Placing comes before the header is written because it
    // stores the list's offset there; the list itself is written only if the header went in.
    const std::uint32_t offset = PlaceList(file, header, headerOffset, slot, list[1]);
    if (WriteHeader(file, headerOffset, header))
        WriteAt(file, offset, list);
}

std::uint32_t SaveGroups(std::uint32_t headerOffset, int slot, const LinkQueue<FleetShipEntry>* ships) {
    StateFile* file = StateFileOpen(FileFor(headerOffset, slot), "r+b");
    // The caller gets back the offset it gave, even when that is kNewGroupHeader and no record set
    // was made.
    if (!file)
        return headerOffset;
    const ScopeExit close{[file] { StateFileClose(*file); }};
    if (headerOffset == kNewGroupHeader) {
        headerOffset = StateFileLength(*file);
        // The blank header has to be in the file before anything else: the read below needs it,
        // and PlaceList appends at the file's end, which must lie past it. In a defined file that
        // holds just its leading byte, the header goes at 1 and its first list at 1 +
        // kGroupHeaderBytes.
        WriteHeader(*file, headerOffset, GroupFileHeader{});
    }
    if (slot == kAllGroups) {
        EngagedGroupSlot = 0;
        slot = kGroupListSlot;
    }
    GroupFileHeader header;
    if (!ReadHeader(*file, headerOffset, header))
        return headerOffset;
    // Every save that gets this far renews the stamp, so the week starts again.
    Stamp(header);
    WriteRecords(header, headerOffset, slot, *file, ships);
    return headerOffset;
}

// Building the queues

int PlanetCount() {
    // Both callbacks have to be set, since SendGroup calls the second one whenever there are
    // planets. Without them the system counts as having none.
    if (!CurrentSystemLayout.planetCount || !CurrentSystemLayout.planetOrbitPoint) {
        LogPrint(LogLevel::Warning, "LoadSystemGroups(): no star system is set up");
        return 0;
    }
    return std::clamp(CurrentSystemLayout.planetCount(), 0, 16);
}

constexpr int kCircleRadius = 1600;
constexpr std::uint32_t kPlaceSpan = 10000;
constexpr int kPlaceOffset = 5000;
constexpr std::uint32_t kTourWaitSteps = 5;
constexpr int kTourWaitUnit = 16;

std::uint8_t Task(GroupTask task) {
    return static_cast<std::uint8_t>(task);
}

/// Gives a group its task and place on entering the system. Without planets it hunts the flagship.
void SendGroup(SystemGroup& group, int planets) {
    // One random number serves three draws: bits 0 to 7 the task, 8 to 15 the target and 16 to 19
    // the phase. With 4 planets, 0x000A0507 gives task value 7 % 3 = 1, target 5 % 4 + 1 = 2 and
    // phase 10.
    const std::uint32_t first = Random_next();
    auto task = static_cast<GroupTask>((first & 0xFF) % 3);
    // A drawn Leave becomes Circle, so no group starts out by leaving the system.
    if (task == GroupTask::Leave)
        task = GroupTask::Circle;
    group.phase = static_cast<std::uint8_t>(first >> 16 & 0x0F);
    group.target = 0;
    if (planets > 0) {
        group.target = static_cast<std::uint8_t>((first >> 8 & 0xFF) % static_cast<std::uint32_t>(planets) + 1);
        if (planets == 1 && task == GroupTask::Tour)
            task = GroupTask::Orbit;
    } else {
        // Target stays 0 here, so Circle must not remain: it would ask below for the orbit point
        // of planet -1.
        task = GroupTask::Orbit;
    }
    const std::uint32_t place = Random_next();
    // The low half of the number gives x and the high half y, each from -5000 to 4999: a half of
    // 12345 gives 2345 - 5000 = -2655.
    group.x = static_cast<std::int16_t>(static_cast<int>((place & 0xFFFF) % kPlaceSpan) - kPlaceOffset);
    group.y = static_cast<std::int16_t>(static_cast<int>((place >> 16) % kPlaceSpan) - kPlaceOffset);
    group.wait = 0;
    if (task == GroupTask::Tour) {
        // The wait is 0, 16, 32, 48 or 64.
        const std::uint32_t steps = Random_next() % kTourWaitSteps;
        group.wait = static_cast<std::uint16_t>(steps * kTourWaitUnit);
    }
    group.task = Task(task);
    if (task == GroupTask::Circle) {
        const Point centre = CurrentSystemLayout.planetOrbitPoint(group.target - 1);
        // A circling group starts on its waypoint in place of the random place drawn above. Phases
        // 0 to 15 give angles 4 to 64 in steps of 4; targets count from 1, planets from 0.
        const Point waypoint = centre + AlongAngle((group.phase + 1) * 4, kCircleRadius);
        group.x = waypoint.x;
        group.y = waypoint.y;
        group.view = 0;
    } else {
        group.view = group.target;
    }
}

/// One group for each ship list that holds ships.
void BuildGroups(StateFile& file, const GroupFileHeader& header, std::uint32_t headerOffset) {
    const int planets = PlanetCount();
    for (int slot = 1; slot <= header.lastSlot; ++slot) {
        ListHead head;
        if (!ReadListHead(file, ListOffset(file, header, headerOffset, slot), head) || head.count == 0)
            continue;
        SystemGroup* group = AddSystemGroup(Groups(), head.first);
        if (!group)
            continue;
        group->slot = static_cast<std::uint8_t>(slot);
        group->alive = 1;
        SendGroup(*group, planets);
    }
}

/// Makes a group of each entry of the group list, leaving out `dropped` (0 for none).
void ReadGroupList(StateFile& file, std::uint32_t offset, std::uint8_t dropped) {
    ListHead head;
    if (!ReadListHead(file, offset, head))
        return;
    for (int n = 0; n < head.count; ++n) {
        std::array<std::uint8_t, kListEntryBytes> entry{};
        if (!ReadListEntry(file, offset, n, entry))
            break;
        SystemGroup* group = AddSystemGroup(Groups(), entry[0]);
        if (!group)
            continue;
        ByteReader image{std::span{entry}.subspan(1)};
        ReadSystemGroupImage(image, *group);
        group->race = entry[0]; // its icons are this race's
        // The slot is known only once the image has been read, so the dropped group is made first
        // and then taken out again.
        if (dropped != 0 && group->slot == dropped) {
            DetachLink(Groups(), *group);
            ReturnLink(Groups(), *group);
        }
    }
}

/// Each ship is made from its race and then given what the list remembers of it.
void ReadShipList(StateFile& file, std::uint32_t offset) {
    ListHead head;
    if (!ReadListHead(file, offset, head))
        return;
    for (int n = 0; n < head.count; ++n) {
        std::array<std::uint8_t, kListEntryBytes> entry{};
        // A failed read ends the list and keeps the ships loaded so far, while a ship that can't
        // be made costs only its own entry.
        if (!ReadListEntry(file, offset, n, entry))
            break;
        const auto race = static_cast<Race>(entry[0]);
        FleetShipEntry* ship = CloneRaceShip(race, Encounter());
        if (!ship)
            continue;
        ByteReader image{std::span{entry}.subspan(1)};
        ReadShipImage(image, *ship);
        ship->race = race; // its ship and texts are this race's
    }
}

bool LoadAll(StateFile& file, const GroupFileHeader& header, std::uint32_t headerOffset, StateFileIndex index) {
    ResetLinkPool(Groups());
    // A random set for another star or past its date is emptied, and the group queue stays empty.
    // A defined set is not tested for its star or date.
    if (index == StateFileIndex::RandomGroups && !IsCurrent(header)) {
        CreateGroupFiles(false);
        return false;
    }
    BuildGroups(file, header, headerOffset);
    if (index == StateFileIndex::RandomGroups)
        return true;
    // The random file may still hold another system's records, so it is emptied on entering a
    // special system. Engage later writes the group list there.
    CreateGroupFiles(false);
    return !Groups().empty();
}

bool ReloadAfterEncounter(StateFile& file, GroupFileHeader& header, std::uint32_t headerOffset) {
    // Counted now, because the reset below empties the queue and the count decides whether the
    // engaged group is dropped.
    const int shipsLeft = QueueLength(Encounter());
    const std::uint32_t offset = ListOffset(file, header, headerOffset, kGroupListSlot);
    ListHead head;
    if (ReadListHead(file, offset, head)) {
        // The slot comes from the file and not from memory, so the ships go back to the group that
        // was engaged when the list was written.
        EngagedGroupSlot = head.first;
        if (IsShipSlot(EngagedGroupSlot)) {
            if (GameState.global.systemGroupsRef != 0)
                SaveGroups(GameState.global.systemGroupsRef, EngagedGroupSlot, &Encounter());
            else
                WriteRecords(header, headerOffset, EngagedGroupSlot, file, &Encounter());
        }
    }
    ResetLinkPool(Encounter());
    ResetLinkPool(Groups());
    // The offset found earlier still holds, since storing the ships changes only a ship slot and
    // leaves the group list where it was.
    ReadGroupList(file, offset, shipsLeft == 0 ? EngagedGroupSlot : 0);
    return !Groups().empty();
}

bool Engage(StateFile& file, GroupFileHeader& header, std::uint32_t headerOffset, StateFileIndex index, int slot) {
    if (!IsShipSlot(slot) || ListOffset(file, header, headerOffset, slot) == 0)
        return false;
    EngagedGroupSlot = static_cast<std::uint8_t>(slot);
    // For a special system the group list goes to the random file's set at offset 0, while the
    // ship lists stay in the defined file. Otherwise both belong to the same record set.
    if (index == StateFileIndex::DefinedGroups)
        SaveSystemGroups(0, kGroupListSlot);
    else
        WriteGroupRecords(header, headerOffset, kGroupListSlot, file);
    ResetLinkPool(Groups());
    ResetLinkPool(Encounter());
    // Writing the group list may have given the header new offsets.
    if (!ReadHeader(file, headerOffset, header))
        return false;
    ReadShipList(file, ListOffset(file, header, headerOffset, slot));
    return !Encounter().empty();
}

} // namespace

void CreateGroupFiles(bool definedToo) {
    // Mode "wb" cuts the file to nothing; the blank header then gives later loads and saves at
    // offset 0 something to read.
    if (StateFile* file = StateFileOpen(StateFileIndex::RandomGroups, "wb")) {
        WriteHeader(*file, 0, GroupFileHeader{});
        StateFileClose(*file);
    }
    if (!definedToo)
        return;
    if (StateFile* file = StateFileOpen(StateFileIndex::DefinedGroups, "wb")) {
        // So that no record set lies at offset 0, which stands for none.
        constexpr std::array<std::uint8_t, 1> kLeadingByte{0};
        WriteAt(*file, 0, kLeadingByte);
        StateFileClose(*file);
    }
}

void DeleteGroupFiles() {
    StateFileDelete(StateFileIndex::RandomGroups);
    StateFileDelete(StateFileIndex::DefinedGroups);
}

std::uint32_t SaveSystemGroups(std::uint32_t headerOffset, int slot) {
    return SaveGroups(headerOffset, slot, &Encounter());
}

void WriteGroupRecords(GroupFileHeader& header, std::uint32_t headerOffset, int slot, StateFile& file) {
    WriteRecords(header, headerOffset, slot, file, &Encounter());
}

bool LoadSystemGroups(std::uint32_t headerOffset, int which) {
    const StateFileIndex index = FileFor(headerOffset, which);
    // Opened for writing too, because engaging a group and returning from an encounter both store
    // lists.
    StateFile* file = StateFileOpen(index, "r+b");
    if (!file)
        return false;
    const ScopeExit close{[file] { StateFileClose(*file); }};
    GroupFileHeader header;
    if (!ReadHeader(*file, headerOffset, header))
        return false;
    if (which == kAllGroups)
        return LoadAll(*file, header, headerOffset, index);
    if (which == 0)
        return ReloadAfterEncounter(*file, header, headerOffset);
    return Engage(*file, header, headerOffset, index, which);
}
