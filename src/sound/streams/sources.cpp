#include "sound/streams/sources.h"

#include "sound/audio.h"

std::array<SoundSource, kSoundSourceCount>& soundSources = *new std::array<SoundSource, kSoundSourceCount>;

AudioEnum SourceState(const SoundSource& source) {
    return static_cast<AudioEnum>(audio_GetSourcei(source.handle, audio_SOURCE_STATE));
}

void StopSource(int index) {
    audio_SourceStop(SourceAt(index).handle);
    CleanSource(index);
}

void CleanSource(int index) {
    SoundSource& source = SourceAt(index);
    source.positionalObject = nullptr;
    audio_SourceRewind(source.handle);
    // Unlike unqueueing, this also frees an effect's buffer, which OpenAL would otherwise refuse to delete.
    audio_Sourcei(source.handle, audio_BUFFER, 0);
}
