/*
 * Carries out the start and stop steps that the sound back ends share, working through the live
 * driver table. A back end starts the decoders, fills the table, creates the sources and then
 * starts the stream decoder. Stopping begins with the stream decoder and ends with the idle table
 * in place. The lookup from driver values to engine names reads the same table.
 */
#include "sound/drivers/back_end.h"

#include "sound/decoders/decoder.h"
#include "sound/music.h"
#include "sound/streams/decoder_task.h"
#include "sound/streams/sources.h"
#include "sound/streams/stream.h"

bool BackEnd_StartDecoders(AudioQuality quality, LogLevel successLevel) {
    LogPrint(LogLevel::Info, "Initializing sound decoders.");
    const DecoderFormats formats;
    if (SoundDecoder_Init(quality, &formats) != 0) {
        LogPrint(LogLevel::Error, "Sound decoders initialization failed.");
        return false;
    }
    LogPrint(successLevel, "Sound decoders initialized.");
    return true;
}

void BackEnd_CreateSources(const char* mutexName) {
    for (SoundSource& source : soundSources) {
        audio_GenSources({&source.handle, 1});
        source.streamMutex = Mutex_Create(mutexName, kLockClassAudio);
    }
    SetSFXVolume(sfxVolumeScale);
    SetSpeechVolume(speechVolumeScale);
    SetMusicVolume(musicVolume);
}

bool BackEnd_StartStreamDecoder() {
    if (InitStreamDecoder() == 0)
        return true;
    LogPrint(LogLevel::Error, "Stream decoder initialization failed.");
    // The driver's own uninit undoes the sources, the output and the decoders, so a caller has
    // only to return its error.
    audioDriverTable.uninit();
    return false;
}

void BackEnd_DestroySources() {
    UninitStreamDecoder();
    for (int index = 0; index < kSoundSourceCount; ++index) {
        StopStream(index);
        SoundSource& source = SourceAt(index);
        Mutex_Destroy(source.streamMutex);
        audioDriverTable.deleteSources(1, &source.handle);
        source = SoundSource{};
    }
    // The loop still deletes through the live driver, so the idle table may replace it only now.
    audioDriverTable = kIdleAudioDriver;
}

AudioEnum BackEnd_NameOf(AudioInt value, AudioEnum first, AudioEnum last, const char* caller) {
    for (std::size_t name = first; name <= last; ++name) {
        // An engine name is the index of its driver value, so each driver must list its values in
        // the order of the names.
        if (audioDriverTable.values[name] == value)
            return static_cast<AudioEnum>(name);
    }
    if (caller != nullptr)
        LogPrint(LogLevel::Debug, "%s: unknown value %lx", caller, static_cast<unsigned long>(value));
    return audio_DRIVER_FAILURE;
}
