#pragma once

#include <string_view>

#include "support/owned.h"

struct vfo_MountSet;

/// Names a directory of a mount set. It pins no mount, and stays valid while mounts come and go.
/// A path given with a handle is relative to it, unless the path begins with "/".
struct vfo_Dir;

/// Null with ENOENT or ENOTDIR when `path` is no directory.
vfo_Dir* vfo_openDirOfSet(vfo_MountSet* set, std::string_view path);
vfo_Dir* vfo_openSubDir(const vfo_Dir* dir, std::string_view path);
/// Takes one more reference, which needs its own vfo_releaseDir. Returns `dir`.
vfo_Dir* vfo_retainDir(vfo_Dir* dir);
/// Accepts null.
int vfo_releaseDir(vfo_Dir* dir);

/// The mount set that the handle belongs to.
vfo_MountSet* vfo_dirMountSet(const vfo_Dir* dir);
/// The path from the root of the name space, without a leading "/".
std::string_view vfo_dirPath(const vfo_Dir* dir);

using OwnedDir = Owned<vfo_Dir, vfo_releaseDir>;
