#pragma once

#include <array>
#include <cstdint>
#include <string>

/// How the connection for one side of a battle is made.
struct PeerOptions {
    bool isServer = true; ///< Wait for the peer rather than connect to it.
    std::string host = "localhost";
    std::string port = "21837";
};

/// What the command line and the connection dialog say about network play.
struct NetplaySettings {
    std::array<PeerOptions, 2> peer; ///< By battle side: bottom, top.
    std::uint32_t inputDelay = 2;    ///< In battle frames.
    std::string metaServerHost = "localhost";
    std::string metaServerPort = "21836";
};

inline constexpr std::uint32_t kMaxInputDelay = 35;

/// Written at start-up, then used by the game thread alone.
extern NetplaySettings netplaySettings;
