/*
 * Loads images from the virtual file system by presenting its streams to SDL_image as SDL_RWops.
 * PGX_LoadImageFile opens the file, has its whole content checked, rewinds it and then decodes
 * from the same stream. The stream belongs to the loader until it is wrapped; from then on,
 * closing the adapter closes it.
 */
#include "graphics/sdl/image_loader.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstring>

#include "graphics/sdl/image_check.h"
#include "support/byte_reader.h"
#include "vfs/stream.h"
#include "vfs/whole_file.h"

namespace {

vfo_Stream* StreamOf(SDL_RWops* ops) {
    return static_cast<vfo_Stream*>(ops->hidden.unknown.data1);
}

int RWops_VfoSeek(SDL_RWops* ops, int offset, int whence) {
    if (vfo_fseek(StreamOf(ops), offset, whence) == -1) {
        SDL_SetError("Error seeking in vfo_Stream: %s", std::strerror(errno));
        return -1;
    }
    // SDL expects the new position from a seek, not a zero for success.
    return static_cast<int>(vfo_ftell(StreamOf(ops)));
}

int RWops_VfoRead(SDL_RWops* ops, void* buffer, int size, int count) {
    // Decoders pass on the lengths that a damaged file claims.
    if (size <= 0 || count <= 0)
        return 0;
    const std::size_t items = vfo_fread(buffer, size, count, StreamOf(ops));
    // No items may simply mean the end of the file, so the error text is set just when the stream
    // reports a failure.
    if (items == 0 && vfo_ferror(StreamOf(ops)))
        SDL_SetError("Error reading from vfo_Stream: %s", std::strerror(errno));
    return static_cast<int>(items);
}

int RWops_VfoWrite(SDL_RWops* ops, const void* buffer, int size, int count) {
    const std::size_t items = vfo_fwrite(buffer, size, count, StreamOf(ops));
    if (items == 0 && vfo_ferror(StreamOf(ops)))
        SDL_SetError("Error writing to vfo_Stream: %s", std::strerror(errno));
    return static_cast<int>(items);
}

int RWops_VfoClose(SDL_RWops* ops) {
    // The stream is reached through the adapter, so it must be closed before the adapter is
    // deleted.
    const int result = vfo_fclose(StreamOf(ops));
    delete ops;
    return result;
}

/// Why the stream must not be decoded, or null; it is then at its start again.
const char* FlawOf(vfo_Stream* stream) {
    const std::optional<std::string> file = vfo_readRest(stream);
    // Checking reads to the end of the stream, and the decoder would find nothing there without
    // this rewind.
    if (!file || vfo_fseek(stream, 0, SEEK_SET) == -1)
        return std::strerror(errno);
    return ImageFileFlaw(AsBytes(*file));
}

} // namespace

SDL_RWops* RWops_FromVfoStream(vfo_Stream* stream) {
    auto* ops = new SDL_RWops{};
    ops->seek = RWops_VfoSeek;
    ops->read = RWops_VfoRead;
    ops->write = RWops_VfoWrite;
    ops->close = RWops_VfoClose;
    ops->hidden.unknown.data1 = stream;
    return ops;
}

SDL_Surface* PGX_LoadImageFile(vfo_Dir* dir, const char* path) {
    vfo_Stream* stream = vfo_fopen(dir, path, "rb");
    if (stream == nullptr) {
        SDL_SetError("Couldn't open '%s': %s", path, std::strerror(errno));
        return nullptr;
    }
    if (const char* flaw = FlawOf(stream)) {
        // No adapter owns the stream yet, so it is closed by hand.
        vfo_fclose(stream);
        SDL_SetError("Couldn't read '%s': %s", path, flaw);
        return nullptr;
    }
    constexpr int kCloseWhenDone = 1;
    // SDL_image closes the adapter whether or not decoding succeeds, so the stream must not be
    // closed again here.
    return IMG_Load_RW(RWops_FromVfoStream(stream), kCloseWhenDone);
}
