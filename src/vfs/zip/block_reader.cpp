#include "vfs/zip/block_reader.h"

#include <algorithm>

#include "vfs/file_system.h"

namespace {

size_t CutToRange(const vfo_BlockReader& reader, int64_t position, size_t length) {
    return position >= reader.size ? 0 : std::min(length, static_cast<size_t>(reader.size - position));
}

/// What the window holds of the `length` bytes at `position`, from their start.
std::span<const uint8_t> Held(const vfo_BlockReader& reader, int64_t position, size_t length) {
    const int64_t offset = position - reader.windowStart;
    if (offset < 0 || offset > std::ssize(reader.window))
        return {};
    const auto held = std::span{reader.window}.subspan(static_cast<size_t>(offset));
    return held.first(std::min(length, held.size()));
}

} // namespace

std::optional<vfo_BlockReader> vfo_BlockReader_forFile(vfo_File* file) {
    FileStatus status;
    if (vfo_fstat(file, status) != 0)
        return std::nullopt;
    return vfo_BlockReader_forRange(file, 0, status.size);
}

vfo_BlockReader vfo_BlockReader_forRange(vfo_File* file, int64_t start, int64_t size) {
    return {.file = OwnedFile{vfo_retainFile(file)}, .start = start, .size = size};
}

void vfo_BlockReader_setUsage(vfo_BlockReader& reader, vfo_BlockUsage usage, size_t preferredSize) {
    reader.readAhead = usage == vfo_BlockUsage::Forward ? preferredSize : 0;
}

std::optional<std::span<const uint8_t>> vfo_BlockReader_get(vfo_BlockReader& reader, int64_t position, size_t length) {
    length = CutToRange(reader, position, length);
    if (Held(reader, position, length).size() < length) {
        auto& window = reader.window;
        window.resize(CutToRange(reader, position, std::max(length, reader.readAhead)));
        const int64_t got = vfo_readAt(reader.file.get(), reader.start + position, window.data(), window.size());
        window.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
        reader.windowStart = position;
        if (got == -1)
            return std::nullopt;
    }
    return Held(reader, position, length);
}

int64_t vfo_BlockReader_copy(vfo_BlockReader& reader, int64_t position, void* destination, size_t length) {
    length = CutToRange(reader, position, length);
    const auto held = Held(reader, position, length);
    uint8_t* rest = std::ranges::copy(held, static_cast<uint8_t*>(destination)).out;
    const int64_t copied = std::ssize(held);
    if (held.size() == length)
        return copied;
    const int64_t got = vfo_readAt(reader.file.get(), reader.start + position + copied, rest, length - held.size());
    return got == -1 ? -1 : copied + got;
}
