// The two kinds that read no file. They are in no registry, so nothing ever starts or stops their modules.

#include <algorithm>
#include <cmath>

#include "sound/decoders/decoder_kind.h"
#include "support/log.h"

namespace {

bool LogDeadCall(const char* function) {
    LogPrint(LogLevel::Debug, "%s(): dead function called", function);
    return false;
}

/// A position within a known number of frames.
struct FrameCursor : DecoderKind {
    std::uint64_t seek(std::uint64_t frame) { return current = std::min(frame, total); }

    /// Moves on by as many frames as fit, and returns that part of the output.
    std::span<std::uint8_t> take(std::span<std::uint8_t> out) {
        const std::uint64_t frames = std::min(out.size() / frameSize, total - current);
        current += frames;
        return out.first(frames * frameSize);
    }

    std::size_t frameSize = 1;
    std::uint64_t total = 0;
    std::uint64_t current = 0;
};

/// Silence of the length that the decoder was given before it was opened.
struct Silence : FrameCursor {
    static constexpr const char* kName = "Null";
    static constexpr std::uint32_t kFrequency = 11025;

    static bool initModule(AudioQuality /*quality*/, const DecoderFormats& /*formats*/) {
        return LogDeadCall("nula_InitModule");
    }
    static void termModule() { LogDeadCall("nula_TermModule"); }

    bool open(SoundDecoder& decoder, vfo_Dir* /*dir*/, const char* /*name*/) {
        SoundDecoder_SetOutput(decoder, 1, 2, kFrequency);
        decoder.isNull = true;
        frameSize = decoder.bytesPerFrame;
        total = static_cast<std::uint64_t>(std::llround(double{decoder.length} * kFrequency));
        return true;
    }

    long decode(std::span<std::uint8_t> out) {
        const auto part = take(out);
        std::ranges::fill(part, 0);
        return std::ssize(part);
    }
};

/// What a fully decoded sound becomes. It starts at its end.
struct WholeSound : FrameCursor {
    static constexpr const char* kName = "Buffer";

    static bool initModule(AudioQuality /*quality*/, const DecoderFormats& /*formats*/) {
        return LogDeadCall("bufa_InitModule");
    }
    static void termModule() { LogDeadCall("bufa_TermModule"); }
    static bool open(SoundDecoder& /*decoder*/, vfo_Dir* /*dir*/, const char* /*name*/) {
        return LogDeadCall("bufa_Open");
    }

    void initInstance(SoundDecoder& decoder) {
        sound = decoder.buffer;
        decoder.needSwap = false;
        frameSize = decoder.bytesPerFrame;
        current = total = sound.size() / frameSize;
    }

    long decode(std::span<std::uint8_t> out) {
        const auto rest = std::span{sound}.subspan(current * frameSize);
        const auto part = take(out);
        std::ranges::copy(rest.first(part.size()), part.begin());
        return std::ssize(part);
    }

    std::vector<std::uint8_t> sound;
};

} // namespace

constinit const SoundDecoderVtable kNullDecoder = MakeSoundDecoderVtable<Silence>();
constinit const SoundDecoderVtable kBufferDecoder = MakeSoundDecoderVtable<WholeSound>();
