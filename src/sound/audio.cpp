/*
 * Forwards each sound operation to the function table of the running back end, translating
 * property and format names into that back end's own values on the way. While no back end runs,
 * the table holds stubs that do nothing, so callers need no null checks. Spans are split into a
 * pointer and a count for the table's plain function pointers.
 */
#include "sound/audio.h"

namespace {

// One template fits every entry of the table, because its types are deduced from the function
// pointer it initializes. The result is a zero value: false, or audio_NO_ERROR for getError.
template <class Result, class... Arguments>
Result Ignore(Arguments... /*arguments*/) {
    return Result();
}

// The name is used as an index without a check, so it has to be one of the enum's own values.
AudioDriver::Value DriverValue(AudioEnum name) {
    return audioDriverTable.values[name];
}

} // namespace

constexpr AudioDriver kIdleAudioDriver{
    .uninit = Ignore,
    .silence = Ignore,
    .getError = Ignore,
    .id = AudioDriverId::NoSound,
    .values = {},
    .genSources = Ignore,
    .deleteSources = Ignore,
    .isSource = Ignore,
    .sourcei = Ignore,
    .sourcef = Ignore,
    .sourcefv = Ignore,
    .getSourcei = Ignore,
    .getSourcef = Ignore,
    .sourceRewind = Ignore,
    .sourcePlay = Ignore,
    .sourcePause = Ignore,
    .sourceStop = Ignore,
    .sourceQueueBuffers = Ignore,
    .sourceUnqueueBuffers = Ignore,
    .genBuffers = Ignore,
    .deleteBuffers = Ignore,
    .isBuffer = Ignore,
    .getBufferi = Ignore,
    .bufferData = Ignore,
};

// A changeable copy, so that a back end can replace it. Constant initialization fills it before
// any constructor of a global runs, so a call that early still finds the stubs and no null
// pointers.
constinit AudioDriver audioDriverTable = kIdleAudioDriver;

AudioEnum audio_GetError() {
    return audioDriverTable.getError();
}

void audio_GenSources(std::span<AudioHandle> sources) {
    audioDriverTable.genSources(sources.size(), sources.data());
}

// Only the property is translated. The value passes unchanged, and is wide enough to be a buffer
// handle.
void audio_Sourcei(AudioHandle source, AudioEnum property, AudioInt value) {
    audioDriverTable.sourcei(source, DriverValue(property), value);
}

void audio_Sourcef(AudioHandle source, AudioEnum property, float value) {
    audioDriverTable.sourcef(source, DriverValue(property), value);
}

// The back end gets no length, and may read exactly the three floats of an AudioVector.
void audio_Sourcefv(AudioHandle source, AudioEnum property, const AudioVector& value) {
    audioDriverTable.sourcefv(source, DriverValue(property), value.data());
}

AudioInt audio_GetSourcei(AudioHandle source, AudioEnum property) {
    // Starts at 0 because a stub, or a back end that fails, may not write to it.
    AudioInt value = 0;
    audioDriverTable.getSourcei(source, DriverValue(property), &value);
    return value;
}

void audio_SourceRewind(AudioHandle source) {
    audioDriverTable.sourceRewind(source);
}

void audio_SourcePlay(AudioHandle source) {
    audioDriverTable.sourcePlay(source);
}

void audio_SourcePause(AudioHandle source) {
    audioDriverTable.sourcePause(source);
}

void audio_SourceStop(AudioHandle source) {
    audioDriverTable.sourceStop(source);
}

void audio_SourceQueueBuffers(AudioHandle source, std::span<const AudioHandle> buffers) {
    audioDriverTable.sourceQueueBuffers(source, buffers.size(), buffers.data());
}

// The span says how many buffers to take off the queue, and receives their handles.
void audio_SourceUnqueueBuffers(AudioHandle source, std::span<AudioHandle> buffers) {
    audioDriverTable.sourceUnqueueBuffers(source, buffers.size(), buffers.data());
}

void audio_GenBuffers(std::span<AudioHandle> buffers) {
    audioDriverTable.genBuffers(buffers.size(), buffers.data());
}

void audio_DeleteBuffers(std::span<AudioHandle> buffers) {
    audioDriverTable.deleteBuffers(buffers.size(), buffers.data());
}

AudioInt audio_GetBufferi(AudioHandle buffer, AudioEnum property) {
    AudioInt value = 0;
    audioDriverTable.getBufferi(buffer, DriverValue(property), &value);
    return value;
}

// The size goes over in bytes, not in samples or frames.
void audio_BufferData(AudioHandle buffer, AudioEnum format, std::span<const std::uint8_t> data,
                      std::uint32_t frequency) {
    audioDriverTable.bufferData(buffer, DriverValue(format), data.data(), data.size(), frequency);
}

bool audio_GetFormatInfo(AudioEnum format, int& channels, int& bytesPerSample) {
    // Relies on the four formats standing together in the enum, from MONO16 to STEREO8. STEREO8
    // gives 2 channels of 1 byte, so 2 bytes a frame.
    if (format < audio_FORMAT_MONO16 || format > audio_FORMAT_STEREO8)
        return false;
    channels = format == audio_FORMAT_STEREO16 || format == audio_FORMAT_STEREO8 ? 2 : 1;
    bytesPerSample = format == audio_FORMAT_MONO16 || format == audio_FORMAT_STEREO16 ? 2 : 1;
    return true;
}
