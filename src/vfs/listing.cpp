#include "vfs/listing.h"

#include <algorithm>

#include "vfs/failure.h"
#include "vfs/list_buffer.h"
#include "vfs/resolve.h"

namespace {

bool Matches(vfo_Match& match, const char* name) {
    const vfo_MatchResult result = vfo_match(&match, name);
    if (result != vfo_MatchResult::Match && result != vfo_MatchResult::NoMatch)
        std::fprintf(stderr, "Error trying to match pattern: %s.\n", vfo_matchErrorText(&match, result).c_str());
    return result == vfo_MatchResult::Match;
}

void CollectNames(const vfo_FsHandle& dir, vfo_Match& match, std::vector<std::string>& names) {
    const std::unique_ptr<void, void (*)(void*)> listing{dir.ops().listOpen(dir), dir.ops().listClose};
    while (listing) {
        vfo_ListBuffer buffer;
        const size_t slots = dir.ops().listRead(listing.get(), buffer);
        if (slots == 0) {
            std::fputs("Warning: vfo_DIR_BUFFER_SIZE is too small to hold a certain large entry on its own!\n", stderr);
            return;
        }
        for (size_t i = 0; i < slots; ++i) {
            const char* name = buffer.slot(i);
            if (!name)
                return;
            if (Matches(match, name))
                names.emplace_back(name);
        }
    }
}

} // namespace

vfo_NameList* vfo_listDir(const vfo_Dir* dir, std::string_view path, std::string_view pattern,
                          vfo_MatchType matchType) {
    const auto guard = vfo_lockMountsOf(dir);
    const auto dirs = vfo_findDirInMounts(dir, path);
    if (!dirs)
        return nullptr;
    if (dirs->empty())
        return new vfo_NameList;

    OwnedMatch match;
    if (vfo_compileMatch(pattern, matchType, match) != vfo_MatchResult::Success)
        return NullWith(EIO);

    std::vector<std::string> names;
    for (const vfo_MountedDir& mounted : *dirs)
        CollectNames(mounted.handle, *match, names);
    std::ranges::sort(names);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return new vfo_NameList{std::move(names)};
}

void vfo_freeNameList(vfo_NameList* list) {
    delete list;
}
