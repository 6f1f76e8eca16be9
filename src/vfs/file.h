#pragma once

// Unbuffered files of the name space. Most callers want vfs/stream.h or vfs/whole_file.h.

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/host_files.h"
#include "support/owned.h"

struct vfo_Dir;
struct vfo_File;

/// Reading takes the first mount that holds the file. Writing goes to the first writable mount, into which a file of a
/// later mount is copied first; it fails with EPERM when the file is found before any writable mount.
/// A directory gives EISDIR.
vfo_File* vfo_open(const vfo_Dir* dir, std::string_view path, OpenFlags flags = {},
                   uint16_t permissions = kOwnerReadWrite);
/// Takes one more reference, which needs its own vfo_close. Returns `file`.
vfo_File* vfo_retainFile(vfo_File* file);
/// Drops a reference. -1 means that written data may be lost; the file is freed all the same.
int vfo_close(vfo_File* file);

/// Returns the bytes read, 0 at the end of the file.
int64_t vfo_read(vfo_File* file, void* buffer, size_t count);
/// Returns the bytes written, which may be fewer than `count`.
int64_t vfo_write(vfo_File* file, const void* buffer, size_t count);
/// Repeats short writes. Returns the bytes written; when they are fewer than `count`, errno says why.
size_t vfo_writeAll(vfo_File* file, const void* buffer, size_t count);
/// `whence` is SEEK_SET, SEEK_CUR or SEEK_END. Returns the new position.
int64_t vfo_lseek(vfo_File* file, int64_t offset, int whence);
int vfo_fstat(vfo_File* file, FileStatus& status);
/// Waits until what was written is on the disk.
int vfo_fsync(vfo_File* file);

/// Describes a file or a directory.
int vfo_stat(const vfo_Dir* dir, std::string_view path, FileStatus& status);
/// Deletes the file from every mount that holds it, in order, and stops at the first error (EROFS for a read-only one).
int vfo_unlink(const vfo_Dir* dir, std::string_view path);
/// Renames a file within its mount (else EXDEV), replacing a file at `to`.
int vfo_rename(const vfo_Dir* dir, std::string_view from, std::string_view to);

using OwnedFile = Owned<vfo_File, vfo_close>;
