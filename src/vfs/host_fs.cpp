#include "vfs/host_fs.h"

#include <cstring>
#include <string>

#include "vfs/dir_tree.h"
#include "vfs/failure.h"
#include "vfs/list_buffer.h"

namespace {

struct OpenHostFile {
    int descriptor;
};

struct HostListing {
    Owned<HostDirSearch, HostDirSearch_close> search;
    const char* nextName = nullptr;
};

/// The data of a directory node is its host path, which is empty for the root. The host refuses one that is too long.
std::string JoinedPath(const vfo_FsHandle& dir, std::string_view name) {
    return (std::any_cast<const std::string&>(vfo_treeDirOf(dir).data) + '/').append(name);
}

int DescriptorOf(const vfo_File& file) {
    return static_cast<const OpenHostFile*>(file.data)->descriptor;
}

vfo_FsHandle RememberDir(const vfo_FsHandle& dir, std::string_view name) {
    const auto node = vfo_treeEnter(vfo_treeDirOf(dir), name);
    node->data = JoinedPath(dir, name);
    return vfo_treeHandle(*dir.root, *node);
}

vfo_FsHandle RememberFile(const vfo_FsHandle& dir, std::string_view name) {
    const auto node = std::make_shared<vfo_TreeFile>();
    vfo_treeAddEntry(vfo_treeDirOf(dir), name, node);
    return vfo_treeHandle(*dir.root, *node);
}

std::shared_ptr<vfo_FsRoot> Mount(vfo_File* /*archive*/, vfo_MountFlags flags) {
    return vfo_makeTreeRoot(vfo_hostFileSystemOps, flags, nullptr, std::string{});
}

int Access(const vfo_FsHandle& dir, std::string_view name, int mode) {
    return HostPath_access(JoinedPath(dir, name), mode);
}

int Close(vfo_File& file) {
    const std::unique_ptr<OpenHostFile> open{static_cast<OpenHostFile*>(file.data)};
    if (HostFile_close(open->descriptor) == 0)
        return 0;
    const int error = errno;
    std::fprintf(stderr, "Warning: Error while closing socket: %s\n", std::strerror(error));
    return FailWith(error);
}

int FileStat(vfo_File& file, FileStatus& status) {
    return HostFile_status(DescriptorOf(file), status);
}

int Stat(const vfo_FsHandle& dir, std::string_view name, FileStatus& status) {
    return HostPath_status(JoinedPath(dir, name), status);
}

vfo_FsHandle MakeDir(const vfo_FsHandle& dir, std::string_view name, uint16_t permissions) {
    return HostPath_makeDir(JoinedPath(dir, name), permissions) == 0 ? RememberDir(dir, name) : vfo_FsHandle{};
}

vfo_File* Open(const vfo_FsHandle& dir, std::string_view name, OpenFlags flags, uint16_t permissions) {
    const int descriptor = HostFile_open(JoinedPath(dir, name), flags, permissions);
    return descriptor == -1 ? nullptr : vfo_makeFile(dir, new OpenHostFile{descriptor}, flags);
}

int64_t Read(vfo_File& file, void* buffer, size_t count) {
    return HostFile_read(DescriptorOf(file), buffer, count);
}

int Rename(const vfo_FsHandle& fromDir, std::string_view fromName, const vfo_FsHandle& toDir, std::string_view toName) {
    if (HostPath_rename(JoinedPath(fromDir, fromName), JoinedPath(toDir, toName)) != 0)
        return -1;
    // Forgotten, not moved: the nodes of a renamed directory hold its old path. The next lookup asks the host.
    StrMap_Remove(vfo_treeDirOf(fromDir).entries, fromName);
    StrMap_Remove(vfo_treeDirOf(toDir).entries, toName);
    return 0;
}

int RemoveDir(const vfo_FsHandle& dir, std::string_view name) {
    if (HostPath_removeDir(JoinedPath(dir, name)) != 0)
        return -1;
    vfo_treeRemoveDir(vfo_treeDirOf(dir), name);
    return 0;
}

int64_t Seek(vfo_File& file, int64_t offset, int whence) {
    return HostFile_seek(DescriptorOf(file), offset, whence);
}

int64_t Write(vfo_File& file, const void* buffer, size_t count) {
    return HostFile_write(DescriptorOf(file), buffer, count);
}

int Sync(vfo_File& file) {
    return HostFile_sync(DescriptorOf(file));
}

int Unlink(const vfo_FsHandle& dir, std::string_view name) {
    if (HostPath_unlink(JoinedPath(dir, name)) != 0)
        return -1;
    vfo_treeRemoveFile(vfo_treeDirOf(dir), name);
    return 0;
}

void* ListOpen(const vfo_FsHandle& dir) {
    auto listing = std::make_unique<HostListing>();
    listing->search.reset(HostDirSearch_open(JoinedPath(dir, "")));
    if (listing->search)
        listing->nextName = HostDirSearch_next(listing->search.get());
    else if (errno != ENOENT)
        return nullptr;
    return listing.release();
}

size_t ListRead(void* state, vfo_ListBuffer& buffer) {
    auto& listing = *static_cast<HostListing*>(state);
    while (listing.nextName && buffer.add(listing.nextName))
        listing.nextName = HostDirSearch_next(listing.search.get());
    if (!listing.nextName)
        buffer.finish();
    return buffer.slotCount();
}

void ListClose(void* state) {
    delete static_cast<HostListing*>(state);
}

vfo_FsHandle Lookup(const vfo_FsHandle& dir, std::string_view name) {
    if (vfo_FsHandle known = vfo_treeLookup(dir, name))
        return known;
    FileStatus status;
    if (Stat(dir, name, status) != 0)
        return {};
    if (status.isDirectory())
        return RememberDir(dir, name);
    return status.isRegularFile() ? RememberFile(dir, name) : vfo_FsHandle{};
}

} // namespace

const vfo_FileSystemOps vfo_hostFileSystemOps{
    .mount = Mount,
    .unmount = vfo_treeUnmount,
    .access = Access,
    .close = Close,
    .fstat = FileStat,
    .stat = Stat,
    .mkdir = MakeDir,
    .open = Open,
    .read = Read,
    .rename = Rename,
    .rmdir = RemoveDir,
    .seek = Seek,
    .write = Write,
    .sync = Sync,
    .unlink = Unlink,
    .listOpen = ListOpen,
    .listRead = ListRead,
    .listClose = ListClose,
    .lookupEntry = Lookup,
};
