// OpenAL in place of the software mixer: the one back end that places sounds in space.

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "sound/decoders/decoder.h"
#include "sound/drivers/back_end.h"
#include "sound/streams/sources.h"

namespace {

using Value = AudioDriver::Value;

// clang-format off
constexpr std::array<Value, kAudioEnumCount> kOpenAlValues{
    AL_NO_ERROR, AL_INVALID_NAME, AL_INVALID_ENUM, AL_INVALID_VALUE, AL_INVALID_OPERATION, AL_OUT_OF_MEMORY,
    audio_DRIVER_FAILURE,
    AL_POSITION, AL_LOOPING, AL_BUFFER, AL_GAIN, AL_SOURCE_STATE, AL_BUFFERS_QUEUED, AL_BUFFERS_PROCESSED,
    AL_INITIAL, AL_STOPPED, AL_PLAYING, AL_PAUSED,
    AL_FREQUENCY, AL_BITS, AL_CHANNELS, AL_SIZE,
    AL_FORMAT_MONO16, AL_FORMAT_STEREO16, AL_FORMAT_MONO8, AL_FORMAT_STEREO8,
};
// clang-format on

ALCdevice* device = nullptr;
// Null whenever no context exists, which lets CloseDevice serve a half-finished OpenDevice too.
ALCcontext* context = nullptr;

/// Calls an OpenAL function with our wider handles, counts and values narrowed to its own types.
template <auto kFunction, class Result, class... Arguments>
Result Narrowed(Arguments... arguments) {
    // The generic lambda deduces the parameter types from the function pointer, and each argument
    // is cast to the type at its own position. For alSourcei, a handle becomes an ALuint and the
    // property an ALenum. The casts do not check ranges, so a value too large for the OpenAL type
    // is cut down silently.
    return [&]<class R, class... Parameters>(R (*function)(Parameters...)) {
        return static_cast<Result>(function(static_cast<Parameters>(arguments)...));
    }(kFunction);
}

/// The same for a function whose last two arguments are a count and an array of names, which it may fill.
template <auto kFunction, class Handle, class... Leading>
void WithNames(std::span<Handle> handles, Leading... leading) {
    // OpenAL names are narrower than our handles, so the caller's array cannot be passed on
    // directly. The copy goes in filled, as deleting and queueing read it, and comes back out for
    // generating and unqueueing, which write it.
    std::vector<ALuint> names(handles.begin(), handles.end());
    Narrowed<kFunction, void>(leading..., names.size(), names.data());
    // An array of const handles is input only, and nothing is copied back to it.
    if constexpr (!std::is_const_v<Handle>)
        std::ranges::copy(names, handles.begin());
}

template <auto kFunction>
void OnObjects(std::size_t count, AudioHandle* handles) {
    // Deleting also copies the names back, but OpenAL leaves them as they were. The caller's
    // handles therefore keep their old numbers, whereas mixer_DeleteBuffers sets them to 0.
    WithNames<kFunction>(std::span{handles, count});
}

template <auto kFunction, class Handle>
void OnQueue(AudioHandle source, std::size_t count, Handle* buffers) {
    // The source goes last here because WithNames takes the leading arguments after the span;
    // OpenAL still receives it first.
    WithNames<kFunction>(std::span{buffers, count}, source);
}

template <auto kFunction>
void GetInteger(AudioHandle object, Value property, AudioInt* value) {
    // If OpenAL rejects the query and writes nothing, the caller receives this 0 and not an
    // uninitialized number.
    ALint result = 0;
    Narrowed<kFunction, void>(object, property, &result);
    *value = result;
}

AudioEnum openAL_GetError() {
    return BackEnd_NameOf(alGetError(), audio_NO_ERROR, audio_OUT_OF_MEMORY, "openAL_GetError");
}

void openAL_GetSourcei(AudioHandle source, Value property, AudioInt* value) {
    GetInteger<alGetSourcei>(source, property, value);
    // The state is replaced by the engine's name, so AL_PAUSED reaches the caller as audio_PAUSED.
    // A state outside the range becomes audio_DRIVER_FAILURE.
    if (property == AL_SOURCE_STATE)
        *value = BackEnd_NameOf(*value, audio_INITIAL, audio_PAUSED, "openAL_GetSourcei()");
}

void CloseDevice() {
    // A context must not be current when it is destroyed, and the device may be closed only after
    // its contexts are gone.
    alcMakeContextCurrent(nullptr);
    if (context != nullptr)
        alcDestroyContext(std::exchange(context, nullptr));
    alcCloseDevice(std::exchange(device, nullptr));
}

bool OpenDevice() {
    LogPrint(LogLevel::Info, "Initializing OpenAL.");
    // A null name asks for the system's default device.
    device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        LogPrint(LogLevel::Error, "Couldn't initialize OpenAL: %d", alcGetError(nullptr));
        return false;
    }
    context = alcCreateContext(device, nullptr);
    if (context == nullptr) {
        LogPrint(LogLevel::Error, "Couldn't create OpenAL context: %d", alcGetError(device));
        // The context is null here, so this just closes the device.
        CloseDevice();
        return false;
    }
    // OpenAL calls act on the current context, so even the version strings below can be read only
    // after this.
    alcMakeContextCurrent(context);
    LogPrint(LogLevel::Info,
             "OpenAL initialized.\n    version:     %s\n    vendor:      %s\n    renderer:    %s\n    device:      %s",
             alGetString(AL_VERSION), alGetString(AL_VENDOR), alGetString(AL_RENDERER),
             alcGetString(device, ALC_DEVICE_SPECIFIER));
    return true;
}

/// The listener stands still at the origin, with every source straight ahead.
void ArrangeScene() {
    constexpr AudioVector kZero{};
    // In OpenAL's right-handed axes negative z points forward, so this is one unit in front of the
    // listener.
    constexpr AudioVector kAhead{0, 0, -1};
    // The first three numbers are the direction faced and the last three the direction of up.
    constexpr std::array<float, 6> kFacingAheadUpright{0, 0, -1, 0, 1, 0};

    alListenerfv(AL_POSITION, kZero.data());
    alListenerfv(AL_VELOCITY, kZero.data());
    alListenerfv(AL_ORIENTATION, kFacingAheadUpright.data());
    for (const SoundSource& source : soundSources) {
        const auto name = static_cast<ALuint>(source.handle);
        alSourcei(name, AL_LOOPING, AL_FALSE);
        alSourcefv(name, AL_POSITION, kAhead.data());
        alSourcefv(name, AL_VELOCITY, kZero.data());
        // A zero direction makes the source radiate equally to all sides.
        alSourcefv(name, AL_DIRECTION, kZero.data());
    }
    // Without positional effects, distance must not change loudness, so attenuation is switched
    // off altogether.
    alDistanceModel(opt_positionalsfx ? AL_INVERSE_DISTANCE : AL_NONE);
}

void openAL_Uninit() {
    // Deleting the sources needs a current context, so the device is closed after them. The
    // decoders go last, when no stream can use them.
    BackEnd_DestroySources();
    CloseDevice();
    SoundDecoder_Uninit();
}

// Silencing works on the listener's gain, which scales everything heard, so the sources keep their
// own gains. The captureless lambda and the template instances all convert to plain function
// pointers, which keeps the table constexpr.
constexpr AudioDriver kOpenAlDriver{
    .uninit = openAL_Uninit,
    .silence = [] { alListenerf(AL_GAIN, 0); },
    .getError = openAL_GetError,
    .id = AudioDriverId::OpenAl,
    .values = kOpenAlValues,
    .genSources = OnObjects<alGenSources>,
    .deleteSources = OnObjects<alDeleteSources>,
    .isSource = Narrowed<alIsSource>,
    .sourcei = Narrowed<alSourcei>,
    .sourcef = Narrowed<alSourcef>,
    .sourcefv = Narrowed<alSourcefv>,
    .getSourcei = openAL_GetSourcei,
    .getSourcef = Narrowed<alGetSourcef>,
    .sourceRewind = Narrowed<alSourceRewind>,
    .sourcePlay = Narrowed<alSourcePlay>,
    .sourcePause = Narrowed<alSourcePause>,
    .sourceStop = Narrowed<alSourceStop>,
    .sourceQueueBuffers = OnQueue<alSourceQueueBuffers>,
    .sourceUnqueueBuffers = OnQueue<alSourceUnqueueBuffers>,
    .genBuffers = OnObjects<alGenBuffers>,
    .deleteBuffers = OnObjects<alDeleteBuffers>,
    .isBuffer = Narrowed<alIsBuffer>,
    .getBufferi = GetInteger<alGetBufferi>,
    .bufferData = Narrowed<alBufferData>,
};

} // namespace

int openAL_Init(AudioDriver& table, AudioQuality quality) {
    if (!OpenDevice())
        return -1;
    // Logged as an error only to be kept for the exit box, where it shows that OpenAL itself came up.
    if (!BackEnd_StartDecoders(quality, LogLevel::Error)) {
        // No source has been created and the table is untouched, so the device is all there is to
        // undo.
        CloseDevice();
        return -1;
    }
    // The table has to be filled first, because creating the sources already calls through it.
    // ArrangeScene in turn needs the handles made there.
    table = kOpenAlDriver;
    BackEnd_CreateSources("OpenAL stream mutex");
    ArrangeScene();
    // On failure the stream decoder step has already run openAL_Uninit, so nothing may be closed a
    // second time here.
    return BackEnd_StartStreamDecoder() ? 0 : -1;
}
