/*
 * Turns a directory listing into a string table, keeping only regular files that are not hidden.
 */
#include "resources/dir_file_names.h"

#include "resources/string_table.h"
#include "vfs/dir.h"
#include "vfs/file.h"
#include "vfs/listing.h"

#include <algorithm>

StringTable* ListDirFileNames(vfo_Dir* dir, const char* subDir, const char* pattern, vfo_MatchType matchType) {
    const OwnedDir listed{vfo_openSubDir(dir, subDir)};
    const OwnedNameList list{listed ? vfo_listDir(listed.get(), "", pattern, matchType) : nullptr};
    if (!list)
        return nullptr;

    std::vector<std::string>& names = list->names;
    std::erase_if(names, [&](const std::string& name) {
        FileStatus status;
        // The names are relative to the listed directory, so they must be looked up there and not
        // in `dir`.
        return name.starts_with('.') || vfo_stat(listed.get(), name, status) != 0 || !status.isRegularFile();
    });
    if (names.empty())
        return nullptr;

    // Names past kMaxStringTableEntries are left out, from the end of the list. The length given
    // for each entry includes the terminating NUL.
    StringTable* table = StringTable_Alloc(std::min<std::size_t>(names.size(), kMaxStringTableEntries));
    for (std::uint32_t i = 0; i < table->count; ++i)
        StringEntry_Set(table, i, names[i].size() + 1, names[i].c_str());
    return table;
}
