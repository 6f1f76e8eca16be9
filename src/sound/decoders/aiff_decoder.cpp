/*
 * Decodes AIFF files with plain PCM, and AIFC files with SDX2 compression, for the sound decoder
 * interface. Opening walks the chunks once to collect the format and the place of the samples,
 * then checks them all before anything is computed from them. Decoding copies PCM frames out, or
 * expands SDX2 codes, one byte each, into 16-bit samples. SDX2 carries the last sample of each
 * channel from one call to the next, so a seek has to reset that state.
 */
#include <algorithm>
#include <cstdlib>

#include "sound/decoders/chunk_file.h"
#include "sound/decoders/stream_reading.h"
#include "sound/pcm.h"
#include "support/byte_reader.h"
#include "support/log.h"

namespace {

constexpr auto kTag = ChunkTag<std::endian::big>;
// Channels 2, frames 4, sample bits 2 and an 80-bit rate of 10 bytes; an AIFC file goes on with
// its compression tag.
constexpr std::size_t kCommonChunkSize = 18;
constexpr std::size_t kSoundHeaderSize = 8;
constexpr long kLowestRate = 300;
constexpr long kHighestRate = 128000;
constexpr int kWideSampleBits = 16;

/// The whole part of an 80-bit float.
long ReadExtended(ByteReader& in) {
    constexpr unsigned kSignBit = 0x8000;
    constexpr int kExponentOfBit30 = 16413;
    constexpr int kShiftMask = 31;

    const unsigned signAndExponent = in.u16be();
    const std::uint32_t mantissa = in.u32be();
    in.u32be(); // too fine to matter
    const int excess = static_cast<int>(signAndExponent & ~kSignBit) - kExponentOfBit30;
    // For 44100 the exponent is 16398 and the upper mantissa 0xAC440000: halved and shifted right
    // by 15, that is 0xAC44, or 44100. A number too large for 31 bits becomes INT32_MAX, which the
    // rate check then rejects.
    const long magnitude = excess > 0 ? INT32_MAX : (mantissa >> 1) >> (-excess & kShiftMask);
    return (signAndExponent & kSignBit) != 0 ? -magnitude : magnitude;
}

struct Aiff : ChunkFile {
    static constexpr const char* kName = "AIFF";

    bool open(SoundDecoder& decoder, vfo_Dir* dir, const char* name) {
        // The order matters: the form must be known before its chunks are walked, and the checks
        // after that need the fields which the chunks filled in.
        if (!openForm(dir, name, std::endian::big) || !isAiff() ||
            !walkChunks([this](ChunkHeader chunk) { return readChunk(chunk); }) || !isPlayable() ||
            !isKnownCompression())
            return false;

        SoundDecoder_SetOutput(decoder, channels, bytesPerSample(), static_cast<std::uint32_t>(rate), !isSdx2());
        // The size of a frame in the file, not in the output: stereo SDX2 takes 2 bytes there and
        // gives 4.
        frameSize = isSdx2() ? channels : decoder.bytesPerFrame;
        decoder.length = static_cast<float>(totalFrames) / static_cast<float>(rate);
        // Walking the chunks has moved the stream, so it is set to the first frame here.
        seek(0);
        return true;
    }

    long decode(std::span<std::uint8_t> out) {
        if (isSdx2())
            return expandSdx2(out);
        const auto pcm = readFrames(out);
        if (bytesPerSample() == 1) {
            // AIFF stores 8-bit samples as signed numbers, hence the cast before the conversion,
            // which works in place.
            for (std::uint8_t& sample : pcm)
                sample = PcmTo8(static_cast<std::int8_t>(sample));
        }
        return std::ssize(pcm);
    }

    std::uint64_t seek(std::uint64_t frame) {
        // An odd code builds on the sample before it, and after a jump that sample is unknown, so
        // both channels start again from 0.
        predictors = {};
        return ChunkFile::seek(frame);
    }

    /// A code stands for twice its signed square: a sample if the code is even, a step from the last one if odd.
    long expandSdx2(std::span<std::uint8_t> out) {
        // The codes go into the back half, where the growing samples never overtake them.
        const auto codes = readFrames(out.last(out.size() / 2));
        std::uint8_t* next = out.data();
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const int code = static_cast<std::int8_t>(codes[i]);
            // Channels alternate code by code. isPlayable has limited them to 1 or 2, which keeps
            // this index inside the array and the divisor above zero.
            int& predictor = predictors[i % channels];
            // Code 10 gives 2 * 10 * 10 = 200; a following -3 gives -18 + 200 = 182. The test is
            // against 0, since -3 % 2 is -1 in C++. A step can leave the 16-bit range, hence the
            // clamp.
            predictor = ClampPcm16(2 * code * std::abs(code) + (code % 2 != 0 ? predictor : 0));
            next = StorePcm16(next, predictor);
        }
        return next - out.data();
    }

    // False ends the opening as a failure; chunks of other kinds are passed over.
    bool readChunk(ChunkHeader chunk) {
        if (chunk.tag == kTag("COMM"))
            return readCommon(chunk.size);
        if (chunk.tag == kTag("SSND")) {
            const auto fields = ReadRecord<kSoundHeaderSize>(stream.get());
            if (!fields || chunk.size < kSoundHeaderSize)
                return false;
            // The first field is an offset from the end of this header to the samples. The
            // position is past the header by now, so dataStart stays 0 only if there was no such
            // chunk.
            dataStart = vfo_ftell(stream.get()) + ByteReader{*fields}.u32be();
        }
        return true;
    }

    bool readCommon(std::size_t size) {
        // The zeros matter: a chunk of 18 bytes has no compression tag, and the field then reads
        // as 0, which isKnownCompression expects of a plain AIFF file.
        std::array<std::uint8_t, kCommonChunkSize + sizeof compression> fields{};
        const std::size_t known = size >= fields.size() ? fields.size() : kCommonChunkSize;
        if (size < known || !ReadExactly(stream.get(), std::span{fields}.first(known)))
            return false;
        ByteReader in{fields};
        channels = in.u16be();
        totalFrames = in.u32be();
        sampleBits = in.u16be();
        rate = ReadExtended(in);
        compression = in.u32be();
        return true;
    }

    bool isAiff() const {
        if (form.tag != kTag("FORM"))
            LogPrint(LogLevel::Warning, "aifa_Open(): not an aiff file, ID 0x%08x", form.tag);
        else if (form.type != kTag("AIFF") && form.type != kTag("AIFC"))
            LogPrint(LogLevel::Warning, "aifa_Open(): unsupported aiff file, Type 0x%08x", form.type);
        else
            return true;
        return false;
    }

    // Later code leans on these limits: decode on samples of 1 or 2 bytes, expandSdx2 on the
    // channel count, and the length in seconds on a rate that is not 0.
    bool isPlayable() const {
        if (totalFrames == 0)
            LogPrint(LogLevel::Warning, "aifa_Open(): aiff file has no sound data");
        else if (sampleBits == 0 || sampleBits > kWideSampleBits)
            LogPrint(LogLevel::Warning, "aifa_Open(): unsupported sample size %u",
                     static_cast<unsigned>(bytesPerSample() * kBitsPerByte));
        else if (channels != 1 && channels != 2)
            LogPrint(LogLevel::Warning, "aifa_Open(): unsupported number of channels %u", channels);
        else if (rate < kLowestRate || rate > kHighestRate)
            LogPrint(LogLevel::Warning, "aifa_Open(): unsupported sampling rate %ld", rate);
        else if (dataStart == 0)
            LogPrint(LogLevel::Warning, "aifa_Open(): bad aiff file, no SSND chunk found");
        else
            return true;
        return false;
    }

    bool isKnownCompression() const {
        if (!isSdx2() && compression != 0)
            LogPrint(LogLevel::Warning, "aifa_Open(): unsupported extension 0x%08x", compression);
        else if (isSdx2() && compression != kTag("SDX2"))
            LogPrint(LogLevel::Warning, "aifa_Open(): unsupported compression 0x%08x", compression);
        else if (isSdx2() && sampleBits != kWideSampleBits)
            LogPrint(LogLevel::Warning, "aifa_Open(): unsupported sample size %u for SDX2", sampleBits);
        else
            return true;
        return false;
    }

    /// SDX2 is the one compression that an AIFC file may have.
    bool isSdx2() const { return form.type == kTag("AIFC"); }
    // Rounds up to whole bytes, as AIFF does in its sample data: 12 bits take (12 + 7) / 8 = 2
    // bytes.
    int bytesPerSample() const { return (sampleBits + kBitsPerByte - 1) / kBitsPerByte; }

    std::uint16_t channels = 0;
    std::uint16_t sampleBits = 0;
    long rate = 0;
    std::uint32_t compression = 0;
    // The last 16-bit sample of each channel, kept between calls of decode.
    std::array<int, 2> predictors{};
};

} // namespace

constinit const SoundDecoderVtable kAiffDecoder = MakeSoundDecoderVtable<Aiff>();
