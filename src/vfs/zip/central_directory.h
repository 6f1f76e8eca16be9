#pragma once

struct vfo_File;
struct vfo_TreeDir;

/// Enters everything that the archive lists under `root`, with a vfo_ZipEntry as the data of each node; a directory
/// that only occurs within paths has none. Returns 0, or -1 with errno after a message on standard error.
int ZipDirectory_read(vfo_File* archive, vfo_TreeDir& root);
