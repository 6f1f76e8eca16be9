#include "vfs/file.h"

#include <vector>

#include "vfs/failure.h"
#include "vfs/resolve.h"

namespace {

constexpr size_t kCopyBlockSize = 65536;

bool CopyContents(vfo_File* from, vfo_File* to) {
    std::vector<uint8_t> block(kCopyBlockSize);
    for (;;) {
        const int64_t got = vfo_read(from, block.data(), block.size());
        if (got <= 0)
            return got == 0;
        if (vfo_writeAll(to, block.data(), static_cast<size_t>(got)) != static_cast<size_t>(got))
            return false;
    }
}

/// Leaves no partial copy behind.
int vfo_copyFile(const vfo_FsHandle& fromDir, const vfo_FsHandle& toDir, std::string_view name) {
    if (!toDir.ops().write || !toDir.ops().unlink || !fromDir.ops().fstat)
        return FailWith(ENOSYS);
    const OwnedFile from{fromDir.ops().open(fromDir, name, {}, 0)};
    FileStatus status;
    if (!from || vfo_fstat(from.get(), status) != 0)
        return -1;

    // The copy is made to be written, also where the original is marked read-only.
    const auto permissions = static_cast<uint16_t>((status.mode & kOwnerAll) | kOwnerReadWrite);
    constexpr OpenFlags kNewFile{.read = false, .write = true, .create = true, .exclusive = true};
    OwnedFile to{toDir.ops().open(toDir, name, kNewFile, permissions)};
    if (!to)
        return -1;
    if (CopyContents(from.get(), to.get()) && vfo_close(to.release()) == 0)
        return 0;

    const int error = errno;
    to.reset();
    toDir.ops().unlink(toDir, name);
    return FailWith(error);
}

int StatEntry(const vfo_FsHandle& dir, std::string_view name, FileStatus& status) {
    return dir.ops().stat ? dir.ops().stat(dir, name, status) : FailWith(ENOSYS);
}

int UnlinkEntry(const vfo_MountedDir& dir, const vfo_FsHandle& entry, std::string_view name) {
    if (entry.isDirectory)
        return FailWith(EISDIR);
    if (!dir.mount->isWritable())
        return FailWith(EROFS);
    return entry.ops().unlink ? entry.ops().unlink(dir.handle, name) : FailWith(ENOSYS);
}

} // namespace

vfo_File* vfo_makeFile(const vfo_FsHandle& dir, void* data, OpenFlags flags) {
    return new vfo_File{dir.root->shared_from_this(), data, flags};
}

vfo_File* vfo_open(const vfo_Dir* dir, std::string_view path, OpenFlags flags, uint16_t permissions) {
    const auto guard = vfo_lockMountsOf(dir);
    const auto found = vfo_resolvePath(dir, path, flags);
    if (!found)
        return nullptr;

    const vfo_FsHandle& parent = found->writeSide.handle;
    if (found->writeSide.mount != found->readSide.mount) {
        if (flags.truncate)
            flags.create = true;
        else if (vfo_copyFile(found->readSide.handle, parent, found->name) != 0)
            return nullptr;
    }
    return parent.ops().open(parent, found->name, flags, permissions);
}

vfo_File* vfo_retainFile(vfo_File* file) {
    ++file->references;
    return file;
}

int vfo_close(vfo_File* file) {
    if (--file->references > 0)
        return 0;
    const std::unique_ptr<vfo_File> last{file};
    return last->root->ops.close(*last);
}

int64_t vfo_read(vfo_File* file, void* buffer, size_t count) {
    return file->root->ops.read(*file, buffer, count);
}

int64_t vfo_readAt(vfo_File* file, int64_t position, void* buffer, size_t count) {
    const std::lock_guard guard{file->positionLock};
    if (vfo_lseek(file, position, SEEK_SET) == -1)
        return -1;
    size_t total = 0;
    while (total < count) {
        const int64_t got = vfo_read(file, static_cast<uint8_t*>(buffer) + total, count - total);
        if (got == -1)
            return -1;
        if (got == 0)
            break;
        total += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(total);
}

int64_t vfo_write(vfo_File* file, const void* buffer, size_t count) {
    const auto write = file->root->ops.write;
    return write ? write(*file, buffer, count) : FailWith(ENOSYS);
}

size_t vfo_writeAll(vfo_File* file, const void* buffer, size_t count) {
    size_t total = 0;
    while (total < count) {
        const int64_t written = vfo_write(file, static_cast<const uint8_t*>(buffer) + total, count - total);
        if (written == 0)
            errno = EIO;
        if (written <= 0)
            break;
        total += static_cast<size_t>(written);
    }
    return total;
}

int64_t vfo_lseek(vfo_File* file, int64_t offset, int whence) {
    const auto seek = file->root->ops.seek;
    return seek ? seek(*file, offset, whence) : FailWith(ENOSYS);
}

int vfo_fstat(vfo_File* file, FileStatus& status) {
    const auto fstat = file->root->ops.fstat;
    return fstat ? fstat(*file, status) : FailWith(ENOSYS);
}

int vfo_fsync(vfo_File* file) {
    const auto sync = file->root->ops.sync;
    return sync ? sync(*file) : FailWith(ENOSYS);
}

int vfo_stat(const vfo_Dir* dir, std::string_view path, FileStatus& status) {
    const auto guard = vfo_lockMountsOf(dir);
    if (const auto file = vfo_resolvePath(dir, path, {}))
        return StatEntry(file->readSide.handle, file->name, status);
    const auto dirs = vfo_findDirInMounts(dir, path);
    if (!dirs || dirs->empty())
        return FailWith(ENOENT);
    return StatEntry(dirs->front().handle, ".", status);
}

int vfo_unlink(const vfo_Dir* dir, std::string_view path) {
    const size_t nameStart = path.rfind('/') + 1;
    const std::string_view name = path.substr(nameStart);
    if (name.empty())
        return FailWith(ENOENT);

    const auto guard = vfo_lockMountsOf(dir);
    const auto parents = vfo_findDirInMounts(dir, path.substr(0, nameStart));
    if (!parents)
        return -1;
    bool deleted = false;
    for (const vfo_MountedDir& parent : *parents) {
        if (const vfo_FsHandle entry = vfo_lookupEntry(parent.handle, name)) {
            if (UnlinkEntry(parent, entry, name) != 0)
                return -1;
            deleted = true;
        }
    }
    return deleted ? 0 : FailWith(ENOENT);
}

int vfo_rename(const vfo_Dir* dir, std::string_view from, std::string_view to) {
    const auto guard = vfo_lockMountsOf(dir);
    const auto source = vfo_resolvePath(dir, from, {});
    if (!source)
        return -1;
    const auto& [mount, parent] = source->readSide;
    if (!mount->isWritable())
        return FailWith(EROFS);
    if (!parent.ops().rename)
        return FailWith(ENOSYS);

    const auto target = vfo_resolvePath(dir, to, {.write = true, .create = true});
    if (!target)
        return -1;
    if (target->writeSide.mount != mount)
        return FailWith(EXDEV);
    return parent.ops().rename(parent, source->name, target->writeSide.handle, target->name);
}
