/*
 * Adds the archives of one directory to the mount set that this directory itself belongs to.
 */
#include "resources/packages.h"

#include "support/log.h"
#include "vfs/dir.h"
#include "vfs/listing.h"

#include <cerrno>
#include <cstring>

void MountPackages(const vfo_Dir* dir, std::string_view mountPoint, vfo_MountFlags placement,
                   const vfo_MountRef* relative) {
    const OwnedNameList packages{vfo_listDir(dir, "", R"(\.([zZ][iI][pP]|[vV][tT][lL])$)", vfo_MatchType::Regex)};
    if (!packages)
        return;
    // With VFO_PLACE_AFTER each archive goes directly behind `relative`, ahead of those mounted
    // before it: "a.zip" and "b.zip" end up as `relative`, "b.zip", "a.zip".
    for (const std::string& name : packages->names) {
        if (vfo_addMount(vfo_dirMountSet(dir), mountPoint, VFO_FS_ZIP, dir, name, "/", placement | VFO_MOUNT_READONLY,
                         relative) == nullptr)
            LogPrint(LogLevel::Warning, "Warning: Could not mount '%s': %s.", name.c_str(), std::strerror(errno));
    }
}
