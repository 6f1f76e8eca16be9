#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/owned.h"
#include "vfs/match.h"

struct vfo_Dir;

struct vfo_NameList {
    std::vector<std::string> names; ///< Sorted by unsigned bytes, each name once.
};

/// The matching names of a directory, from every mount that holds it. A directory that no mount holds gives an empty
/// list; a bad pattern gives null with EIO.
vfo_NameList* vfo_listDir(const vfo_Dir* dir, std::string_view path, std::string_view pattern, vfo_MatchType matchType);
/// Accepts null.
void vfo_freeNameList(vfo_NameList* list);

using OwnedNameList = Owned<vfo_NameList, vfo_freeNameList>;
