/*
 * Turns the live game into the body of a saved game and back. EncodeGameBody writes GameState
 * section by section; DecodeGameBody reads the same sections in the same order into a DecodedGame,
 * checking counts, races and months, and leaves GameState alone. CommitDecodedGame then copies the
 * result into the live record, queues and state files. The format has no field tags, so each
 * writer and its reader must agree byte for byte, and a change to one needs the same change in the
 * other.
 */
#include "vtl/saves/game_body.h"

#include <algorithm>

#include "support/byte_reader.h"
#include "support/byte_writer.h"
#include "support/log.h"
#include "vtl/state/fleets.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/groups/group_records.h"
#include "vtl/travel/groups/ship_groups.h"

namespace {

// Queue headers and reserved bytes are written as zeros and skipped on reading; they merely hold
// the later fields at their offsets.
constexpr std::size_t kQueueHeaderBytes = 24;
constexpr std::size_t kGameRecordQueueHeaders = 4;
constexpr std::size_t kClockReservedBytes = 12;
/// Stands for a race field that a damaged file leaves without a meaning.
constexpr std::uint8_t kNoSuchRace = 0xFF;

template <class Record>
using Queue = LinkQueue<Record>;

// Crew is kept in one byte: 0xFFFF and -1 come back as 255.
std::uint8_t CrewByte(std::int16_t crew) {
    return static_cast<std::uint8_t>(crew);
}

void WritePoint(ByteWriter& out, Point point) {
    out.u16le(static_cast<std::uint16_t>(point.x));
    out.u16le(static_cast<std::uint16_t>(point.y));
}

Point ReadPoint(ByteReader& in) {
    const auto x = in.s16le();
    return {x, in.s16le()};
}

// The block takes 44 bytes: 8 of date and ticks, then 36 zeros.
void WriteClockBlock(ByteWriter& out, const GameClock& clock) {
    out.u8(clock.day);
    out.u8(clock.month);
    out.u16le(clock.year);
    out.u16le(static_cast<std::uint16_t>(clock.ticksLeft));
    out.u16le(static_cast<std::uint16_t>(clock.ticksPerDay));
    out.zeros(kClockReservedBytes + kQueueHeaderBytes);
}

void ReadClockBlock(ByteReader& in, GameClock& clock) {
    clock.day = in.u8();
    clock.month = in.u8();
    clock.year = in.u16le();
    clock.ticksLeft = in.s16le();
    clock.ticksPerDay = in.s16le();
    in.skip(kClockReservedBytes + kQueueHeaderBytes);
}

// Nine words, with the axes interleaved: both whole parts, both fractions, both errors, then both
// step words. Writing one axis after the other would change the format.
void WriteVelocity(ByteWriter& out, const Velocity& velocity) {
    out.u16le(static_cast<std::uint16_t>(velocity.travelAngle));
    out.u16le(static_cast<std::uint16_t>(velocity.x.whole));
    out.u16le(static_cast<std::uint16_t>(velocity.y.whole));
    out.u16le(static_cast<std::uint16_t>(velocity.x.fraction));
    out.u16le(static_cast<std::uint16_t>(velocity.y.fraction));
    out.u16le(static_cast<std::uint16_t>(velocity.x.error));
    out.u16le(static_cast<std::uint16_t>(velocity.y.error));
    out.u16le(velocity.x.stepWord());
    out.u16le(velocity.y.stepWord());
}

// Takes apart the word that WriteVelocity got from stepWord(): 0x02FF gives sign -1 and correction
// 2.
void SetStepWord(VelocityAxis& axis, std::uint16_t word) {
    axis.sign = static_cast<std::int8_t>(word & 0xFF);
    axis.correction = static_cast<std::uint8_t>(word >> 8);
}

void ReadVelocity(ByteReader& in, Velocity& velocity) {
    velocity.travelAngle = in.s16le();
    velocity.x.whole = in.s16le();
    velocity.y.whole = in.s16le();
    velocity.x.fraction = in.s16le();
    velocity.y.fraction = in.s16le();
    velocity.x.error = in.s16le();
    velocity.y.error = in.s16le();
    SetStepWord(velocity.x, in.u16le());
    SetStepWord(velocity.y, in.u16le());
}

// The activity comes from the caller, not from the game state. EncodeGameBody uses the same value
// to choose the third section, and the reader chooses by the value stored here, so the two must
// not differ.
void WriteGlobalRecord(ByteWriter& out, const GameStateBlock& game, Activity activity) {
    const GlobalGameRecord& global = game.global;
    out.u8(0);
    out.u8(global.options.bits());
    out.u8(global.crewPrice);
    out.u8(global.fuelPrice);
    out.bytes(global.modulePrices);
    out.bytes(global.mineralWorth);
    out.zeros(4);
    out.u16le(activity.bits());
    out.zeros(2);
    WriteClockBlock(out, global.clock);
    WritePoint(out, global.location.autopilotTarget);
    WritePoint(out, global.location.systemPosition);
    WritePoint(out, global.location.displayPosition);
    out.u16le(global.location.savedFacing);
    // Planet and orbit get one byte each; anything above 255 would lose its high part.
    out.u8(static_cast<std::uint8_t>(global.location.savedPlanet));
    out.u8(static_cast<std::uint8_t>(global.location.savedOrbit));
    WriteVelocity(out, global.flagshipVelocity);
    out.zeros(2);
    out.u32le(global.systemGroupsRef);
    out.zeros(kGameRecordQueueHeaders * kQueueHeaderBytes);
    out.bytes(game.bits);
    out.u8(0);
}

// Every skip matches a run of zeros in WriteGlobalRecord. One byte too many or too few here would
// shift all the sections that follow.
void ReadGlobalRecord(ByteReader& in, DecodedGame& game) {
    GlobalGameRecord& global = game.global;
    in.skip(1);
    global.options = Flags<GameOption>::fromBits(in.u8());
    global.crewPrice = in.u8();
    global.fuelPrice = in.u8();
    std::ranges::copy(in.bytes(global.modulePrices.size()), global.modulePrices.begin());
    std::ranges::copy(in.bytes(global.mineralWorth.size()), global.mineralWorth.begin());
    in.skip(4);
    // Kept beside the global record, because ReadThirdSection needs it to know what comes after
    // the races.
    game.activity = Activity::fromBits(in.u16le());
    in.skip(2);
    ReadClockBlock(in, global.clock);
    global.location.autopilotTarget = ReadPoint(in);
    global.location.systemPosition = ReadPoint(in);
    global.location.displayPosition = ReadPoint(in);
    global.location.savedFacing = in.u16le();
    global.location.savedPlanet = in.u8();
    global.location.savedOrbit = in.u8();
    ReadVelocity(in, global.flagshipVelocity);
    in.skip(2);
    global.systemGroupsRef = in.u32le();
    in.skip(kGameRecordQueueHeaders * kQueueHeaderBytes);
    std::ranges::copy(in.bytes(game.bits.size()), game.bits.begin());
    in.skip(1);
}

// Each record is 30 bytes and begins with the race's position in the list. Loading goes by that
// position, not by the order of the records.
void SaveRaceListState(ByteWriter& out, const Queue<RaceListEntry>& races) {
    out.u16le(static_cast<std::uint16_t>(QueueLength(races)));
    for (const RaceListEntry& race : races) {
        out.u16le(static_cast<std::uint16_t>(LinkPosition(races, race)));
        out.u16le(static_cast<std::uint16_t>(race.alliance));
        out.u8(race.travelSteps);
        out.u8(race.growthStep);
        out.u8(CrewByte(race.crew));
        out.u8(CrewByte(race.maxCrew));
        out.u8(static_cast<std::uint8_t>(race.dailyChange));
        out.u8(race.maxEnergy);
        WritePoint(out, race.position);
        out.u16le(static_cast<std::uint16_t>(race.strength));
        out.u16le(race.knownStrength);
        WritePoint(out, race.knownPosition);
        out.u8(race.growthTimer);
        out.u8(race.arrivalEvent);
        WritePoint(out, race.destination);
        out.zeros(2);
    }
}

DecodedGame::RaceRecord LoadRaceRecord(ByteReader& in) {
    // The initializer already reads the first field, so the position is taken before any of the
    // others. Each later read is its own statement, which fixes the order.
    DecodedGame::RaceRecord record{.position = in.u16le()};
    RaceListEntry& race = record.fields;
    race.alliance = static_cast<Alliance>(in.u16le());
    race.travelSteps = in.u8();
    race.growthStep = in.u8();
    race.crew = in.u8();
    race.maxCrew = in.u8();
    // The daily change is the one single-byte field here read as signed, so a shrinking fleet's -1
    // doesn't come back as 255.
    race.dailyChange = in.s8();
    race.maxEnergy = in.u8();
    race.position = ReadPoint(in);
    race.strength = in.s16le();
    race.knownStrength = in.u16le();
    race.knownPosition = ReadPoint(in);
    race.growthTimer = in.u8();
    race.arrivalEvent = in.u8();
    race.destination = ReadPoint(in);
    in.skip(2);
    return record;
}

// The count goes first so that ReadFleet can compare it with its pool before reading any ship.
// Both the encounter ships and the escorts use this form.
void SaveFleetQueue(ByteWriter& out, const Queue<FleetShipEntry>& ships) {
    out.u16le(static_cast<std::uint16_t>(QueueLength(ships)));
    for (const FleetShipEntry& ship : ships) {
        out.u16le(static_cast<std::uint16_t>(ship.race));
        WriteShipImage(out, ship);
    }
}

FleetShipEntry LoadFleetShip(ByteReader& in) {
    FleetShipEntry ship;
    in.skip(2); // the race, which the image holds too
    ReadShipImage(in, ship);
    return ship;
}

void SaveSystemShipQueue(ByteWriter& out, const Queue<SystemGroup>& groups) {
    out.u16le(static_cast<std::uint16_t>(QueueLength(groups)));
    for (const SystemGroup& group : groups) {
        out.u16le(group.race);
        WriteSystemGroupImage(out, group);
    }
}

SystemGroup LoadSystemGroup(ByteReader& in) {
    SystemGroup group;
    // The race is stored twice. When the two disagree, the group gets a race with no meaning, so
    // that ReadSystemGroups turns the file down.
    const auto firstRace = in.u16le();
    ReadSystemGroupImage(in, group);
    // The icons come from the race of the first field, which the writer makes the same as this one.
    if (firstRace != group.race)
        group.race = kNoSuchRace;
    return group;
}

// Sixteen bytes an event, 11 of them zeros.
void SaveGameEventRecord(ByteWriter& out, const GameEvent& event) {
    out.zeros(8);
    out.u8(event.day);
    out.u8(event.month);
    out.u16le(event.year);
    out.u8(event.kind);
    out.zeros(3);
}

GameEvent LoadGameEventRecord(ByteReader& in) {
    GameEvent event;
    in.skip(8);
    event.day = in.u8();
    event.month = in.u8();
    event.year = in.u16le();
    event.kind = in.u8();
    in.skip(3);
    return event;
}

void SaveNpcGroupRecord(ByteWriter& out, const NpcGroup& group) {
    out.zeros(12);
    out.u16le(static_cast<std::uint16_t>(group.countdown));
    out.u16le(static_cast<std::uint16_t>(group.sphereX));
    out.u16le(static_cast<std::uint16_t>(group.sphereY));
    out.u16le(group.sphereRadius);
    out.u16le(static_cast<std::uint16_t>(group.x));
    out.u16le(static_cast<std::uint16_t>(group.y));
    out.u8(group.race);
    out.u8(group.flags);
    out.zeros(2);
    // Every ship slot is written, 24 bytes each, whether in use or not. The record thus has a
    // fixed size, and the number of ships in use is found in the flags.
    for (const NpcGroupShip& ship : group.ships) {
        out.zeros(2);
        out.u8(ship.race);
        out.zeros(1);
        out.u8(CrewByte(ship.crew));
        out.u8(CrewByte(ship.maxCrew));
        out.zeros(1);
        out.u8(ship.energy);
        out.zeros(16);
    }
    // The display position takes 32 bits an axis, unlike the other coordinates of the group, and
    // has to be read back just as wide.
    out.u32le(static_cast<std::uint32_t>(group.displayX));
    out.u32le(static_cast<std::uint32_t>(group.displayY));
}

NpcGroup LoadNpcGroupRecord(ByteReader& in) {
    NpcGroup group;
    in.skip(12);
    group.countdown = in.s16le();
    group.sphereX = in.s16le();
    group.sphereY = in.s16le();
    group.sphereRadius = in.u16le();
    group.x = in.s16le();
    group.y = in.s16le();
    group.race = in.u8();
    group.flags = in.u8();
    in.skip(2);
    for (NpcGroupShip& ship : group.ships) {
        in.skip(2);
        ship.race = in.u8();
        in.skip(1);
        ship.crew = in.u8();
        ship.maxCrew = in.u8();
        in.skip(1);
        ship.energy = in.u8();
        in.skip(16);
    }
    group.displayX = in.s32le();
    group.displayY = in.s32le();
    return group;
}

void SaveStateFiles(ByteWriter& out) {
    for (const StateFileIndex index : kSavedStateFiles) {
        StateFile* file = StateFileOpen(index, "rb");
        if (!file)
            continue;
        const std::uint32_t length = StateFileLength(*file);
        out.u32le(length);
        // The stated length is always met: a file of length 10 that holds 6 bytes of data is
        // written as those 6 and 4 zeros, and data beyond the length is left out.
        out.bytes(std::span{file->data}.first(std::min<std::size_t>(length, file->data.size())));
        out.zeros(length - std::min<std::size_t>(length, file->data.size()));
        StateFileClose(*file);
    }
}

/// What a third section holds.
enum class ThirdSection { None, EncounterShips, SystemGroups, Empty };

// Shared by the writer and the reader, so both take the same branch. The order of the tests
// matters: with both flags set, entering a solar system wins over starting an encounter, and
// either flag wins over the activity code.
ThirdSection ThirdSectionOf(Activity activity) {
    if (activity.has(ActivityFlag::EnterSolarSystem))
        return ThirdSection::None;
    if (activity.has(ActivityFlag::StartEncounter))
        return ThirdSection::EncounterShips;
    if (activity.code() == ActivityCode::SolarSystem)
        return ThirdSection::SystemGroups;
    return ThirdSection::Empty;
}

} // namespace

std::vector<std::uint8_t> EncodeGameBody(Activity activity, const StarPosition& star) {
    std::vector<std::uint8_t> body;
    ByteWriter out{body};
    const GlobalGameRecord& global = GameState.global;
    WriteGlobalRecord(out, GameState, activity);
    SaveRaceListState(out, global.raceList);
    switch (ThirdSectionOf(activity)) {
    // Nothing at all is written here, not even a count, whereas an empty section below still takes
    // its two bytes. The reader makes the same distinction.
    case ThirdSection::None:
        break;
    case ThirdSection::EncounterShips:
        SaveFleetQueue(out, global.encounterQueue);
        break;
    case ThirdSection::SystemGroups:
        SaveSystemShipQueue(out, global.systemGroupQueue);
        break;
    case ThirdSection::Empty:
        out.u16le(0);
        break;
    }
    SaveFleetQueue(out, global.escortQueue);
    out.u16le(static_cast<std::uint16_t>(QueueLength(global.eventQueue)));
    for (const GameEvent& event : global.eventQueue)
        SaveGameEventRecord(out, event);
    out.u16le(static_cast<std::uint16_t>(QueueLength(global.hyperspaceGroupQueue)));
    for (const NpcGroup& group : global.hyperspaceGroupQueue)
        SaveNpcGroupRecord(out, group);
    SaveStateFiles(out);
    // The star's name or position bytes close the body without a length; the reader takes as many
    // as its own array holds.
    out.bytes(star);
    return body;
}

namespace {

// This merely logs the reason; the caller still has to return its own failure.
void Refuse(const char* what) {
    LogPrint(LogLevel::Warning, "The saved game holds %s.", what);
}

bool IsRace(int race) {
    return race >= 0 && race < kRaceCount;
}

// Months count from 1, so a zeroed date is refused.
bool IsMonth(int month) {
    return month >= 1 && month <= kMonthsPerYear;
}

/// The count of a section, or null when it is larger than its pool.
std::optional<int> ReadCount(ByteReader& in, int pool, const char* what) {
    // Checked before any record is read, so a damaged count such as 65535 can't make the vectors
    // grow past what the pools could take.
    const int count = in.u16le();
    if (count > pool) {
        Refuse(what);
        return std::nullopt;
    }
    return count;
}

bool ReadFleet(ByteReader& in, int pool, std::vector<FleetShipEntry>& ships, const char* what) {
    const auto count = ReadCount(in, pool, what);
    if (!count)
        return false;
    // When the bytes run out the loop just ends, and the function may still return true. The final
    // in.ok() test in ReadSections is what rejects such a body.
    for (int i = 0; i < *count && in.ok(); ++i) {
        ships.push_back(LoadFleetShip(in));
        if (!IsRace(static_cast<int>(ships.back().race))) {
            Refuse("a ship of no known race");
            return false;
        }
    }
    return true;
}

bool ReadRaces(ByteReader& in, DecodedGame& game) {
    const auto count = ReadCount(in, kRaceCount, "more races than the race list");
    if (!count)
        return false;
    for (int i = 0; i < *count && in.ok(); ++i) {
        game.races.push_back(LoadRaceRecord(in));
        // CommitRaces uses the position as an index into the live list, so it has to lie below
        // kRaceCount. If a position occurs twice, the later record wins.
        if (!IsRace(game.races.back().position)) {
            Refuse("a race outside the race list");
            return false;
        }
    }
    return true;
}

bool ReadSystemGroups(ByteReader& in, DecodedGame& game) {
    const auto count = ReadCount(in, kSystemGroupCount, "more system groups than there is room for");
    if (!count)
        return false;
    for (int i = 0; i < *count && in.ok(); ++i) {
        game.systemGroups.push_back(LoadSystemGroup(in));
        // Checked here because CommitSystemGroups passes the race on to AddSystemGroup.
        if (!IsRace(game.systemGroups.back().race)) {
            Refuse("a system group of no known race");
            return false;
        }
    }
    return true;
}

bool ReadThirdSection(ByteReader& in, DecodedGame& game) {
    switch (ThirdSectionOf(game.activity)) {
    case ThirdSection::None:
        return true;
    case ThirdSection::EncounterShips:
        return ReadFleet(in, kMaxEncounterShips, game.encounters, "more encounter ships than there is room for");
    case ThirdSection::SystemGroups:
        return ReadSystemGroups(in, game);
    case ThirdSection::Empty:
        if (in.u16le() != 0)
            LogPrint(LogLevel::Error, "LoadEmptyQueue(): BUG: the queue is not empty!");
        return true;
    }
    return false;
}

bool ReadEvents(ByteReader& in, DecodedGame& game) {
    const auto count = ReadCount(in, kMaxEvents, "more events than there is room for");
    if (!count)
        return false;
    for (int i = 0; i < *count && in.ok(); ++i) {
        game.events.push_back(LoadGameEventRecord(in));
        if (!IsMonth(game.events.back().month)) {
            Refuse("an event in no month");
            return false;
        }
    }
    return true;
}

// Judges the ships in use and no others: with a count of 3 in the flags, slots 0 to 2 must name a
// known race and the rest may hold anything. The count is compared with the slots first, since
// taking more elements than the span has would be undefined.
bool IsSoundGroup(const NpcGroup& group) {
    const int ships = group.flags & static_cast<int>(NpcGroupFlag::ShipCountMask);
    if (!IsRace(group.race) || ships > kNpcGroupShips)
        return false;
    return std::ranges::all_of(std::span{group.ships}.first(static_cast<std::size_t>(ships)),
                               [](const NpcGroupShip& ship) { return IsRace(ship.race); });
}

bool ReadHyperspaceGroups(ByteReader& in, DecodedGame& game) {
    const auto count = ReadCount(in, kHyperspaceGroupCount, "more hyperspace groups than there is room for");
    if (!count)
        return false;
    for (int i = 0; i < *count && in.ok(); ++i) {
        game.hyperspaceGroups.push_back(LoadNpcGroupRecord(in));
        if (!IsSoundGroup(game.hyperspaceGroups.back())) {
            Refuse("a hyperspace group of no known race, or of more than seven ships");
            return false;
        }
    }
    return true;
}

bool ReadStateFiles(ByteReader& in, DecodedGame& game) {
    for (auto& bytes : game.stateFiles) {
        const std::uint32_t length = in.u32le();
        // The length is compared with what is left before anything is copied: 5000 with 200 bytes
        // remaining is refused, not allocated.
        if (length > in.remaining()) {
            Refuse("a state file longer than the rest of the file");
            return false;
        }
        const auto stored = in.bytes(length);
        // The bytes are copied out, so the decoded game doesn't depend on the caller's buffer. The
        // files have no names in the body; their place in the array pairs them with
        // kSavedStateFiles.
        bytes.assign(stored.begin(), stored.end());
    }
    return true;
}

bool ReadSections(ByteReader& in, DecodedGame& game) {
    ReadGlobalRecord(in, game);
    // The month is judged only if its bytes were really there; a body cut short is otherwise left
    // to the checks below.
    if (in.ok() && !IsMonth(game.global.clock.month)) {
        Refuse("a date in no month");
        return false;
    }
    // The calls run from left to right, in the order in which EncodeGameBody writes the sections,
    // and the first failure stops the rest. Swapping two of them would read one section as
    // another.
    if (!ReadRaces(in, game) || !ReadThirdSection(in, game) ||
        !ReadFleet(in, kMaxEscorts, game.escorts, "more escorts than there is room for") || !ReadEvents(in, game) ||
        !ReadHyperspaceGroups(in, game) || !ReadStateFiles(in, game))
        return false;
    std::ranges::copy(in.bytes(game.star.size()), game.star.begin());
    // Catches every shortage that the loops above let pass, so a decoded game is never handed out
    // half read.
    if (!in.ok()) {
        Refuse("fewer bytes than its counts ask for");
        return false;
    }
    return true;
}

// Copies member by member because the global record also holds the live queues. Assigning the
// whole record would replace the race list and the pools with those of the decoded one.
void CommitGlobalRecord(const GlobalGameRecord& saved) {
    GlobalGameRecord& global = GameState.global;
    global.options = saved.options;
    global.crewPrice = saved.crewPrice;
    global.fuelPrice = saved.fuelPrice;
    global.modulePrices = saved.modulePrices;
    global.mineralWorth = saved.mineralWorth;
    global.clock = saved.clock;
    // The frame index isn't part of the saved body, so the live value is carried across the
    // assignment.
    const std::uint16_t frameIndex = global.location.frameIndex;
    global.location = saved.location;
    global.location.frameIndex = frameIndex;
    global.flagshipVelocity = saved.flagshipVelocity;
    global.systemGroupsRef = saved.systemGroupsRef;
}

// Updates the entries already in the race list and doesn't add or remove any. A race without a
// record keeps its present values, and so do the fields that aren't saved, such as the links.
void CommitRaces(std::span<const DecodedGame::RaceRecord> races) {
    for (const auto& [position, saved] : races) {
        RaceListEntry* race = GetLinkAt(GameState.global.raceList, position);
        if (!race)
            continue;
        race->alliance = saved.alliance;
        race->travelSteps = saved.travelSteps;
        race->growthStep = saved.growthStep;
        race->crew = saved.crew;
        race->maxCrew = saved.maxCrew;
        race->dailyChange = saved.dailyChange;
        race->maxEnergy = saved.maxEnergy;
        race->position = saved.position;
        race->strength = saved.strength;
        race->knownStrength = saved.knownStrength;
        race->knownPosition = saved.knownPosition;
        race->growthTimer = saved.growthTimer;
        race->arrivalEvent = saved.arrivalEvent;
        race->destination = saved.destination;
    }
}

void CommitFleet(std::span<const FleetShipEntry> ships, LinkQueue<FleetShipEntry>& queue) {
    for (const FleetShipEntry& saved : ships) {
        // The entry is created from the race, and the saved fields then go over it one by one.
        // Anything else that the creation set stays, which copying the whole entry would
        // overwrite. If no entry can be had, that ship is left out and the next one is tried.
        FleetShipEntry* ship = CloneRaceShip(saved.race, queue);
        if (!ship)
            continue;
        ship->captainIndex = saved.captainIndex;
        ship->race = saved.race;
        ship->position = saved.position;
        ship->crew = saved.crew;
        ship->maxCrew = saved.maxCrew;
        ship->energy = saved.energy;
        ship->maxEnergy = saved.maxEnergy;
    }
}

void CommitSystemGroups(std::span<const SystemGroup> groups) {
    for (const SystemGroup& saved : groups) {
        SystemGroup* group = AddSystemGroup(GameState.global.systemGroupQueue, saved.race);
        if (!group)
            continue;
        // The new group already stands in the queue with its own icons, while the decoded one has
        // neither valid links nor icons. They are put aside before the whole record is copied and
        // restored afterwards; without that the queue would be cut at this group.
        Frame* icons = group->icons;
        const SystemGroup links = *group;
        *group = saved;
        group->pred = links.pred;
        group->succ = links.succ;
        group->icons = icons;
    }
}

// For records that can be copied whole, as they own nothing but their links. Unlike the other
// commits it stops at the first failed allocation, since the same pool would have to serve the
// remaining records too.
template <class Record>
void CommitPlainRecords(std::span<const Record> records, LinkQueue<Record>& queue) {
    for (const Record& saved : records) {
        Record* record = AllocLink(queue);
        if (!record)
            return;
        *record = saved;
        // The copy brought along the decoded record's links, so they are cleared before the record
        // joins the queue. The order of the records is kept.
        record->pred = record->succ = nullptr;
        AppendLink(queue, *record);
    }
}

void CommitStateFiles(const DecodedGame& game) {
    for (std::size_t i = 0; i < kSavedStateFiles.size(); ++i) {
        // A state file that can't be opened is passed over and the others are still written; the
        // index, not a running count, keeps each file with its own bytes.
        StateFile* file = StateFileOpen(kSavedStateFiles[i], "wb");
        if (!file)
            continue;
        StateFileWrite(game.stateFiles[i], 1, *file);
        StateFileClose(*file);
    }
}

} // namespace

// Works on a local record, so a refused body costs nothing: the game in progress stays as it was,
// and the reason is in the log.
std::optional<DecodedGame> DecodeGameBody(std::span<const std::uint8_t> body) {
    ByteReader in{body};
    DecodedGame game;
    if (!ReadSections(in, game))
        return std::nullopt;
    return game;
}

// Tells whether a decoded game will fit. The capacities are held against the same limits that the
// readers enforce on the counts, and the race list must have exactly kRaceCount entries, as the
// saved positions point into it. It belongs before CommitDecodedGame, which has no way to report a
// failure.
bool GamePoolsReady() {
    const GlobalGameRecord& global = GameState.global;
    return QueueLength(global.raceList) == kRaceCount && global.eventQueue.capacity >= kMaxEvents &&
           global.encounterQueue.capacity >= kMaxEncounterShips && global.escortQueue.capacity >= kMaxEscorts &&
           global.systemGroupQueue.capacity >= kSystemGroupCount &&
           global.hyperspaceGroupQueue.capacity >= kHyperspaceGroupCount;
}

void CommitDecodedGame(const DecodedGame& game) {
    GlobalGameRecord& global = GameState.global;
    // These five pools are emptied before the saved records are added, or the old entries would
    // stay in front of them and use up room. The race list isn't reset, because CommitRaces needs
    // its entries to be there.
    ResetLinkPool(global.eventQueue);
    ResetLinkPool(global.hyperspaceGroupQueue);
    ResetLinkPool(global.systemGroupQueue);
    ResetLinkPool(global.encounterQueue);
    ResetLinkPool(global.escortQueue);
    GameState.flagship = game.flagship;
    GameState.bits = game.bits;
    CommitGlobalRecord(game.global);
    CommitRaces(game.races);
    CommitFleet(game.encounters, global.encounterQueue);
    CommitSystemGroups(game.systemGroups);
    CommitFleet(game.escorts, global.escortQueue);
    CommitPlainRecords<GameEvent>(game.events, global.eventQueue);
    CommitPlainRecords<NpcGroup>(game.hyperspaceGroups, global.hyperspaceGroupQueue);
    // The state files come last and, unlike the steps above, go through the open, write and close
    // calls, not into GameState.
    CommitStateFiles(game);
}
