#pragma once

// Decides which of the mounts that cover a path serves it. The results hold while the set's lock is held.

#include <optional>
#include <string>
#include <vector>

#include "vfs/mount_tree.h"

/// A directory as one mount holds it.
struct vfo_MountedDir {
    const vfo_Mount* mount = nullptr;
    vfo_FsHandle handle;
};

/// The parent directory of a file in the mount to read it from, and in the mount to write it to. The two differ only
/// when a file of a later mount is to be written.
struct vfo_Resolution {
    vfo_MountedDir readSide;
    vfo_MountedDir writeSide;
    std::string name;
};

[[nodiscard]] std::unique_lock<std::recursive_mutex> vfo_lockMountsOf(const vfo_Dir* dir);

/// For write access this makes the directories that the write side lacks.
std::optional<vfo_Resolution> vfo_resolvePath(const vfo_Dir* dir, std::string_view path, OpenFlags flags);
/// The directory in every mount that holds it, in search order, up to the first mount where a file is in the way.
std::optional<std::vector<vfo_MountedDir>> vfo_findDirInMounts(const vfo_Dir* dir, std::string_view path);
