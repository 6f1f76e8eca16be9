#pragma once

// The mode's connections, one at most for each battle side, and the pump that serves them. Without connections all
// of this does nothing.

#include <cstdint>
#include <vector>

#include "vtl/melee/netplay/net_state.h"

struct MeleeState;
struct ModeHooks;
struct Packet;
struct PeerConnection;

/// Listens or connects as netplaySettings say, in place of the side's old connection. The hooks must outlive it.
void openPeerForSide(int side, MeleeState* state, const ModeHooks& hooks);

/// Null when there is none. A connection that could not be made vanishes in a pump, so ask again after each. One that
/// was up stays, no longer `connected`, until it is closed.
PeerConnection* peerForSide(int side);

void closePeerForSide(int side);
void closeAllPeers();
/// Closes those that are not connected.
void closeDroppedPeers();

int countPeerConnections();
/// False when a connection is present but not connected.
bool allConnectionsUp();
/// In the order of their sides.
std::vector<PeerConnection*> connectedPeers();
/// Whether a reset has begun that awaitAllPeersReset has yet to complete.
bool isResetUnderWay();

// These act on every connected peer.
void broadcastPacket(const Packet& packet);
void broadcastInputDelay(std::uint32_t frames);
void setStateAll(NetState state);
void confirmSetupAll();
void cancelSetupConfirmAll();
void startResetAllPeers(ResetReason reason);
/// A connection that fails is dropped, not freed.
void flushAllSendQueues();

/// Handles what has arrived and sends what is queued, without waiting.
void pumpNetwork();
/// The same, but first sleeps for up to that long until something arrives or an alarm is due.
void pumpNetworkWait(std::uint32_t milliseconds);

/// How many frames late both sides' keys act.
std::uint32_t effectiveInputDelay();
/// Takes the largest of that delay and those the peers announced; 0 without a connected peer.
void updateEffectiveInputDelay(std::uint32_t localDelay);
