#pragma once

// Turns a sound file into PCM. An instance is used by one thread at a time.

#include <span>
#include <string>
#include <vector>

#include "sound/audio_enum.h"
#include "support/options.h"
#include "support/owned.h"

struct SoundDecoder;
struct vfo_Dir;

/// What the back end wants from the decoders.
struct DecoderFormats {
    bool hostBigEndian = false;
    bool wantBigEndian = false;
    AudioEnum mono8 = audio_FORMAT_MONO8;
    AudioEnum stereo8 = audio_FORMAT_STEREO8;
    AudioEnum mono16 = audio_FORMAT_MONO16;
    AudioEnum stereo16 = audio_FORMAT_STEREO16;
};

/// A kind of decoder. Write one with decoder_kind.h.
struct SoundDecoderVtable {
    const char* (*getName)();
    bool (*initModule)(AudioQuality quality, const DecoderFormats& formats);
    void (*termModule)();
    /// The bytes that an instance needs in `kindState`.
    std::size_t (*getStructSize)();
    /// Returns and clears the last error.
    int (*getError)(SoundDecoder& decoder);
    bool (*initInstance)(SoundDecoder& decoder);
    void (*termInstance)(SoundDecoder& decoder);
    /// Sets the format, the frequency and the length.
    bool (*open)(SoundDecoder& decoder, vfo_Dir* dir, const char* name);
    void (*close)(SoundDecoder& decoder);
    /// Returns the bytes produced: 0 at the end, negative on an error.
    long (*decode)(SoundDecoder& decoder, std::span<std::uint8_t> out);
    /// Returns the PCM frame reached.
    std::uint64_t (*seek)(SoundDecoder& decoder, std::uint64_t frame);
    /// A frame number of the kind's own meaning.
    std::uint32_t (*getFrame)(SoundDecoder& decoder);
};

enum class DecoderState { Ok, Error, EndOfData };

struct SoundDecoder {
    const SoundDecoderVtable* vtable = nullptr;
    AudioEnum format = audio_FORMAT_MONO16;
    std::uint32_t frequency = 0;
    float length = 0;      ///< seconds, after the start and the limit; 0 for a kind that cannot tell
    bool isNull = false;   ///< silence that stands in for a missing file
    bool needSwap = false; ///< the kind's 16-bit samples are in the wrong byte order
    std::vector<std::uint8_t> buffer;
    DecoderState state = DecoderState::Ok;
    std::uint32_t bytesPerFrame = 0;
    bool looping = false;
    vfo_Dir* dir = nullptr;
    std::string fileName;
    std::uint64_t position = 0;    ///< bytes of PCM from the start of the file
    std::uint64_t startSample = 0; ///< in PCM frames
    std::uint64_t endSample = 0;   ///< in PCM frames; 0 is no limit
    std::vector<std::byte> kindState;
};

/// Enough for a stream to be fed in small steps.
inline constexpr std::size_t kDecoderBufferSize = 4096;

/// Starts every kind. Returns 0, or 1 when the formats are null or a kind did not start.
int SoundDecoder_Init(AudioQuality quality, const DecoderFormats* formats);
void SoundDecoder_Uninit();

/// Opens a file from `startMs` on. A positive `runMs` limits the play time. Unless `runMs` is 0, a file that is missing
/// or of no known kind gives silence of that magnitude. Null, with a warning, on failure.
SoundDecoder* SoundDecoder_Load(vfo_Dir* dir, const char* name, std::size_t bufferSize, std::uint32_t startMs,
                                std::int32_t runMs);

// The rest accepts null.

void SoundDecoder_Free(SoundDecoder* decoder);

/// Fills the start of `buffer` with the next sound and returns the bytes. `state` then tells whether more will come.
std::size_t SoundDecoder_Decode(SoundDecoder* decoder);

/// Makes `buffer` the whole sound and returns its size. Unless that fails, the file is closed and the instance plays
/// from memory from then on, after a rewind.
std::size_t SoundDecoder_DecodeAll(SoundDecoder* decoder);

/// Times count from the instance's own start.
void SoundDecoder_Seek(SoundDecoder* decoder, std::uint32_t milliseconds);
void SoundDecoder_Rewind(SoundDecoder* decoder);
float SoundDecoder_GetTime(SoundDecoder* decoder);

std::uint32_t SoundDecoder_GetFrame(SoundDecoder* decoder);
const char* SoundDecoder_GetName(const SoundDecoder* decoder);

using OwnedSoundDecoder = Owned<SoundDecoder, SoundDecoder_Free>;
