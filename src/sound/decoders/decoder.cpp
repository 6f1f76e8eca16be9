/*
 * Loads a sound through the kind that its extension selects, and serves PCM from a chosen part of
 * it. Init stores the back end's formats, which a kind's open reads through SetOutput, so it must
 * run before Load. Load builds the kind's record inside kindState, opens the file and narrows it
 * to the part asked for. Decode, Seek and GetTime then share position, a byte count from the start
 * of the file, while callers give and get times that count from startSample.
 */
#include "sound/decoders/decoder.h"

#include <array>
#include <cmath>

#include "resources/directories.h"
#include "sound/decoders/decoder_kind.h"
#include "sound/decoders/decoder_registry.h"
#include "sound/milliseconds.h"
#include "support/log.h"

namespace {

// The null and buffer kinds are left out, so no file name can select them: ChooseKind falls back
// on the first, and SoundDecoder_DecodeAll switches to the second.
constexpr std::array<DecoderRegistryRow<SoundDecoderVtable>, 5> kRegistry{{
    {"wav", &kWaveDecoder},
    {"mod", &kModuleDecoder},
    {"ogg", &kOggDecoder},
    {"duk", &kDukAudioDecoder},
    {"aif", &kAiffDecoder},
}};

/// No real file is longer, and the ticks and frames of one that claims to be stay within their types.
constexpr float kLongestSeconds = 1e6F;

/// A module can jump back for ever, so decoding a whole file needs an end of its own.
constexpr std::size_t kLargestWholeSound = std::size_t{128} << 20;

DecoderFormats decoderFormats;

// Null is turned down silently here, while CanDecode warns about it too.
bool IsUsable(const SoundDecoder* decoder, const char* caller) {
    if (decoder != nullptr && decoder->vtable == nullptr)
        LogPrint(LogLevel::Warning, "%s(): bad decoder passed", caller);
    return decoder != nullptr && decoder->vtable != nullptr;
}

bool CanDecode(const SoundDecoder* decoder, const char* caller) {
    if (decoder != nullptr && decoder->vtable != nullptr)
        return true;
    LogPrint(LogLevel::Warning, "%s(): null or bad decoder", caller);
    return false;
}

// A name without a dot gives null even when silence will do. With silence allowed, a missing file
// is not logged, but an unknown extension still is.
const SoundDecoderVtable* ChooseKind(vfo_Dir* dir, const char* name, bool silenceWillDo) {
    const auto extension = FileExtension(name);
    if (!extension) {
        LogPrint(LogLevel::Warning, "SoundDecoder_Load(): Unknown file type (%s)", name);
        return nullptr;
    }
    const auto* kind = FindDecoderKind(kRegistry, *extension);
    if (kind == nullptr)
        LogPrint(LogLevel::Warning, "SoundDecoder_Load(): Unsupported file type (%s)", name);
    else if (FileExistsInDir(dir, name))
        return kind;
    else if (!silenceWillDo)
        LogPrint(LogLevel::Warning, "SoundDecoder_Load(): %s does not exist", name);
    return silenceWillDo ? &kNullDecoder : nullptr;
}

// The record is constructed in the bytes of kindState, so they must be sized before initInstance
// and not resized while the record lives. A previous record has to be ended with LeaveKind first,
// because assign overwrites it without running its destructor.
bool BecomeKind(SoundDecoder& decoder, const SoundDecoderVtable& kind) {
    decoder.vtable = &kind;
    decoder.kindState.assign(kind.getStructSize(), std::byte{});
    return kind.initInstance(decoder);
}

// close leaves a fresh record behind, which termInstance then destroys. Afterwards the decoder may
// only be deleted or given a new kind.
void LeaveKind(SoundDecoder& decoder) {
    decoder.vtable->close(decoder);
    decoder.vtable->termInstance(decoder);
}

// The product is taken in 64 bits and the result rounds down: 33 ms at 22050 Hz is 727 frames.
std::uint64_t FramesIn(const SoundDecoder& decoder, std::uint64_t milliseconds) {
    return decoder.frequency * milliseconds / kMillisecondsPerSecond;
}

/// Narrows a freshly opened decoder to a part of its file. Parts that follow one another meet at the same frame.
void SelectPart(SoundDecoder& decoder, std::uint32_t startMs, std::int32_t runMs) {
    const float wholeLength = std::clamp(decoder.length, 0.0F, kLongestSeconds);
    decoder.length = std::max(wholeLength - SecondsOf(startMs), 0.0F);
    decoder.startSample = FramesIn(decoder, startMs);
    if (runMs > 0 && SecondsOf(runMs) < decoder.length) {
        decoder.length = SecondsOf(runMs);
        // The end comes from the summed milliseconds, not from two rounded frame counts. At 22050
        // Hz, a start of 33 ms and a run of 33 ms end at frame 1455, just where a part starting at
        // 66 ms begins; 727 + 727 would lose a frame.
        decoder.endSample = FramesIn(decoder, std::uint64_t{startMs} + static_cast<std::uint64_t>(runMs));
    } else {
        // Rounded, since the length is a float and may fall just short of the last frame.
        const auto frames = static_cast<std::uint64_t>(std::llround(double{wholeLength} * decoder.frequency));
        // A start beyond the end of the file gives an empty part, not a negative one. An unknown
        // length with no start offset leaves 0 here, which means no limit.
        decoder.endSample = std::max(frames, decoder.startSample);
    }
    if (decoder.startSample != 0)
        decoder.vtable->seek(decoder, decoder.startSample);
    decoder.position = decoder.startSample * decoder.bytesPerFrame;
}

/// The bytes up to the end of the selected part; no number of them reaches the end of an unlimited one.
std::uint64_t BytesToLimit(const SoundDecoder& decoder) {
    if (decoder.looping || decoder.endSample == 0)
        return UINT64_MAX;
    const std::uint64_t end = decoder.endSample * decoder.bytesPerFrame;
    // With an end at byte 4000 and a position of 3900, 100 bytes are left. The min makes a
    // position past the end give 0 instead of wrapping.
    return end - std::min(end, decoder.position);
}

void FixByteOrder(SoundDecoder& decoder, std::size_t size) {
    if (!decoder.needSwap)
        return;
    // The swap is done in place, so the same bytes must pass through only once. An odd last byte
    // is left alone.
    for (std::size_t i = 0; i + 1 < size; i += 2)
        std::swap(decoder.buffer[i], decoder.buffer[i + 1]);
}

/// One call of the kind. At the end of a looping file it starts over, once: an empty file must not spin.
long DecodeOrLoop(SoundDecoder& decoder, std::span<std::uint8_t> out) {
    const long result = decoder.vtable->decode(decoder, out);
    if (result != 0 || !decoder.looping)
        return result;
    SoundDecoder_Rewind(&decoder);
    // The rewind sets position from the frame that the kind reached, so a mismatch shows that the
    // seek fell short. Returning 0 then ends the sound.
    if (decoder.position != decoder.startSample * decoder.bytesPerFrame) {
        LogPrint(LogLevel::Warning, "SoundDecoder_Decode(): tried to loop %s but couldn't rewind, error code %d",
                 decoder.fileName.c_str(), decoder.vtable->getError(decoder));
        return 0;
    }
    LogPrint(LogLevel::Info, "SoundDecoder_Decode(): looping %s", decoder.fileName.c_str());
    return decoder.vtable->decode(decoder, out);
}

} // namespace

int SoundDecoder_Init(AudioQuality quality, const DecoderFormats* formats) {
    if (formats == nullptr) {
        LogPrint(LogLevel::Error, "SoundDecoder_Init(): missing decoder formats");
        return 1;
    }
    decoderFormats = *formats;
    int result = 0;
    for (const auto& row : kRegistry) {
        // A kind that fails does not keep the later ones from starting.
        if (!row.vtable->initModule(quality, decoderFormats)) {
            LogPrint(LogLevel::Error, "SoundDecoder_Init(): %s audio decoder init failed", row.vtable->getName());
            result = 1;
        }
    }
    return result;
}

void SoundDecoder_Uninit() {
    for (const auto& row : kRegistry)
        row.vtable->termModule();
}

const DecoderFormats& SoundDecoder_Formats() {
    return decoderFormats;
}

void SoundDecoder_SetOutput(SoundDecoder& decoder, int channels, int bytesPerSample, std::uint32_t frequency,
                            bool bigEndian) {
    const bool mono = channels == 1;
    const bool wide = bytesPerSample != 1;
    if (wide)
        decoder.format = mono ? decoderFormats.mono16 : decoderFormats.stereo16;
    else
        decoder.format = mono ? decoderFormats.mono8 : decoderFormats.stereo8;
    // Stereo 16-bit sound takes 4 bytes a frame, mono 8-bit sound 1. Every conversion between
    // frames and positions depends on this value.
    decoder.bytesPerFrame = (mono ? 1U : 2U) * (wide ? 2U : 1U);
    decoder.frequency = frequency;
    decoder.needSwap = wide && bigEndian != decoderFormats.wantBigEndian;
}

SoundDecoder* SoundDecoder_Load(vfo_Dir* dir, const char* name, std::size_t bufferSize, std::uint32_t startMs,
                                std::int32_t runMs) {
    const SoundDecoderVtable* kind = ChooseKind(dir, name, runMs != 0);
    if (kind == nullptr)
        return nullptr;

    auto decoder = std::make_unique<SoundDecoder>();
    if (kind == &kNullDecoder) {
        decoder->length = std::abs(SecondsOf(runMs));
        // Silence has no offset to skip; SelectPart would otherwise take the start off its length.
        startMs = 0;
    }
    if (!BecomeKind(*decoder, *kind)) {
        LogPrint(LogLevel::Warning, "SoundDecoder_Load(): %s decoder instance failed init", kind->getName());
        return nullptr;
    }
    if (!kind->open(*decoder, dir, name)) {
        LogPrint(LogLevel::Warning, "SoundDecoder_Load(): %s decoder could not load %s", kind->getName(), name);
        // The record's destructor releases whatever open had taken before it failed, so close is
        // not needed.
        kind->termInstance(*decoder);
        return nullptr;
    }
    decoder->buffer.resize(bufferSize);
    decoder->dir = dir;
    decoder->fileName = name;
    // This has to follow open, which supplies the frequency and length that the part is computed
    // from.
    SelectPart(*decoder, startMs, runMs);
    return decoder.release();
}

void SoundDecoder_Free(SoundDecoder* decoder) {
    if (!IsUsable(decoder, __func__))
        return;
    // kindState is plain bytes to its vector, so deleting the decoder alone would not run the
    // record's destructor.
    LeaveKind(*decoder);
    delete decoder;
}

std::size_t SoundDecoder_Decode(SoundDecoder* decoder) {
    if (!CanDecode(decoder, __func__))
        return 0;
    // Cutting the span at the limit keeps a kind, which knows nothing of endSample, from running
    // past it.
    const auto out = std::span{decoder->buffer}.first(std::min(decoder->buffer.size(), BytesToLimit(*decoder)));
    std::size_t filled = 0;
    long result = 0;
    // A kind may return less than was asked for, so it is called until the span is full, the sound
    // ends or an error occurs.
    while (filled < out.size() && (result = DecodeOrLoop(*decoder, out.subspan(filled))) > 0) {
        filled += static_cast<std::size_t>(result);
        decoder->position += static_cast<std::size_t>(result);
    }

    if (result < 0) {
        LogPrint(LogLevel::Warning, "SoundDecoder_Decode(): error decoding %s, code %ld", decoder->fileName.c_str(),
                 result);
        decoder->state = DecoderState::Error;
    } else {
        if (filled < out.size())
            LogPrint(LogLevel::Info, "SoundDecoder_Decode(): eof for %s", decoder->fileName.c_str());
        // A positive result means that the span was filled. If 100 bytes remain and the buffer
        // holds 4096, those 100 already come with EndOfData, without a further empty call.
        decoder->state = result > 0 && BytesToLimit(*decoder) > 0 ? DecoderState::Ok : DecoderState::EndOfData;
    }
    FixByteOrder(*decoder, filled);
    return filled;
}

std::size_t SoundDecoder_DecodeAll(SoundDecoder* decoder) {
    if (!CanDecode(decoder, __func__))
        return 0;
    if (decoder->looping) {
        LogPrint(LogLevel::Warning, "SoundDecoder_DecodeAll(): called for %s with looping", decoder->fileName.c_str());
        return 0;
    }

    auto& sound = decoder->buffer;
    const std::size_t growth = std::max(sound.size(), kDecoderBufferSize);
    std::size_t total = 0;
    long result = 0;
    do {
        sound.resize(total + growth);
        // At the size cap the result becomes an error, which ends the loop but keeps the bytes
        // decoded so far.
        result = total < kLargestWholeSound ? decoder->vtable->decode(*decoder, std::span{sound}.subspan(total))
                                            : kDecoderBadFile;
        total += static_cast<std::size_t>(std::max(result, 0L));
    } while (result > 0);
    sound.resize(total);
    decoder->position += total;
    FixByteOrder(*decoder, total);

    if (result < 0) {
        LogPrint(LogLevel::Warning, "SoundDecoder_DecodeAll(): error decoding %s, code %ld", decoder->fileName.c_str(),
                 result);
        decoder->state = DecoderState::Error;
        return total;
    }
    // The sound lies in buffer, outside kindState, so it outlives the old record. The error path
    // above returns earlier and keeps the file's kind.
    LeaveKind(*decoder);
    BecomeKind(*decoder, kBufferDecoder);
    decoder->position = 0;
    // The memory holds only what was decoded, so its first byte is the new start.
    decoder->startSample = 0;
    decoder->state = DecoderState::Ok;
    return total;
}

void SoundDecoder_Seek(SoundDecoder* decoder, std::uint32_t milliseconds) {
    if (!IsUsable(decoder, __func__))
        return;
    const std::uint64_t frame =
        decoder->vtable->seek(*decoder, decoder->startSample + FramesIn(*decoder, milliseconds));
    // The kind may land on another frame than the one requested, such as the start of a block, so
    // position follows the frame it returns.
    decoder->position = frame * decoder->bytesPerFrame;
    decoder->state = DecoderState::Ok;
}

void SoundDecoder_Rewind(SoundDecoder* decoder) {
    SoundDecoder_Seek(decoder, 0);
}

float SoundDecoder_GetTime(SoundDecoder* decoder) {
    if (!IsUsable(decoder, __func__))
        return 0;
    const std::uint64_t frame = decoder->position / decoder->bytesPerFrame;
    // Byte 176400 at 4 bytes a frame is frame 44100; with a start at 22050 and 22050 Hz that is 1
    // second. A position before the start gives 0.
    return static_cast<float>(frame - std::min(frame, decoder->startSample)) / static_cast<float>(decoder->frequency);
}

std::uint32_t SoundDecoder_GetFrame(SoundDecoder* decoder) {
    return IsUsable(decoder, __func__) ? decoder->vtable->getFrame(*decoder) : 0;
}

const char* SoundDecoder_GetName(const SoundDecoder* decoder) {
    return decoder != nullptr && decoder->vtable != nullptr ? decoder->vtable->getName() : "(Null)";
}
