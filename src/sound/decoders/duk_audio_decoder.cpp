// The sound track of a ".duk" video: a block of 4-bit stereo ADPCM in every frame.

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sound/decoders/decoder_kind.h"
#include "sound/decoders/duk_file.h"
#include "sound/decoders/stream_reading.h"
#include "sound/pcm.h"
#include "support/byte_reader.h"

namespace {

constexpr std::uint32_t kFrequency = 22050;
constexpr std::size_t kFrameSize = 4;
constexpr std::size_t kLongestName = 255;
constexpr std::uint16_t kBlockMarker = 0xF77F;

/// A block and the sound that it decodes to fit in this together.
constexpr std::size_t kWorkSize = 32768;

constexpr int kCodeBits = 4;
constexpr int kSignBit = 8;
constexpr int kMagnitudeMask = 7;

constexpr std::array kIndexChanges{-1, -1, -1, -1, 2, 4, 6, 8};

// Close to the usual IMA table, but not the same: the videos were encoded with exactly these.
constexpr std::array kSteps{7,     8,     9,     10,    11,    12,    13,    15,    16,    18,    19,   21,    23,
                            26,    28,    31,    34,    38,    41,    46,    50,    55,    61,    67,   74,    81,
                            89,    98,    108,   118,   130,   143,   158,   173,   191,   210,   231,  254,   279,
                            307,   338,   372,   409,   450,   495,   544,   598,   658,   724,   797,  876,   964,
                            1060,  1166,  1283,  1411,  1552,  1708,  1878,  2066,  2273,  2500,  2750, 3025,  3327,
                            3660,  4026,  4429,  4872,  5359,  5895,  6484,  7133,  7846,  8631,  9494, 10443, 11487,
                            12636, 13900, 15290, 16818, 18500, 20350, 22385, 24624, 27086, 29795, 32767};
constexpr int kLastStep = kSteps.size() - 1;

struct AdpcmChannel {
    /// Takes the low four bits.
    int decode(int code) {
        const int magnitude = code & kMagnitudeMask;
        const int difference = (magnitude * 2 + 1) * kSteps[static_cast<std::size_t>(stepIndex)] >> 3;
        stepIndex = std::clamp(stepIndex + kIndexChanges[static_cast<std::size_t>(magnitude)], 0, kLastStep);
        return predictor = ClampPcm16((code & kSignBit) != 0 ? predictor - difference : predictor + difference);
    }

    int predictor = 0; ///< carries over from block to block
    int stepIndex = 0;
};

struct DukAudio : DecoderKind {
    static constexpr const char* kName = "DukAud";

    bool open(SoundDecoder& decoder, vfo_Dir* dir, const char* name) {
        if (std::strlen(name) > kLongestName)
            return fail(ENAMETOOLONG);
        auto opened = DukFile_Open(dir, name);
        if (!opened)
            return fail(errno);
        file = std::move(*opened);

        const auto firstBlock = file.frameCount() != 0 ? readBlock(0) : std::nullopt;
        if (!firstBlock || firstBlock->empty())
            return fail(kDecoderBadFile);
        pcmFramesPerBlock = firstBlock->size();
        SoundDecoder_SetOutput(decoder, 2, 2, kFrequency);
        decoder.length = file.seconds();
        return true;
    }

    long decode(std::span<std::uint8_t> out) {
        if (out.empty())
            return error = kDecoderBadArgument;
        auto room = out.first(out.size() - out.size() % kFrameSize);
        while (!room.empty() && (!waiting.empty() || nextFrame < file.frameCount())) {
            if (waiting.empty() && !decodeNextBlock())
                return error = kDecoderBadFile;
            if (waiting.empty())
                nextFrame = file.frameCount(); // A frame without sound ends the track.
            const std::size_t size = std::min(waiting.size(), room.size());
            std::ranges::copy(waiting.first(size), room.begin());
            waiting = waiting.subspan(size);
            room = room.subspan(size);
        }
        return room.data() - out.data();
    }

    /// Goes to the start of a video frame, and stays where it is when there is no such frame.
    std::uint64_t seek(std::uint64_t frame) {
        if (frame / pcmFramesPerBlock < file.frameCount()) {
            nextFrame = static_cast<std::uint32_t>(frame / pcmFramesPerBlock);
            waiting = {};
            left = right = {};
        }
        return pcmFramesPerBlock * nextFrame;
    }

    /// The video frame whose sound is being handed out.
    std::uint32_t frame() const { return waiting.empty() ? nextFrame : nextFrame - 1; }

    /// Takes the step indices from the block's header and returns its codes, a byte for each PCM frame.
    std::optional<std::span<const std::uint8_t>> readBlock(std::uint32_t frame) {
        const auto header = DukFile_SeekFrame(file, frame);
        if (!header || header->audioSize > kWorkSize)
            return std::nullopt;
        block.resize(header->audioSize);
        if (!ReadExactly(file.stream.get(), block))
            return std::nullopt;

        ByteReader in{block};
        const std::uint16_t marker = in.u16be();
        const std::size_t count = in.u16be();
        in.u16be(); // of no use to us
        left.stepIndex = in.u16be();
        right.stepIndex = in.u16be();
        const auto codes = in.bytes(count);
        if (!in.ok() || marker != kBlockMarker || std::max(left.stepIndex, right.stepIndex) > kLastStep ||
            block.size() + count * kFrameSize > kWorkSize)
            return std::nullopt;
        return codes;
    }

    bool decodeNextBlock() {
        const auto codes = readBlock(nextFrame);
        if (!codes)
            return false;
        ++nextFrame;
        sound.resize(codes->size() * kFrameSize);
        std::uint8_t* next = sound.data();
        for (const std::uint8_t pair : *codes) {
            next = StorePcm16(next, left.decode(pair >> kCodeBits));
            next = StorePcm16(next, right.decode(pair));
        }
        waiting = sound;
        return true;
    }

    DukFile file;
    std::uint64_t pcmFramesPerBlock = 0;
    std::uint32_t nextFrame = 0;
    std::vector<std::uint8_t> block;
    std::vector<std::uint8_t> sound;
    std::span<const std::uint8_t> waiting; ///< the part of `sound` not handed out yet
    AdpcmChannel left;
    AdpcmChannel right;
};

} // namespace

constinit const SoundDecoderVtable kDukAudioDecoder = MakeSoundDecoderVtable<DukAudio>();
