#pragma once

// The plain head of a saved game: what the save and load menu shows of a slot without unpacking the game.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "vtl/state/flagship_record.h"

class ByteReader;
class ByteWriter;

inline constexpr std::size_t kSaveSummaryBytes = 164;
inline constexpr int kMaxSummaryDevices = 16;

/// Bits of SaveSummary::flags.
namespace SummaryFlag {
inline constexpr std::uint8_t LanderShieldsMask = 0x0F; ///< The lander's hazard shields.
inline constexpr std::uint8_t LanderUpgradeA = 0x10;
inline constexpr std::uint8_t LanderUpgradeB = 0x20;
inline constexpr std::uint8_t LanderUpgradeC = 0x40;
inline constexpr std::uint8_t RefitUnderWay = 0x80; ///< The status line shows a text instead of the resource units.
} // namespace SummaryFlag

struct SaveSummary {
    FlagshipRecord flagship;   ///< The location name is the place that the menu shows.
    std::uint8_t activity = 0; ///< An ActivityCode, with the codes that only summaries use.
    std::uint8_t flags = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0; ///< 0 in the menu for a slot that holds no game.
    std::uint8_t creditLow = 0;
    std::uint8_t creditHigh = 0;
    std::uint8_t escortCount = 0;
    std::uint8_t deviceCount = 0;
    std::array<std::uint8_t, 12> escortRaces{};
    std::array<std::uint8_t, kMaxSummaryDevices> devices{};
};

/// Writes the flagship block field by field: 124 bytes.
void WriteFlagshipRecord(ByteWriter& out, const FlagshipRecord& flagship);
void ReadFlagshipRecord(ByteReader& in, FlagshipRecord& flagship);

/// Writes the 164 bytes; places past the escort and device counts are written as zeros.
void WriteSaveSummary(ByteWriter& out, const SaveSummary& summary);
/// False when the bytes end before the summary does; the names always end with a NUL.
bool ReadSaveSummary(ByteReader& in, SaveSummary& summary);

/// The summary of the game in progress.
SaveSummary FillSaveSummary();

/// Whether the menu may draw the summary: its counts fit their lists and its escorts are known races.
bool IsDrawableSummary(const SaveSummary& summary);
