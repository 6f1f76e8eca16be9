/*
 * Saves a headless game to slot files, loads it back and compares bytes, covering the summary, the
 * compressed body, the slot names and the refusal of bad files. The usual path is to shape the
 * global game state, write a slot, take a snapshot, reset the state to a new game, load the slot
 * and compare a second snapshot with the first. The game lives in globals such as GameState,
 * ActivityWord, PendingActivity, CurrentSystem and CurrentStar, so a test must set these before it
 * saves. The reset between save and load matters, because without it a loader that restored
 * nothing would still pass. The damage tests patch bytes at fixed offsets, so a change to the save
 * layout has to be followed in those offsets and in the size sums.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <random>
#include <unistd.h>
#include <vector>

#include "resources/directories.h"
#include "support/byte_reader.h"
#include "support/byte_writer.h"
#include "support/lz_stream.h"
#include "support/utf8.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vfs/whole_file.h"
#include "vtl/saves/game_body.h"
#include "vtl/saves/save_slots.h"
#include "vtl/saves/save_summary.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/state/state_files.h"
#include "vtl/travel/clock/event_queue.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class SavedGames : public ::testing::Test {
protected:
    // Starts each test from a new game in hyperspace, so nothing an earlier test did to the global
    // state is carried over. The activity is set after the reset so that the reset cannot replace
    // it.
    void SetUp() override {
        InitNewGameState();
        ActivityWord = Activity{ActivityCode::Hyperspace};
    }

    /// Where the save directory keeps a file on the host.
    static std::filesystem::path savePath(const std::string& name) {
        // The environment variable must be set by the time this runs, because a path cannot be
        // built from a null pointer.
        return std::filesystem::path{std::getenv("VTL_SAVE_DIR")} / name;
    }

    // Reads the raw bytes of a slot. A file that cannot be opened gives an empty vector rather
    // than an error, so callers that index into the result check its size first or rely on a save
    // that has just succeeded.
    static Bytes slotFile(int slot) {
        std::ifstream file{savePath(SaveSlotFileName(slot)), std::ios::binary};
        return {std::istreambuf_iterator<char>{file}, {}};
    }

    // Replaces the whole slot file without going through the game's own writer, which lets a test
    // plant a damaged save.
    static void writeSlotFile(int slot, const Bytes& bytes) {
        std::ofstream file{savePath(SaveSlotFileName(slot)), std::ios::binary | std::ios::trunc};
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Uses EXPECT, not ASSERT, since ASSERT cannot be used in a function that returns a value.
    // After a failed write the test goes on with whatever the slot holds.
    Bytes save(int slot) const {
        SaveSummary summary;
        EXPECT_TRUE(WriteSaveSlot(slot, summary));
        return slotFile(slot);
    }

    // Being a member, it is built before SetUp runs and destroyed after the test body, so the
    // game's environment is there for both.
    HeadlessGame game;
};

Bytes StateFileBytes(StateFileIndex index) {
    StateFile& file = *StateFileOpen(index, "rb");
    Bytes bytes(StateFileLength(file));
    StateFileRead(bytes, 1, file);
    StateFileClose(file);
    return bytes;
}

// Opening with "wb" starts the file afresh, so passing empty bytes clears it.
void FillStateFile(StateFileIndex index, const Bytes& bytes) {
    StateFile& file = *StateFileOpen(index, "wb");
    StateFileWrite(bytes, 1, file);
    StateFileClose(file);
}

/// All that a save stores of the running game, as a save would write it.
Bytes Snapshot() {
    Bytes bytes;
    ByteWriter out{bytes};
    // The summary carries the flagship and the body carries the rest, so both are joined here to
    // make a change in either show up. PendingActivity is not part of the result and has to be
    // checked separately.
    WriteFlagshipRecord(out, GameState.flagship);
    out.bytes(EncodeGameBody(ActivityWord.load(), {}));
    return bytes;
}

/// A game well under way: more escorts and events, hyperspace groups, and state files with something in them.
void PlayOn() {
    GameState.flagship.resourceUnits = 123456;
    // The largest 16-bit value, so a crew count cut to one byte anywhere on the way would come
    // back as 255.
    GameState.flagship.crew = 0xFFFF;
    // Set before the events below, whose relative times count from this date. Three months after
    // November falls in the next year, so one of the events crosses a year's end.
    GameState.global.clock = {.day = 3, .month = 11, .year = 2157, .ticksLeft = 55, .ticksPerDay = 120};
    GameState.global.location.systemPosition = {-1, 2345};
    // Every part has a different value, so two fields swapped between writer and reader cannot
    // cancel out.
    GameState.global.flagshipVelocity.x = {.whole = -3, .fraction = 7, .error = 2, .sign = -1, .correction = 14};
    // With the one escort of a new game this makes four, a count the offsets in the damage test
    // depend on.
    for (const Race race : {Race::Pembrik, Race::Yib, Race::Yib})
        CloneRaceShip(race, GameState.global.escortQueue);
    ScheduleEvent(EventTime::Relative, {.days = 40}, EventKind::PembrikNews);
    ScheduleEvent(EventTime::Relative, {.months = 3}, EventKind::CorraskSplit);
    NpcGroup& group = *AllocLink(GameState.global.hyperspaceGroupQueue);
    // Clears the whole record, so it has to come before the group is filled in and linked into the
    // queue.
    group = {};
    group.race = static_cast<std::uint8_t>(Race::Kapreth);
    group.flags = 3;
    // Outside the range of 16 bits, so the coordinate survives only if it is stored wider.
    group.displayX = -70000;
    // A crew of 300 does not fit in the byte that the save gives it: 300 - 256 leaves 44, which is
    // what the round trip test expects after loading.
    group.ships[0] = {.race = group.race, .crew = 300, .maxCrew = 42, .energy = 9};
    AppendLink(GameState.global.hyperspaceGroupQueue, group);
    Bytes scans(3000);
    // Counts up from 7 and wraps after 255, so the byte at index 249 is 0. Lost or shifted bytes
    // would show in the comparison.
    std::iota(scans.begin(), scans.end(), std::uint8_t{7});
    FillStateFile(StateFileIndex::StarInfo, scans);
    GameState.bits[100] = 0x5A;
}

TEST_F(SavedGames, TheSummaryIsLittleEndianAndReadsBackTheSame) {
    const SaveSummary summary = FillSaveSummary();
    Bytes bytes;
    ByteWriter out{bytes};
    WriteSaveSummary(out, summary);
    ASSERT_EQ(bytes.size(), kSaveSummaryBytes);
    // The day and month take a byte each and the year two, low byte first: 0x6B + 0x08 * 256 = 107
    // + 2048 = 2155.
    EXPECT_EQ(Bytes(bytes.begin() + 126, bytes.begin() + 130), (Bytes{0x11, 0x02, 0x6B, 0x08})) << "17 February 2155";
    EXPECT_EQ(bytes[132], 1) << "the one escort of a new game";

    ByteReader in{bytes};
    SaveSummary read;
    ASSERT_TRUE(ReadSaveSummary(in, read));
    Bytes again;
    ByteWriter rewrite{again};
    WriteSaveSummary(rewrite, read);
    EXPECT_EQ(again, bytes);
    // A reader that runs out before the summary ends must report failure, not hand back a partly
    // filled summary as good.
    ByteReader shortOne{std::span{bytes}.first(163)};
    EXPECT_FALSE(ReadSaveSummary(shortOne, read));
}

TEST_F(SavedGames, TheSummaryNamesTheBodyInOrbit) {
    // Finds the first star with the given special value. The result is dereferenced at once, so
    // the value must occur in the catalogue.
    const auto starOfSpecial = [](int special) {
        return &*std::ranges::find_if(StarCatalogue(), [&](const StarRecord& star) { return star.special == special; });
    };
    // The first two cases differ in the star's special value as well as the moon. Moons are
    // lettered from A by index, so index 3 gives D.
    const struct {
        const char* place;
        int special;
        int planet;
        int moon; ///< -1 for the planet itself.
        const char* shown;
    } cases[] = {
        {"the Moon, by its own name", 1, 2, 1, "Moon"},
        {"a moon elsewhere, by its planet and letter", 0, 2, 3, "Velleth II-D"},
        {"a planet elsewhere, by the location", 0, 2, -1, "Velleth II"},
    };
    for (const auto& c : cases) {
        SystemVisit visit{};
        for (PlanetRecord& planet : visit.planets)
            planet.parent = &visit.star;
        PlanetRecord& planet = visit.planets[static_cast<std::size_t>(c.planet)];
        for (PlanetRecord& moon : visit.moons)
            moon.parent = &planet;
        // The list shown and the current body have to agree: the planets with a planet, or the
        // moons with one of the moons. The parent links set above lead from a moon to its planet
        // and from there to the star.
        visit.listShown = c.moon < 0 ? visit.planets.data() : visit.moons.data();
        visit.currentBody = c.moon < 0 ? &planet : &visit.moons[static_cast<std::size_t>(c.moon)];
        // This request is what turns the summary's activity into Orbit, although ActivityWord says
        // SolarSystem.
        visit.orbitRequested = 1;
        CurrentSystem = &visit;
        CurrentStar = starOfSpecial(c.special);
        Utf8_Copy(GameState.flagship.locationName, "Velleth II");
        ActivityWord = Activity{ActivityCode::SolarSystem};
        const SaveSummary summary = FillSaveSummary();
        // The visit is local to this pass of the loop, so the global pointer is cleared before it
        // dangles.
        CurrentSystem = nullptr;
        CurrentStar = nullptr;
        EXPECT_EQ(summary.activity, static_cast<std::uint8_t>(ActivityCode::Orbit)) << c.place;
        EXPECT_STREQ(summary.flagship.locationName.data(), c.shown) << c.place;
        EXPECT_STREQ(GameState.flagship.locationName.data(), "Velleth II") << "the running game keeps its place";
    }
}

TEST_F(SavedGames, TheBodyOfANewGameHasItsSectionsSizes) {
    const Bytes body = EncodeGameBody(ActivityWord.load(), {});
    const int events = QueueLength(GameState.global.eventQueue);
    std::size_t stateFiles = 0;
    for (const StateFileIndex index : kSavedStateFiles)
        stateFiles += 4 + StateFileBytes(index).size();
    // The terms follow the body's order: the game record, a count and 30 bytes for each of 24
    // races, an empty section of just its count, one escort of 18 bytes, events of 16 bytes, an
    // empty group list, then the state files. Each state file has a 4-byte length before its
    // contents.
    EXPECT_EQ(body.size(), kGameRecordBytes + (2 + 30 * 24) + 2 + (2 + 18) + (2 + 16 * events) + 2 + stateFiles + 8);
    ByteReader in{body};
    in.skip(kGameRecordBytes);
    EXPECT_EQ(in.u16le(), kRaceCount);
    in.skip(30 * 24);
    EXPECT_EQ(in.u16le(), 0) << "no queue of hyperspace in the third section";
    EXPECT_EQ(in.u16le(), 1) << "one escort";
}

TEST_F(SavedGames, SlotsAreFilesOfTheirNumberAndHoldTheUncompressedLength) {
    EXPECT_EQ(SaveSlotFileName(0), "zarnith2.00");
    EXPECT_EQ(SaveSlotFileName(49), "zarnith2.49");
    const Bytes body = EncodeGameBody(ActivityWord.load(), {});
    const Bytes file = save(49);
    ASSERT_GT(file.size(), kSaveSummaryBytes + 4);
    // The 32-bit length sits right after the uncompressed summary and gives the size of the body
    // before compression, not the bytes left in the file.
    ByteReader in{std::span{file}.subspan(kSaveSummaryBytes)};
    EXPECT_EQ(in.u32le(), body.size());
}

TEST_F(SavedGames, SavingLoadingAndSavingAgainGivesTheSameBytes) {
    // The first pass covers a nearly empty game. The second builds on the state the first one
    // loaded, so it also shows that a loaded game can be played on and saved again.
    for (const bool underWay : {false, true}) {
        if (underWay)
            PlayOn();
        const Bytes first = save(1);
        const Bytes before = Snapshot();
        const auto events = QueueLength(GameState.global.eventQueue);
        // The load must bring it all back, not find it still there.
        InitNewGameState();
        ActivityWord = Activity{ActivityCode::Hyperspace};
        ASSERT_TRUE(ReadSaveSlot(1, nullptr));
        EXPECT_EQ(QueueLength(GameState.global.eventQueue), events);
        EXPECT_EQ(Snapshot(), before) << "under way " << underWay;
        // Slots 1 and 2 must match byte for byte, so neither the slot number nor the time of
        // saving may enter the file.
        EXPECT_EQ(save(2), first) << "under way " << underWay;
    }
    EXPECT_EQ(GameState.flagship.crew, 0xFFFF) << "the flagship's crew keeps 16 bits";
    EXPECT_EQ(GameState.global.hyperspaceGroupQueue.head->ships[0].crew, 300 & 0xFF);
}

TEST_F(SavedGames, AGameSavedInASystemIsEnteredAnewAndTheRunningActivityStays) {
    ActivityWord = Activity{ActivityCode::SolarSystem};
    save(4);
    // Differs from the saved activity, so the checks can tell the loaded activity, which goes to
    // PendingActivity, from the running one, which the load leaves alone.
    ActivityWord = Activity{ActivityCode::Hyperspace};
    // What a battle's aftermath left for the system being flown must not make a race hunt in the loaded one.
    PendingRaceOrder = static_cast<std::int8_t>(Race::Kapreth);
    PendingEngagement = 2;
    ASSERT_TRUE(ReadSaveSlot(4, nullptr));
    EXPECT_EQ(PendingRaceOrder, -1);
    EXPECT_EQ(PendingEngagement, 0);
    EXPECT_EQ(PendingActivity, Activity{ActivityCode::SolarSystem}.with(ActivityFlag::EnterSolarSystem));
    EXPECT_EQ(ActivityWord.load(), Activity{ActivityCode::Hyperspace});

    ActivityWord = Activity{ActivityCode::SolarSystem}.with(ActivityFlag::StartEncounter);
    CloneRaceShip(Race::Kapreth, GameState.global.encounterQueue, 30);
    save(5);
    // Empties the queue so that the one ship counted below can only have come from the file.
    ResetLinkPool(GameState.global.encounterQueue);
    ASSERT_TRUE(ReadSaveSlot(5, nullptr));
    EXPECT_EQ(PendingActivity, ActivityWord.load()) << "an encounter keeps its request";
    ASSERT_EQ(QueueLength(GameState.global.encounterQueue), 1);
    EXPECT_EQ(GameState.global.encounterQueue.head->crew, 30);
}

TEST_F(SavedGames, ASaveInsideASystemRecordsTheFlagshipsPlace) {
    ActivityWord = Activity{ActivityCode::SolarSystem};
    SystemVisit visit{};
    CurrentSystem = &visit;
    FlagshipLocation& location = GameState.global.location;
    location.systemPosition = {-300, 4100};
    location.frameIndex = 5;
    // Zero stands for no facing. The save has to derive one from frame 5, and the expected 6 is
    // that frame plus one, which keeps 0 free.
    location.savedFacing = 0;
    save(6);
    CurrentSystem = nullptr;
    EXPECT_EQ(location.systemPosition, (Point{-300, 4100}));
    EXPECT_EQ(location.savedOrbit, 0);

    // Wipes the running position, so the values checked below must come from the slot. The
    // reference still points into GameState and sees what the load writes.
    location = {};
    ASSERT_TRUE(ReadSaveSlot(6, nullptr));
    EXPECT_EQ(location.savedFacing, 6) << "without a facing the loaded game starts at the system's edge";
    EXPECT_EQ(location.systemPosition, (Point{-300, 4100}));
}

TEST_F(SavedGames, EveryKindOfPlaceSavesAndLoadsAsItWas) {
    // Called once for all cases: each pass resets the game but then loads its own save, which
    // brings this progress back for the next one.
    PlayOn();
    const auto inSystem = [] {
        for (const auto& [race, slot] : {std::pair{Race::Kapreth, 1}, std::pair{Race::Yib, 2}}) {
            SystemGroup& group = *AddSystemGroup(GameState.global.systemGroupQueue, static_cast<std::uint8_t>(race));
            group.slot = static_cast<std::uint8_t>(slot);
            group.alive = 1;
            group.task = 1;
            group.target = 3;
            group.x = static_cast<std::int16_t>(-400 * slot);
        }
    };
    // Quasispace has no activity code of its own in ActivityWord, which stays at Hyperspace. The
    // layer state makes the summary show it, and the star is taken from beyond the hyperspace part
    // of the catalogue.
    const auto quasispace = [] {
        SetState(State::SpaceLayer, 2);
        CurrentStar = &StarCatalogue()[kHyperspaceStarCount + 3];
    };
    const auto starbase = [&] {
        inSystem();
        SetState(State::TalkSite, kStarbaseSite);
    };
    const auto encounter = [] { CloneRaceShip(Race::Kapreth, GameState.global.encounterQueue, 300); };
    const struct {
        const char* place;
        Activity activity;
        std::function<void()> setUp;
        // The activity the summary should show, which can differ from the one the game runs: the
        // starbase case runs as SolarSystem and is told apart by its talk site.
        ActivityCode shown;
    } cases[] = {
        {"the home system, entering", Activity{ActivityCode::SolarSystem}.with(ActivityFlag::EnterSolarSystem), [] {},
         ActivityCode::SolarSystem},
        {"hyperspace", Activity{ActivityCode::Hyperspace}, [] {}, ActivityCode::Hyperspace},
        {"quasispace", Activity{ActivityCode::Hyperspace}, quasispace, ActivityCode::Quasispace},
        {"a star system", Activity{ActivityCode::SolarSystem}, inSystem, ActivityCode::SolarSystem},
        {"the starbase", Activity{ActivityCode::SolarSystem}, starbase, ActivityCode::Starbase},
        {"an encounter", Activity{ActivityCode::SolarSystem}.with(ActivityFlag::StartEncounter), encounter,
         ActivityCode::SolarSystem},
    };
    for (const auto& c : cases) {
        // The load at the end of the previous case restored its groups, ships and states, so they
        // are cleared before setUp adds its own. The star is also set first, because the
        // quasispace case replaces it.
        ResetLinkPool(GameState.global.systemGroupQueue);
        ResetLinkPool(GameState.global.encounterQueue);
        SetState(State::SpaceLayer, 0);
        SetState(State::TalkSite, 0);
        CurrentStar = &StarCatalogue()[82];
        ActivityWord = c.activity;
        c.setUp();
        SaveSummary summary;
        ASSERT_TRUE(WriteSaveSlot(11, summary)) << c.place;
        EXPECT_EQ(summary.activity, static_cast<std::uint8_t>(c.shown)) << c.place;
        const Bytes first = slotFile(11);
        const Bytes before = Snapshot();
        const StarRecord* star = CurrentStar;
        InitNewGameState();
        ActivityWord = c.activity;
        ASSERT_TRUE(ReadSaveSlot(11, nullptr)) << c.place;
        EXPECT_EQ(Snapshot(), before) << c.place;
        EXPECT_EQ(CurrentStar, star) << c.place;
        EXPECT_EQ(save(12), first) << c.place;
    }
}

/// A save file whose body was changed by `edit` and compressed again.
Bytes WithBody(const Bytes& file, const std::function<void(Bytes&)>& edit) {
    // The stored length sizes the buffer, so the file given must be a good one with a complete
    // length.
    std::vector<std::uint8_t> body(ByteReader{std::span{file}.subspan(kSaveSummaryBytes)}.u32le());
    // The stream starts at the length field, not after it, because the length is part of the
    // compressed stream. The writer below puts a new one in the same place.
    OwnedLzStream reader{LzStream_open(LzCursor_fromMemory(std::span{file}.subspan(kSaveSummaryBytes)), LzMode::Read)};
    LzStream_read(body.data(), 1, body.size(), reader.get());
    edit(body);
    Bytes out(file.begin(), file.begin() + kSaveSummaryBytes);
    std::vector<std::uint8_t> compressed;
    OwnedLzStream writer{LzStream_open(LzCursor_intoMemory(compressed), LzMode::Write)};
    LzStream_write(body.data(), 1, body.size(), writer.get());
    // The stream must be finished before its output is copied. Releasing it from its owner first
    // keeps it from being closed a second time.
    LzStream_close(writer.release());
    out.insert(out.end(), compressed.begin(), compressed.end());
    return out;
}

// Stores the low byte first, as the save format does: 2186 is 0x088A and becomes 0x8A, 0x08.
void Put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST_F(SavedGames, ADamagedFileIsRefusedAndChangesNothing) {
    PlayOn();
    const Bytes good = save(0);
    constexpr std::size_t kRaces = kGameRecordBytes;
    constexpr std::size_t kEscorts = kRaces + 2 + 30 * 24 + 2; // The hyperspace's empty third section lies between.
    // Steps over the escort count and four escorts of 18 bytes, the new game's one and the three
    // from PlayOn.
    const std::size_t events = kEscorts + 2 + 18 * 4;
    const std::size_t groups = events + 2 + 16 * QueueLength(GameState.global.eventQueue);
    // Steps over the group count and the single 204-byte group that PlayOn adds. Changing what
    // PlayOn puts in these queues moves this offset.
    const std::size_t stateFiles = groups + 2 + 204;
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random{18};
    Bytes noise(good.size() - kSaveSummaryBytes);
    std::ranges::generate(noise, [&] { return static_cast<std::uint8_t>(random()); });

    const struct {
        const char* what;
        Bytes file;
        const char* warning;
    } cases[] = {
        {"cut in the summary", Bytes(good.begin(), good.begin() + 100), "Savegame is corrupt"},
        {"cut in the length", Bytes(good.begin(), good.begin() + 166), "Savegame is corrupt"},
        {"cut in the middle", Bytes(good.begin(), good.begin() + good.size() / 2), "Savegame is corrupt"},
        {"cut by a byte", Bytes(good.begin(), good.end() - 1), "Savegame is corrupt"},
        {"a year too late",
         [&] {
             Bytes b = good;
             // The year lies in the uncompressed summary, so it is patched in the file directly,
             // while edits to the body go through WithBody. Both years have their own warning,
             // unlike the structural damage.
             Put16(b, 128, 2186);
             return b;
         }(),
         "incompatible platform"},
        {"a year too early",
         [&] {
             Bytes b = good;
             Put16(b, 128, 2154);
             return b;
         }(),
         "incompatible platform"},
        {"13 escorts", WithBody(good, [&](Bytes& b) { Put16(b, kEscorts, 13); }), "Savegame is corrupt"},
        {"25 races", WithBody(good, [&](Bytes& b) { Put16(b, kRaces, 25); }), "Savegame is corrupt"},
        {"race 24", WithBody(good, [&](Bytes& b) { Put16(b, kRaces + 2, 24); }), "Savegame is corrupt"},
        {"an escort of race 24", WithBody(good, [&](Bytes& b) { b[kEscorts + 2 + 8] = 24; }), "Savegame is corrupt"},
        {"19 events", WithBody(good, [&](Bytes& b) { Put16(b, events, 19); }), "Savegame is corrupt"},
        {"17 groups", WithBody(good, [&](Bytes& b) { Put16(b, groups, 17); }), "Savegame is corrupt"},
        {"a group of 8", WithBody(good, [&](Bytes& b) { b[groups + 2 + 25] = 8; }), "Savegame is corrupt"},
        {"month 13", WithBody(good, [&](Bytes& b) { b[41] = 13; }), "Savegame is corrupt"},
        {"an event in month 0", WithBody(good, [&](Bytes& b) { b[events + 2 + 9] = 0; }), "Savegame is corrupt"},
        {"a state file too long", WithBody(good, [&](Bytes& b) { Put16(b, stateFiles + 2, 1); }),
         "Savegame is corrupt"},
        {"random bytes",
         [&] {
             // Keeps a valid summary, so the refusal has to come from reading the body.
             Bytes b(good.begin(), good.begin() + kSaveSummaryBytes);
             b.insert(b.end(), noise.begin(), noise.end());
             return b;
         }(),
         "Savegame is corrupt"},
    };
    const Bytes before = Snapshot();
    // The good save was made in hyperspace, so GameWon cannot come from it. A refused load that
    // still set the pending activity would be noticed.
    const Activity pending = PendingActivity = Activity{ActivityCode::GameWon};
    for (const auto& c : cases) {
        writeSlotFile(6, c.file);
        // Made anew for each case, so a warning from an earlier file cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(ReadSaveSlot(6, nullptr)) << c.what;
        EXPECT_TRUE(log.contains(c.warning)) << c.what << ": " << log.text();
        EXPECT_EQ(Snapshot(), before) << c.what;
        EXPECT_EQ(PendingActivity, pending) << c.what;
    }
    writeSlotFile(6, good);
    EXPECT_TRUE(ReadSaveSlot(6, nullptr)) << "the edits above are what the loader refused";
}

TEST_F(SavedGames, AFailedWriteKeepsTheOldSave) {
    const Bytes old = save(3);
    // Makes the running game differ from the old save, so an overwrite would change the file's
    // bytes.
    GameState.flagship.resourceUnits = 999;
    // The temporary file cannot be made when a directory has its name.
    const auto blocker = savePath(SaveSlotFileName(3) + "." + std::to_string(getpid()) + ".tmp");
    // The name has to match the one the writer forms from the slot's file name and the process id,
    // or the write would succeed and the test would fail.
    std::filesystem::create_directory(blocker);
    SaveSummary summary;
    EXPECT_FALSE(WriteSaveSlot(3, summary));
    EXPECT_EQ(slotFile(3), old);
}

TEST_F(SavedGames, ABodyLargerThanTheOldBufferLoads) {
    Bytes scans(47608);
    std::mt19937 random{7};
    // Random bytes hardly compress, which keeps the file large. A regular pattern would shrink
    // below the size asserted after the save.
    std::ranges::generate(scans, [&] { return static_cast<std::uint8_t>(random()); });
    FillStateFile(StateFileIndex::StarInfo, scans);
    const Bytes file = save(8);
    ASSERT_GT(file.size(), kSaveSummaryBytes + 10240);
    // Empties the state file, so the comparison at the end proves that the load refilled it.
    FillStateFile(StateFileIndex::StarInfo, {});
    ASSERT_TRUE(ReadSaveSlot(8, nullptr));
    EXPECT_EQ(StateFileBytes(StateFileIndex::StarInfo), scans);
}

TEST_F(SavedGames, ReadingASummaryChangesNothingAndChecksNoYear) {
    Bytes file = save(9);
    // A full load refuses a year as late as 2186, but reading just the summary accepts 2300 and
    // reports it as stored.
    Put16(file, 128, 2300);
    writeSlotFile(9, file);
    const Bytes before = Snapshot();
    SaveSummary summary;
    ASSERT_TRUE(ReadSaveSlot(9, &summary));
    EXPECT_EQ(summary.year, 2300);
    EXPECT_EQ(Snapshot(), before);
    // No test here writes slot 10, and a new test has to leave it unused for this check to hold.
    EXPECT_FALSE(ReadSaveSlot(10, &summary)) << "an empty slot";
}

} // namespace
