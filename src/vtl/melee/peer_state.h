#pragma once

#include <cstdint>

/// How far a connection has come in the netplay protocol.
enum class PeerState : std::uint8_t {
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

/// Why a match goes back to its setup. Peers exchange the number.
enum class ResetReason : std::uint8_t { Unspecified, OutOfSync, Manual };
