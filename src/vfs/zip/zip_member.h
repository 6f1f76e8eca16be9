#pragma once

// An open file of a zip archive. Failures are -1 or null with errno, after a message on standard error.

#include <cstddef>
#include <cstdint>

struct FileStatus;
struct vfo_File;
struct vfo_ZipEntry;
struct ZipMember;

/// The entry's data must have been located.
ZipMember* ZipMember_open(const vfo_ZipEntry& entry, vfo_File* archive);
void ZipMember_close(ZipMember* member);

/// Reads short only at the end of the file; data that ends before its stated size is an error.
int64_t ZipMember_read(ZipMember& member, void* buffer, size_t count);
/// The target is clamped to the file. Going backwards in a deflated file inflates it again from its start.
int64_t ZipMember_seek(ZipMember& member, int64_t offset, int whence);
const FileStatus& ZipMember_status(const ZipMember& member);
