/*
 * Puts a buffered stream on top of a file, with one buffer serving both reading and writing. A
 * transfer first goes through Turn, which empties the buffer when the direction changes, then
 * moves bytes through the buffer or, for large blocks, straight to or from the file. Flushing
 * hands over waiting writes; seeking flushes, drops what was read ahead and resets direction and
 * status. A write error is remembered apart from the status, so closing can still report it.
 */
#include "vfs/stream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "vfs/failure.h"
#include "vfs/file.h"

namespace {

constexpr size_t kBufferSize = 1024;
constexpr size_t kMostModeLetters = 3;

enum class Status { Good, EndOfFile, Error };
enum class Direction { None, Read, Write };

} // namespace

struct vfo_Stream {
    OwnedFile file;
    /// The bytes from `next` to `end` are read and not yet delivered, or written and not yet handed to the file.
    std::array<char, kBufferSize> buffer{};
    size_t next = 0;
    size_t end = 0;
    Direction direction = Direction::None;
    Status status = Status::Good;
    int writeError = 0; ///< Of the last write that failed; kept until the close, which reports it.

    [[nodiscard]] size_t buffered() const { return end - next; }
};

namespace {

std::optional<OpenFlags> ParseMode(std::string_view mode) {
    OpenFlags flags;
    if (mode.starts_with('w'))
        flags = {.read = false, .write = true, .create = true, .truncate = true};
    else if (!mode.starts_with('r'))
        return std::nullopt;
    // Only the second and third letters are looked at, so "rb+" and "r+b" mean the same; an
    // unknown letter ends the scan without an error.
    for (const char letter : mode.substr(1, kMostModeLetters - 1)) {
        if (letter == '+')
            flags.read = flags.write = true;
        else if (letter != 'b' && letter != 't')
            break;
    }
    return flags;
}

size_t WriteToFile(vfo_Stream& stream, const void* bytes, size_t count) {
    const size_t written = vfo_writeAll(stream.file.get(), bytes, count);
    if (written < count) {
        stream.status = Status::Error;
        stream.writeError = errno;
    }
    return written;
}

/// Returns the bytes read; with none, the status says why.
size_t ReadFromFile(vfo_Stream& stream, void* bytes, size_t count) {
    const int64_t got = vfo_read(stream.file.get(), bytes, count);
    if (got > 0)
        return static_cast<size_t>(got);
    stream.status = got == 0 ? Status::EndOfFile : Status::Error;
    return 0;
}

/// False when there is no byte to deliver.
bool Refill(vfo_Stream& stream) {
    if (stream.buffered() == 0) {
        stream.next = 0;
        stream.end = ReadFromFile(stream, stream.buffer.data(), kBufferSize);
    }
    return stream.buffered() > 0;
}

size_t Deliver(vfo_Stream& stream, char* destination, size_t wanted) {
    const size_t count = std::min(wanted, stream.buffered());
    std::memcpy(destination, stream.buffer.data() + stream.next, count);
    stream.next += count;
    return count;
}

/// The buffer holds the bytes of one direction only, so it is emptied when the direction changes.
bool Turn(vfo_Stream& stream, Direction direction) {
    // A seek by zero does both jobs: waiting writes are flushed, and after reads the file is moved
    // back over the undelivered bytes.
    if (stream.direction != direction && stream.buffered() > 0 && vfo_fseek(&stream, 0, SEEK_CUR) != 0) {
        stream.status = Status::Error;
        return false;
    }
    stream.direction = direction;
    return true;
}

} // namespace

vfo_Stream* vfo_fopen(const vfo_Dir* dir, std::string_view path, std::string_view mode) {
    const auto flags = ParseMode(mode);
    if (!flags) {
        std::fputs("Invalid mode string in call to vfo_fopen().\n", stderr);
        return NullWith(EINVAL);
    }
    OwnedFile file{vfo_open(dir, path, *flags)};
    return file ? new vfo_Stream{std::move(file)} : nullptr;
}

int vfo_fclose(vfo_Stream* stream) {
    const std::unique_ptr<vfo_Stream> owner{stream};
    // The result can be dropped because a failed write leaves its code in `writeError`, which
    // takes precedence over the result of the close.
    vfo_fflush(stream);
    const int closed = vfo_close(stream->file.release());
    return stream->writeError != 0 ? FailWith(stream->writeError) : closed;
}

size_t vfo_fread(void* buffer, size_t size, size_t count, vfo_Stream* stream) {
    const size_t wanted = size * count;
    if (wanted == 0)
        return count;
    if (!Turn(*stream, Direction::Read))
        return 0;

    auto* bytes = static_cast<char*>(buffer);
    size_t total = Deliver(*stream, bytes, wanted);
    while (total < wanted) {
        const size_t left = wanted - total;
        size_t got = 0;
        // The buffer is empty whenever bytes are still wanted here, so reading past it keeps the
        // order. A request for 3000 bytes with 100 buffered asks the file for 2900 directly.
        if (left >= kBufferSize)
            got = ReadFromFile(*stream, bytes + total, left);
        else if (Refill(*stream))
            got = Deliver(*stream, bytes + total, left);
        if (got == 0)
            break;
        total += got;
    }
    // Counts whole items: 10 bytes of items of size 4 give 2, though all 10 are consumed.
    return total / size;
}

size_t vfo_fwrite(const void* buffer, size_t size, size_t count, vfo_Stream* stream) {
    const size_t length = size * count;
    if (length == 0)
        return count;
    if (!Turn(*stream, Direction::Write))
        return 0;
    // Flushing first keeps earlier bytes ahead of a block written directly. With `end` at 1000, 24
    // bytes already cause a flush, so a write never quite fills the buffer.
    if (length >= kBufferSize - stream->end && vfo_fflush(stream) != 0)
        return 0;
    if (length >= kBufferSize)
        return WriteToFile(*stream, buffer, length) / size;
    std::memcpy(stream->buffer.data() + stream->end, buffer, length);
    stream->end += length;
    return count;
}

int vfo_fflush(vfo_Stream* stream) {
    if (stream->direction != Direction::Write)
        return 0;
    // After a short write `next` stands at the first byte not taken, so a later flush resumes
    // there.
    stream->next += WriteToFile(*stream, stream->buffer.data() + stream->next, stream->buffered());
    if (stream->buffered() > 0)
        return -1;
    stream->next = stream->end = 0;
    return 0;
}

int vfo_fseek(vfo_Stream* stream, int64_t offset, int whence) {
    if (vfo_fflush(stream) != 0)
        return -1;
    // The file stands ahead of the caller by what was read and not delivered.
    if (whence == SEEK_CUR && __builtin_sub_overflow(offset, stream->buffered(), &offset))
        return FailWith(EINVAL);
    // The buffer is given up only once the seek has worked. After 1024 bytes read and 10
    // delivered, a relative seek of 5 becomes 5 - 1014 = -1009 and lands at 15.
    if (vfo_lseek(stream->file.get(), offset, whence) == -1)
        return -1;
    stream->next = stream->end = 0;
    stream->direction = Direction::None;
    stream->status = Status::Good;
    return 0;
}

int64_t vfo_ftell(vfo_Stream* stream) {
    const int64_t position = vfo_lseek(stream->file.get(), 0, SEEK_CUR);
    if (position == -1)
        return -1;
    const auto buffered = static_cast<int64_t>(stream->buffered());
    // Waiting writes lie beyond the file's position, undelivered reads before it: with 1024 read
    // and 10 delivered the answer is 1024 - 1014 = 10.
    return stream->direction == Direction::Write ? position + buffered : position - buffered;
}

int vfo_fgetc(vfo_Stream* stream) {
    if (!Turn(*stream, Direction::Read) || !Refill(*stream))
        return -1;
    // Unsigned, so that the byte 0xFF comes back as 255 and not as the -1 of a failure.
    return static_cast<uint8_t>(stream->buffer[stream->next++]);
}

int vfo_fputc(int byte, vfo_Stream* stream) {
    const auto value = static_cast<uint8_t>(byte);
    return vfo_fwrite(&value, 1, 1, stream) == 1 ? value : -1;
}

char* vfo_fgets(char* buffer, size_t size, vfo_Stream* stream) {
    if (size == 0 || !Turn(*stream, Direction::Read))
        return nullptr;
    size_t length = 0;
    while (length < size - 1 && (length == 0 || buffer[length - 1] != '\n')) {
        if (!Refill(*stream)) {
            // A last line without a newline is still returned; an end of file before the first
            // byte, or an error, gives null.
            if (length == 0 || vfo_ferror(stream))
                return nullptr;
            break;
        }
        const std::string_view ahead{stream->buffer.data() + stream->next, stream->buffered()};
        // Without a newline the sum is one more than is buffered, which Deliver cuts down again.
        const size_t throughNewline = std::min(ahead.find('\n'), ahead.size()) + 1;
        length += Deliver(*stream, buffer + length, std::min(throughNewline, size - 1 - length));
    }
    buffer[length] = '\0';
    return buffer;
}

bool vfo_feof(const vfo_Stream* stream) {
    // Set by a read that got nothing, not by delivering the last byte.
    return stream->status == Status::EndOfFile;
}

bool vfo_ferror(const vfo_Stream* stream) {
    return stream->status == Status::Error;
}

vfo_File* vfo_streamFile(vfo_Stream* stream) {
    // The stream keeps ownership, and the file's own position can differ from the caller's while
    // bytes are buffered.
    return stream->file.get();
}
