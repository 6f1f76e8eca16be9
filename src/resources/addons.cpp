/*
 * Overlays add-on packs on the content through the mount set and loads the resource indexes that
 * make a pack's files known. Mounting comes first: MountAddonDir makes "addons" visible and adds
 * the archives in it, and MountShadowContent puts chosen packs ahead of the content. Activation
 * then only reads index files through those mounts. All of it looks up "addons" through
 * ContentDirHandle, so the content must be mounted before, and ContentMount must be set before
 * shadow content is added.
 */
#include "resources/addons.h"

#include "resources/directories.h"
#include "resources/host_paths.h"
#include "resources/packages.h"
#include "resources/resource_index.h"
#include "support/log.h"
#include "vfs/dir.h"
#include "vfs/file.h"
#include "vfs/listing.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* kAddonsDir = "addons";

OwnedDir OpenAddonsDirOrWarn() {
    OwnedDir addons{vfo_openSubDir(ContentDirHandle, kAddonsDir)};
    if (!addons) {
        LogPrint(LogLevel::Warning, "Warning: There's no 'addons' directory in the 'content' directory;\n"
                                    "\t'--addon' options are ignored.");
    }
    return addons;
}

// Null means that no add-on can be mounted. The errno that is logged comes from whichever step
// failed, ExpandPath or vfo_addMount.
vfo_MountRef* MountHostAddonDir(const char* addonDir, vfo_MountSet* mounts) {
    const auto path = ExpandPath(addonDir, kExpandAll);
    vfo_MountRef* mount =
        path ? vfo_addMount(mounts, kAddonsDir, VFO_FS_STDIO, nullptr, "", *path, VFO_PLACE_FIRST | VFO_MOUNT_READONLY)
             : nullptr;
    if (mount == nullptr) {
        LogPrint(LogLevel::Warning, "Warning: Could not mount addon directory: %s;\n\t'--addon' options are ignored.",
                 std::strerror(errno));
    }
    return mount;
}

// Gives the names of the directories in "addons", without hidden entries; empty when the listing
// fails.
std::vector<std::string> ListPacks(const vfo_Dir* addons) {
    const OwnedNameList list{vfo_listDir(addons, "", "", vfo_MatchType::Prefix)};
    if (!list)
        return {};
    std::erase_if(list->names, [&](const std::string& name) {
        FileStatus status;
        return name.starts_with('.') || vfo_stat(addons, name, status) != 0 || !status.isDirectory();
    });
    // The names belong to the list object, not to a local variable, so without the move they would
    // be copied.
    return std::move(list->names);
}

void MountPackagesOfPacks(const vfo_Dir* addons, const vfo_MountRef* relative) {
    const std::vector<std::string> packs = ListPacks(addons);
    LogPrint(LogLevel::Info, "%zu available addon pack%s.", packs.size(), packs.size() == 1 ? "" : "s");
    int number = 0;
    for (const std::string& name : packs) {
        LogPrint(LogLevel::Info, "    %d. %s", ++number, name.c_str());
        // A pack's archives appear inside its own directory: those of pack "hd" are mounted at
        // "addons/hd", next to its loose files.
        if (const OwnedDir pack{vfo_openSubDir(addons, name)})
            MountPackages(pack.get(), std::string{kAddonsDir} + '/' + name, VFO_PLACE_AFTER, relative);
        else
            LogPrint(LogLevel::Warning, "Warning: directory 'addons/%s' not found; addon skipped.", name.c_str());
    }
}

} // namespace

void MountAddonDir(const char* addonDir, vfo_MountSet* mounts, vfo_MountRef* contentMount) {
    // The add-on packages are placed behind this mount: the host directory when one is given, else
    // the loose content. A host directory that fails to mount ends the work here, without falling
    // back to the content's own.
    const vfo_MountRef* relative = addonDir != nullptr ? MountHostAddonDir(addonDir, mounts) : contentMount;
    if (relative == nullptr)
        return;
    if (const OwnedDir addons = OpenAddonsDirOrWarn()) {
        // The archives directly in "addons" go first, because they can bring further pack
        // directories, which the listing of packs must then find.
        MountPackages(addons.get(), kAddonsDir, VFO_PLACE_AFTER, relative);
        MountPackagesOfPacks(addons.get(), relative);
    }
}

void MountShadowContent(std::span<const std::string> addons) {
    const OwnedDir addonsDir{vfo_openSubDir(ContentDirHandle, kAddonsDir)};
    if (!addonsDir)
        return;
    for (const std::string& name : addons) {
        const OwnedDir pack{vfo_openSubDir(addonsDir.get(), name)};
        const OwnedDir shadow{pack ? vfo_openSubDir(pack.get(), "shadow-content") : nullptr};
        if (!shadow)
            continue;
        LogPrint(LogLevel::Debug, "Mounting shadow content of '%s' addon", name.c_str());
        // Mounted at the root in front of ContentMount, so a shadow file is found before the
        // content file of the same path. Packs that are missing or have no shadow directory are
        // passed over silently.
        MountPackages(shadow.get(), "/", VFO_PLACE_BEFORE, ContentMount);
    }
}

int LoadResourceIndexFiles(vfo_Dir* dir) {
    const OwnedNameList indexes{vfo_listDir(dir, "", R"(\.[rR][mM][pP]$)", vfo_MatchType::Regex)};
    if (!indexes)
        return 0;
    for (const std::string& name : indexes->names) {
        LogPrint(LogLevel::Debug, "Loading resource index '%s'", name.c_str());
        Res_loadIndexFile(dir, name.c_str(), nullptr);
    }
    // Counts the files listed; what Res_loadIndexFile made of each one does not change the number.
    return static_cast<int>(indexes->names.size());
}

bool ActivateAddon(const char* name) {
    const OwnedDir addons = OpenAddonsDirOrWarn();
    if (!addons)
        return false;
    const OwnedDir pack{vfo_openSubDir(addons.get(), name)};
    if (!pack) {
        LogPrint(LogLevel::Warning, "Warning: Addon '%s' not found", name);
        return false;
    }
    return LoadResourceIndexFiles(pack.get()) > 0;
}

void ActivateAddonList(std::span<const std::string> addons) {
    // For "a", "missing", "b" only "a" is activated. What was loaded before the failure stays
    // loaded.
    for (const std::string& name : addons) {
        LogPrint(LogLevel::Info, "Loading addon '%s'", name.c_str());
        if (!ActivateAddon(name.c_str()))
            break;
    }
}
