/*
 * Builds the file of a save slot from the running game and turns such a file back into a running
 * game. Saving compresses the body first, then fills the summary, and hands both to a single file
 * replacement. Loading parses the head, tests its year, unpacks and decodes the body, and only
 * then overwrites the global state, so each refusal comes before the first change. Reading just a
 * summary stops after the head and touches no game state.
 */
#include "vtl/saves/save_slots.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "resources/directories.h"
#include "support/byte_reader.h"
#include "support/byte_writer.h"
#include "support/log.h"
#include "support/lz_stream.h"
#include "vfs/stream.h"
#include "vfs/whole_file.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/saves/game_body.h"
#include "vtl/saves/save_summary.h"
#include "vtl/starsystem/system_exploration.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/hyperspace/flagship_exit.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

/// Far more than the state of a whole galaxy: a header that claims more is damage.
constexpr std::size_t kMaxBodyBytes = std::size_t{4} << 20;
// Step in which both the file and the unpacked body are read, so memory grows with the bytes that
// really arrive.
constexpr std::size_t kReadChunk = 4096;
/// Far above any saved game: the largest body, with room for codes longer than the bytes they stand for.
constexpr std::size_t kMaxFileBytes = kSaveSummaryBytes + 2 * kMaxBodyBytes;

// Two 16-bit coordinates and four single bytes fill the eight bytes exactly. StarPoint reads the
// coordinates back, so both must keep the same order.
StarPosition CurrentStarPosition() {
    StarPosition position{};
    if (!CurrentStar)
        return position;
    std::vector<std::uint8_t> bytes;
    ByteWriter out{bytes};
    out.u16le(static_cast<std::uint16_t>(CurrentStar->x));
    out.u16le(static_cast<std::uint16_t>(CurrentStar->y));
    out.u8(CurrentStar->type);
    out.u8(CurrentStar->special);
    out.u8(CurrentStar->prefix);
    out.u8(CurrentStar->name);
    std::ranges::copy(bytes, position.begin());
    return position;
}

/// Where the flagship is, as a loaded game must find it: its facing in hyperspace, its place in a star system.
void RefreshSavedPosition(Activity activity) {
    if (activity.code() == ActivityCode::Hyperspace)
        RememberFlagshipFacing();
    else if (CurrentSystem)
        RecordSystemPosition();
}

/// The body of the running game, compressed. Only the saved copy shows the position that a save records.
std::vector<std::uint8_t> CompressGame() {
    const Activity activity = ActivityWord.load();
    // Held so that it can be put back after encoding, whatever the refresh below does to it.
    const Point systemPosition = GameState.global.location.systemPosition;
    RefreshSavedPosition(activity);
    // Has to run before the encoding for the body to carry its result. With either flag set, the
    // groups are left as they are.
    if (activity.code() == ActivityCode::SolarSystem &&
        !activity.hasAny(ActivityFlag::StartEncounter, ActivityFlag::EnterSolarSystem))
        SaveSystemGroups(0, kAllGroups);
    std::vector<std::uint8_t> body = EncodeGameBody(activity, CurrentStarPosition());
    GameState.global.location.systemPosition = systemPosition;
    GameState.global.location.savedOrbit = 0;

    std::vector<std::uint8_t> compressed;
    OwnedLzStream stream{LzStream_open(LzCursor_intoMemory(compressed), LzMode::Write)};
    if (LzStream_write(body.data(), 1, body.size(), stream.get()) != body.size())
        return {};
    // Released from its owner so that it is closed just once, here, where a failed close can still
    // turn into the empty result.
    if (LzStream_close(stream.release()) == 0)
        return {};
    return compressed;
}

/// The whole uncompressed body, or null when the stream is refused, cut short or larger than any game.
std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> compressed) {
    // The first four bytes give the unpacked length. They are read through a separate reader, so
    // the stream below still starts at the first byte.
    ByteReader header{compressed};
    const std::uint32_t length = header.u32le();
    // A length of 4194304 passes and 4194305 is refused before anything is allocated. Zero passes
    // too and gives an empty body, which is left to DecodeGameBody to judge.
    if (!header.ok() || length > kMaxBodyBytes)
        return std::nullopt;
    OwnedLzStream stream{LzStream_open(LzCursor_fromMemory(compressed), LzMode::Read)};
    if (!stream)
        return std::nullopt;
    std::vector<std::uint8_t> body;
    while (body.size() < length) {
        // A body of 10000 bytes comes in pieces of 4096, 4096 and 1808.
        const std::size_t chunk = std::min(kReadChunk, length - body.size());
        const std::size_t start = body.size();
        body.resize(start + chunk);
        if (LzStream_read(body.data() + start, 1, chunk, stream.get()) != chunk)
            return std::nullopt;
    }
    return body;
}

/// Nothing of the system that was left stays pending: no race hunts and no group is engaged in the loaded game.
void ForgetBattleSides() {
    for (auto& side : SideShipQueues)
        if (side.pool)
            ResetLinkPool(side);
    EngagedGroupSlot = 0;
    PendingRaceOrder = -1;
    PendingEngagement = 0;
}

// Signed reads undo the unsigned casts of CurrentStarPosition: the bytes FE FF give -2 again.
Point StarPoint(const StarPosition& star) {
    ByteReader in{star};
    const auto x = in.s16le();
    return {x, in.s16le()};
}

bool LoadWholeGame(const SaveSummary& summary, std::span<const std::uint8_t> compressed) {
    // Tested first because CommitDecodedGame cannot report a failure.
    if (!GamePoolsReady()) {
        LogPrint(LogLevel::Error, "A saved game can only be loaded into a game that is set up.");
        return false;
    }
    const auto body = Decompress(compressed);
    std::optional<DecodedGame> game;
    if (body)
        game = DecodeGameBody(*body);
    if (!game) {
        LogPrint(LogLevel::Error, "Warning: Savegame is corrupt");
        return false;
    }
    // The body does not hold the flagship, so it must be filled in from the summary before the
    // commit.
    game->flagship = summary.flagship;
    CommitDecodedGame(*game);
    PendingActivity = game->activity;
    ForgetBattleSides();
    // The star is looked up again by its coordinates. A game saved with no star searches at (0,
    // 0).
    CurrentStar = FindStarNear(nullptr, StarPoint(game->star), 0, 0);
    // A game saved inside a system has to enter it again, unless an encounter is about to start.
    if (!PendingActivity.has(ActivityFlag::StartEncounter) && PendingActivity.code() == ActivityCode::SolarSystem)
        PendingActivity = PendingActivity.with(ActivityFlag::EnterSolarSystem);
    return true;
}

} // namespace

std::string SaveSlotFileName(int slot) {
    char name[16];
    // Nine characters, two digits and the terminator take 12 of the 16 bytes.
    std::snprintf(name, sizeof name, "zarnith2.%02u", static_cast<unsigned>(slot));
    return name;
}

bool WriteSaveSlot(int slot, SaveSummary& summary) {
    const std::string name = SaveSlotFileName(slot);
    const std::vector<std::uint8_t> compressed = CompressGame();
    LogPrint(LogLevel::Debug, "'%s' is %zu bytes long", name.c_str(), compressed.size() + kSaveSummaryBytes);
    // Empty means that compression failed. The slot's file and the caller's summary are both still
    // untouched here.
    if (compressed.empty())
        return false;
    summary = FillSaveSummary();
    std::vector<std::uint8_t> file;
    ByteWriter out{file};
    WriteSaveSummary(out, summary);
    out.bytes(compressed);
    return vfo_replaceFile(SaveDirHandle, name, file);
}

bool ReadSaveSlot(int slot, SaveSummary* summary) {
    const OwnedStream file{vfo_fopen(SaveDirHandle, SaveSlotFileName(slot), "rb")};
    if (!file)
        return false;
    // The menu needs only the head; a load reads no more than any game can fill.
    const std::size_t wanted = summary ? kSaveSummaryBytes : kMaxFileBytes + 1;
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, kReadChunk> chunk;
    while (bytes.size() < wanted) {
        const std::size_t got = vfo_fread(chunk.data(), 1, std::min(chunk.size(), wanted - bytes.size()), file.get());
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    // One byte more than the limit was asked for, so an oversized file shows itself here without
    // being read to its end.
    if (bytes.size() > kMaxFileBytes) {
        LogPrint(LogLevel::Error, "Warning: Savegame is corrupt");
        return false;
    }
    return ReadSavedGame(bytes, summary);
}

bool ReadSavedGame(std::span<const std::uint8_t> file, SaveSummary* summary) {
    ByteReader in{file};
    SaveSummary head;
    // Parsed into a local, so the caller's summary keeps its old content when the head is too
    // short.
    if (!ReadSaveSummary(in, head)) {
        LogPrint(LogLevel::Error, "Warning: Savegame is corrupt");
        return false;
    }
    if (summary) {
        *summary = head;
        return true;
    }
    // Also catches a head in the other byte order: 2155 is 0x086B, which would read as 0x6B08, or
    // 27400. A summary request has returned by now, so such a slot can still be listed.
    if (head.year < kFirstSaveYear || head.year > kLastSaveYear) {
        LogPrint(LogLevel::Error, "Warning: Savegame corrupt or from an incompatible platform.");
        return false;
    }
    return LoadWholeGame(head, in.rest());
}
