// The software mixer, heard through SDL's audio device.

#include <SDL.h>

#include <optional>

#include "sound/drivers/back_end.h"
#include "sound/drivers/mixer_back_end.h"
#include "sound/quality.h"

namespace {

// The mixer uses this choice for sounds recorded below the output rate; others are stepped through
// with Nearest.
mixer_Quality ResamplerFor(AudioQuality level) {
    if (level == AudioQuality::High)
        return mixer_Quality::Cubic;
    return level == AudioQuality::Low ? mixer_Quality::Nearest : mixer_Quality::Linear;
}

void CloseDevice() {
    // Closing the device ends the callback, after which the audio thread no longer enters the
    // mixer.
    SDL_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void LogDevice(const SDL_AudioSpec& device) {
    constexpr int kNameSize = 256;
    std::array<char, kNameSize> name{};
    SDL_AudioDriverName(name.data(), kNameSize);
    LogPrint(LogLevel::Info, "    using %s at %d Hz 16 bit %s, %d samples audio buffer", name.data(), device.freq,
             device.channels == 2 ? "stereo" : "mono", device.samples);
}

/// The device starts paused.
std::optional<SDL_AudioSpec> OpenDevice(AudioQuality level) {
    constexpr Uint16 kFullRateSamples = 4096;

    LogPrint(LogLevel::Info, "Initializing SDL audio subsystem.");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogPrint(LogLevel::Error, "Couldn't initialize audio subsystem: %s", SDL_GetError());
        return std::nullopt;
    }
    LogPrint(LogLevel::Info, "SDL audio subsystem initialized.");

    SDL_AudioSpec desired{};
    desired.freq = MixingFrequency(level);
    // This counts sample frames: 4096 normally and 2048 at Low.
    desired.samples = level == AudioQuality::Low ? kFullRateSamples / 2 : kFullRateSamples;
    desired.format = AUDIO_S16LSB;
    desired.channels = 2;
    // SDL calls this from its audio thread, but not before the device is unpaused at the end of
    // mixSDL_Init.
    desired.callback = mixer_MixOutput;

    LogPrint(LogLevel::Info, "Opening SDL audio device.");
    SDL_AudioSpec obtained{};
    // Passing a second spec lets SDL open the device with other values than those asked for, so
    // the result has to be checked and used from here on.
    if (SDL_OpenAudio(&desired, &obtained) != 0) {
        LogPrint(LogLevel::Error, "Unable to open audio device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::nullopt;
    }
    // A different rate is acceptable because the mixer resamples to it. The sample format must
    // match, and the mixer has layouts for one or two channels only.
    if (obtained.format != desired.format || (obtained.channels != 1 && obtained.channels != 2)) {
        LogPrint(LogLevel::Error, "Unable to obtain desired audio format.");
        CloseDevice();
        return std::nullopt;
    }
    LogDevice(obtained);
    return obtained;
}

void mixSDL_Uninit() {
    // The sources go while the mixer still works, then the device closes, and the mixer's mutexes
    // are destroyed only when no callback can want them.
    BackEnd_DestroySources();
    CloseDevice();
    MixerBackEnd_Stop();
}

} // namespace

int mixSDL_Init(AudioDriver& table, AudioQuality quality) {
    // The effective level shapes the device and the resampler, while the decoders are given the
    // quality as requested.
    const AudioQuality level = EffectiveQuality(quality);
    const auto device = OpenDevice(level);
    if (!device)
        return -1;
    // The mixer is set up from what the device delivers. A stereo device at 44100 Hz gives that
    // frequency and mixer_Format(2, 2), two channels of two bytes.
    const MixerSettings settings{.frequency = static_cast<std::uint32_t>(device->freq),
                                 .format = mixer_Format(device->channels, 2),
                                 .resampler = ResamplerFor(level)};
    if (!MixerBackEnd_Start(settings, quality)) {
        // MixerBackEnd_Start has cleaned up after itself, which leaves just the device to close.
        CloseDevice();
        return -1;
    }
    table = MixerBackEnd_Table(AudioDriverId::MixSdl, mixSDL_Uninit, [] { SDL_PauseAudio(1); });
    BackEnd_CreateSources("MixSDL stream mutex");
    // A failure has already run mixSDL_Uninit through the table, device included.
    if (!BackEnd_StartStreamDecoder())
        return -1;

    // The pause flag alone does not order anything: the lock is what shows the mixer to the audio thread.
    SDL_LockAudio();
    SDL_PauseAudio(0);
    SDL_UnlockAudio();
    return 0;
}
