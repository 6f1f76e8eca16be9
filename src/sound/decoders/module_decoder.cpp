#include <mikmod.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "sound/decoders/decoder_kind.h"
#include "sound/decoders/module_check.h"
#include "sound/decoders/stream_reading.h"
#include "sound/quality.h"
#include "support/byte_reader.h"
#include "support/log.h"
#include "support/owned.h"
#include "vfs/whole_file.h"

namespace {

constexpr int kMaxVoices = 8;
constexpr UBYTE kStereoSeparation = 64;

/// The library has one player for the whole process, and modules are loaded while another is being decoded.
/// This guards every call into it, and the variables below.
std::mutex libraryMutex;

/// Where the memory driver mixes to; afterwards, the part that it filled.
std::span<std::uint8_t> mixTarget;

/// The number of voices that the mixer is set up for: that of the module decoded last.
int playerVoices = 0;

/// A load stops the mixer and makes its voices anew, which would cut off the notes of the module that is playing.
/// While this is set, the driver keeps all that from the mixer.
bool loading = false;

template <auto kOperation, class Result, class... Arguments>
Result UnlessLoading(Arguments... arguments) {
    return loading ? Result() : kOperation(arguments...);
}

/// For each voice, the most samples that the mixer may advance in one step. It goes round a loop only once a step, so a
/// longer one would carry it beyond the sample. Such a note lies above the mixing frequency and has no pitch to lose.
std::array<std::uint64_t, UINT8_MAX + 1> longestSteps;

void PlayVoice(UBYTE voice, SWORD sample, ULONG start, ULONG size, ULONG loopStart, ULONG loopEnd, UWORD flags) {
    constexpr ULONG kSpareSamples = 16; // The library keeps these after the end of every sample.
    const bool loops = (flags & SF_LOOP) != 0 && loopStart < loopEnd;
    longestSteps[voice] = loops ? std::max(loopEnd - loopStart, kSpareSamples) : UINT32_MAX;
    VC_VoicePlay(voice, sample, start, size, loopStart, loopEnd, flags);
}

void SetVoiceFrequency(UBYTE voice, ULONG hertz) {
    VC_VoiceSetFrequency(voice, static_cast<ULONG>(std::min<std::uint64_t>(hertz, longestSteps[voice] * md_mixfreq)));
}

MDRIVER MakeMemoryDriver() {
    MDRIVER driver{};
    driver.Name = "Mem Buffer";
    driver.Version = "Mem Buffer driver v1.1";
    driver.Alias = "membuf";
    driver.SoftVoiceLimit = UINT8_MAX;
    driver.IsPresent = []() -> BOOL { return 1; };
    driver.Init = [] {
        md_mode |= DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
        return VC_Init();
    };
    driver.Exit = VC_Exit;
    driver.Reset = [] { return 0; };
    driver.Update = [] {
        if (!mixTarget.empty())
            mixTarget = mixTarget.first(
                VC_WriteBytes(reinterpret_cast<SBYTE*>(mixTarget.data()), static_cast<ULONG>(mixTarget.size())));
    };
    driver.SampleLoad = VC_SampleLoad;
    driver.SampleUnload = VC_SampleUnload;
    driver.FreeSampleSpace = VC_SampleSpace;
    driver.RealSampleLength = VC_SampleLength;
    driver.SetNumVoices = UnlessLoading<VC_SetNumVoices>;
    driver.PlayStart = UnlessLoading<VC_PlayStart>;
    driver.PlayStop = UnlessLoading<VC_PlayStop>;
    driver.VoiceSetVolume = VC_VoiceSetVolume;
    driver.VoiceGetVolume = VC_VoiceGetVolume;
    driver.VoiceSetFrequency = SetVoiceFrequency;
    driver.VoiceGetFrequency = VC_VoiceGetFrequency;
    driver.VoiceSetPanning = VC_VoiceSetPanning;
    driver.VoiceGetPanning = VC_VoiceGetPanning;
    driver.VoicePlay = PlayVoice;
    driver.VoiceStop = UnlessLoading<VC_VoiceStop>;
    driver.VoiceStopped = VC_VoiceStopped;
    driver.VoiceGetPosition = VC_VoiceGetPosition;
    driver.VoiceRealVolume = VC_VoiceRealVolume;
    return driver;
}

/// The library keeps what is registered for good, also across MikMod_Exit.
void RegisterOnce() {
    static MDRIVER driver{};
    if (driver.Name != nullptr)
        return;
    driver = MakeMemoryDriver();
    MikMod_RegisterDriver(&driver);
    // Only the formats that ModuleFileFlaw knows: the others' loaders are left out of reach of damaged files.
    MikMod_RegisterLoader(&load_xm);
    MikMod_RegisterLoader(&load_mod);
}

UWORD MixerMode(AudioQuality level) {
    constexpr UWORD kBase = DMODE_16BITS | DMODE_STEREO;
    if (level == AudioQuality::High)
        return kBase | DMODE_HQMIXER | DMODE_SURROUND | DMODE_INTERP;
    return level == AudioQuality::Low ? kBase | DMODE_SOFT_MUSIC : kBase | DMODE_SOFT_MUSIC | DMODE_INTERP;
}

struct StreamReader : MREADER {
    explicit StreamReader(vfo_Stream* source) : MREADER{}, stream(source) {
        Seek = [](MREADER* r, long offset, int whence) { return vfo_fseek(streamOf(r), offset, whence); };
        Tell = [](MREADER* r) -> long { return vfo_ftell(streamOf(r)); };
        Read = [](MREADER* r, void* out, std::size_t size) -> BOOL {
            return ReadExactly(streamOf(r), {static_cast<std::uint8_t*>(out), size}) ? 1 : 0;
        };
        Get = [](MREADER* r) { return vfo_fgetc(streamOf(r)); };
        Eof = [](MREADER* r) -> BOOL { return vfo_feof(streamOf(r)) ? 1 : 0; };
    }

    static vfo_Stream* streamOf(MREADER* reader) { return static_cast<StreamReader*>(reader)->stream; }

    vfo_Stream* stream;
};

/// A jump may name any position that fits in a byte, and a pattern break on the same row makes the player look that
/// position up unchecked. So the list is continued that far with end marks. False when there is no memory for it.
bool PadPositions(MODULE& module) {
    constexpr int kJumpTargets = UINT8_MAX + 1;
    constexpr UWORD kEndOfSong = UINT16_MAX;
    if (module.numpos >= kJumpTargets)
        return true;
    auto* positions = static_cast<UWORD*>(MikMod_realloc(module.positions, kJumpTargets * sizeof(UWORD)));
    if (positions == nullptr)
        return false;
    std::fill(positions + module.numpos, positions + kJumpTargets, kEndOfSong);
    module.positions = positions;
    return true;
}

/// Why the stream must not reach the library, or null; it is then at its start again.
const char* FlawOf(vfo_Stream* stream) {
    const std::optional<std::string> file = vfo_readRest(stream);
    if (!file || vfo_fseek(stream, 0, SEEK_SET) == -1)
        return std::strerror(errno);
    return ModuleFileFlaw(AsBytes(*file));
}

MODULE* LoadModule(vfo_Stream* stream) {
    StreamReader reader{stream};
    const std::lock_guard lock{libraryMutex};
    loading = true;
    MODULE* module = Player_LoadGeneric(&reader, kMaxVoices, /*curious=*/0);
    MikMod_SetNumVoices(playerVoices, -1);
    loading = false;
    return module;
}

void FreeModule(MODULE* module) {
    const std::lock_guard lock{libraryMutex};
    Player_Free(module);
}

struct Module : DecoderKind {
    static constexpr const char* kName = "MikMod";

    static bool initModule(AudioQuality quality, const DecoderFormats& /*formats*/) {
        const std::lock_guard lock{libraryMutex};
        RegisterOnce();
        md_mode = MixerMode(EffectiveQuality(quality));
        md_mixfreq = MixingFrequency(quality);
        md_reverb = EffectiveQuality(quality) == AudioQuality::High ? 1 : 0;
        md_pansep = kStereoSeparation;
        if (MikMod_Init("") == 0)
            return true;
        LogPrint(LogLevel::Error, "MikMod_Init() failed, %s", MikMod_strerror(MikMod_errno));
        return false;
    }

    static void termModule() {
        const std::lock_guard lock{libraryMutex};
        MikMod_Exit();
        playerVoices = 0;
    }

    bool open(SoundDecoder& decoder, vfo_Dir* dir, const char* name) {
        const OwnedStream stream{vfo_fopen(dir, name, "rb")};
        if (!stream)
            return fail(errno);
        if (const char* flaw = FlawOf(stream.get())) {
            LogPrint(LogLevel::Warning, "moda_Open(): could not load %s: %s", name, flaw);
            return false;
        }
        song.reset(LoadModule(stream.get()));
        if (!song || !PadPositions(*song)) {
            LogPrint(LogLevel::Warning, "moda_Open(): could not load %s", name);
            return false;
        }
        song->wrap = 0; // The end of the song is the end of the data; looping is not the kind's business.
        SoundDecoder_SetOutput(decoder, 2, 2, md_mixfreq, SoundDecoder_Formats().hostBigEndian);
        return true;
    }

    long decode(std::span<std::uint8_t> out) const {
        const std::lock_guard lock{libraryMutex};
        select();
        if (Player_Active() == 0)
            return 0;
        mixTarget = out;
        MikMod_Update();
        return std::ssize(std::exchange(mixTarget, {}));
    }

    /// A module can only start over.
    std::uint64_t seek(std::uint64_t frame) const {
        const std::lock_guard lock{libraryMutex};
        select();
        if (frame != 0)
            LogPrint(LogLevel::Debug, "moda_Seek(): non-zero seek positions not supported for mod");
        Player_SetPosition(0);
        return 0;
    }

    std::uint32_t frame() const {
        const std::lock_guard lock{libraryMutex};
        return static_cast<std::uint32_t>(song->sngpos);
    }

    void select() const {
        if (std::exchange(playerVoices, song->numvoices) != song->numvoices)
            MikMod_SetNumVoices(song->numvoices, -1);
        Player_Start(song.get());
    }

    Owned<MODULE, FreeModule> song;
};

} // namespace

constinit const SoundDecoderVtable kModuleDecoder = MakeSoundDecoderVtable<Module>();
