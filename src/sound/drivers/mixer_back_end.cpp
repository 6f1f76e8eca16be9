/*
 * Builds the driver table for back ends that run on the software mixer, and starts and stops the
 * mixer together with the decoders. Most table entries go straight to the mixer; errors and source
 * states pass through wrappers that turn mixer values into engine names. Both users of the table
 * share these wrappers, which look at the live driver's id to choose their log text. The caller
 * stops whatever drives the mixing before it stops the mixer.
 */
#include "sound/drivers/mixer_back_end.h"

#include "sound/decoders/decoder.h"
#include "sound/drivers/back_end.h"
#include "sound/streams/decoder_task.h"

namespace {

// clang-format off
constexpr std::array<AudioDriver::Value, kAudioEnumCount> kMixerValues{
    MIX_NO_ERROR, MIX_INVALID_NAME, MIX_INVALID_ENUM, MIX_INVALID_VALUE, MIX_INVALID_OPERATION, MIX_OUT_OF_MEMORY,
    MIX_DRIVER_FAILURE,
    MIX_POSITION, MIX_LOOPING, MIX_BUFFER, MIX_GAIN, MIX_SOURCE_STATE, MIX_BUFFERS_QUEUED, MIX_BUFFERS_PROCESSED,
    MIX_INITIAL, MIX_STOPPED, MIX_PLAYING, MIX_PAUSED,
    MIX_FREQUENCY, MIX_BITS, MIX_CHANNELS, MIX_SIZE,
    mixer_Format(1, 2), mixer_Format(2, 2), mixer_Format(1, 1), mixer_Format(2, 1),
};
// clang-format on

bool IsNoSound() {
    return audioDriverTable.id == AudioDriverId::NoSound;
}

AudioEnum GetError() {
    // Reading the mixer's error also clears it, so a second call in a row reports audio_NO_ERROR.
    return BackEnd_NameOf(mixer_GetError(), audio_NO_ERROR, audio_OUT_OF_MEMORY,
                          IsNoSound() ? "noSound_GetError" : "mixSDL_GetError");
}

void GetSourcei(AudioHandle source, AudioDriver::Value property, AudioInt* value) {
    mixer_GetSourcei(source, property, value);
    // Only the state is an enumerated answer that needs translating, for example MIX_PLAYING to
    // audio_PLAYING. Other properties are handed on as the mixer gave them.
    if (property == MIX_SOURCE_STATE && value != nullptr)
        *value = BackEnd_NameOf(*value, audio_INITIAL, audio_PAUSED, IsNoSound() ? "noSound_GetSourcei()" : nullptr);
}

} // namespace

AudioDriver MixerBackEnd_Table(AudioDriverId id, void (*uninit)(), void (*silence)()) {
    return {
        .uninit = uninit,
        .silence = silence,
        .getError = GetError,
        .id = id,
        .values = kMixerValues,
        .genSources = mixer_GenSources,
        .deleteSources = mixer_DeleteSources,
        .isSource = mixer_IsSource,
        .sourcei = mixer_Sourcei,
        .sourcef = mixer_Sourcef,
        .sourcefv = kIdleAudioDriver.sourcefv, // Positions mean nothing to the mixer.
        .getSourcei = GetSourcei,
        .getSourcef = mixer_GetSourcef,
        .sourceRewind = mixer_SourceRewind,
        .sourcePlay = mixer_SourcePlay,
        .sourcePause = mixer_SourcePause,
        .sourceStop = mixer_SourceStop,
        .sourceQueueBuffers = mixer_SourceQueueBuffers,
        .sourceUnqueueBuffers = mixer_SourceUnqueueBuffers,
        .genBuffers = mixer_GenBuffers,
        .deleteBuffers = mixer_DeleteBuffers,
        .isBuffer = mixer_IsBuffer,
        .getBufferi = mixer_GetBufferi,
        .bufferData = mixer_BufferData,
    };
}

bool MixerBackEnd_Start(const MixerSettings& settings, AudioQuality quality) {
    LogPrint(LogLevel::Info, "Initializing mixer.");
    if (!mixer_Init(settings.frequency, settings.format, settings.resampler, settings.flags)) {
        // This takes the error out of the mixer, so a later query will not see it again.
        LogPrint(LogLevel::Error, "Mixer initialization failed: %x", mixer_GetError());
        return false;
    }
    LogPrint(LogLevel::Info, "Mixer initialized.");
    mixer_SetBuffersPlayedHook(WakeStreamDecoder);
    StreamDecoder_WakeOnPlayedBuffers(true);
    if (BackEnd_StartDecoders(quality))
        return true;
    // The decoders did not start, so only the wake-ups and the mixer are undone, in reverse order.
    StreamDecoder_WakeOnPlayedBuffers(false);
    mixer_Uninit();
    return false;
}

void MixerBackEnd_Stop() {
    // The wake-ups are turned off while the mixer still exists, the same order as in the failure
    // path of the start.
    StreamDecoder_WakeOnPlayedBuffers(false);
    mixer_Uninit();
    SoundDecoder_Uninit();
}
