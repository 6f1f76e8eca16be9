/*
 * Presents one file of an archive as a seekable run of uncompressed bytes. Stored data is copied
 * from the current position, while deflated data passes through a zlib stream that is fed block by
 * block. That stream only moves forwards, so a seek inflates bytes and throws them away, after a
 * reset if the target lies behind. The position stays within the uncompressed size, and the
 * arithmetic of reading and seeking relies on that. Bad data is reported as an error, but zlib
 * results that point to misuse abort the program.
 */
#include "vfs/zip/zip_member.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "vfs/failure.h"
#include "vfs/zip/block_reader.h"
#include "vfs/zip/zip_entry.h"

// zlib's state points back to the z_stream, so an open record must not be copied or moved; it
// stays on the heap until ZipMember_close.
struct ZipMember {
    vfo_ZipEntry entry;
    vfo_BlockReader data;
    int64_t position = 0;
    // For a deflated file only.
    z_stream inflater{};
    // Offset of the next block to ask for. It is ahead of what the inflater has consumed by the
    // avail_in bytes still waiting.
    int64_t compressedPosition = 0;

    [[nodiscard]] bool isDeflated() const { return entry.method == ZipMethod::Deflated; }
};

namespace {

constexpr size_t kBlockSize = 65536;
// Negative window bits make zlib expect bare deflate data, as zip archives hold it, without a zlib
// header or checksum.
constexpr int kRawDeflateWindowBits = -MAX_WBITS;
constexpr const char* kInternalError = "Fatal: internal error using zlib.\n";
constexpr const char* kVersionError = "Error: Incompatible version problem for  decompression.\n";
constexpr const char* kPrematureEnd = "Error: When decompressing: premature end of input file.\n";

[[noreturn]] void Abort(const char* message) {
    std::fputs(message, stderr);
    std::abort();
}

int ReportError(const ZipMember& member, const char* message) {
    std::fputs(message, stderr);
    if (member.inflater.msg)
        std::fprintf(stderr, "ZLib reports: %s\n", member.inflater.msg);
    return FailWith(EIO);
}

int StartInflating(ZipMember& member) {
    switch (inflateInit2(&member.inflater, kRawDeflateWindowBits)) {
    case Z_OK:
        return 0;
    case Z_VERSION_ERROR:
        return ReportError(member, kVersionError);
    case Z_MEM_ERROR:
        return ReportError(member, "Error: Not enough memory available for  decompression.\n");
    default:
        Abort("Fatal: unknown error from inflateInit().\n");
    }
}

const char* InflateErrorText(int result) {
    switch (result) {
    case Z_NEED_DICT:
        return "Error: Decompressing requires preset dictionary.\n";
    case Z_VERSION_ERROR:
        return kVersionError;
    case Z_MEM_ERROR:
        return "Error: Not enough memory available while decompressing.\n";
    case Z_DATA_ERROR:
        return "Error: Compressed file is corrupted.\n";
    case Z_BUF_ERROR:
    case Z_STREAM_END:
        return kPrematureEnd;
    case Z_STREAM_ERROR:
        Abort(kInternalError);
    default:
        Abort("Fatal: unknown error from inflate().\n");
    }
}

bool FeedInflater(ZipMember& member) {
    const auto block = vfo_BlockReader_get(member.data, member.compressedPosition, kBlockSize);
    if (!block)
        return false;
    // The inflater reads the block in place, and ReadDeflated asks for another only once avail_in
    // is 0. An empty block is no failure here: when inflate can then make no progress it returns
    // Z_BUF_ERROR, which is reported as a premature end.
    member.inflater.next_in = block->data();
    member.inflater.avail_in = static_cast<uInt>(block->size());
    member.compressedPosition += std::ssize(*block);
    return true;
}

int ReadDeflated(ZipMember& member, void* buffer, size_t count) {
    z_stream& inflater = member.inflater;
    inflater.next_out = static_cast<Bytef*>(buffer);
    inflater.avail_out = static_cast<uInt>(count);
    while (inflater.avail_out > 0) {
        if (inflater.avail_in == 0 && !FeedInflater(member))
            return -1;
        const int result = inflate(&inflater, Z_SYNC_FLUSH);
        // Updated even when inflate fails, so that a later seek compares its target with what
        // really came out.
        member.position = static_cast<int64_t>(inflater.total_out);
        // The stream may end just as the buffer fills. If 100 bytes are wanted and it ends after
        // 60, avail_out is 40 and the data is shorter than its entry states.
        if (result != Z_OK && (result != Z_STREAM_END || inflater.avail_out > 0))
            return ReportError(member, InflateErrorText(result));
    }
    return 0;
}

int ReadStored(ZipMember& member, void* buffer, size_t count) {
    const int64_t got = vfo_BlockReader_copy(member.data, member.position, buffer, count);
    if (got == -1)
        return -1;
    if (static_cast<size_t>(got) < count)
        return ReportError(member, kPrematureEnd);
    member.position += got;
    return 0;
}

int InflateUpTo(ZipMember& member, int64_t target) {
    if (target < member.position) {
        if (inflateReset(&member.inflater) != Z_OK)
            Abort(kInternalError);
        // inflateReset leaves the input fields alone. Without this, the rest of the old block
        // would be inflated as if it were the start of the file.
        member.inflater.avail_in = 0;
        member.position = member.compressedPosition = 0;
    }
    // Going from 0 to 150000 takes pieces of 65536, 65536 and 18928 bytes. The first is the
    // largest, so a buffer of its size serves for the rest.
    const auto nextPiece = [&] { return std::min(kBlockSize, static_cast<size_t>(target - member.position)); };
    std::vector<uint8_t> discarded(nextPiece());
    while (member.position < target) {
        if (ReadDeflated(member, discarded.data(), nextPiece()) != 0) {
            // Kept first, since the output calls below may change errno.
            const int error = errno;
            std::fprintf(stderr, "Warning: Could not read zipped file: %s\n", std::strerror(error));
            return FailWith(error);
        }
    }
    return 0;
}

} // namespace

ZipMember* ZipMember_open(const vfo_ZipEntry& entry, vfo_File* archive) {
    auto member = std::make_unique<ZipMember>();
    member->entry = entry;
    member->data = vfo_BlockReader_forRange(archive, *entry.dataOffset, entry.compressedSize);
    if (member->isDeflated() && StartInflating(*member) != 0)
        return nullptr;
    return member.release();
}

void ZipMember_close(ZipMember* member) {
    const int result = member->isDeflated() ? inflateEnd(&member->inflater) : Z_OK;
    if (result != Z_OK)
        Abort(result == Z_STREAM_ERROR ? kInternalError : "Fatal: unknown error from inflateEnd().\n");
    delete member;
}

int64_t ZipMember_read(ZipMember& member, void* buffer, size_t count) {
    count = std::min(count, static_cast<size_t>(member.entry.status.size - member.position));
    const int result = member.isDeflated() ? ReadDeflated(member, buffer, count) : ReadStored(member, buffer, count);
    return result == 0 ? static_cast<int64_t>(count) : -1;
}

int64_t ZipMember_seek(ZipMember& member, int64_t offset, int whence) {
    const int64_t size = member.entry.status.size;
    int64_t origin = 0;
    if (whence == SEEK_CUR)
        origin = member.position;
    else if (whence == SEEK_END)
        origin = size;
    else if (whence != SEEK_SET)
        return FailWith(EINVAL);

    // Clamping the offset before the addition prevents overflow. At position 30 of 100 bytes,
    // SEEK_CUR with -50 is clamped to -30 and lands on 0.
    const int64_t target = origin + std::clamp(offset, -origin, size - origin);
    if (member.isDeflated() && InflateUpTo(member, target) != 0)
        return -1;
    member.position = target;
    return target;
}

const FileStatus& ZipMember_status(const ZipMember& member) {
    return member.entry.status;
}
