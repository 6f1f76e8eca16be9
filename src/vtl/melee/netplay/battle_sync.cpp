// A battle on one machine: there are no peers, and keys act in the frame in which they are pressed.

#include "vtl/melee/netplay/battle_sync.h"

#include <array>

#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/netplay/peer_waits.h"

// One slot for a side instead of a ring, which is enough as the delay is 0.
struct BattleInputBuffer {
    BattleKeyBits keys;
};

int countPeerConnections() {
    return 0;
}
bool isAcceptedPeerSide(int) {
    return false;
}
void pumpNetwork() {}
void flushAllSendQueues() {}
std::uint32_t effectiveInputDelay() {
    return 0;
}

void BattleInputBuffers_create() {}
void BattleInputBuffers_free() {}

// The slots belong to the function and last as long as the program; `side` has to be 0 or 1.
BattleInputBuffer& getBattleInputBuffer(int side) {
    static std::array<BattleInputBuffer, 2> buffers;
    return buffers[side];
}

// Overwrites what was there, so it cannot run full.
bool BattleInputBuffer_push(BattleInputBuffer& buffer, BattleKeyBits keys) {
    buffer.keys = keys;
    return true;
}

// Leaves the keys in place, so a second pop without a push between gives the same ones again.
bool BattleInputBuffer_pop(BattleInputBuffer& buffer, BattleKeyBits& keys) {
    keys = buffer.keys;
    return true;
}

void broadcastBattleInput(BattleKeyBits) {}
BattleKeyBits remoteSideFrameInput(InputContext&, CombatShip*) {
    return {};
}
bool NetReadyForNextShip(InputContext&) {
    return true;
}
void ChecksumRings_create() {}
void ChecksumRings_free() {}
void storeLocalChecksum(std::uint32_t, std::uint32_t) {}
void broadcastChecksum(std::uint32_t, std::uint32_t) {}
bool compareChecksums(std::uint32_t) {
    return true;
}
void attachBattleDataToPeers(const BattleLoopState*) {}
void clearEndFrameCounts() {}
void startResetAllPeers(ResetReason) {}
// Nobody has to be waited for, so it returns at once.
bool awaitAllPeersReady(bool, NetState) {
    return true;
}
bool awaitAllPeersReset(NetState) {
    return true;
}
