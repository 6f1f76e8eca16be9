#include "vfs/file_system.h"

#include <cstring>
#include <map>
#include <string>

#include "vfs/failure.h"
#include "vfs/host_fs.h"
#include "vfs/path.h"
#include "vfs/zip/zip_fs.h"

namespace {

constexpr int kFirstFreeTypeNumber = 16;

struct vfo_FsTypeEntry {
    std::string name;
    const vfo_FileSystemOps* ops;
};

struct BuiltinType {
    int number;
    const char* name;
    const vfo_FileSystemOps* ops;
};

constexpr BuiltinType kBuiltinTypes[] = {
    {VFO_FS_STDIO, "stdio", &vfo_hostFileSystemOps},
    {VFO_FS_ZIP, "zip", &vfo_zipFileSystemOps},
};

/// Never destroyed: a fatal exit may come while another thread is mounting.
std::map<int, vfo_FsTypeEntry>& Registry() {
    static auto* const types = new std::map<int, vfo_FsTypeEntry>;
    return *types;
}

bool HasRequiredOperations(const vfo_FileSystemOps& ops) {
    return ops.mount && ops.unmount && ops.close && ops.open && ops.read && ops.listOpen && ops.listRead &&
           ops.listClose;
}

} // namespace

vfo_FsRoot::vfo_FsRoot(const vfo_FileSystemOps& table, vfo_MountFlags flags, vfo_File* archiveFile)
    : ops{table}, mountFlags{flags}, archive{archiveFile ? vfo_retainFile(archiveFile) : nullptr} {}

vfo_FsRoot::~vfo_FsRoot() {
    ops.unmount(*this);
}

vfo_FsHandle vfo_lookupEntry(const vfo_FsHandle& dir, std::string_view name) {
    return dir.ops().lookupEntry ? dir.ops().lookupEntry(dir, name) : vfo_FsHandle{};
}

vfo_Walk<vfo_FsHandle> vfo_walkPath(vfo_FsHandle dir, std::string_view path) {
    while (!path.empty()) {
        const std::string_view rest = path;
        const std::string_view name = vfo_takeComponent(path);
        if (name.empty())
            continue;
        vfo_FsHandle entry = vfo_lookupEntry(dir, name);
        if (!entry.isDirectory)
            return {entry ? vfo_WalkResult::NotADirectory : vfo_WalkResult::NotFound, std::move(dir), rest};
        dir = std::move(entry);
    }
    return {vfo_WalkResult::Done, std::move(dir), path};
}

int vfo_addFileSystemType(int number, std::string_view name, const vfo_FileSystemOps& ops) {
    if (!HasRequiredOperations(ops))
        return FailWith(EINVAL);
    if (number == 0) {
        number = kFirstFreeTypeNumber;
        while (Registry().contains(number))
            ++number;
    } else if (Registry().contains(number)) {
        return 0;
    }
    if (ops.onRegister && ops.onRegister() == -1)
        return -1;
    Registry().emplace(number, vfo_FsTypeEntry{std::string{name}, &ops});
    return number;
}

int vfo_removeFileSystemType(int number) {
    const vfo_FileSystemOps* ops = vfo_fileSystemOpsOf(number);
    if (!ops)
        return FailWith(EINVAL);
    if (ops->onUnregister && ops->onUnregister() == -1)
        return -1;
    Registry().erase(number);
    return 0;
}

const vfo_FileSystemOps* vfo_fileSystemOpsOf(int number) {
    const auto found = Registry().find(number);
    return found == Registry().end() ? nullptr : found->second.ops;
}

void vfo_registerBuiltinFileSystems() {
    for (const BuiltinType& type : kBuiltinTypes) {
        const int result = vfo_addFileSystemType(type.number, type.name, *type.ops);
        if (result == 0)
            std::fprintf(stderr, "Warning: Default file system '%s' is already registered.\n", type.name);
        else if (result == -1)
            std::fprintf(stderr, "Error: Could not register '%s' file \nsystem: %s\n", type.name, std::strerror(errno));
    }
}

void vfo_unregisterBuiltinFileSystems() {
    for (const BuiltinType& type : kBuiltinTypes) {
        if (vfo_removeFileSystemType(type.number) == -1)
            std::fprintf(stderr, "Could not unregister '%s' file system: %s\n", type.name, std::strerror(errno));
    }
}
