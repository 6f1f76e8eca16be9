/*
 * Gives the versions of the program and of network play as constants.
 */
#pragma once

#include <compare>

// Fields are compared in their order of declaration, so 0.6.9 is below 0.7.0.
struct ProgramVersion {
    int major;
    int minor;
    int patch;

    auto operator<=>(const ProgramVersion&) const = default; // NOLINT(modernize-use-nullptr): its hidden "< 0".
};

inline constexpr ProgramVersion kProgramVersion{0, 7, 0};
inline constexpr const char* kVersionSuffix = " + Mirrow's Trevasse v2.14";

inline constexpr int kNetplayProtocolMajor = 0;
inline constexpr int kNetplayProtocolMinor = 4;
inline constexpr ProgramVersion kOldestPeerVersion{0, 6, 9};
