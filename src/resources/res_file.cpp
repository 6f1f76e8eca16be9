/*
 * Puts files and directories of the virtual file system behind one handle type and does the
 * bookkeeping around a resource load. A directory is stood for by one shared marker, recognised by
 * its address, so reading, writing and seeking test for it before they touch a stream.
 * OpenContentFile turns away missing and empty files; LoadInProgress then publishes the path and
 * closes the file when the loader is done.
 */
#include "resources/res_file.h"

#include "resources/directories.h"
#include "support/log.h"
#include "vfs/file.h"
#include "vfs/stream.h"
#include "vfs/whole_file.h"

#include <utility>

struct ResFile {
    vfo_Stream* stream; ///< Null in the directory marker.
};

const char* CurrentLoadPath = nullptr;

namespace {

ResFile directoryMarker{nullptr};

} // namespace

ResFile* ResFile_open(vfo_Dir* dir, const char* name, const char* mode) {
    // A failed stat is no error yet: a write mode may be about to create the file, so vfo_fopen
    // decides.
    if (FileStatus status; vfo_stat(dir, name, status) == 0 && status.isDirectory())
        return &directoryMarker;
    vfo_Stream* stream = vfo_fopen(dir, name, mode);
    return stream != nullptr ? new ResFile{stream} : nullptr;
}

bool ResFile_close(ResFile* file) {
    if (file == nullptr)
        return false;
    // The marker is a static object shared by all opened directories and must not reach the delete
    // below.
    if (file == &directoryMarker)
        return true;
    const bool closed = vfo_fclose(file->stream) == 0;
    delete file;
    return closed;
}

bool ResFile_delete(vfo_Dir* dir, const char* name) {
    return vfo_unlink(dir, name) == 0;
}

bool ResFile_isDirectory(const ResFile* file) {
    return file == &directoryMarker;
}

vfo_Stream* ResFile_stream(ResFile* file) {
    return file->stream;
}

std::size_t ResFile_read(void* buffer, std::size_t size, std::size_t count, ResFile* file) {
    return ResFile_isDirectory(file) ? 0 : vfo_fread(buffer, size, count, file->stream);
}

std::size_t ResFile_write(const void* buffer, std::size_t size, std::size_t count, ResFile* file) {
    return ResFile_isDirectory(file) ? 0 : vfo_fwrite(buffer, size, count, file->stream);
}

std::optional<std::string> ResFile_readAll(ResFile* file) {
    return ResFile_isDirectory(file) ? std::nullopt : vfo_readRest(file->stream);
}

int ResFile_getc(ResFile* file) {
    return ResFile_isDirectory(file) ? -1 : vfo_fgetc(file->stream);
}

int ResFile_putc(int byte, ResFile* file) {
    return ResFile_isDirectory(file) ? -1 : vfo_fputc(byte, file->stream);
}

bool ResFile_putNewline(ResFile* file) {
    return ResFile_putc('\r', file) != -1 && ResFile_putc('\n', file) != -1;
}

int ResFile_seek(ResFile* file, std::int64_t offset, int origin) {
    return ResFile_isDirectory(file) ? -1 : vfo_fseek(file->stream, offset, origin);
}

std::size_t ResFile_length(ResFile* file) {
    FileStatus status;
    // The 1 keeps a directory from looking empty: OpenContentFile rejects length 0, so its loader
    // would not get to see the marker.
    if (ResFile_isDirectory(file) || vfo_fstat(vfo_streamFile(file->stream), status) != 0)
        return 1;
    return static_cast<std::size_t>(status.size);
}

ResFile* OpenContentFile(const char* path) {
    ResFile* file = ResFile_open(ContentDirHandle, path, "rb");
    if (file == nullptr) {
        LogPrint(LogLevel::Warning, "Warning: Can't open '%s'", path);
        return nullptr;
    }
    const std::size_t length = ResFile_length(file);
    LogPrint(LogLevel::Info, "\t'%s' -- %zu bytes", path, length);
    if (length == 0) {
        LogPrint(LogLevel::Warning, "Warning: Trying to load empty file '%s'.", path);
        ResFile_close(file);
        return nullptr;
    }
    return file;
}

// Saving the outer path lets loads nest: while "a" loads "b", the current path is "b", then "a"
// again. Only the pointer is kept, so `path` must outlive this object.
LoadInProgress::LoadInProgress(const char* path, ResFile* file)
    : outerPath{std::exchange(CurrentLoadPath, path)}, file{file} {}

LoadInProgress::~LoadInProgress() {
    CurrentLoadPath = outerPath;
    ResFile_close(file);
}
