#include "vfs/whole_file.h"

#include <array>
#include <cerrno>

#include "vfs/file_system.h"
#include "vfs/stream.h"

namespace {

template <typename Bytes>
std::optional<Bytes> ReadWhole(const vfo_Dir* dir, std::string_view path) {
    const OwnedFile file{vfo_open(dir, path)};
    FileStatus status;
    if (!file || vfo_fstat(file.get(), status) != 0)
        return std::nullopt;
    Bytes bytes(static_cast<size_t>(status.size), 0);
    const int64_t got = vfo_readAt(file.get(), 0, bytes.data(), bytes.size());
    if (got == -1)
        return std::nullopt;
    bytes.resize(static_cast<size_t>(got));
    return bytes;
}

/// Without the wait for the disk, a power cut soon after the rename could leave an empty file under the old name.
bool Commit(OwnedStream& stream) {
    return vfo_fflush(stream.get()) == 0 && vfo_fsync(vfo_streamFile(stream.get())) == 0 &&
           vfo_fclose(stream.release()) == 0;
}

bool ReplaceWithBytes(const vfo_Dir* dir, std::string_view path, const void* bytes, size_t count) {
    return vfo_replaceFile(dir, path, [&](vfo_Stream* stream) { return vfo_fwrite(bytes, 1, count, stream) == count; });
}

} // namespace

std::optional<std::vector<uint8_t>> vfo_readFile(const vfo_Dir* dir, std::string_view path) {
    return ReadWhole<std::vector<uint8_t>>(dir, path);
}

std::optional<std::string> vfo_readTextFile(const vfo_Dir* dir, std::string_view path) {
    return ReadWhole<std::string>(dir, path);
}

std::optional<std::string> vfo_readRest(vfo_Stream* stream) {
    // The length is not asked for: a damaged package can claim any.
    constexpr size_t kBlockSize = 4096;
    std::string contents;
    std::array<char, kBlockSize> block;
    while (const size_t count = vfo_fread(block.data(), 1, block.size(), stream))
        contents.append(block.data(), count);
    if (vfo_ferror(stream))
        return std::nullopt;
    return contents;
}

bool vfo_replaceFile(const vfo_Dir* dir, std::string_view path, const std::function<bool(vfo_Stream*)>& write) {
    const std::string temporary = std::string{path} + HostPath_temporarySuffix();
    OwnedStream stream{vfo_fopen(dir, temporary, "wb")};
    if (!stream)
        return false;
    errno = 0;
    if (write(stream.get()) && Commit(stream) && vfo_rename(dir, temporary, path) == 0)
        return true;

    const int error = errno != 0 ? errno : EIO;
    stream.reset();
    vfo_unlink(dir, temporary);
    errno = error;
    return false;
}

bool vfo_replaceFile(const vfo_Dir* dir, std::string_view path, std::span<const uint8_t> bytes) {
    return ReplaceWithBytes(dir, path, bytes.data(), bytes.size());
}

bool vfo_replaceFile(const vfo_Dir* dir, std::string_view path, std::string_view text) {
    return ReplaceWithBytes(dir, path, text.data(), text.size());
}
