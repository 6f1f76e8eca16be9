#pragma once

// The virtual name space: directories of the host and of zip archives, laid over one another in a search order.
//
// Throughout the vfo_ calls a failure is -1 or null with errno set. Any thread may make them; an open file or stream
// is used by one thread at a time.

#include <string_view>

#include "support/owned.h"

struct vfo_Dir;
struct vfo_MountRef;
struct vfo_MountSet;

// The built-in file-system types.
inline constexpr int VFO_FS_STDIO = 1;
inline constexpr int VFO_FS_ZIP = 2;

/// The read-only bit and one placement, joined with `|`.
using vfo_MountFlags = unsigned;
inline constexpr vfo_MountFlags VFO_MOUNT_READONLY = 2;
inline constexpr vfo_MountFlags VFO_PLACE_LAST = 0;    ///< Searched after all present mounts.
inline constexpr vfo_MountFlags VFO_PLACE_FIRST = 4;   ///< Searched before all present mounts.
inline constexpr vfo_MountFlags VFO_PLACE_AFTER = 8;   ///< Searched right after the relative mount.
inline constexpr vfo_MountFlags VFO_PLACE_BEFORE = 12; ///< Searched right before the relative mount.

/// Registers the built-in file-system types. Runs once, before the first mount.
void vfo_startup();
void vfo_shutdown();

vfo_MountSet* vfo_openMountSet();
/// Removes every mount. Open files read on; directory handles find nothing any more, and must still be released.
void vfo_closeMountSet(vfo_MountSet* set);

/// Shows the directory `rootPath` of a file system at `mountPoint`.
/// - Host directory: no `sourceDir`, an empty `sourceFile`, and the absolute host path as `rootPath`.
/// - Zip archive: `sourceFile` in `sourceDir` is the archive, `rootPath` usually "/"; it must be read-only.
/// `relative` is given with VFO_PLACE_AFTER and VFO_PLACE_BEFORE, and only with them.
vfo_MountRef* vfo_addMount(vfo_MountSet* set, std::string_view mountPoint, int fsType, const vfo_Dir* sourceDir,
                           std::string_view sourceFile, std::string_view rootPath, vfo_MountFlags flags,
                           const vfo_MountRef* relative = nullptr);
/// Files opened through the mount stay readable until they are closed.
int vfo_removeMount(vfo_MountRef* ref);

using OwnedMountSet = Owned<vfo_MountSet, vfo_closeMountSet>;
using OwnedMount = Owned<vfo_MountRef, vfo_removeMount>;
