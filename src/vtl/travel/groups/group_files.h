#pragma once

#include <cstdint>

#include "vtl/state/state_files.h"
#include "vtl/travel/groups/group_records.h"

// The group files remember who waits in which star system. "RANDGRPINFO" holds one record set, at offset 0, for the
// last system visited; it is stamped with the star and expires seven days after it was last written. "DEFGRPINFO"
// begins with a single 0 byte and holds one record set for each special system with resident groups, at the offset
// that the system's generator keeps. A list is rewritten in its place, or appended when it has grown, so it never
// spills into the next one. Offsets at or past the end of a file are damage and count as absent. Game thread only.

/// SaveSystemGroups' offset for a new record set at the end of "DEFGRPINFO".
inline constexpr std::uint32_t kNewGroupHeader = 0xFFFFFFFF;
/// A slot of SaveSystemGroups and a choice of LoadSystemGroups: the whole group list.
inline constexpr int kAllGroups = 255;

/// Empties "RANDGRPINFO" to one empty header and, with `definedToo`, "DEFGRPINFO" to its single 0 byte.
void CreateGroupFiles(bool definedToo);

/// Empties both group files, when a game's queues are freed.
void DeleteGroupFiles();

/// Writes a list into the record set at `headerOffset` and returns that offset (a new one for kNewGroupHeader). The
/// file is "DEFGRPINFO" when both the offset and the slot are nonzero, else "RANDGRPINFO". Slot n of 1..64 takes the
/// ships of the EncounterQueue; slot 0 the SystemGroupQueue with EngagedGroupSlot, and kAllGroups the same with
/// EngagedGroupSlot cleared first. The header is stamped with the CurrentStar and a date seven days on.
std::uint32_t SaveSystemGroups(std::uint32_t headerOffset, int slot);

/// Reads the record set at `headerOffset`, from "DEFGRPINFO" when both arguments are nonzero, else "RANDGRPINFO".
/// - kAllGroups: fills the SystemGroupQueue with one group for each ship list that holds ships, each with a task and
///   a place drawn anew. A "RANDGRPINFO" of another star, or expired, is emptied and gives false; otherwise it gives
///   true, with or without groups. A special system's set gives whether it has groups, and empties "RANDGRPINFO".
/// - 0: after an encounter, stores the EncounterQueue as the engaged group's ships and reads the group list back;
///   the engaged group is left out when none of its ships is left. Gives whether groups remain.
/// - n of 1..64: engages group n: writes the group list, and loads the group's ships into the EncounterQueue in
///   place of the SystemGroupQueue. Gives whether it has ships.
/// False, with the queues as they were, when the file cannot be opened or holds no header there.
bool LoadSystemGroups(std::uint32_t headerOffset, int which);

/// Writes the header at `headerOffset` and one list of the slot, as SaveSystemGroups describes, without stamping.
/// For slot 0 the groups that are no longer alive are dropped first, each with an empty ship list.
void WriteGroupRecords(GroupFileHeader& header, std::uint32_t headerOffset, int slot, StateFile& file);
