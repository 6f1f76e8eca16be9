#include "vfs/zip/central_directory.h"

#include <algorithm>

#include "support/byte_reader.h"
#include "vfs/dir_tree.h"
#include "vfs/failure.h"
#include "vfs/path.h"
#include "vfs/zip/block_reader.h"
#include "vfs/zip/zip_entry.h"

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kEndEntryCountOffset = 10;
constexpr size_t kLongestComment = 65535;
constexpr uint32_t kHeaderSignature = 0x02014b50;
constexpr size_t kHeaderSize = 46;
constexpr size_t kReadAhead = 65536;
constexpr uint16_t kEncryptedFlag = 0x0001;

// Values that stand for larger ones, which only Zip64 records can hold.
constexpr uint16_t kZip64EntryCount = 0xFFFF;
constexpr int64_t kZip64Size = 0xFFFFFFFF;
constexpr int64_t kFirstZip64Offset = 0x80000000;

struct EndRecord {
    uint16_t entryCount = 0;
    int64_t directoryOffset = 0;
};

/// The fixed part of a record of the central directory.
struct Header {
    uint32_t signature = 0;
    uint16_t flags = 0;
    uint8_t hostSystem = 0;
    uint32_t attributes = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
    uint16_t commentLength = 0;
    vfo_ZipEntry entry;
};

int Refuse(const char* message, int code) {
    std::fputs(message, stderr);
    return FailWith(code);
}

int BadFormat() {
    return Refuse("Error: Bad file format for .zip file.\n", EINVAL);
}

int FindEndRecord(vfo_BlockReader& archive, EndRecord& end) {
    const size_t length = std::min(static_cast<size_t>(archive.size), kEndRecordSize + kLongestComment);
    const auto tail = vfo_BlockReader_get(archive, archive.size - static_cast<int64_t>(length), length);
    if (!tail || tail->size() < length)
        return Refuse("Error: Read error while searching for 'end-of-central-directory record'.\n", tail ? EIO : errno);

    for (size_t fromEnd = kEndRecordSize; fromEnd <= length; ++fromEnd) {
        ByteReader record{tail->last(fromEnd)};
        if (record.u32le() == kEndSignature) {
            record.seek(kEndEntryCountOffset);
            end.entryCount = record.u16le();
            record.skip(sizeof(uint32_t)); // Size of the directory.
            end.directoryOffset = record.u32le();
            return 0;
        }
    }
    return Refuse("Error: Zip file corrupt; could not find 'end-of-central-directory record'.\n", EIO);
}

Header ParseHeader(ByteReader in) {
    Header header;
    header.signature = in.u32le();
    in.skip(sizeof(uint8_t)); // Version of the writer.
    header.hostSystem = in.u8();
    in.skip(sizeof(uint16_t)); // Version needed.
    header.flags = in.u16le();
    header.entry.method = ZipMethod{in.u16le()};
    const uint16_t time = in.u16le();
    header.entry.status.modificationTime = ZipEntry_timeFromDos(in.u16le(), time);
    in.skip(sizeof(uint32_t)); // The checksum, which is not verified.
    header.entry.compressedSize = in.u32le();
    header.entry.status.size = in.u32le();
    header.nameLength = in.u16le();
    header.extraLength = in.u16le();
    header.commentLength = in.u16le();
    in.skip(2 * sizeof(uint16_t)); // Disk number and internal attributes.
    header.attributes = in.u32le();
    header.entry.headerOffset = in.u32le();
    return header;
}

bool IsSupported(const Header& header, const char* name) {
    const vfo_ZipEntry& entry = header.entry;
    if (entry.method != ZipMethod::Stored && entry.method != ZipMethod::Deflated) {
        std::fprintf(stderr, "Warning: File '%s' is compressed with unsupported method %d - skipped.\n", name,
                     static_cast<int>(entry.method));
    } else if (entry.compressedSize == kZip64Size || entry.status.size == kZip64Size ||
               entry.headerOffset >= kFirstZip64Offset) {
        std::fprintf(stderr, "Warning: Skipping Zip64 file '%s'\n", name);
    } else if ((header.flags & kEncryptedFlag) != 0) {
        std::fprintf(stderr, "Warning: Skipping encrypted file '%s'\n", name);
    } else {
        return true;
    }
    return false;
}

/// Makes each of `names` inside the one before. Returns the last, or null when a name is not allowed.
vfo_TreeDir* MakeDirs(vfo_TreeDir* dir, std::span<const std::string_view> names) {
    for (const std::string_view name : names) {
        if (!vfo_isPlainName(name))
            return nullptr;
        dir = vfo_treeEnter(*dir, name).get();
    }
    return dir;
}

// A path through a file, a second file of one name, or a "..", condemns the whole archive although the warnings say
// "skipped".

ZipVerdict EnterFile(vfo_TreeDir& root, const std::string& path, const vfo_ZipEntry& entry) {
    if (path.ends_with('/')) {
        std::fprintf(stderr, "Warning: '%s' is not a valid file name - skipped.\n", path.c_str());
        return ZipVerdict::Skip;
    }
    const auto walk = vfo_treeWalk(root, path);
    if (walk.result == vfo_WalkResult::Done) {
        std::fprintf(stderr, "Warning: '%s' already exists as a dir - skipped.\n", path.c_str());
        return ZipVerdict::Skip;
    }
    if (walk.result == vfo_WalkResult::NotADirectory) {
        std::fprintf(stderr, "Warning: A component to '%s' is not a directory - file skipped.\n", path.c_str());
        return ZipVerdict::Damaged;
    }

    const auto missing = vfo_splitPath(walk.rest);
    vfo_TreeDir* parent = MakeDirs(walk.dir, std::span{missing}.first(missing.size() - 1));
    if (!parent || !vfo_isPlainName(missing.back())) {
        std::fprintf(stderr, "Warning: file '%s' has an invalid path - skipped.\n", path.c_str());
        return ZipVerdict::Damaged;
    }
    auto node = std::make_shared<vfo_TreeFile>();
    node->data = entry;
    vfo_treeAddEntry(*parent, missing.back(), std::move(node));
    return ZipVerdict::Accept;
}

ZipVerdict EnterDirectory(vfo_TreeDir& root, std::string path, const vfo_ZipEntry& entry) {
    if (path.ends_with('/'))
        path.pop_back();
    const auto walk = vfo_treeWalk(root, path);
    if (walk.result == vfo_WalkResult::NotADirectory) {
        std::fprintf(stderr, "Warning: A component of '%s' is not a directory - file skipped.\n", path.c_str());
        return ZipVerdict::Damaged;
    }
    vfo_TreeDir* dir = MakeDirs(walk.dir, vfo_splitPath(walk.rest));
    if (!dir) {
        std::fprintf(stderr, "Warning: directory '%s' has an invalid path - skipped.\n", path.c_str());
        return ZipVerdict::Damaged;
    }
    if (dir->data.has_value()) {
        std::fprintf(stderr, "Warning: '%s' is present more than once in the zip file. The last entry will be used.\n",
                     path.c_str());
    }
    dir->data = entry;
    return ZipVerdict::Accept;
}

ZipVerdict EnterRecord(vfo_TreeDir& root, const Header& header, ByteReader nameAndExtra) {
    const std::string_view stored = nameAndExtra.text(header.nameLength);
    const std::string name{stored.substr(0, stored.find('\0'))};
    const auto extra = nameAndExtra.bytes(header.extraLength);
    if (!nameAndExtra.ok())
        return ZipVerdict::Damaged;

    vfo_ZipEntry entry = header.entry;
    entry.status.mode = ZipEntry_mode(header.hostSystem, header.attributes);
    if (name.empty() || !IsSupported(header, name.c_str()))
        return ZipVerdict::Skip;
    if (const auto verdict = ZipEntry_applyExtraFields(entry, extra, ZipHeaderKind::Central, name);
        verdict != ZipVerdict::Accept)
        return verdict;

    const std::string path{vfo_withoutLeadingSlash(name)};
    if (entry.status.isDirectory())
        return EnterDirectory(root, path, entry);
    if (entry.status.isRegularFile())
        return EnterFile(root, path, entry);
    std::fprintf(stderr, "Warning: '%s' is not a regular file, nor a directory - skipped.\n", name.c_str());
    return ZipVerdict::Skip;
}

/// Reads the record at `position` and moves that on to the next.
int ReadRecord(vfo_BlockReader& archive, int64_t& position, vfo_TreeDir& root) {
    const auto fixed = vfo_BlockReader_get(archive, position, kHeaderSize);
    if (!fixed || fixed->size() < kHeaderSize)
        return BadFormat();
    const Header header = ParseHeader(ByteReader{*fixed});
    if (header.signature != kHeaderSignature)
        return Refuse("Error: Premature end of central directory.\n", EIO);
    position += int64_t{kHeaderSize};

    const auto nameAndExtra = vfo_BlockReader_get(archive, position, size_t{header.nameLength} + header.extraLength);
    if (!nameAndExtra || EnterRecord(root, header, ByteReader{*nameAndExtra}) == ZipVerdict::Damaged)
        return BadFormat();
    position += header.nameLength + header.extraLength + header.commentLength;
    return 0;
}

} // namespace

int ZipDirectory_read(vfo_File* archive, vfo_TreeDir& root) {
    auto reader = vfo_BlockReader_forFile(archive);
    EndRecord end;
    if (!reader || FindEndRecord(*reader, end) != 0)
        return -1;
    if (end.entryCount == kZip64EntryCount)
        return Refuse("Error: Zip64 .zip files are not supported.\n", ENOSYS);

    vfo_BlockReader_setUsage(*reader, vfo_BlockUsage::Forward, kReadAhead);
    int64_t position = end.directoryOffset;
    for (int i = 0; i < end.entryCount; ++i) {
        if (ReadRecord(*reader, position, root) != 0)
            return -1;
    }
    return 0;
}
