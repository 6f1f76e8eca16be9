#pragma once

// The in-memory directory tree in which a file system keeps the names it knows. A node lives until its instance is torn
// down or its name is removed, and beyond that while a handle names it.

#include <any>
#include <memory>
#include <string_view>

#include "vfs/file_system.h"
#include "vfs/str_map.h"

struct vfo_TreeNode : std::enable_shared_from_this<vfo_TreeNode> {
    explicit vfo_TreeNode(bool directory) : isDirectory{directory} {}

    bool isDirectory;
    std::any data; ///< The file system's own.
};

struct vfo_TreeFile : vfo_TreeNode {
    vfo_TreeFile() : vfo_TreeNode{false} {}
};

struct vfo_TreeDir : vfo_TreeNode {
    vfo_TreeDir() : vfo_TreeNode{true} {}

    StrMap<std::shared_ptr<vfo_TreeNode>> entries;
};

/// An instance whose tree holds only the root directory.
std::shared_ptr<vfo_FsRoot> vfo_makeTreeRoot(const vfo_FileSystemOps& ops, vfo_MountFlags flags, vfo_File* archive,
                                             std::any rootDirData);

/// The node behind a directory handle, and a handle on a node.
vfo_TreeDir& vfo_treeDirOf(const vfo_FsHandle& dir);
vfo_FsHandle vfo_treeHandle(vfo_FsRoot& root, vfo_TreeNode& node);

/// Null when `dir` has no such entry.
vfo_TreeNode* vfo_treeFind(const vfo_TreeDir& dir, std::string_view name);
/// A name that is taken keeps its node.
void vfo_treeAddEntry(vfo_TreeDir& dir, std::string_view name, std::shared_ptr<vfo_TreeNode> node);
/// The subdirectory `name`, or else a new directory node that is not entered anywhere.
std::shared_ptr<vfo_TreeDir> vfo_treeGetSubdir(const vfo_TreeDir& dir, std::string_view name);
/// As vfo_treeGetSubdir, and enters a new node unless a file has its name.
std::shared_ptr<vfo_TreeDir> vfo_treeEnter(vfo_TreeDir& dir, std::string_view name);
/// Each forgets an entry of its own kind only.
void vfo_treeRemoveFile(vfo_TreeDir& dir, std::string_view name);
void vfo_treeRemoveDir(vfo_TreeDir& dir, std::string_view name);
vfo_Walk<vfo_TreeDir*> vfo_treeWalk(vfo_TreeDir& start, std::string_view path);

// Ready-made operations for a vfo_FileSystemOps.
int vfo_treeUnmount(vfo_FsRoot& root);
vfo_FsHandle vfo_treeLookup(const vfo_FsHandle& dir, std::string_view name);
void* vfo_treeListOpen(const vfo_FsHandle& dir);
size_t vfo_treeListRead(void* listing, vfo_ListBuffer& buffer);
void vfo_treeListClose(void* listing);
