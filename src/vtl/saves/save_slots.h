#pragma once

// The fifty slots of saved games in the save directory: a plain summary, then the compressed game. Game thread only.

#include <cstdint>
#include <span>
#include <string>

struct SaveSummary;

inline constexpr int kSaveSlotCount = 50;

/// The earliest and latest year in which a game can be saved.
inline constexpr int kFirstSaveYear = 2155;
inline constexpr int kLastSaveYear = 2185;

/// "zarnith2.07" for slot 7.
std::string SaveSlotFileName(int slot);

/// Saves the running game into the slot and fills `summary` with its head. The old file of the slot stays whole until
/// the new one is written, flushed and closed; on failure it is still there and the result is false.
bool WriteSaveSlot(int slot, SaveSummary& summary);

/// With a summary, reads only the head of the slot into it. Without, replaces the running game with the slot's: the
/// whole file is read and checked first, and a damaged one changes nothing, logs "Warning: Savegame is corrupt" and
/// gives false. After a load PendingActivity holds the game's activity; the running ActivityWord is unchanged.
bool ReadSaveSlot(int slot, SaveSummary* summary);

/// ReadSaveSlot on the bytes of a file.
bool ReadSavedGame(std::span<const std::uint8_t> file, SaveSummary* summary);
