#pragma once

// What a file system offers to the mount layer, and the registry of file-system types.

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

#include "vfs/file.h"
#include "vfs/mount_set.h"

class vfo_ListBuffer;
struct vfo_FileSystemOps;
struct vfo_FsRoot;

/// A directory or file inside a mounted instance. The empty handle stands for "no such entry".
struct vfo_FsHandle {
    vfo_FsRoot* root = nullptr;
    std::shared_ptr<void> data; ///< The file system's own record of the entry.
    bool isDirectory = false;

    explicit operator bool() const { return root != nullptr; }
    [[nodiscard]] const vfo_FileSystemOps& ops() const;
};

/// A mounted instance. Its mount and its open files share it, and the last of them tears it down.
struct vfo_FsRoot : std::enable_shared_from_this<vfo_FsRoot> {
    vfo_FsRoot(const vfo_FileSystemOps& table, vfo_MountFlags flags, vfo_File* archiveFile);
    vfo_FsRoot(const vfo_FsRoot&) = delete;
    vfo_FsRoot& operator=(const vfo_FsRoot&) = delete;
    ~vfo_FsRoot();

    const vfo_FileSystemOps& ops;
    vfo_MountFlags mountFlags;
    OwnedFile archive; ///< Null for a file system that reads none.
    vfo_FsHandle rootDir;
};

struct vfo_File {
    std::shared_ptr<vfo_FsRoot> root;
    void* data; ///< The file system's own; its close operation frees it.
    OpenFlags flags;
    std::atomic<int> references = 1;
    std::mutex positionLock{}; ///< Held by vfo_readAt.
};

/// For a file system's open operation: a file of the instance that holds `dir`.
vfo_File* vfo_makeFile(const vfo_FsHandle& dir, void* data, OpenFlags flags);
/// Seeks and reads as one step, so that several threads may share `file`. Reads short only at the end of the file.
int64_t vfo_readAt(vfo_File* file, int64_t position, void* buffer, size_t count);

/// A name is one path component. Whatever needs an operation that is left null fails with ENOSYS.
struct vfo_FileSystemOps {
    using Dir = const vfo_FsHandle&;
    using Name = std::string_view;

    /// Either may refuse with -1.
    int (*onRegister)() = nullptr;
    int (*onUnregister)() = nullptr;

    /// Required. The instance takes its own reference of `archive`.
    std::shared_ptr<vfo_FsRoot> (*mount)(vfo_File* archive, vfo_MountFlags flags) = nullptr;
    /// Required. Runs when the instance is torn down, on whichever thread let go of it last.
    int (*unmount)(vfo_FsRoot& root) = nullptr;
    int (*access)(Dir dir, Name name, int mode) = nullptr;
    /// Required. Runs when the file's last reference goes.
    int (*close)(vfo_File& file) = nullptr;
    int (*fstat)(vfo_File& file, FileStatus& status) = nullptr;
    /// The name "." means `dir` itself.
    int (*stat)(Dir dir, Name name, FileStatus& status) = nullptr;
    vfo_FsHandle (*mkdir)(Dir dir, Name name, uint16_t permissions) = nullptr;
    /// Required.
    vfo_File* (*open)(Dir dir, Name name, OpenFlags flags, uint16_t permissions) = nullptr;
    /// Required.
    int64_t (*read)(vfo_File& file, void* buffer, size_t count) = nullptr;
    int (*rename)(Dir fromDir, Name fromName, Dir toDir, Name toName) = nullptr;
    int (*rmdir)(Dir dir, Name name) = nullptr;
    int64_t (*seek)(vfo_File& file, int64_t offset, int whence) = nullptr;
    int64_t (*write)(vfo_File& file, const void* buffer, size_t count) = nullptr;
    int (*sync)(vfo_File& file) = nullptr;
    int (*unlink)(Dir dir, Name name) = nullptr;
    /// All three required. listOpen returns the state of the listing, or null; listRead the slots that it filled.
    void* (*listOpen)(Dir dir) = nullptr;
    size_t (*listRead)(void* listing, vfo_ListBuffer& buffer) = nullptr;
    void (*listClose)(void* listing) = nullptr;
    vfo_FsHandle (*lookupEntry)(Dir dir, Name name) = nullptr;
};

inline const vfo_FileSystemOps& vfo_FsHandle::ops() const {
    return root->ops;
}

/// The entry `name` of `dir`, or the empty handle.
vfo_FsHandle vfo_lookupEntry(const vfo_FsHandle& dir, std::string_view name);

enum class vfo_WalkResult { Done, NotFound, NotADirectory };

/// How far a path leads through directories.
template <typename Directory>
struct vfo_Walk {
    vfo_WalkResult result;
    Directory dir;         ///< The last directory reached.
    std::string_view rest; ///< The path from the component at which the walk stopped.
};

vfo_Walk<vfo_FsHandle> vfo_walkPath(vfo_FsHandle dir, std::string_view path);

/// Registers a type; `ops` must outlive it. The number 0 asks for a free one. Returns the number, 0 when it is taken,
/// or -1 (EINVAL when a required operation is missing). The registry changes only at start-up and shut-down.
int vfo_addFileSystemType(int number, std::string_view name, const vfo_FileSystemOps& ops);
int vfo_removeFileSystemType(int number);
/// Null when no type has the number.
const vfo_FileSystemOps* vfo_fileSystemOpsOf(int number);

void vfo_registerBuiltinFileSystems();
void vfo_unregisterBuiltinFileSystems();
