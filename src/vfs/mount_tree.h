#pragma once

// The inside of a mount set: its mounts, and the tree that tells which of them cover a path.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "vfs/file_system.h"

using vfo_PathComponent = std::string;

struct vfo_Mount;

struct vfo_MountRef {
    vfo_MountSet* set;
    vfo_Mount* mount;
};

struct vfo_Mount {
    vfo_MountFlags flags;
    std::vector<vfo_PathComponent> point;
    std::shared_ptr<vfo_FsRoot> instance;
    vfo_FsHandle dir; ///< The directory of the instance that shows at the mount point.
    vfo_MountRef ref{};

    [[nodiscard]] bool isWritable() const { return (flags & VFO_MOUNT_READONLY) == 0; }
};

/// A mount that covers a node.
struct vfo_MountItem {
    const vfo_Mount* mount;
    std::string below; ///< The path from the mount point down to the node.
};

/// There is a node for the root, for every mount point, and for every directory where two mount points part.
struct vfo_MountTreeNode {
    std::vector<vfo_PathComponent> edge; ///< From the parent to this node.
    std::vector<vfo_MountTreeNode> children;
    std::vector<vfo_MountItem> items; ///< In search order.
};

struct vfo_MountSet {
    /// Guards the mounts, the tree, and what the mounted file systems remember of their directories. Reading, writing
    /// and closing an open file do not take it.
    std::recursive_mutex lock;
    std::vector<std::unique_ptr<vfo_Mount>> mounts; ///< In search order.
    vfo_MountTreeNode tree;
    /// Ends with vfo_closeMountSet. Directory handles share the set, so that they may be released after it.
    std::shared_ptr<vfo_MountSet> self;
};

/// Where a path lies in the tree.
struct vfo_MountPlace {
    const vfo_MountTreeNode* node;
    std::string_view rest; ///< What follows the node's own path.

    /// The path as the item's mount sees it.
    [[nodiscard]] std::string pathIn(const vfo_MountItem& item) const;
};

// The caller of these holds the lock of the set.

/// Makes the tree anew from the list of mounts, so that the two cannot disagree.
void vfo_rebuildMountTree(vfo_MountSet& set);
/// The deepest node on a normalised path.
vfo_MountPlace vfo_findMountNode(const vfo_MountSet& set, std::string_view path);
