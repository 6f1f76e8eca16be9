/*
 * Works out which mount a path is read from and which it is written to. The path is normalised,
 * the deepest tree node on it is found, and the mounts listed there are walked in search order. A
 * file search stops at the first mount holding the file; after the access check, a write may be
 * directed to an earlier writable mount, whose missing directories are then created. A directory
 * search collects the matches of several mounts.
 */
#include "vfs/resolve.h"

#include "vfs/dir.h"
#include "vfs/failure.h"
#include "vfs/path.h"

namespace {

/// What the mounts hold of a file's path, up to the first that holds the file itself.
struct Search {
    vfo_MountedDir holder;
    bool parentExists = false;
    const vfo_MountItem* firstWritable = nullptr;
};

/// Returns 0 or the error code.
int SearchMounts(const vfo_MountPlace& place, Search& search) {
    for (const vfo_MountItem& item : place.node->items) {
        const std::string path = place.pathIn(item);
        auto walk = vfo_walkPath(item.mount->dir, path);
        if (walk.result == vfo_WalkResult::Done)
            return EISDIR;
        // Only mounts up to the holder are considered, since a copy written to a later one would
        // stay hidden behind it.
        if (!search.firstWritable && item.mount->isWritable())
            search.firstWritable = &item;

        const bool reachedParent = walk.rest.find('/') == std::string_view::npos;
        search.parentExists |= reachedParent;
        if (walk.result == vfo_WalkResult::NotADirectory) {
            search.holder = {item.mount, std::move(walk.dir)};
            return reachedParent ? 0 : ENOTDIR;
        }
    }
    return 0;
}

/// Returns 0 or the error code.
int CheckAccess(const Search& search, OpenFlags flags) {
    const bool exists = search.holder.mount != nullptr;
    // A missing file passes only when it may be created and some searched mount has its parent
    // directory, which need not be the writable one.
    if (!exists && !(flags.write && flags.create && search.parentExists))
        return ENOENT;
    if (!flags.write)
        return 0;
    if (exists && flags.create && flags.exclusive)
        return EEXIST;
    return search.firstWritable ? 0 : EPERM;
}

/// The directory of the file at `path`, made where it is missing.
vfo_FsHandle MakeParentDir(const vfo_Mount& mount, std::string_view path) {
    // Cut after the last slash, a/b/f gives a/b/; a path without one gives the empty path, as npos
    // + 1 is 0.
    auto [result, dir, missing] = vfo_walkPath(mount.dir, path.substr(0, path.rfind('/') + 1));
    for (auto name = vfo_takeName(missing); dir && !name.empty(); name = vfo_takeName(missing)) {
        if (!dir.ops().mkdir) {
            errno = EIO;
            return {};
        }
        dir = dir.ops().mkdir(dir, name, kEveryoneAll);
    }
    return dir;
}

} // namespace

std::unique_lock<std::recursive_mutex> vfo_lockMountsOf(const vfo_Dir* dir) {
    return std::unique_lock{vfo_dirMountSet(dir)->lock};
}

std::optional<vfo_Resolution> vfo_resolvePath(const vfo_Dir* dir, std::string_view path, OpenFlags flags) {
    const auto normalised = vfo_normalisePath(dir, path);
    if (!normalised)
        return std::nullopt;
    const vfo_MountPlace place = vfo_findMountNode(*vfo_dirMountSet(dir), *normalised);

    Search search;
    int error = SearchMounts(place, search);
    if (error == 0)
        error = CheckAccess(search, flags);
    if (error != 0) {
        errno = error;
        return std::nullopt;
    }

    vfo_Resolution found{search.holder, search.holder, normalised->substr(normalised->rfind('/') + 1)};
    // An existing file held by another mount than the first writable one gets two different sides.
    // A new file has no holder and uses the write side for both.
    if (flags.write && search.firstWritable->mount != search.holder.mount) {
        const vfo_MountItem& item = *search.firstWritable;
        found.writeSide = {item.mount, MakeParentDir(*item.mount, place.pathIn(item))};
        if (!found.writeSide.handle)
            return std::nullopt;
        if (!search.holder.mount)
            found.readSide = found.writeSide;
    }
    return found;
}

std::optional<std::vector<vfo_MountedDir>> vfo_findDirInMounts(const vfo_Dir* dir, std::string_view path) {
    const auto normalised = vfo_normalisePath(dir, path);
    if (!normalised)
        return std::nullopt;
    const vfo_MountPlace place = vfo_findMountNode(*vfo_dirMountSet(dir), *normalised);

    std::vector<vfo_MountedDir> dirs;
    for (const vfo_MountItem& item : place.node->items) {
        const std::string inMount = place.pathIn(item);
        auto walk = vfo_walkPath(item.mount->dir, inMount);
        // A file here hides the directories of this name in later mounts, while a mount without
        // the path is passed over.
        if (walk.result == vfo_WalkResult::NotADirectory)
            break;
        if (walk.result == vfo_WalkResult::Done)
            dirs.push_back({item.mount, std::move(walk.dir)});
    }
    return dirs;
}
