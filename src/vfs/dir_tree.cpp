/*
 * Keeps the directory tree of a file system in memory. It grows from vfo_makeTreeRoot downwards
 * through vfo_treeEnter and vfo_treeAddEntry, and then answers lookups, walks and listings. Shared
 * pointers in the parent's entries and in handles own the nodes, so a node removed from the tree
 * lives on while a handle has it.
 */
#include "vfs/dir_tree.h"

#include <string>
#include <vector>

#include "vfs/list_buffer.h"
#include "vfs/path.h"

namespace {

using EntryIterator = decltype(vfo_TreeDir::entries)::Iterator;

// The node must be a directory, as the cast is unchecked, and must already belong to a shared
// pointer, or shared_from_this throws.
std::shared_ptr<vfo_TreeDir> ShareAsDir(vfo_TreeNode& node) {
    return std::static_pointer_cast<vfo_TreeDir>(node.shared_from_this());
}

// Leaves the entry alone when it is of the other kind.
void RemoveEntry(vfo_TreeDir& dir, std::string_view name, bool isDirectory) {
    const vfo_TreeNode* node = vfo_treeFind(dir, name);
    if (node && node->isDirectory == isDirectory)
        StrMap_Remove(dir.entries, name);
}

} // namespace

std::shared_ptr<vfo_FsRoot> vfo_makeTreeRoot(const vfo_FileSystemOps& ops, vfo_MountFlags flags, vfo_File* archive,
                                             std::any rootDirData) {
    auto root = std::make_shared<vfo_FsRoot>(ops, flags, archive);
    const auto node = std::make_shared<vfo_TreeDir>();
    node->data = std::move(rootDirData);
    root->rootDir = vfo_treeHandle(*root, *node);
    return root;
}

vfo_TreeDir& vfo_treeDirOf(const vfo_FsHandle& dir) {
    // vfo_treeHandle stored the pointer as a vfo_TreeNode, so it goes back to that type before the
    // step down to vfo_TreeDir.
    return static_cast<vfo_TreeDir&>(*static_cast<vfo_TreeNode*>(dir.data.get()));
}

vfo_FsHandle vfo_treeHandle(vfo_FsRoot& root, vfo_TreeNode& node) {
    return {.root = &root, .data = node.shared_from_this(), .isDirectory = node.isDirectory};
}

vfo_TreeNode* vfo_treeFind(const vfo_TreeDir& dir, std::string_view name) {
    return StrMap_Find(dir.entries, name);
}

void vfo_treeAddEntry(vfo_TreeDir& dir, std::string_view name, std::shared_ptr<vfo_TreeNode> node) {
    StrMap_Add(dir.entries, name, std::move(node));
}

// A new directory is not linked into `dir`; the caller must add it, as vfo_treeEnter does. That is
// also the outcome when the name belongs to a file.
std::shared_ptr<vfo_TreeDir> vfo_treeGetSubdir(const vfo_TreeDir& dir, std::string_view name) {
    if (vfo_TreeNode* node = vfo_treeFind(dir, name)) {
        if (node->isDirectory)
            return ShareAsDir(*node);
        std::fprintf(stderr, "Directory %s shadows file with the same name from the same filesystem.\n",
                     std::string{name}.c_str());
    }
    return std::make_shared<vfo_TreeDir>();
}

std::shared_ptr<vfo_TreeDir> vfo_treeEnter(vfo_TreeDir& dir, std::string_view name) {
    auto subdir = vfo_treeGetSubdir(dir, name);
    vfo_treeAddEntry(dir, name, subdir);
    return subdir;
}

void vfo_treeRemoveFile(vfo_TreeDir& dir, std::string_view name) {
    RemoveEntry(dir, name, false);
}

void vfo_treeRemoveDir(vfo_TreeDir& dir, std::string_view name) {
    RemoveEntry(dir, name, true);
}

vfo_Walk<vfo_TreeDir*> vfo_treeWalk(vfo_TreeDir& start, std::string_view path) {
    vfo_TreeDir* dir = &start;
    while (!path.empty()) {
        // Begins with the component looked up next, so a failure shows where it happened: for
        // a/b/c without b, the result is directory a with b/c left.
        const std::string_view rest = path;
        vfo_TreeNode* node = vfo_treeFind(*dir, vfo_takeComponent(path));
        if (!node || !node->isDirectory)
            return {node ? vfo_WalkResult::NotADirectory : vfo_WalkResult::NotFound, dir, rest};
        dir = static_cast<vfo_TreeDir*>(node);
    }
    return {vfo_WalkResult::Done, dir, path};
}

int vfo_treeUnmount(vfo_FsRoot& root) {
    // One directory at a time: an archive can nest them deeply enough to overflow the stack of a recursion.
    std::vector pending{ShareAsDir(vfo_treeDirOf(root.rootDir))};
    while (!pending.empty()) {
        const auto dir = std::move(pending.back());
        pending.pop_back();
        for (const auto& entry : dir->entries) {
            // `pending` takes its own share in each subdirectory, so clearing the entries does not
            // destroy whole branches recursively.
            if (entry.value->isDirectory)
                pending.push_back(ShareAsDir(*entry.value));
        }
        dir->entries.clear();
    }
    // The root has no directory from here on, so this handle must not be looked into again.
    root.rootDir = {};
    return 0;
}

vfo_FsHandle vfo_treeLookup(const vfo_FsHandle& dir, std::string_view name) {
    vfo_TreeNode* node = vfo_treeFind(vfo_treeDirOf(dir), name);
    return node ? vfo_treeHandle(*dir.root, *node) : vfo_FsHandle{};
}

void* vfo_treeListOpen(const vfo_FsHandle& dir) {
    // The iterator is the whole state of a listing, and stays on the heap between reads until
    // vfo_treeListClose deletes it.
    return new EntryIterator{StrMap_IterFirst(vfo_treeDirOf(dir).entries)};
}

size_t vfo_treeListRead(void* listing, vfo_ListBuffer& buffer) {
    auto& next = *static_cast<EntryIterator*>(listing);
    // Moves on only after the buffer took the name, so a refused one comes first in the next read.
    // Of three names with room for two, the third waits, and finish is called once it is in.
    while (!StrMap_IterDone(next) && buffer.add(StrMap_IterKey(next)))
        StrMap_IterNext(next);
    if (StrMap_IterDone(next))
        buffer.finish();
    return buffer.slotCount();
}

void vfo_treeListClose(void* listing) {
    delete static_cast<EntryIterator*>(listing);
}
