/*
 * Serves the files of a zip archive through the operations table at the end. Mounting reads the
 * archive's directory into a tree whose nodes can carry a vfo_ZipEntry; stat and open look names
 * up in that tree, while listing and unmounting go straight to the shared tree functions. Opening
 * completes the entry, makes a ZipMember from it and hangs that on the vfo_File, where read, seek,
 * fstat and close find it again.
 */
#include "vfs/zip/zip_fs.h"

#include "vfs/dir_tree.h"
#include "vfs/failure.h"
#include "vfs/zip/central_directory.h"
#include "vfs/zip/zip_entry.h"
#include "vfs/zip/zip_member.h"

namespace {

ZipMember& MemberOf(const vfo_File& file) {
    return *static_cast<ZipMember*>(file.data);
}

std::shared_ptr<vfo_FsRoot> Mount(vfo_File* archive, vfo_MountFlags flags) {
    if ((flags & VFO_MOUNT_READONLY) == 0)
        return NullWith(EACCES);
    if (!archive)
        return NullWith(EINVAL);
    const auto root = vfo_makeTreeRoot(vfo_zipFileSystemOps, flags, archive, {});
    return ZipDirectory_read(archive, vfo_treeDirOf(root->rootDir)) == 0 ? root : nullptr;
}

int Close(vfo_File& file) {
    ZipMember_close(&MemberOf(file));
    return 0;
}

int FileStat(vfo_File& file, FileStatus& status) {
    status = ZipMember_status(MemberOf(file));
    return 0;
}

int Stat(const vfo_FsHandle& dir, std::string_view name, FileStatus& status) {
    const vfo_TreeNode* node = name == "." ? &vfo_treeDirOf(dir) : vfo_treeFind(vfo_treeDirOf(dir), name);
    if (!node)
        return FailWith(ENOENT);
    // A node that holds no zip entry gives null here and is reported as a directory with kOwnerAll
    // permissions.
    const auto* entry = std::any_cast<vfo_ZipEntry>(&node->data);
    status = entry ? entry->status : FileStatus{.mode = kFileTypeDirectory | kOwnerAll};
    return 0;
}

vfo_File* Open(const vfo_FsHandle& dir, std::string_view name, OpenFlags flags, uint16_t /*permissions*/) {
    if (flags.write)
        return NullWith(EACCES);
    vfo_TreeNode* node = vfo_treeFind(vfo_treeDirOf(dir), name);
    if (!node || node->isDirectory)
        return NullWith(node ? EISDIR : ENOENT);

    // A reference, because ZipEntry_locateData writes the data offset into the tree's own entry.
    // With a copy, the next open would have to read the local header again.
    auto& entry = std::any_cast<vfo_ZipEntry&>(node->data);
    vfo_File* archive = dir.root->archive.get();
    if (ZipEntry_locateData(entry, archive) != 0)
        return nullptr;
    ZipMember* member = ZipMember_open(entry, archive);
    return member ? vfo_makeFile(dir, member, flags) : nullptr;
}

int64_t Read(vfo_File& file, void* buffer, size_t count) {
    return ZipMember_read(MemberOf(file), buffer, count);
}

int64_t Seek(vfo_File& file, int64_t offset, int whence) {
    return ZipMember_seek(MemberOf(file), offset, whence);
}

} // namespace

const vfo_FileSystemOps vfo_zipFileSystemOps{
    .mount = Mount,
    .unmount = vfo_treeUnmount,
    .close = Close,
    .fstat = FileStat,
    .stat = Stat,
    .open = Open,
    .read = Read,
    .seek = Seek,
    .listOpen = vfo_treeListOpen,
    .listRead = vfo_treeListRead,
    .listClose = vfo_treeListClose,
    .lookupEntry = vfo_treeLookup,
};
