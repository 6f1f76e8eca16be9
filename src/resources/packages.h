#pragma once

#include "vfs/mount_set.h"

/// Mounts every ".zip" and ".vtl" archive of `dir`, read-only and in name order, each at `placement` to `relative`.
/// One that does not mount is logged and left out.
void MountPackages(const vfo_Dir* dir, std::string_view mountPoint, vfo_MountFlags placement,
                   const vfo_MountRef* relative);
