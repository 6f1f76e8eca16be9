/*
 * Makes reference-counted handles that name a directory by its mount set and path. Both ways of
 * opening end in vfo_openSubDir, which makes a handle only after CheckDirectory has found a
 * directory there.
 */
#include "vfs/dir.h"

#include "vfs/failure.h"
#include "vfs/mount_tree.h"
#include "vfs/path.h"

struct vfo_Dir {
    // Shared, so the set lives at least as long as the handle.
    std::shared_ptr<vfo_MountSet> set;
    std::string path;
    std::atomic<int> references = 1;
};

namespace {

int CheckDirectory(vfo_MountSet& set, std::string_view path) {
    const std::lock_guard guard{set.lock};
    const vfo_MountPlace place = vfo_findMountNode(set, path);
    // A node of the mount tree is a directory even if no mount holds one there.
    if (place.rest.empty())
        return 0;
    for (const vfo_MountItem& item : place.node->items) {
        const vfo_WalkResult result = vfo_walkPath(item.mount->dir, place.pathIn(item)).result;
        // The first mount that knows the path decides, so a file there hides a directory of the
        // same name in a later one.
        if (result != vfo_WalkResult::NotFound)
            return result == vfo_WalkResult::Done ? 0 : FailWith(ENOTDIR);
    }
    return FailWith(ENOENT);
}

} // namespace

vfo_Dir* vfo_openDirOfSet(vfo_MountSet* set, std::string_view path) {
    // A temporary handle for the root, whose count is never used.
    const vfo_Dir root{set->self, ""};
    return vfo_openSubDir(&root, path);
}

vfo_Dir* vfo_openSubDir(const vfo_Dir* dir, std::string_view path) {
    auto normalised = vfo_normalisePath(dir, path);
    if (!normalised || CheckDirectory(*dir->set, *normalised) != 0)
        return nullptr;
    // An empty last component would swallow a ".." that is given relative to the handle.
    while (normalised->ends_with('/'))
        normalised->pop_back();
    return new vfo_Dir{dir->set, std::move(*normalised)};
}

vfo_Dir* vfo_retainDir(vfo_Dir* dir) {
    ++dir->references;
    return dir;
}

int vfo_releaseDir(vfo_Dir* dir) {
    // Decrement and test are one atomic step, so only one of several releasing threads deletes.
    if (dir && --dir->references == 0)
        delete dir;
    return 0;
}

vfo_MountSet* vfo_dirMountSet(const vfo_Dir* dir) {
    return dir->set.get();
}

std::string_view vfo_dirPath(const vfo_Dir* dir) {
    return dir->path;
}
