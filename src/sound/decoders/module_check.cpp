/*
 * Decides from a module's bytes alone whether the sizes, counts and indexes checked here stay
 * within the file and within fixed limits. ModuleFileFlaw tells the format by its signature and
 * hands the file to the walk for that format. The XM walk passes one reader by reference through
 * patterns and instruments, so each step must leave it at the first byte of the next part, while
 * details are read through separate readers over a part's own bytes. The MOD walk adds up the
 * sizes that the header implies and skips over them. Nothing is kept between calls.
 */
#include "sound/decoders/module_check.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "support/byte_reader.h"

namespace {

using namespace std::string_view_literals;

constexpr const char* kDamaged = "the module is damaged";

namespace xm {

constexpr std::string_view kSignature = "Extended Module: ";
constexpr size_t kEndOfTextOffset = 37;
constexpr uint8_t kEndOfText = 0x1A;
constexpr size_t kVersionOffset = 58;
constexpr uint16_t kVersion = 0x0104; // Older ones lay out patterns and instruments otherwise.
constexpr size_t kHeaderSizeOffset = 60;
constexpr size_t kOrderTableSize = 256;
constexpr unsigned kMostChannels = 32;
constexpr unsigned kMostPatterns = 256;
constexpr unsigned kMostRows = 256;
constexpr unsigned kMostInstruments = 128;
constexpr unsigned kMostSamples = 16;
constexpr unsigned kNotes = 96;
constexpr uint8_t kHighestNote = kNotes + 1; // Key off.
constexpr unsigned kEnvelopePoints = 12;
constexpr size_t kSampleHeaderSize = 40;

/// From the start of the header to the sample header size: size, name, type and sample count.
constexpr uint32_t kShortInstrumentHeader = 4 + 22 + 1 + 2;
/// Up to and with the fade-out, which is what the loader reads of an instrument with samples: the sample header size,
/// the key map, both envelopes, their point counts, marks and types, the vibrato and the fade-out.
constexpr uint32_t kFullInstrumentHeader =
    kShortInstrumentHeader + 4 + kNotes + 2 * 4 * kEnvelopePoints + 2 + 6 + 2 + 4 + 2;

/// The cells of a pattern must come to whole cells, no more than the rows and channels hold, with notes in range.
bool IsSafePatternData(ByteReader cells, unsigned cellCount) {
    constexpr uint8_t kPacked = 0x80;
    constexpr uint8_t kHasNote = 0x01;
    constexpr int kFields = 5;
    unsigned cellsRead = 0;
    while (cells.remaining() > 0) {
        const uint8_t first = cells.u8();
        uint8_t note = 0;
        // An unpacked cell is five bytes and starts with its note. A packed one starts with a mark
        // whose low five bits tell which fields follow: 0x83 brings two bytes, the first of them a
        // note, and 0x80 brings none. Without a note field the note stays 0, which passes.
        if ((first & kPacked) == 0) {
            note = first;
            cells.skip(kFields - 1);
        } else {
            for (int field = 0; field < kFields; ++field) {
                if ((first & 1U << field) == 0)
                    continue;
                const uint8_t value = cells.u8();
                if (field == 0 && (first & kHasNote) != 0)
                    note = value;
            }
        }
        // A cell cut off by the end of the data fails on ok(). The count has an upper limit only:
        // 64 rows of 8 channels allow 512 cells and the 513th fails, while fewer cells, or none,
        // pass.
        if (!cells.ok() || note > kHighestNote || ++cellsRead > cellCount)
            return false;
    }
    return true;
}

bool IsSafePattern(ByteReader& in, unsigned channels) {
    const size_t start = in.position();
    const uint32_t headerSize = in.u32le();
    in.skip(1); // Packing type.
    const unsigned rows = in.u16le();
    const unsigned dataSize = in.u16le();
    constexpr uint32_t kLeastHeader = 9;
    // Nine bytes are the fields just read, 4 + 1 + 2 + 2. A smaller size would send the seek below
    // back into them; a larger one is accepted, and the seek passes over the extra bytes.
    if (!in.ok() || headerSize < kLeastHeader || rows == 0 || rows > kMostRows)
        return false;
    in.seek(start + headerSize);
    // The last ok() is not a repetition: taking the cell data may itself run past the end of the
    // file, after the first ok() was asked.
    return in.ok() && IsSafePatternData(ByteReader{in.bytes(dataSize)}, rows * channels) && in.ok();
}

/// Point counts within the table, and for an envelope that is on, points in time order and sustain and loop points
/// among them.
bool IsSafeEnvelope(std::span<const uint8_t> points, uint8_t count, uint8_t type, std::span<const uint8_t> marks) {
    constexpr uint8_t kOn = 0x01;
    // This holds for an envelope that is off as well, so it comes before the test of the type.
    if (count > kEnvelopePoints)
        return false;
    if ((type & kOn) == 0)
        return true;
    if (count == 0)
        return false;
    ByteReader in{points};
    // Starting below zero lets the first point lie at tick 0. From then on ticks must rise: 0, 10,
    // 10 fails at the third point.
    int previousTick = -1;
    for (unsigned point = 0; point < count; ++point) {
        const int tick = in.u16le();
        in.skip(2); // Value.
        if (tick <= previousTick)
            return false;
        previousTick = tick;
    }
    const uint8_t sustain = marks[0];
    const uint8_t loopStart = marks[1];
    const uint8_t loopEnd = marks[2];
    // The marks are tested whether or not the type switches sustain or loop on. With 4 points each
    // must be 0 to 3.
    return sustain < count && loopStart < count && loopEnd < count && loopStart <= loopEnd;
}

// Takes its reader by value, placed at the instrument's size field, and needs a header of at least
// kFullInstrumentHeader bytes. The caller has already dealt with instruments without samples.
bool IsSafeInstrumentHeader(ByteReader header, unsigned samples) {
    header.skip(kShortInstrumentHeader + 4);
    const auto keyMap = header.bytes(kNotes);
    const auto volumePoints = header.bytes(4 * kEnvelopePoints);
    const auto panPoints = header.bytes(4 * kEnvelopePoints);
    const uint8_t volumeCount = header.u8();
    const uint8_t panCount = header.u8();
    const auto volumeMarks = header.bytes(3);
    const auto panMarks = header.bytes(3);
    const uint8_t volumeType = header.u8();
    const uint8_t panType = header.u8();
    // Every key must map to an existing sample, also keys that the song never plays: with 2
    // samples, only 0 and 1 pass.
    return header.ok() && std::ranges::all_of(keyMap, [&](uint8_t sample) { return sample < samples; }) &&
           IsSafeEnvelope(volumePoints, volumeCount, volumeType, volumeMarks) &&
           IsSafeEnvelope(panPoints, panCount, panType, panMarks);
}

bool IsSafeSamples(ByteReader& in, unsigned samples, uint32_t sampleHeaderSize) {
    constexpr uint8_t kLoopKinds = 0x03;
    constexpr uint8_t kSixteenBits = 0x10;
    size_t dataSize = 0;
    for (unsigned sample = 0; sample < samples; ++sample) {
        ByteReader header{in.bytes(sampleHeaderSize)};
        const uint32_t length = header.u32le();
        const uint32_t loopStart = header.u32le();
        const uint32_t loopLength = header.u32le();
        header.skip(2); // Volume and fine tuning.
        const uint8_t type = header.u8();
        // A loop of length 0 counts as no loop, so its start is not checked.
        const bool loops = (type & kLoopKinds) != 0 && loopLength != 0;
        const uint32_t width = (type & kSixteenBits) != 0 ? 2 : 1;
        // The start is compared with the length first, so that the subtraction cannot wrap. For a
        // length of 100 and a start of 60, a loop of 40 passes and one of 42 fails. Lengths are in
        // bytes here, so 16-bit samples need even numbers.
        if (!in.ok() || (type & kLoopKinds) == kLoopKinds || length % width != 0 ||
            (loops && (loopStart > length || loopLength > length - loopStart || loopStart % width != 0 ||
                       loopLength % width != 0)))
            return false;
        dataSize += length;
    }
    // The data of all the samples follows the last of their headers, so the lengths are summed up
    // and skipped in one go. This also leaves the reader at the next instrument.
    in.skip(dataSize);
    return in.ok();
}

bool IsSafeInstrument(ByteReader& in) {
    // Reads the size through a copy, so that the reader itself stays put and the header taken next
    // includes its own size field.
    const uint32_t headerSize = ByteReader{in}.u32le();
    const auto header = in.bytes(headerSize);
    ByteReader fields{header};
    fields.skip(4 + 22 + 1);
    const unsigned samples = fields.u16le();
    const uint32_t sampleHeaderSize = fields.u32le();
    // Only the outer reader is asked for ok(). A header of just 29 bytes ends before the sample
    // header size, which is fine for an instrument without samples.
    if (!in.ok() || headerSize < kShortInstrumentHeader || samples > kMostSamples)
        return false;
    if (samples == 0)
        return true;
    if (headerSize < kFullInstrumentHeader || sampleHeaderSize < kSampleHeaderSize ||
        !IsSafeInstrumentHeader(ByteReader{header}, samples))
        return false;
    return IsSafeSamples(in, samples, sampleHeaderSize);
}

bool IsSafe(std::span<const uint8_t> file) {
    ByteReader in{file};
    in.seek(kEndOfTextOffset);
    if (in.u8() != kEndOfText)
        return false;
    in.seek(kVersionOffset);
    if (in.u16le() != kVersion)
        return false;
    const uint32_t headerSize = in.u32le();
    const unsigned songLength = in.u16le();
    const unsigned restart = in.u16le();
    const unsigned channels = in.u16le();
    const unsigned patterns = in.u16le();
    const unsigned instruments = in.u16le();
    in.skip(2 + 2 + 2); // Flags, ticks per row and tempo.
    const auto orders = in.bytes(kOrderTableSize);
    // The order of the tests matters: the song length must be known to fit the table before that
    // many orders are taken from it. Orders behind the song's end are ignored. A file with no
    // patterns fails, as no order can be below 0.
    if (!in.ok() || songLength == 0 || songLength > kOrderTableSize || restart >= songLength || channels == 0 ||
        channels > kMostChannels || patterns > kMostPatterns || instruments > kMostInstruments ||
        !std::ranges::all_of(orders.first(songLength), [&](uint8_t pattern) { return pattern < patterns; }))
        return false;
    // The size counts from its own field, not from the start of the file: 276 puts the first
    // pattern at 60 + 276 = 336.
    in.seek(kHeaderSizeOffset + static_cast<size_t>(headerSize));
    for (unsigned pattern = 0; pattern < patterns; ++pattern) {
        if (!IsSafePattern(in, channels))
            return false;
    }
    for (unsigned instrument = 0; instrument < instruments; ++instrument) {
        if (!IsSafeInstrument(in))
            return false;
    }
    return in.ok();
}

} // namespace xm

namespace mod {

constexpr size_t kSamples = 31;
constexpr size_t kSongLengthOffset = 950;
constexpr size_t kPositions = 128;
constexpr size_t kSignatureOffset = 1080;
constexpr size_t kHeaderSize = 1084;
constexpr unsigned kRows = 64;
constexpr unsigned kCellBytes = 4;
constexpr unsigned kMostPatterns = 128;
constexpr unsigned kMostChannels = 32;
constexpr uint8_t kMostVolume = 64;
constexpr uint8_t kFineTuneBits = 0x0F;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The channels that the signature gives, or 0 for an unknown one.
unsigned Channels(std::string_view signature) {
    constexpr std::array kFourChannels{"M.K."sv, "M!K!"sv, "FLT4"sv, "4CHN"sv};
    if (signature.size() != 4)
        return 0;
    // These signatures all mean four channels, though only one of them has the number in the place
    // where the digits are parsed below.
    if (std::ranges::find(kFourChannels, signature) != kFourChannels.end())
        return 4;
    if (signature == "FLT8")
        return 8;
    unsigned channels = 0;
    if (IsDigit(signature[0]) && signature.substr(1) == "CHN")
        channels = signature[0] - '0';
    else if (IsDigit(signature[0]) && IsDigit(signature[1]) && signature.substr(2) == "CH")
        channels = 10U * (signature[0] - '0') + (signature[1] - '0');
    // Odd counts are unknown too: "6CHN" gives 6 and "12CH" gives 12, but "5CHN" and "34CH" give
    // 0.
    return channels >= 2 && channels <= kMostChannels && channels % 2 == 0 ? channels : 0;
}

/// Lengths are in words of two samples.
bool IsSafe(std::span<const uint8_t> file) {
    ByteReader signature{file};
    signature.seek(kSignatureOffset);
    const unsigned channels = Channels(signature.text(4));
    if (channels == 0)
        return false;

    ByteReader in{file};
    in.skip(20); // The song's name.
    size_t sampleBytes = 0;
    // Each record is 22 + 2 + 1 + 1 + 2 + 2 = 30 bytes, so after 31 of them the reader is at 20 +
    // 930 = 950, the song length.
    for (size_t sample = 0; sample < kSamples; ++sample) {
        in.skip(22);
        const uint32_t length = in.u16be();
        const uint8_t fineTune = in.u8();
        const uint8_t volume = in.u8();
        const uint32_t loopStart = in.u16be();
        const uint32_t loopLength = in.u16be();
        // A loop length of 0 or 1 means no loop. The sum is made in 32 bits, so two large 16-bit
        // values cannot wrap to a small one.
        if ((fineTune & ~kFineTuneBits) != 0 || volume > kMostVolume ||
            (loopLength > 1 && loopStart + loopLength > length))
            return false;
        sampleBytes += 2 * static_cast<size_t>(length);
    }
    in.seek(kSongLengthOffset);
    const unsigned songLength = in.u8();
    in.skip(1); // Restart position.
    const auto positions = in.bytes(kPositions);
    // Must come before the maximum is taken, which needs at least one position to look at.
    if (!in.ok() || songLength == 0 || songLength > kPositions)
        return false;
    // The header has no pattern count, so the highest entry of the whole table gives it, including
    // entries behind the song's end. A highest entry of 9 means 10 patterns, which with 4 channels
    // take 10 * 64 * 4 * 4 = 10240 bytes.
    const unsigned patterns = std::ranges::max(positions) + 1U;
    if (patterns > kMostPatterns)
        return false;
    in.seek(kHeaderSize);
    in.skip(static_cast<size_t>(patterns) * kRows * channels * kCellBytes);
    in.skip(sampleBytes);
    return in.ok();
}

} // namespace mod

} // namespace

// The result points to a string constant, so the caller never frees it.
const char* ModuleFileFlaw(std::span<const uint8_t> file) {
    // A file with the XM signature is judged as XM only, whatever stands at the offset of the MOD
    // signature.
    if (ByteReader{file}.text(xm::kSignature.size()) == xm::kSignature)
        return xm::IsSafe(file) ? nullptr : kDamaged;
    ByteReader signature{file};
    signature.seek(mod::kSignatureOffset);
    if (mod::Channels(signature.text(4)) != 0)
        return mod::IsSafe(file) ? nullptr : kDamaged;
    return "only XM and MOD modules are supported";
}
