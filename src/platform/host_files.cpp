/*
 * Carries file and directory operations out through POSIX calls, converting open flags and status
 * records on the way. Opening, reading, writing and syncing are repeated when a signal interrupts
 * them, but closing is not. A directory search owns its stream from HostDirSearch_open until
 * HostDirSearch_close.
 */
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string_view>

struct HostDirSearch {
    DIR* stream;
};

namespace {

// The call must report failure as -1. Errors other than EINTR return at once with errno intact.
auto Uninterrupted(auto call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

// Reading alone adds no bit, because O_RDONLY is 0 on Linux. O_CLOEXEC keeps the descriptor from
// programs that this process starts.
int ToHostFlags(OpenFlags flags) {
    int bits = O_CLOEXEC;
    if (flags.write)
        bits |= flags.read ? O_RDWR : O_WRONLY;
    if (flags.create)
        bits |= O_CREAT;
    if (flags.truncate)
        bits |= O_TRUNC;
    if (flags.exclusive)
        bits |= O_EXCL;
    return bits;
}

FileStatus ToFileStatus(const struct stat& host) {
    return {
        .size = host.st_size,
        .mode = static_cast<uint16_t>(host.st_mode),
        .owner = host.st_uid,
        .group = host.st_gid,
        .accessTime = host.st_atime,
        .modificationTime = host.st_mtime,
        .changeTime = host.st_ctime,
    };
}

} // namespace

// The process's umask is taken off `permissions`: 0666 under a umask of 022 creates a file with
// 0644.
int HostFile_open(const std::string& path, OpenFlags flags, uint16_t permissions) {
    return Uninterrupted([&] { return open(path.c_str(), ToHostFlags(flags), mode_t{permissions}); });
}

int HostFile_close(int descriptor) {
    // Linux frees the descriptor even when interrupted; a second close could hit another thread's new file.
    return close(descriptor) == 0 || errno == EINTR ? 0 : -1;
}

int64_t HostFile_read(int descriptor, void* buffer, size_t count) {
    return Uninterrupted([&] { return read(descriptor, buffer, count); });
}

// A signal that comes after some bytes were written gives their count, not EINTR, so the repeat
// does not write them twice.
int64_t HostFile_write(int descriptor, const void* buffer, size_t count) {
    return Uninterrupted([&] { return write(descriptor, buffer, count); });
}

int64_t HostFile_seek(int descriptor, int64_t offset, int whence) {
    return lseek(descriptor, offset, whence);
}

int HostFile_sync(int descriptor) {
    // EINVAL: this kind of file system has nothing to wait for.
    return Uninterrupted([&] { return fsync(descriptor); }) == 0 || errno == EINVAL ? 0 : -1;
}

int HostFile_status(int descriptor, FileStatus& status) {
    struct stat host {};
    if (fstat(descriptor, &host) != 0)
        return -1;
    status = ToFileStatus(host);
    return 0;
}

size_t HostPath_maxLength() {
    // PATH_MAX counts the terminating null byte.
    return PATH_MAX - 1;
}

int HostPath_status(const std::string& path, FileStatus& status) {
    struct stat host {};
    // Follows symbolic links, so the status is that of the target.
    if (stat(path.c_str(), &host) != 0)
        return -1;
    status = ToFileStatus(host);
    return 0;
}

int HostPath_access(const std::string& path, int mode) {
    return access(path.c_str(), mode);
}

int HostPath_makeDir(const std::string& path, uint16_t permissions) {
    return mkdir(path.c_str(), permissions);
}

int HostPath_removeDir(const std::string& path) {
    return rmdir(path.c_str());
}

int HostPath_unlink(const std::string& path) {
    return unlink(path.c_str());
}

int HostPath_rename(const std::string& from, const std::string& to) {
    // Fails with EXDEV when the two paths are on different file systems.
    return std::rename(from.c_str(), to.c_str());
}

HostDirSearch* HostDirSearch_open(const std::string& path) {
    DIR* stream = opendir(path.c_str());
    return stream ? new HostDirSearch{stream} : nullptr;
}

const char* HostDirSearch_next(HostDirSearch* search) {
    while (const dirent* entry = readdir(search->stream)) {
        const std::string_view name = entry->d_name;
        // Compares whole names, so hidden entries such as ".config" are still returned.
        if (name != "." && name != "..")
            return entry->d_name;
    }
    return nullptr;
}

void HostDirSearch_close(HostDirSearch* search) {
    closedir(search->stream);
    delete search;
}

// Process 1234 gets ".1234.tmp" on each call, so its threads must not use one base name at the
// same time.
std::string HostPath_temporarySuffix() {
    return "." + std::to_string(getpid()) + ".tmp";
}
