/*
 * Drives the state files, which are buffers in memory opened by index, and the star scan and group
 * data kept in them. The first tests work on a StateFile directly through open, write, seek, read
 * and close; the later ones go through the scan masks or the new game calls and then look at the
 * raw bytes. The buffers outlive a test, so a test that enlarges one shrinks it again.
 */
#include "vtl/state/state_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "support/byte_reader.h"
#include "support/byte_writer.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/state/game_state.h"

namespace {

// The open and the close balance, so a call leaves the open count as it was. The result is a copy.
std::vector<std::uint8_t> Contents(StateFileIndex index) {
    StateFile& file = *StateFileOpen(index, "rb");
    std::vector<std::uint8_t> bytes(StateFileLength(file));
    EXPECT_EQ(StateFileRead(bytes, 1, file), bytes.size());
    StateFileClose(file);
    return bytes;
}

// Looks at the size of the buffer, not at the length of the data; the buffer is still there after
// the close.
std::size_t Capacity(StateFileIndex index) {
    StateFile& file = *StateFileOpen(index, "rb");
    StateFileClose(file);
    return file.data.size();
}

// Opening with "wb" drops the old contents, so the file ends up exactly as long as the bytes
// given.
void Restore(StateFileIndex index, std::span<const std::uint8_t> bytes) {
    StateFile& file = *StateFileOpen(index, "wb");
    StateFileWrite(bytes, 1, file);
    StateFileClose(file);
}

std::vector<std::uint8_t> Filled(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    // Byte i holds i + 1, so a value tells its offset; after 255 it wraps to 0.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    return bytes;
}

TEST(StateFiles, AWriteGrowsTheBufferByHalfOrToItsEnd) {
    // From 4096 bytes, a write that fits changes nothing; 4106 grows the buffer by half to 4096 +
    // 2048 = 6144; 10000 exceeds 6144, so the buffer becomes exactly that long.
    const struct {
        std::size_t size;
        std::size_t capacity;
    } cases[] = {{4096, 4096}, {4106, 6144}, {10000, 10000}};
    for (const auto& c : cases) {
        StateFile& file = *StateFileOpen(StateFileIndex::RandomGroups, "wb");
        ASSERT_EQ(file.data.size(), 4096U) << "every case starts from the first allocation";
        EXPECT_EQ(StateFileWrite(Filled(c.size), 2, file), c.size / 2);
        EXPECT_EQ(file.data.size(), c.capacity) << c.size;
        EXPECT_EQ(StateFileLength(file), c.size);
        EXPECT_EQ(file.sizeHint, c.capacity);
        StateFileClose(file);
        // Later opens begin with the largest buffer so far; shrink it back for the next case.
        file.data.resize(4096);
        // The hint goes back too, also after the last case:
        // AWriteBeyondTheEndIsRefusedAndGrowsNothing expects 4096 bytes in this same file.
        file.sizeHint = 4096;
    }
}

TEST(StateFiles, ReadsStopAtTheEndAndSeeksBeforeTheStartFail) {
    StateFile& file = *StateFileOpen(StateFileIndex::RandomGroups, "wb");
    StateFileWrite(Filled(14), 1, file);

    // From offset 4, 10 of the 14 bytes remain: two items of four are copied, the position moves
    // to 12, and the odd 2 bytes make no item for the next read.
    ASSERT_TRUE(StateFileSeek(file, 4, SeekFrom::Start));
    std::array<std::uint8_t, 12> three{};
    EXPECT_EQ(StateFileRead(three, 4, file), 2U) << "10 bytes left hold two whole items";
    EXPECT_EQ(three[0], 5);
    EXPECT_EQ(three[8], 0) << "the third item is not read";
    EXPECT_EQ(file.position, 12U);
    EXPECT_EQ(StateFileRead(three, 4, file), 0U);

    ASSERT_TRUE(StateFileSeek(file, -10, SeekFrom::End));
    EXPECT_EQ(file.position, 4U);
    // 4 - 10 would be -6: the seek reports failure, yet still moves the position, to 0.
    EXPECT_FALSE(StateFileSeek(file, -10, SeekFrom::Position));
    EXPECT_EQ(file.position, 0U);
    EXPECT_TRUE(StateFileSeek(file, 100, SeekFrom::Position)) << "past the end is a place to be";
    EXPECT_EQ(StateFileRead(three, 1, file), 0U);
    StateFileClose(file);
}

TEST(StateFiles, AWriteBeyondTheEndIsRefusedAndGrowsNothing) {
    StateFile& file = *StateFileOpen(StateFileIndex::RandomGroups, "wb");
    StateFileWrite(Filled(268), 1, file);
    // The data ends at 268, so 269 is the first offset that would leave a gap. The largest signed
    // offset shows that the buffer is not enlarged to reach it.
    for (const std::int32_t offset : {269, 0x7FFFFFFF}) {
        StateFileSeek(file, offset, SeekFrom::Start);
        EXPECT_EQ(StateFileWrite(Filled(16), 1, file), 0U) << offset;
        EXPECT_EQ(StateFileLength(file), 268U);
        EXPECT_EQ(file.data.size(), 4096U);
    }
    StateFileSeek(file, 0, SeekFrom::End);
    EXPECT_EQ(StateFileWrite(Filled(16), 16, file), 1U) << "appending at the end is no gap";
    EXPECT_EQ(StateFileLength(file), 284U);
    StateFileClose(file);
}

TEST(StateFiles, OpenCountMistakesAreLoggedAndTolerated) {
    EXPECT_EQ(StateFileOpen(kStateFileCount, "rb"), nullptr);
    LogCapture log;
    StateFile& file = *StateFileOpen(StateFileIndex::DefinedGroups, "wb");
    StateFileWrite(Filled(5), 1, file);
    // A second open without a close returns the same object and raises the count to 2. The
    // unsupported mode keeps the five bytes.
    StateFile& again = *StateFileOpen(StateFileIndex::DefinedGroups, "xb");
    EXPECT_EQ(&again, &file);
    EXPECT_EQ(StateFileLength(again), 5U) << "an unknown mode reads";
    EXPECT_TRUE(log.contains("WARNING: State file DEFGRPINFO open count is 2 after open()"));
    EXPECT_TRUE(log.contains("WARNING: State file DEFGRPINFO opened with unsupported mode 'xb'"));

    // Three closes follow two opens, so the count goes from 2 through 1 and 0 to -1.
    for (int i = 0; i < 3; ++i)
        StateFileClose(file);
    EXPECT_TRUE(log.contains("WARNING: State file DEFGRPINFO open count is -1 after close()"));

    StateFileDelete(StateFileIndex::DefinedGroups);
    EXPECT_TRUE(log.contains("open count is -1 during delete()"));
    EXPECT_EQ(StateFileLength(file), 0U);
    EXPECT_EQ(file.data.size(), 10240U) << "the buffer stays";
    StateFileDelete(kStateFileCount);
}

// "STARINFO"

constexpr std::uint8_t kMoons[] = {0, 2, 1};
// One 32-bit offset for each star: 2008 / 4 = 502 entries, for stars 0 to 501. An entry of 0 means
// no record; records are appended after the index.
constexpr std::uint32_t kIndexBytes = 2008;

std::uint32_t RecordOffset(int star) {
    const auto bytes = Contents(StateFileIndex::StarInfo);
    ByteReader in{bytes};
    in.skip(4 * static_cast<std::size_t>(star));
    return in.u32le();
}

class StarScans : public testing::Test {
protected:
    StarScans() { InitStarScanFile(); }
    ~StarScans() override { ClearStarScanFile(); }
};

TEST_F(StarScans, ANewFileHoldsAZeroOffsetForEveryStarOfHyperspace) {
    const auto bytes = Contents(StateFileIndex::StarInfo);
    EXPECT_EQ(bytes.size(), kIndexBytes);
    EXPECT_EQ(std::ranges::count(bytes, 0), 2008);
    EXPECT_EQ(GetPlanetScanMasks({.star = 501, .moonCounts = kMoons, .planet = 2, .moon = 1}), (ScanMasks{}));
}

TEST_F(StarScans, TheFirstMasksOfAStarAppendARecordForEveryBodyOfItsSystem) {
    // Each planet is stored followed by its moons, and moon 0 is the planet itself. With moon
    // counts 0, 2, 1 the second planet is body 1 and its first moon body 2, hence byte 2 * 12 = 24
    // of the record.
    const ScanBody firstMoon{.star = 82, .moonCounts = kMoons, .planet = 1, .moon = 1};
    PutPlanetScanMasks(firstMoon, {0x11223344, 2, 0x80000000});

    const auto bytes = Contents(StateFileIndex::StarInfo);
    ASSERT_EQ(bytes.size(), kIndexBytes + 72) << "six bodies of twelve bytes";
    EXPECT_EQ(RecordOffset(82), kIndexBytes);
    std::vector<std::uint8_t> record(72);
    const std::uint8_t masks[] = {0x44, 0x33, 0x22, 0x11, 2, 0, 0, 0, 0, 0, 0, 0x80};
    std::ranges::copy(masks, record.begin() + 24);
    EXPECT_EQ(std::vector(bytes.begin() + kIndexBytes, bytes.end()), record) << "the second planet's first moon";

    EXPECT_EQ(GetPlanetScanMasks(firstMoon), (ScanMasks{0x11223344, 2, 0x80000000}));
    EXPECT_EQ(GetPlanetScanMasks({.star = 82, .moonCounts = kMoons, .planet = 1}), (ScanMasks{}));
    EXPECT_EQ(GetPlanetScanMasks({.star = 83, .moonCounts = kMoons, .planet = 1, .moon = 1}), (ScanMasks{}));

    // Body 5, the last of the six, has bytes 60 to 71 of the same record, so nothing is appended.
    PutPlanetScanMasks({.star = 82, .moonCounts = kMoons, .planet = 2, .moon = 1}, {7, 7, 7});
    EXPECT_EQ(Contents(StateFileIndex::StarInfo).size(), kIndexBytes + 72) << "the record is there already";
    EXPECT_EQ(GetPlanetScanMasks({.star = 82, .moonCounts = kMoons, .planet = 2, .moon = 1}), (ScanMasks{7, 7, 7}));
}

TEST_F(StarScans, ASavedFileReadsBackTheSameMasks) {
    const ScanBody body{.star = 300, .moonCounts = kMoons, .planet = 2, .moon = 0};
    PutPlanetScanMasks(body, {1, 2, 3});
    const auto saved = Contents(StateFileIndex::StarInfo);
    InitStarScanFile();
    EXPECT_EQ(GetPlanetScanMasks(body), (ScanMasks{}));
    Restore(StateFileIndex::StarInfo, saved);
    EXPECT_EQ(Contents(StateFileIndex::StarInfo), saved);
    EXPECT_EQ(GetPlanetScanMasks(body), (ScanMasks{1, 2, 3}));
}

TEST_F(StarScans, ADamagedRecordOffsetCountsAsNoRecordAndGrowsNothing) {
    const ScanBody body{.star = 7, .moonCounts = kMoons, .planet = 0};
    // Two offsets are far beyond the file, and the second wraps to 56 in 32 bits when 72 is added.
    // 2080 is past the end of the 2008 bytes, and 8 points into the index, at the entry of star 2.
    for (const std::uint32_t damage : {0x7FFFFFFFU, 0xFFFFFFF0U, kIndexBytes + 72, 8U}) {
        InitStarScanFile();
        auto bytes = Contents(StateFileIndex::StarInfo);
        std::vector<std::uint8_t> word;
        ByteWriter{word}.u32le(damage);
        std::ranges::copy(word, bytes.begin() + 4 * 7);
        Restore(StateFileIndex::StarInfo, bytes);

        EXPECT_EQ(GetPlanetScanMasks(body), (ScanMasks{})) << damage;
        PutPlanetScanMasks(body, {9, 9, 9});
        EXPECT_EQ(Contents(StateFileIndex::StarInfo).size(), kIndexBytes + 72) << damage;
        EXPECT_EQ(RecordOffset(7), kIndexBytes) << "a new record replaces it";
        EXPECT_EQ(RecordOffset(2), 0U) << "the index is intact";
        EXPECT_EQ(GetPlanetScanMasks(body), (ScanMasks{9, 9, 9}));
        EXPECT_EQ(Capacity(StateFileIndex::StarInfo), 47608U);
    }
}

TEST(NewGameFiles, ANewGameMakesTheFilesAndPoolsThatLeavingItEmpties) {
    HeadlessGame game;
    // The second round starts from what FreeGameQueues left behind, so it shows that a game can
    // follow another.
    for (int round = 0; round < 2; ++round) {
        InitNewGameState();
        EXPECT_EQ(Contents(StateFileIndex::StarInfo).size(), kIndexBytes);
        const auto random = Contents(StateFileIndex::RandomGroups);
        ASSERT_EQ(random.size(), 268U);
        EXPECT_EQ(random[4], 0xFF) << "no star";
        EXPECT_EQ(random[5], 0xFF);
        EXPECT_EQ(Contents(StateFileIndex::DefinedGroups), std::vector<std::uint8_t>{0});
        EXPECT_EQ(GameState.global.systemGroupQueue.capacity, 32);
        EXPECT_EQ(GameState.global.hyperspaceGroupQueue.capacity, 16);

        FreeGameQueues();
        EXPECT_EQ(GameState.global.systemGroupQueue.pool, nullptr);
        EXPECT_EQ(GameState.global.hyperspaceGroupQueue.pool, nullptr);
        for (const auto index : {StateFileIndex::StarInfo, StateFileIndex::RandomGroups, StateFileIndex::DefinedGroups})
            EXPECT_TRUE(Contents(index).empty());
    }
}

} // namespace
