// Saved games as a player's disk may hold them: whatever the file, loading either refuses it and leaves the game as it
// was, or gives a game whose queues fit their pools, whose ships are of known races, and which saves and loads again
// as the same game.

#include <cstdlib>
#include <span>
#include <vector>

#include "support/byte_writer.h"
#include "tests/vtl/fixtures/plain_races.h"
#include "vtl/saves/game_body.h"
#include "vtl/saves/save_slots.h"
#include "vtl/saves/save_summary.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_files.h"
#include "vtl/travel/clock/calendar.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

/// The pools of a game that PlainRaces leaves out.
struct GamePools {
    GamePools() {
        Require(CreateCalendar());
        CreateLinkPool(GameState.global.escortQueue, kMaxEscorts);
        CreateLinkPool(GameState.global.hyperspaceGroupQueue, kHyperspaceGroupCount);
    }
};

std::vector<std::uint8_t> Snapshot() {
    std::vector<std::uint8_t> bytes;
    ByteWriter out{bytes};
    WriteFlagshipRecord(out, GameState.flagship);
    out.bytes(EncodeGameBody(PendingActivity, {}));
    return bytes;
}

template <class Record>
void RequireWithinPool(const LinkQueue<Record>& queue, int pool) {
    Require(QueueLength(queue) <= pool);
}

void CheckLoadedGame() {
    const GlobalGameRecord& global = GameState.global;
    RequireWithinPool(global.eventQueue, kMaxEvents);
    RequireWithinPool(global.escortQueue, kMaxEscorts);
    RequireWithinPool(global.encounterQueue, kMaxEncounterShips);
    RequireWithinPool(global.systemGroupQueue, kSystemGroupCount);
    RequireWithinPool(global.hyperspaceGroupQueue, kHyperspaceGroupCount);
    for (const FleetShipEntry& ship : global.escortQueue)
        Require(static_cast<int>(ship.race) < kRaceCount);
    for (const NpcGroup& group : global.hyperspaceGroupQueue)
        Require((group.flags & 0x0F) <= kNpcGroupShips);
    Require(global.clock.month >= 1 && global.clock.month <= 12);

    // What was loaded saves as a body that loads again to the same bytes.
    const std::vector<std::uint8_t> body = EncodeGameBody(PendingActivity, {});
    const auto again = DecodeGameBody(body);
    Require(again.has_value());
    CommitDecodedGame(*again);
    Require(EncodeGameBody(PendingActivity, {}) == body);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const PlainRaces races;
    static const GamePools pools;
    PendingActivity = {};
    const std::vector<std::uint8_t> before = Snapshot();
    SaveSummary summary;
    Require(ReadSavedGame({data, size}, &summary) == (size >= kSaveSummaryBytes));
    if (ReadSavedGame({data, size}, nullptr))
        CheckLoadedGame();
    else
        Require(Snapshot() == before);
    return 0;
}
