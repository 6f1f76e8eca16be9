#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The state files: three growable files in memory for the state that fits no fixed record. Saved games store each
// as its length and bytes. Each file has one position, which nested users share, so every user seeks before it
// reads or writes. Game thread only.

/// A file's number is part of the saved-game format.
enum class StateFileIndex : int {
    StarInfo = 0,      ///< "STARINFO": the surface nodes already taken, by star and body.
    RandomGroups = 1,  ///< "RANDGRPINFO": the ship groups of the last star system visited.
    DefinedGroups = 2, ///< "DEFGRPINFO": the resident ship groups of the special systems.
};

inline constexpr int kStateFileCount = 3;

struct StateFile {
    const char* name = nullptr;
    std::uint32_t sizeHint = 0; ///< The size of the first allocation; raised to the largest capacity so far.
    std::int32_t openCount = 0;
    std::vector<std::uint8_t> data; ///< Empty until the first open; its size is the capacity.
    std::uint32_t usedLength = 0;   ///< One past the highest byte written since the file was last emptied.
    std::uint32_t position = 0;
};

enum class SeekFrom : int { Start = 0, Position = 1, End = 2 };

/// Null for an index that names no file. Mode "w..." empties the file; "r..." keeps it; any other is logged and
/// treated like "r". The position becomes 0. Opening a file that is open already is logged and works.
StateFile* StateFileOpen(int index, const char* mode);
inline StateFile* StateFileOpen(StateFileIndex index, const char* mode) {
    return StateFileOpen(static_cast<int>(index), mode);
}

/// The position becomes 0.
void StateFileClose(StateFile& file);

/// Empties the file; its buffer stays. No effect for an index that names no file.
void StateFileDelete(int index);
inline void StateFileDelete(StateFileIndex index) {
    StateFileDelete(static_cast<int>(index));
}

std::uint32_t StateFileLength(const StateFile& file);

/// Reads the whole items of `itemSize` bytes that fit the buffer and lie before the end of the file, and returns
/// how many. Nothing is read at or past the end.
std::size_t StateFileRead(std::span<std::uint8_t> buffer, std::size_t itemSize, StateFile& file);

/// Writes the bytes at the position and returns the number of items of `itemSize` bytes written. A write that would
/// start past the end of the file is refused and writes nothing, so a damaged offset cannot make the buffer grow.
std::size_t StateFileWrite(std::span<const std::uint8_t> bytes, std::size_t itemSize, StateFile& file);

/// False, with the position at 0, when the result would be negative. The position may lie past the end.
bool StateFileSeek(StateFile& file, std::int32_t offset, SeekFrom whence);

// "STARINFO": one 32-bit record offset per star of hyperspace, 0 when the star has no record yet; a star's record
// holds three 32-bit masks for each body of its system, each planet followed by its moons.

/// Three masks of the surface nodes taken from one body, in the order in which SurfaceInfo holds them.
using ScanMasks = std::array<std::uint32_t, 3>;

/// Where the masks of the body in orbit lie: the star's catalogue number, the moon counts of all planets of its system
/// in planet order, the planet of the body, and 0 for the planet itself or 1 + the moon's number.
struct ScanBody {
    int star = 0;
    std::span<const std::uint8_t> moonCounts;
    int planet = 0;
    int moon = 0;
};

/// Empties "STARINFO", when a game's queues are freed.
void ClearStarScanFile();

/// Makes "STARINFO" for a new game: a record offset of 0 for every star of hyperspace.
void InitStarScanFile();

/// The masks of the body; all 0 when the star has no record or the file does not hold them.
ScanMasks GetPlanetScanMasks(const ScanBody& body);

/// Stores the masks of the body, making the star's record first when it has none.
void PutPlanetScanMasks(const ScanBody& body, const ScanMasks& masks);
