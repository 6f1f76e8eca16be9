#pragma once

struct vfo_FileSystemOps;

/// The "zip" file system: the stored and deflated files of an archive, read-only. The directory is read once, at the
/// mount; files of one archive may then be read on different threads.
extern const vfo_FileSystemOps vfo_zipFileSystemOps;
