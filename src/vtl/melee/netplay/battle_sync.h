#pragma once

// What keeps a battle in step with a peer's. The battle calls all of it also when there is no peer.

#include <cstdint>

#include "vtl/controls.h"

struct BattleLoopState;
struct CombatShip;
struct InputContext;
struct PeerConnection;

// Each side's keys pass through a ring, which starts with effectiveInputDelay() empty entries.
struct BattleInputBuffer;
void BattleInputBuffers_create();
void BattleInputBuffers_free();
BattleInputBuffer& getBattleInputBuffer(int side);
/// Logs and gives false, with ENOBUFS, when the ring is full.
bool BattleInputBuffer_push(BattleInputBuffer& buffer, BattleKeyBits keys);
/// False, with EAGAIN, when the ring is empty.
bool BattleInputBuffer_pop(BattleInputBuffer& buffer, BattleKeyBits& keys);

void broadcastBattleInput(BattleKeyBits keys);

/// The network side's poll_battle_keys: waits for the peer's keys. No keys after an abort, which a lost connection
/// raises. The caller does not hold GraphicsMutex.
BattleKeyBits remoteSideFrameInput(InputContext& context, CombatShip* ship);

/// The network side's ready_for_next_ship, asked in every frame that a dead ship waits, inside the frame's batch. It
/// agrees on a last frame with the peer, and is true once both machines have reached that.
bool NetReadyForNextShip(InputContext& context);
/// Whether we have told a peer that we are ready. Nothing that only this machine knows may delay the next ship then.
bool HasPromisedEndOfFight();

void ChecksumRings_create();
void ChecksumRings_free();
void storeLocalChecksum(std::uint32_t frame, std::uint32_t checksum);
/// A frame that the peer cannot have reached, or that has been compared already, is discarded with a warning.
void storeRemoteChecksum(PeerConnection& connection, std::uint32_t frame, std::uint32_t checksum);
void broadcastChecksum(std::uint32_t frame, std::uint32_t checksum);
/// Logs and gives false when a peer had another checksum for that frame.
bool compareChecksums(std::uint32_t frame);

/// Null after the battle.
void attachBattleDataToPeers(const BattleLoopState* battle);
void clearEndFrameCounts();
