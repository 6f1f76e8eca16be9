#pragma once

// The three small protocols by which two machines take a step together.

#include "vtl/melee/netplay/peer_connection.h"

// Ready: the callback runs once, when the later of the two sides is ready. True when that was in this call.

enum class ReadyPacket { Send, Implied };
bool signalLocalReady(PeerConnection& connection, Agreement::Callback callback, void* argument, ReadyPacket packet);
bool signalRemoteReady(PeerConnection& connection);

// The setup handshake: the state becomes preBattle when both players have confirmed the same teams.

/// False, with EINVAL, when it is confirmed already.
bool confirmSetup(PeerConnection& connection);
/// False, with EINVAL, when it is not confirmed.
bool cancelSetupConfirm(PeerConnection& connection);

void handleHandshake0(PeerConnection& connection);
void handleHandshake1(PeerConnection& connection);
void handleHandshakeCancel(PeerConnection& connection);
void handleHandshakeCancelAck(PeerConnection& connection);

// Reset: each side sends one Reset, and ignores the match's packets from then until the reset is complete. It is
// complete when both have been sent and a callback is set; whatever was pending of the ready protocol is forgotten.

void startLocalReset(PeerConnection& connection, ResetReason reason);
void handleRemoteReset(PeerConnection& connection, ResetReason reason);
void setResetCallback(PeerConnection& connection, Agreement::Callback callback, void* argument);
