#pragma once

// The host's own files and directories. Every call reports failure as -1 or null, with errno set.

#include <cstddef>
#include <cstdint>
#include <string>

/// How a file is opened. The default is to read an existing file.
struct OpenFlags {
    bool read = true;
    bool write = false;
    bool create = false;
    bool truncate = false;
    bool exclusive = false; ///< With `create`: fail with EEXIST when the file is there.
};

// The type and permission bits of FileStatus::mode. Zip archives store the same values.
inline constexpr uint16_t kFileTypeMask = 0170000;
inline constexpr uint16_t kFileTypeDirectory = 0040000;
inline constexpr uint16_t kFileTypeRegular = 0100000;
inline constexpr uint16_t kOwnerRead = 0400;
inline constexpr uint16_t kOwnerWrite = 0200;
inline constexpr uint16_t kOwnerSearch = 0100;
inline constexpr uint16_t kOwnerReadWrite = kOwnerRead | kOwnerWrite;
inline constexpr uint16_t kOwnerAll = kOwnerReadWrite | kOwnerSearch;
inline constexpr uint16_t kEveryoneAll = 0777;

/// What is known of a file or directory. Times are seconds since 1970, UTC.
struct FileStatus {
    int64_t size = 0;
    uint16_t mode = 0;
    uint32_t owner = 0;
    uint32_t group = 0;
    int64_t accessTime = 0;
    int64_t modificationTime = 0;
    int64_t changeTime = 0;

    [[nodiscard]] bool isDirectory() const { return (mode & kFileTypeMask) == kFileTypeDirectory; }
    [[nodiscard]] bool isRegularFile() const { return (mode & kFileTypeMask) == kFileTypeRegular; }
};

/// Returns the descriptor. `permissions` apply to a file that the call creates.
int HostFile_open(const std::string& path, OpenFlags flags, uint16_t permissions);
/// The descriptor is gone whatever the result.
int HostFile_close(int descriptor);
/// Returns the bytes read, 0 at the end of the file.
int64_t HostFile_read(int descriptor, void* buffer, size_t count);
/// Returns the bytes written, which may be fewer than `count`.
int64_t HostFile_write(int descriptor, const void* buffer, size_t count);
/// `whence` is SEEK_SET, SEEK_CUR or SEEK_END. Returns the new position.
int64_t HostFile_seek(int descriptor, int64_t offset, int whence);
/// Waits until what was written is on the disk.
int HostFile_sync(int descriptor);
int HostFile_status(int descriptor, FileStatus& status);

/// The most bytes that a host path may have.
size_t HostPath_maxLength();
int HostPath_status(const std::string& path, FileStatus& status);
/// `mode` is the sum of 4 (read), 2 (write) and 1 (execute); 0 asks whether the path exists.
int HostPath_access(const std::string& path, int mode);
int HostPath_makeDir(const std::string& path, uint16_t permissions);
int HostPath_removeDir(const std::string& path);
int HostPath_unlink(const std::string& path);
/// Replaces whatever file is at `to`, in one step.
int HostPath_rename(const std::string& from, const std::string& to);

struct HostDirSearch;

HostDirSearch* HostDirSearch_open(const std::string& path);
/// The next name other than "." and "..", valid until the next call; null after the last.
const char* HostDirSearch_next(HostDirSearch* search);
void HostDirSearch_close(HostDirSearch* search);

/// A file-name ending that no other running process uses.
std::string HostPath_temporarySuffix();
