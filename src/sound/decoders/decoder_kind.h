#pragma once

// What it takes to write a kind of sound decoder.

#include <memory>
#include <utility>

#include "sound/decoders/decoder.h"

extern const SoundDecoderVtable kWaveDecoder;
extern const SoundDecoderVtable kAiffDecoder;
extern const SoundDecoderVtable kOggDecoder;
extern const SoundDecoderVtable kModuleDecoder;
extern const SoundDecoderVtable kDukAudioDecoder;
extern const SoundDecoderVtable kNullDecoder;
extern const SoundDecoderVtable kBufferDecoder;

// Errors of our own; errno values are positive.
inline constexpr int kDecoderBadFile = -2;
inline constexpr int kDecoderBadArgument = -3;

const DecoderFormats& SoundDecoder_Formats();

/// Declares what a kind's `decode` gives. More than one channel counts as stereo.
void SoundDecoder_SetOutput(SoundDecoder& decoder, int channels, int bytesPerSample, std::uint32_t frequency,
                            bool bigEndian = false);

/// The defaults for a kind, which is a record that adds `kName`, `open`, `decode` and `seek`, and whose destructor
/// lets go of whatever `open` took.
struct DecoderKind {
    static bool initModule(AudioQuality /*quality*/, const DecoderFormats& /*formats*/) { return true; }
    static void termModule() {}
    static void initInstance(SoundDecoder& /*decoder*/) {}
    static std::uint32_t frame() { return 0; }

    /// Returns false, for `open` to pass on.
    bool fail(int code) {
        error = code;
        return false;
    }

    int error = 0;
};

/// The kind's record within a sound or video decoder.
template <class Kind, class Decoder>
Kind& KindOf(Decoder& decoder) {
    return *std::launder(reinterpret_cast<Kind*>(decoder.kindState.data()));
}

template <class Kind, class Decoder>
Kind& ConstructKind(Decoder& decoder) {
    return *new (decoder.kindState.data()) Kind{};
}

template <class Kind, class Decoder>
void DestroyKind(Decoder& decoder) {
    std::destroy_at(&KindOf<Kind>(decoder));
}

/// Closing leaves a fresh record, so it may be repeated.
template <class Kind, class Decoder>
void ResetKind(Decoder& decoder) {
    DestroyKind<Kind>(decoder);
    ConstructKind<Kind>(decoder);
}

template <class Kind>
constexpr SoundDecoderVtable MakeSoundDecoderVtable() {
    return {
        .getName = [] { return Kind::kName; },
        .initModule = Kind::initModule,
        .termModule = Kind::termModule,
        .getStructSize = [] { return sizeof(Kind); },
        .getError = [](SoundDecoder& d) { return std::exchange(KindOf<Kind>(d).error, 0); },
        .initInstance =
            [](SoundDecoder& d) {
                ConstructKind<Kind>(d).initInstance(d);
                return true;
            },
        .termInstance = DestroyKind<Kind>,
        .open = [](SoundDecoder& d, vfo_Dir* dir, const char* name) { return KindOf<Kind>(d).open(d, dir, name); },
        .close = ResetKind<Kind>,
        .decode = [](SoundDecoder& d, std::span<std::uint8_t> out) { return KindOf<Kind>(d).decode(out); },
        .seek = [](SoundDecoder& d, std::uint64_t frame) { return KindOf<Kind>(d).seek(frame); },
        .getFrame = [](SoundDecoder& d) { return KindOf<Kind>(d).frame(); },
    };
}
