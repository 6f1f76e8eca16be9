#pragma once

#include <cstdint>

/// How far a connection has come in the netplay protocol.
enum class NetState : std::uint8_t {
    unconnected,
    connecting,
    init,
    inSetup,
    preBattle,
    interBattle,
    selectShip,
    inBattle,
    endingBattle,  ///< One side has announced the frame at which the fight ends.
    endingBattle2, ///< Both have; frames run up to the agreed end.
};

// Peers exchange the numbers of these reasons, and a peer may send any number.

/// Why a match goes back to its setup.
enum class ResetReason : std::uint16_t { Unspecified, OutOfSync, Manual };

/// Why a peer ends the connection.
enum class AbortReason : std::uint16_t { Unspecified, VersionMismatch, InvalidHash, ProtocolError, RetreatMismatch };
