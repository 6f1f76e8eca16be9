#pragma once

// Buffered files of the name space, in the manner of <cstdio>.

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "support/owned.h"

struct vfo_Dir;
struct vfo_File;
struct vfo_Stream;

/// `mode` is "r" or "w", then up to two of "+", "b" and "t"; text mode changes nothing. A directory gives EISDIR.
/// To save a file use vfo_replaceFile, which keeps the old one when writing fails.
vfo_Stream* vfo_fopen(const vfo_Dir* dir, std::string_view path, std::string_view mode);
/// -1 when any write, the last flush or the close failed. The stream is freed all the same.
int vfo_fclose(vfo_Stream* stream);

/// Both return the number of whole items moved.
size_t vfo_fread(void* buffer, size_t size, size_t count, vfo_Stream* stream);
size_t vfo_fwrite(const void* buffer, size_t size, size_t count, vfo_Stream* stream);
/// Hands pending output to the file.
int vfo_fflush(vfo_Stream* stream);

/// `whence` is SEEK_SET, SEEK_CUR or SEEK_END. Returns 0, and clears the end-of-file and error states.
int vfo_fseek(vfo_Stream* stream, int64_t offset, int whence);
int64_t vfo_ftell(vfo_Stream* stream);

/// The next byte, or -1 at the end or on an error.
int vfo_fgetc(vfo_Stream* stream);
int vfo_fputc(int byte, vfo_Stream* stream);
/// Reads at most `size` - 1 bytes, up to and including a newline, and terminates them. Null at the end or on an error.
char* vfo_fgets(char* buffer, size_t size, vfo_Stream* stream);

bool vfo_feof(const vfo_Stream* stream);
bool vfo_ferror(const vfo_Stream* stream);
/// The file under the stream, for vfo_fstat. The stream keeps the reference.
vfo_File* vfo_streamFile(vfo_Stream* stream);

using OwnedStream = Owned<vfo_Stream, vfo_fclose>;
