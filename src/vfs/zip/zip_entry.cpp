#include "vfs/zip/zip_entry.h"

#include <array>

#include "support/byte_reader.h"
#include "vfs/failure.h"
#include "vfs/zip/block_reader.h"

namespace {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kLocalLengthsOffset = 26;
constexpr size_t kFieldHeaderSize = 4;
/// Deflate spends at least two bits on 258 bytes.
constexpr int64_t kBestDeflateRatio = 1032;

enum class HostSystem : uint8_t { Dos = 0, Unix = 3, Ntfs = 11, Vfat = 14 };

enum class ExtraField : uint16_t {
    PkwareUnix = 0x000d,
    ExtendedTimestamp = 0x5455,
    InfoZipUnix = 0x5855,
    AsiUnix = 0x756e,
    InfoZipOwner = 0x7855,
};

uint16_t ModeFromDos(uint32_t attributes) {
    constexpr uint32_t kReadOnly = 0x01;
    constexpr uint32_t kDirectory = 0x10;
    const uint16_t kind = (attributes & kDirectory) != 0 ? kFileTypeDirectory | kOwnerSearch : kFileTypeRegular;
    return kind | ((attributes & kReadOnly) != 0 ? kOwnerRead : kOwnerReadWrite);
}

// A value that a field is too short to hold is left as it was.

void ReadTime(ByteReader& field, int64_t& time) {
    if (const uint32_t value = field.u32le(); field.ok())
        time = value;
}

void ReadOwnerAndGroup(ByteReader& field, FileStatus& status) {
    for (uint32_t* id : {&status.owner, &status.group}) {
        if (const uint16_t value = field.u16le(); field.ok())
            *id = value;
    }
}

void ReadExtendedTimestamp(ByteReader& field, bool isLocal, FileStatus& status) {
    constexpr uint8_t kHasModificationTime = 0x01;
    constexpr uint8_t kHasAccessTime = 0x02;
    const uint8_t present = field.u8();
    if ((present & kHasModificationTime) != 0)
        ReadTime(field, status.modificationTime);
    if ((present & kHasAccessTime) != 0 && isLocal)
        ReadTime(field, status.accessTime);
}

/// False when the entry is neither a file nor a directory.
bool ReadAsiUnix(ByteReader& field, FileStatus& status) {
    field.skip(sizeof(uint32_t)); // Checksum.
    const FileStatus declared{.mode = field.u16le()};
    if (field.ok() && !declared.isRegularFile() && !declared.isDirectory())
        return false;
    field.skip(sizeof(uint32_t)); // Device number or length of a link.
    ReadOwnerAndGroup(field, status);
    return true;
}

bool ReadExtraField(ExtraField id, ByteReader field, bool isLocal, FileStatus& status) {
    switch (id) {
    case ExtraField::PkwareUnix:
    case ExtraField::InfoZipUnix:
        ReadTime(field, status.accessTime);
        ReadTime(field, status.modificationTime);
        [[fallthrough]];
    case ExtraField::InfoZipOwner:
        if (isLocal)
            ReadOwnerAndGroup(field, status);
        break;
    case ExtraField::ExtendedTimestamp:
        ReadExtendedTimestamp(field, isLocal, status);
        break;
    case ExtraField::AsiUnix:
        return ReadAsiUnix(field, status);
    }
    return true;
}

/// Callers allocate by the uncompressed size, so one that the data cannot yield is refused early.
bool HasPossibleSizes(const vfo_ZipEntry& entry, int64_t archiveSize) {
    const int64_t ratio = entry.method == ZipMethod::Deflated ? kBestDeflateRatio : 1;
    return *entry.dataOffset + entry.compressedSize <= archiveSize && entry.status.size <= entry.compressedSize * ratio;
}

/// Returns the entry completed, or nothing when the header is unreadable or damaged.
std::optional<vfo_ZipEntry> ReadLocalHeader(vfo_ZipEntry entry, vfo_BlockReader& archive) {
    const auto fixed = vfo_BlockReader_get(archive, entry.headerOffset, kLocalHeaderSize);
    if (!fixed)
        return std::nullopt;
    ByteReader header{*fixed};
    const uint32_t signature = header.u32le();
    header.seek(kLocalLengthsOffset);
    const int64_t extraOffset = entry.headerOffset + int64_t{kLocalHeaderSize} + header.u16le();
    const uint16_t extraLength = header.u16le();
    entry.dataOffset = extraOffset + extraLength;
    if (!header.ok() || signature != kLocalSignature || !HasPossibleSizes(entry, archive.size))
        return std::nullopt;

    const auto extra = vfo_BlockReader_get(archive, extraOffset, extraLength);
    if (!extra)
        return std::nullopt;
    const ZipVerdict verdict = ZipEntry_applyExtraFields(entry, *extra, ZipHeaderKind::Local, "<unknown>");
    if (verdict == ZipVerdict::Skip) {
        std::fputs("Warning: according to the central directory of a zip file, some file inside is acceptable, but "
                   "according to the local header it isn't.\n",
                   stderr);
    }
    return verdict == ZipVerdict::Accept ? std::optional{entry} : std::nullopt;
}

} // namespace

uint16_t ZipEntry_mode(uint8_t hostSystem, uint32_t attributes) {
    constexpr int kUnixModeShift = 16;
    switch (HostSystem{hostSystem}) {
    case HostSystem::Dos:
    case HostSystem::Ntfs:
    case HostSystem::Vfat:
        return ModeFromDos(attributes);
    case HostSystem::Unix:
        return static_cast<uint16_t>(attributes >> kUnixModeShift);
    }
    std::fputs("Warning: file created by unknown OS.\n", stderr);
    return kFileTypeRegular | kOwnerReadWrite;
}

int64_t ZipEntry_timeFromDos(uint16_t date, uint16_t time) {
    constexpr int64_t kStartOf1980 = 315532800;
    constexpr std::array kDaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const auto bits = [](int word, int first, int count) { return (word >> first) & ((1 << count) - 1); };

    const int years = bits(date, 9, 7);
    const int storedMonth = bits(date, 5, 4);
    const int month = storedMonth >= 1 && storedMonth <= std::ssize(kDaysBeforeMonth) ? storedMonth : 1;
    const bool leapDayIsAhead = years % 4 == 0 && month <= 2;
    const int leapDays = years / 4 + (leapDayIsAhead ? 0 : 1);
    const int64_t days = 365 * years + leapDays + kDaysBeforeMonth[month - 1] + bits(date, 0, 5) - 1;

    const int64_t hours = 24 * days + bits(time, 11, 5);
    const int64_t minutes = 60 * hours + bits(time, 5, 6);
    return kStartOf1980 + 60 * minutes + 2 * bits(time, 0, 5);
}

ZipVerdict ZipEntry_applyExtraFields(vfo_ZipEntry& entry, std::span<const uint8_t> extra, ZipHeaderKind kind,
                                     const std::string& name) {
    ByteReader fields{extra};
    // Some archivers align the data with up to three bytes that are no field.
    while (fields.remaining() >= kFieldHeaderSize) {
        const ExtraField id{fields.u16le()};
        const ByteReader field{fields.bytes(fields.u16le())};
        if (!fields.ok())
            return ZipVerdict::Damaged;
        if (!ReadExtraField(id, field, kind == ZipHeaderKind::Local, entry.status)) {
            std::fprintf(stderr, "Warning: Skipping '%s'; not a regular file, nor a directory.\n", name.c_str());
            return ZipVerdict::Skip;
        }
    }
    return ZipVerdict::Accept;
}

int ZipEntry_locateData(vfo_ZipEntry& entry, vfo_File* archive) {
    if (entry.dataOffset)
        return 0;
    auto reader = vfo_BlockReader_forFile(archive);
    if (!reader)
        return -1;
    const auto completed = ReadLocalHeader(entry, *reader);
    if (!completed) {
        std::fputs("Error: Bad file format for .zip file.\n", stderr);
        return FailWith(EIO);
    }
    entry = *completed;
    for (int64_t* time : {&entry.status.changeTime, &entry.status.accessTime}) {
        if (*time == 0)
            *time = entry.status.modificationTime;
    }
    return 0;
}
