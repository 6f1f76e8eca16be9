/*
 * Builds and edits the ordered list of mounts in a set. Adding a mount checks the arguments, opens
 * the file system and finds its directory before the set is touched, so a failure up to there
 * leaves the list as it was. Adding, removing and closing change the list under the set's lock and
 * rebuild the lookup tree before letting the lock go, because the tree holds plain pointers to the
 * mounts.
 */
#include "vfs/mount_set.h"

#include <algorithm>

#include "vfs/failure.h"
#include "vfs/mount_tree.h"
#include "vfs/path.h"

namespace {

// VFO_PLACE_BEFORE is both bits together (4 | 8 = 12), so placements are compared as whole masked
// values, not bit by bit.
constexpr vfo_MountFlags kPlacementMask = VFO_PLACE_FIRST | VFO_PLACE_AFTER;

bool IsValidPlacement(const vfo_MountSet* set, vfo_MountFlags flags, const vfo_MountRef* relative) {
    const vfo_MountFlags placement = flags & kPlacementMask;
    if (placement == VFO_PLACE_AFTER || placement == VFO_PLACE_BEFORE)
        return relative && relative->set == set;
    return !relative;
}

auto PositionOf(const vfo_MountRef& ref) {
    return std::ranges::find_if(ref.set->mounts, [&](const auto& mount) { return mount.get() == ref.mount; });
}

auto PositionFor(vfo_MountSet& set, vfo_MountFlags flags, const vfo_MountRef* relative) {
    const vfo_MountFlags placement = flags & kPlacementMask;
    if (relative)
        return PositionOf(*relative) + (placement == VFO_PLACE_AFTER ? 1 : 0);
    return placement == VFO_PLACE_FIRST ? set.mounts.begin() : set.mounts.end();
}

std::shared_ptr<vfo_FsRoot> MakeInstance(int fsType, const vfo_Dir* sourceDir, std::string_view sourceFile,
                                         vfo_MountFlags flags) {
    // Both or neither must be given: a directory without a file name, or a name without a
    // directory, is refused.
    if ((sourceDir == nullptr) != sourceFile.empty())
        return NullWith(EINVAL);
    OwnedFile archive;
    if (sourceDir) {
        archive.reset(vfo_open(sourceDir, sourceFile, {.write = (flags & VFO_MOUNT_READONLY) == 0}));
        if (!archive)
            return nullptr;
    }
    const vfo_FileSystemOps* ops = vfo_fileSystemOpsOf(fsType);
    return ops ? ops->mount(archive.get(), flags) : NullWith(ENODEV);
}

vfo_FsHandle FindRootDir(const vfo_FsRoot& instance, std::string rootPath) {
    // On the host a backslash is an ordinary character of a name.
    if (instance.archive)
        std::ranges::replace(rootPath, '\\', '/');
    const auto walk = vfo_walkPath(instance.rootDir, rootPath);
    return walk.result == vfo_WalkResult::Done ? walk.dir : vfo_FsHandle{};
}

} // namespace

void vfo_startup() {
    vfo_registerBuiltinFileSystems();
}

void vfo_shutdown() {
    vfo_unregisterBuiltinFileSystems();
}

vfo_MountSet* vfo_openMountSet() {
    const auto set = std::make_shared<vfo_MountSet>();
    set->self = set;
    return set.get();
}

void vfo_closeMountSet(vfo_MountSet* set) {
    // Declared before the guard so that it is destroyed after it: if this is the last reference,
    // the mutex is unlocked before the set that contains it goes away.
    const auto lastReference = std::move(set->self);
    const std::lock_guard guard{set->lock};
    while (!set->mounts.empty())
        set->mounts.pop_back();
    vfo_rebuildMountTree(*set);
}

vfo_MountRef* vfo_addMount(vfo_MountSet* set, std::string_view mountPoint, int fsType, const vfo_Dir* sourceDir,
                           std::string_view sourceFile, std::string_view rootPath, vfo_MountFlags flags,
                           const vfo_MountRef* relative) {
    const auto point = vfo_splitPath(vfo_withoutLeadingSlash(mountPoint));
    if (!IsValidPlacement(set, flags, relative) || !std::ranges::all_of(point, vfo_isPlainName))
        return NullWith(EINVAL);

    const auto instance = MakeInstance(fsType, sourceDir, sourceFile, flags);
    if (!instance)
        return nullptr;
    const vfo_FsHandle dir = FindRootDir(*instance, std::string{rootPath});
    if (!dir)
        return NullWith(ENOENT);

    auto mount = std::make_unique<vfo_Mount>(vfo_Mount{flags, {point.begin(), point.end()}, instance, dir});
    // The mount is allocated on its own, so the address of `ref` stays good when the vector moves
    // its pointers.
    mount->ref = {set, mount.get()};

    const std::lock_guard guard{set->lock};
    const auto& placed = *set->mounts.insert(PositionFor(*set, flags, relative), std::move(mount));
    vfo_rebuildMountTree(*set);
    return &placed->ref;
}

int vfo_removeMount(vfo_MountRef* ref) {
    // `ref` lives inside the mount that the erase destroys, so the set is taken from it first.
    vfo_MountSet& set = *ref->set;
    const std::lock_guard guard{set.lock};
    set.mounts.erase(PositionOf(*ref));
    vfo_rebuildMountTree(set);
    return 0;
}
