#pragma once

#include "vfs/match.h"

struct StringTable;
struct vfo_Dir;

/// A table of the matching names of regular files in `subDir`, sorted and without hidden ones. Null when there are
/// none. The caller owns the table.
StringTable* ListDirFileNames(vfo_Dir* dir, const char* subDir, const char* pattern, vfo_MatchType matchType);
