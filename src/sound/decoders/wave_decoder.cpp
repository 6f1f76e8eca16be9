/*
 * Plays PCM wave files of one or two channels. Opening walks the chunks, where readChunk only
 * notes the format fields and where the sound data lies; isPlayable judges them together
 * afterwards, so neither chunk has to be first. Only then are the length and the output format
 * worked out, and decoding reads whole frames through the base.
 */
#include "sound/decoders/chunk_file.h"
#include "sound/decoders/stream_reading.h"
#include "sound/pcm.h"
#include "support/byte_reader.h"
#include "support/log.h"

namespace {

// Tags are built for the same byte order that openForm is given; with another order no comparison
// would match.
constexpr auto kTag = ChunkTag<std::endian::little>;
constexpr std::size_t kFormatChunkSize = 16;
constexpr std::uint16_t kPcmEncoding = 1;

struct Wave : ChunkFile {
    static constexpr const char* kName = "Wave";

    bool open(SoundDecoder& decoder, vfo_Dir* dir, const char* name) {
        if (!openForm(dir, name, std::endian::little))
            return false;
        if (form.tag != kTag("RIFF") || form.type != kTag("WAVE")) {
            LogPrint(LogLevel::Warning, "wava_Open(): not a wave file, ID 0x%08x, Type 0x%08x", form.tag, form.type);
            return false;
        }
        if (!walkChunks([this](ChunkHeader chunk) { return readChunk(chunk); }) || !isPlayable())
            return false;
        // A wrong size in the header is only logged, and the sound still opens.
        if (overran)
            LogPrint(LogLevel::Warning,
                     "wava_Open(): bad or unsupported wave file, size in header does not match read chunks");

        // Every width but 8 bits is taken as 16.
        SoundDecoder_SetOutput(decoder, channels, bitsPerSample == kBitsPerByte ? 1 : 2, rate);
        // isPlayable has ruled out a zero frame size and rate, which both divisions need. A part
        // of a frame at the end is dropped: 10 bytes in frames of 4 make 2 frames.
        totalFrames = dataSize / frameSize;
        decoder.length = static_cast<float>(totalFrames) / static_cast<float>(rate);
        // The walk has moved the stream, so it has to be brought to the first frame before
        // decoding.
        seek(0);
        return true;
    }

    long decode(std::span<std::uint8_t> out) { return std::ssize(readFrames(out)); }

    // Returns false only for a format chunk that is too short. Other kinds of chunk are passed
    // over, and a repeated one replaces what was noted before.
    bool readChunk(ChunkHeader chunk) {
        if (chunk.tag == kTag("data")) {
            dataStart = vfo_ftell(stream.get());
            dataSize = chunk.size;
        } else if (chunk.tag == kTag("fmt ")) {
            const auto fields = ReadRecord<kFormatChunkSize>(stream.get());
            if (!fields || chunk.size < kFormatChunkSize)
                return false;
            ByteReader in{*fields};
            encoding = in.u16le();
            channels = in.u16le();
            rate = in.u32le();
            in.u32le(); // bytes a second
            frameSize = in.u16le();
            bitsPerSample = in.u16le();
        }
        return true;
    }

    // Logs the first problem found. An empty data chunk counts as none.
    bool isPlayable() const {
        if (dataSize == 0 || dataStart <= 0)
            LogPrint(LogLevel::Warning, "wava_Open(): bad wave file, no DATA chunk found");
        else if (encoding != kPcmEncoding)
            LogPrint(LogLevel::Warning, "wava_Open(): unsupported format %x", encoding);
        else if (channels != 1 && channels != 2)
            LogPrint(LogLevel::Warning, "wava_Open(): unsupported number of channels %u", channels);
        else if (frameSize == 0 || rate == 0)
            LogPrint(LogLevel::Warning, "wava_Open(): bad wave file, block size or sampling rate is 0");
        else
            return true;
        return false;
    }

    std::uint16_t encoding = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataSize = 0;
};

} // namespace

constinit const SoundDecoderVtable kWaveDecoder = MakeSoundDecoderVtable<Wave>();
