/*
 * Keeps a tree of mount points whose edges can span several path components, and uses it to find
 * the mounts that cover a path. A rebuild first creates the nodes for all mount points, then lists
 * each node's mounts; that has to come last, because splitting an edge pushes the old node down
 * together with its items. Lookup descends from the root as far as whole edges match and leaves
 * the rest of the path to the mounts.
 */
#include "vfs/mount_tree.h"

#include <algorithm>
#include <span>
#include <utility>

#include "vfs/path.h"

namespace {

using Components = std::span<const vfo_PathComponent>;

void AppendPath(std::string& path, std::string_view more) {
    if (!path.empty() && !more.empty())
        path += '/';
    path += more;
}

/// Puts a new node after the first `length` components of the edge of `node`.
void SplitEdge(vfo_MountTreeNode& node, ptrdiff_t length) {
    vfo_MountTreeNode lower = std::exchange(node, {});
    node.edge.assign(lower.edge.begin(), lower.edge.begin() + length);
    lower.edge.erase(lower.edge.begin(), lower.edge.begin() + length);
    node.children.push_back(std::move(lower));
}

void MakeNodeAt(vfo_MountTreeNode& node, Components path) {
    if (path.empty())
        return;
    // Siblings differ in their first component, so at most one child can share a beginning with
    // the path.
    const auto child =
        std::ranges::find_if(node.children, [&](const auto& other) { return other.edge.front() == path.front(); });
    if (child == node.children.end()) {
        node.children.emplace_back().edge.assign(path.begin(), path.end());
        return;
    }
    // With an edge a/b/c and the path a/b/d, two components are shared: the edge is split into a/b
    // and c, and the recursion adds d beside c.
    const ptrdiff_t shared = std::ranges::mismatch(child->edge, path).in1 - child->edge.begin();
    if (shared < std::ssize(child->edge))
        SplitEdge(*child, shared);
    MakeNodeAt(*child, path.subspan(static_cast<size_t>(shared)));
}

/// Lists, in `node` and below, the mounts that cover each node. `path` is that of the parent.
void FillItems(const vfo_MountSet& set, vfo_MountTreeNode& node, std::vector<vfo_PathComponent> path) {
    path.insert(path.end(), node.edge.begin(), node.edge.end());
    for (const auto& mount : set.mounts) {
        const auto [inPoint, inPath] = std::ranges::mismatch(mount->point, path);
        // The mount covers the node only if its whole point is a beginning of the node's path.
        if (inPoint != mount->point.end())
            continue;
        std::string below;
        for (const vfo_PathComponent& component : Components{inPath, path.end()})
            AppendPath(below, component);
        node.items.push_back({mount.get(), std::move(below)});
    }
    for (vfo_MountTreeNode& child : node.children)
        FillItems(set, child, path);
}

/// Moves `place` to the child whose whole edge starts the rest of the path, if there is one.
bool Descend(vfo_MountPlace& place) {
    for (const vfo_MountTreeNode& child : place.node->children) {
        // A copy, so that a child that matches only in part leaves `place` unchanged for the next
        // one.
        std::string_view rest = place.rest;
        if (std::ranges::all_of(child.edge, [&](const auto& component) { return vfo_takeName(rest) == component; })) {
            place = {&child, rest};
            return true;
        }
    }
    return false;
}

} // namespace

std::string vfo_MountPlace::pathIn(const vfo_MountItem& item) const {
    std::string path = item.below;
    AppendPath(path, rest);
    return path;
}

void vfo_rebuildMountTree(vfo_MountSet& set) {
    set.tree = {};
    for (const auto& mount : set.mounts)
        MakeNodeAt(set.tree, mount->point);
    FillItems(set, set.tree, {});
}

vfo_MountPlace vfo_findMountNode(const vfo_MountSet& set, std::string_view path) {
    vfo_MountPlace place{&set.tree, path};
    while (Descend(place)) {
    }
    return place;
}
