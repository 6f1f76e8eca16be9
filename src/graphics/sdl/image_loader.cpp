#include "graphics/sdl/image_loader.h"

#include <SDL_image.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "support/byte_reader.h"
#include "vfs/stream.h"

namespace {

struct Adapter : SDL_RWops {
    int fruitlessReads = 0;
};

vfo_Stream* StreamOf(SDL_RWops* ops) {
    return static_cast<vfo_Stream*>(ops->hidden.unknown.data1);
}

int RWops_VfoSeek(SDL_RWops* ops, int offset, int whence) {
    if (vfo_fseek(StreamOf(ops), offset, whence) == -1) {
        SDL_SetError("Error seeking in vfo_Stream: %s", std::strerror(errno));
        return -1;
    }
    return static_cast<int>(vfo_ftell(StreamOf(ops)));
}

int RWops_VfoRead(SDL_RWops* ops, void* buffer, int size, int count) {
    // Decoders pass on the lengths that a damaged file claims.
    if (size <= 0 || count <= 0)
        return 0;
    const std::size_t items = vfo_fread(buffer, size, count, StreamOf(ops));
    if (items == 0 && vfo_ferror(StreamOf(ops)))
        SDL_SetError("Error reading from vfo_Stream: %s", std::strerror(errno));

    // The GIF decoder asks for the rest of a cut-off block for ever. A zero ends the block; its next read fails it.
    constexpr int kPatience = 1000;
    if (items == 0 && size == 1 && count == 1 && ++static_cast<Adapter*>(ops)->fruitlessReads % kPatience == 0) {
        *static_cast<uint8_t*>(buffer) = 0;
        return 1;
    }
    return static_cast<int>(items);
}

int RWops_VfoWrite(SDL_RWops* ops, const void* buffer, int size, int count) {
    const std::size_t items = vfo_fwrite(buffer, size, count, StreamOf(ops));
    if (items == 0 && vfo_ferror(StreamOf(ops)))
        SDL_SetError("Error writing to vfo_Stream: %s", std::strerror(errno));
    return static_cast<int>(items);
}

int RWops_VfoClose(SDL_RWops* ops) {
    const int result = vfo_fclose(StreamOf(ops));
    delete static_cast<Adapter*>(ops);
    return result;
}

/// SDL_image does not tell libpng that a file has ended, so a PNG whose chunks outrun it could be read for ever.
/// Moves the position of the stream.
bool IsUnfinishedPng(vfo_Stream* stream) {
    constexpr std::string_view kSignature = "\x89PNG";
    constexpr std::string_view kLastChunk = "IEND";
    constexpr int64_t kChecksumBytes = 4;

    // The whole signature is as long as the header of a chunk: a length and a name.
    std::array<uint8_t, 8> header{};
    vfo_fread(header.data(), 1, header.size(), stream);
    if (ByteReader{header}.text(kSignature.size()) != kSignature)
        return false;
    while (vfo_fread(header.data(), header.size(), 1, stream) == 1) {
        ByteReader chunk{header};
        const uint32_t length = chunk.u32be();
        if (chunk.text(kLastChunk.size()) == kLastChunk)
            return length != 0;
        if (vfo_fseek(stream, length + kChecksumBytes, SEEK_CUR) == -1)
            break;
    }
    return true;
}

} // namespace

SDL_RWops* RWops_FromVfoStream(vfo_Stream* stream) {
    auto* ops = new Adapter{};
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
    if (IsUnfinishedPng(stream) || vfo_fseek(stream, 0, SEEK_SET) == -1) {
        vfo_fclose(stream);
        SDL_SetError("Couldn't read '%s' to its end", path);
        return nullptr;
    }
    constexpr int kCloseWhenDone = 1;
    return IMG_Load_RW(RWops_FromVfoStream(stream), kCloseWhenDone);
}
