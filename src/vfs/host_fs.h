#pragma once

struct vfo_FileSystemOps;

/// The "stdio" file system: the host's own files, from "/" down. Whether a name is a file or a directory is remembered
/// from its first lookup until the unmount; listings always ask the host.
extern const vfo_FileSystemOps vfo_hostFileSystemOps;
