/*
 * Keeps a fixed table of growable byte buffers that behave like files, and on top of them stores
 * the surface masks of each body by star. A caller opens a buffer by number, seeks, reads or
 * writes whole items and closes it; position and length live in the table entry and outlast the
 * call. The mask functions use the same calls: a table of offsets at the front of "STARINFO" leads
 * from a star to its record, and the moon counts lead from there to the body. Records are appended
 * at the first store for a star, so InitStarScanFile must have written the offsets before.
 */
#include "vtl/state/state_files.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

#include "support/byte_reader.h"
#include "support/byte_writer.h"
#include "support/log.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

std::array<StateFile, kStateFileCount> StateFiles{{
    {.name = "STARINFO", .sizeHint = 47608},
    {.name = "RANDGRPINFO", .sizeHint = 4096},
    {.name = "DEFGRPINFO", .sizeHint = 10240},
}};

std::uint32_t Capacity(const StateFile& file) {
    return static_cast<std::uint32_t>(file.data.size());
}

void Grow(StateFile& file, std::uint64_t end) {
    const std::uint64_t capacity = Capacity(file);
    // Growing by half keeps a run of small appends from copying the buffer each time; a larger
    // write gets just what it needs. With a capacity of 4096, an end of 4100 gives 6144 and an end
    // of 10000 gives 10000.
    const auto grown = static_cast<std::uint32_t>(std::max(end, capacity * 3 / 2));
    file.data.resize(grown);
    file.sizeHint = std::max(file.sizeHint, grown);
}

constexpr std::uint32_t kMaskBytes = sizeof(ScanMasks::value_type);
constexpr std::uint32_t kBodyBytes = 3 * kMaskBytes;
constexpr std::uint32_t kScanIndexBytes = kHyperspaceStarCount * kMaskBytes;

bool IsHyperspaceStar(const StarRecord& star) {
    constexpr int kUniverseMax = 9999;
    return star.x <= kUniverseMax && star.y <= kUniverseMax;
}

bool Locates(const ScanBody& body) {
    // The planet is checked before it indexes the counts. Moon 0 is the planet itself, so the moon
    // may equal the count: a planet with 2 moons takes 0, 1 and 2.
    return body.star >= 0 && body.star < kHyperspaceStarCount && body.planet >= 0 &&
           body.planet < static_cast<int>(body.moonCounts.size()) && body.moon >= 0 &&
           body.moon <= body.moonCounts[static_cast<std::size_t>(body.planet)];
}

std::uint32_t BodiesOf(std::uint8_t moons) {
    return 1 + std::uint32_t{moons};
}

/// From the start of the star's record.
std::uint32_t BodyOffset(const ScanBody& body) {
    // Counts the bodies of the earlier planets, then those of its own planet that come before it.
    // With moon counts 0, 1, 2, planet 2 and moon 1, that is 1 + 2 + 1 = 4 bodies of 12 bytes, so
    // 48.
    const auto before = body.moonCounts.first(static_cast<std::size_t>(body.planet));
    const std::uint32_t bodies =
        std::transform_reduce(before.begin(), before.end(), std::uint32_t{0}, std::plus{}, BodiesOf);
    return (bodies + static_cast<std::uint32_t>(body.moon)) * kBodyBytes;
}

bool ReadWord(StateFile& file, std::uint32_t offset, std::uint32_t& value) {
    std::array<std::uint8_t, 4> bytes{};
    // Four bytes or none: with fewer left the read returns 0 items, and the caller's value stays
    // as it was. An offset of 2^31 or more turns negative in the cast, so the seek refuses it.
    if (!StateFileSeek(file, static_cast<std::int32_t>(offset), SeekFrom::Start) ||
        StateFileRead(bytes, bytes.size(), file) != 1)
        return false;
    value = ByteReader{bytes}.u32le();
    return true;
}

bool WriteBytes(StateFile& file, std::uint32_t offset, std::span<const std::uint8_t> bytes) {
    return StateFileSeek(file, static_cast<std::int32_t>(offset), SeekFrom::Start) &&
           StateFileWrite(bytes, bytes.size(), file) == 1;
}

/// The star's record, or 0 when it has none. An offset into the index or past the end of the file is damage, and
/// counts as none.
std::uint32_t StarRecordOffset(StateFile& file, int star) {
    std::uint32_t offset = 0;
    if (!ReadWord(file, static_cast<std::uint32_t>(star) * kMaskBytes, offset))
        return 0;
    return offset >= kScanIndexBytes && offset < StateFileLength(file) ? offset : 0;
}

std::uint32_t AppendStarRecord(StateFile& file, const ScanBody& body) {
    // The record goes at the present end, so its offset is known before it is written. Should the
    // second write fail, the index names an offset equal to the length, which StarRecordOffset
    // counts as none.
    const std::uint32_t offset = StateFileLength(file);
    std::vector<std::uint8_t> word;
    ByteWriter{word}.u32le(offset);
    std::vector<std::uint8_t> record;
    // Room for all bodies is made at once, so later stores never move anything and a body not
    // stored yet reads as 0. Moon counts 0 and 1 make 3 bodies, 36 bytes.
    for (const std::uint8_t moons : body.moonCounts)
        ByteWriter{record}.zeros(BodiesOf(moons) * kBodyBytes);
    if (!WriteBytes(file, static_cast<std::uint32_t>(body.star) * kMaskBytes, word) ||
        !WriteBytes(file, offset, record))
        return 0;
    return offset;
}

} // namespace

StateFile* StateFileOpen(int index, const char* mode) {
    if (index < 0 || index >= kStateFileCount)
        return nullptr;
    StateFile& file = StateFiles[static_cast<std::size_t>(index)];
    if (++file.openCount > 1)
        LogPrint(LogLevel::Warning, "WARNING: State file %s open count is %d after open()", file.name, file.openCount);
    if (file.data.empty())
        file.data.resize(file.sizeHint);
    // Old bytes stay in the buffer. The used length alone decides what can be read, so setting it
    // to 0 empties the file.
    if (mode[0] == 'w')
        file.usedLength = 0;
    else if (mode[0] != 'r')
        LogPrint(LogLevel::Warning, "WARNING: State file %s opened with unsupported mode '%s'", file.name, mode);
    file.position = 0;
    return &file;
}

void StateFileClose(StateFile& file) {
    file.position = 0;
    if (--file.openCount < 0)
        LogPrint(LogLevel::Warning, "WARNING: State file %s open count is %d after close()", file.name, file.openCount);
}

void StateFileDelete(int index) {
    if (index < 0 || index >= kStateFileCount)
        return;
    StateFile& file = StateFiles[static_cast<std::size_t>(index)];
    if (file.openCount != 0)
        LogPrint(LogLevel::Warning, "WARNING: State file %s open count is %d during delete()", file.name,
                 file.openCount);
    file.usedLength = 0;
    file.position = 0;
}

std::uint32_t StateFileLength(const StateFile& file) {
    return file.usedLength;
}

std::size_t StateFileRead(std::span<std::uint8_t> buffer, std::size_t itemSize, StateFile& file) {
    if (itemSize == 0 || file.position >= file.usedLength)
        return 0;
    // The check above keeps the subtraction from wrapping. A broken item is neither copied nor
    // skipped: with 10 bytes left, a buffer of 12 and items of 4, 8 bytes are read and the
    // position moves by 8.
    const std::size_t items = std::min(buffer.size(), std::size_t{file.usedLength - file.position}) / itemSize;
    const std::size_t count = items * itemSize;
    std::memcpy(buffer.data(), file.data.data() + file.position, count);
    file.position += static_cast<std::uint32_t>(count);
    return items;
}

std::size_t StateFileWrite(std::span<const std::uint8_t> bytes, std::size_t itemSize, StateFile& file) {
    // A position equal to the length passes; that is how a file is extended.
    if (itemSize == 0 || file.position > file.usedLength) {
        LogPrint(LogLevel::Warning, "WARNING: State file %s refuses a write at %u past its end %u", file.name,
                 file.position, file.usedLength);
        return 0;
    }
    const std::uint64_t end = std::uint64_t{file.position} + bytes.size();
    if (end > std::numeric_limits<std::uint32_t>::max())
        return 0;
    if (end > Capacity(file))
        Grow(file, end);
    // Grow may move the buffer, so the iterator is taken after it.
    std::ranges::copy(bytes, file.data.begin() + file.position);
    file.position = static_cast<std::uint32_t>(end);
    file.usedLength = std::max(file.usedLength, file.position);
    return bytes.size() / itemSize;
}

bool StateFileSeek(StateFile& file, std::int32_t offset, SeekFrom whence) {
    std::int64_t base = 0;
    if (whence == SeekFrom::Position)
        base = file.position;
    else if (whence == SeekFrom::End)
        base = file.usedLength;
    // In 32 bits a large position plus an offset could wrap to a small one that looks valid.
    const std::int64_t result = base + offset;
    if (result < 0) {
        file.position = 0;
        return false;
    }
    // Far past the end a read finds nothing and a write is refused, however far.
    file.position =
        static_cast<std::uint32_t>(std::min<std::int64_t>(result, std::numeric_limits<std::uint32_t>::max()));
    return true;
}

void ClearStarScanFile() {
    StateFileDelete(StateFileIndex::StarInfo);
}

void InitStarScanFile() {
    StateFile* file = StateFileOpen(StateFileIndex::StarInfo, "wb");
    if (!file)
        return;
    std::vector<std::uint8_t> index;
    ByteWriter out{index};
    for (const StarRecord& star : StarCatalogue()) {
        // A star's number is its place in this index, so the stars of hyperspace must come first
        // in the catalogue and number kHyperspaceStarCount, the length that StarRecordOffset
        // assumes.
        if (!IsHyperspaceStar(star))
            break;
        out.u32le(0);
    }
    StateFileWrite(index, kMaskBytes, *file);
    StateFileClose(*file);
}

ScanMasks GetPlanetScanMasks(const ScanBody& body) {
    ScanMasks masks{};
    if (!Locates(body))
        return masks;
    StateFile* file = StateFileOpen(StateFileIndex::StarInfo, "rb");
    if (!file)
        return masks;
    const std::uint32_t record = StarRecordOffset(*file, body.star);
    if (record != 0) {
        const std::uint32_t at = record + BodyOffset(body);
        // After a failed read the remaining masks stay 0.
        for (std::size_t i = 0; i < masks.size(); ++i)
            if (!ReadWord(*file, at + static_cast<std::uint32_t>(i) * kMaskBytes, masks[i]))
                break;
    }
    StateFileClose(*file);
    return masks;
}

// The record does not hold the moon counts, so a system must be passed with the same counts each
// time, or its bodies land at other offsets.
void PutPlanetScanMasks(const ScanBody& body, const ScanMasks& masks) {
    if (!Locates(body))
        return;
    // This mode keeps the contents; one with "w" would drop the records of all stars.
    StateFile* file = StateFileOpen(StateFileIndex::StarInfo, "r+b");
    if (!file)
        return;
    std::uint32_t record = StarRecordOffset(*file, body.star);
    if (record == 0)
        record = AppendStarRecord(*file, body);
    if (record != 0) {
        const std::uint32_t at = record + BodyOffset(body);
        for (std::size_t i = 0; i < masks.size(); ++i) {
            std::vector<std::uint8_t> word;
            ByteWriter{word}.u32le(masks[i]);
            if (!WriteBytes(*file, at + static_cast<std::uint32_t>(i) * kMaskBytes, word))
                break;
        }
    }
    StateFileClose(*file);
}
