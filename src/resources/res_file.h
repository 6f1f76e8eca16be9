#pragma once

// The files through which resource loaders read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

struct vfo_Dir;
struct vfo_Stream;

/// An open file, or the marker for a name that is a directory. Reading, writing and seeking fail on the marker.
struct ResFile;

/// Opens `name` with a mode of vfo_fopen. Gives the marker for a directory and null on failure.
ResFile* ResFile_open(vfo_Dir* dir, const char* name, const char* mode);
/// Frees the file. False for null, and when pending output could not be written.
bool ResFile_close(ResFile* file);
bool ResFile_delete(vfo_Dir* dir, const char* name);

bool ResFile_isDirectory(const ResFile* file);
/// The stream underneath; null for the marker.
vfo_Stream* ResFile_stream(ResFile* file);

/// Returns the whole items read.
std::size_t ResFile_read(void* buffer, std::size_t size, std::size_t count, ResFile* file);
/// Returns the whole items written.
std::size_t ResFile_write(const void* buffer, std::size_t size, std::size_t count, ResFile* file);
/// Everything from the position to the end; nothing after a read error and for the marker.
std::optional<std::string> ResFile_readAll(ResFile* file);
/// Returns the byte, or -1.
int ResFile_getc(ResFile* file);
/// Returns the byte, or -1.
int ResFile_putc(int byte, ResFile* file);
/// Writes CR LF.
bool ResFile_putNewline(ResFile* file);
/// Returns 0, or -1.
int ResFile_seek(ResFile* file, std::int64_t offset, int origin);
/// The size in bytes; 1 for the marker and when the size is unknown.
std::size_t ResFile_length(ResFile* file);

/// The path whose loader is running, else null. A loader that gets the marker finds its directory through this.
extern const char* CurrentLoadPath;

/// Opens a content file for its loader. Logs and gives null when it is missing or empty.
ResFile* OpenContentFile(const char* path);

/// Keeps CurrentLoadPath set while a loader runs, and closes the loader's file afterwards.
class LoadInProgress {
public:
    LoadInProgress(const char* path, ResFile* file);
    ~LoadInProgress();
    LoadInProgress(const LoadInProgress&) = delete;
    LoadInProgress& operator=(const LoadInProgress&) = delete;

private:
    const char* outerPath;
    ResFile* file;
};

/// What a loader, `T* loader(ResFile* file, std::size_t length)`, gives.
template <class Loader>
using LoaderResult = std::invoke_result_t<Loader, ResFile*, std::size_t>;

/// Hands one content file to `loader` and returns its result; null when the file is missing or empty.
template <class Loader>
LoaderResult<Loader> LoadContentFile(const char* path, Loader loader) {
    ResFile* file = OpenContentFile(path);
    if (file == nullptr)
        return {};
    const LoadInProgress load{path, file};
    return loader(file, ResFile_length(file));
}

/// Hands a file of any directory to `loader`, silently. Null when it does not open, or while another load runs.
template <class Loader>
LoaderResult<Loader> LoadFileDirectly(vfo_Dir* dir, const char* path, Loader loader) {
    ResFile* file = CurrentLoadPath == nullptr ? ResFile_open(dir, path, "rb") : nullptr;
    if (file == nullptr)
        return {};
    const LoadInProgress load{path, file};
    return loader(file, ResFile_length(file));
}
