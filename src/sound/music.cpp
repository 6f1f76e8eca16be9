/*
 * Loads music files as streaming samples and plays them on two sources, one for music and one for
 * speech. For each source a pointer records what was last started on it, and is read and written
 * under that source's stream mutex. The calls that stop, query, seek, pause or resume music
 * compare their argument with that pointer first. FreeMusic has to clear both sources before the
 * decoder and sample can go. The volume takes no stream mutex: it lives in an atomic and in the
 * gain of the source.
 */
#include "sound/music.h"

#include <string>

#include "resources/directories.h"
#include "resources/res_file.h"
#include "resources/resource_index.h"
#include "sound/audio.h"
#include "sound/decoders/decoder.h"
#include "sound/sound_resources.h"
#include "sound/streams/music_fade.h"
#include "sound/streams/sources.h"
#include "sound/streams/stream.h"
#include "support/log.h"
#include "support/quit_request.h"

std::atomic<int> musicVolume = kNormalMusicVolume;

namespace {

/// Well over a second of sound, so that a late turn of the stream decoder task starves nothing.
constexpr std::size_t kMusicBufferCount = 64;
constexpr std::size_t kLongestPath = 255;

// Each is guarded by the stream mutex of its source.
MusicRef currentMusic = nullptr;
MusicRef currentSpeech = nullptr;

// The caller holds the music source's mutex. Null never matches: either nothing is current and the
// first test fails, or the current pointer differs from null.
bool IsCurrent(MusicRef music) {
    return currentMusic != nullptr && (music == currentMusic || music == kAnyMusic);
}

bool IsLoaded(MusicRef music) {
    return music != nullptr && music != kAnyMusic;
}

std::string CutPath(std::string_view path) {
    return std::string{path.substr(0, kLongestPath)};
}

// Source and pointer are tested apart because they can disagree: PlayTrack uses the speech source
// without touching currentSpeech.
void TakeOffSource(MusicRef music, int index, MusicRef& current) {
    const StreamGuard lock{index};
    if (SourceAt(index).sample == music->sample)
        StopStream(index);
    if (current == music)
        current = nullptr;
}

} // namespace

MusicRef _GetMusicData(ResFile* /*file*/, std::size_t /*length*/) {
    // CurrentLoadPath must be set by now, as a string_view cannot be made from a null pointer.
    const std::string path = CutPath(CurrentLoadPath);
    CheckMusicResName(path.c_str());
    LogPrint(LogLevel::Info, "_GetMusicData(): loading %s", path.c_str());
    SoundDecoder* decoder = SoundDecoder_Load(ContentDirHandle, path.c_str(), kDecoderBufferSize, 0, 0);
    if (decoder == nullptr) {
        LogPrint(LogLevel::Warning, "_GetMusicData(): couldn't load %s", path.c_str());
        return nullptr;
    }
    LogPrint(LogLevel::Info, "    decoder: %s, rate %d format %x", SoundDecoder_GetName(decoder),
             static_cast<int>(decoder->frequency), decoder->format);
    return new Music{StreamSample_Create(decoder, kMusicBufferCount, nullptr)};
}

MusicRef GetMusicResource(const char* key) {
    return Res_take<Music>(key, {kMusicResourceType});
}

MusicRef LoadMusicFile(const char* path) {
    // The loader takes its path from the global CurrentLoadPath, so a second load is refused while
    // one is under way.
    if (path == nullptr || CurrentLoadPath != nullptr)
        return nullptr;
    // The cut path is a temporary that lives to the end of this statement, so the pointer
    // CheckMusicResName passes through stays valid during the load. A missing file only causes a
    // warning there; the load is still tried.
    return LoadFileDirectly(ContentDirHandle, CheckMusicResName(CutPath(path).c_str()), _GetMusicData);
}

const char* CheckMusicResName(const char* name) {
    if (!FileExistsInDir(ContentDirHandle, name))
        LogPrint(LogLevel::Warning, "Requested track '%s' not found.", name);
    return name;
}

bool FreeMusic(MusicRef music) {
    if (!IsLoaded(music))
        return false;
    // Both sources let go before anything is freed, or a stream could go on reading from a dead
    // decoder. The decoder then goes before the sample, through which it is reached.
    TakeOffSource(music, kMusicSource, currentMusic);
    TakeOffSource(music, kSpeechSource, currentSpeech);
    SoundDecoder_Free(music->sample->decoder);
    StreamSample_Destroy(music->sample);
    delete music;
    return true;
}

void PlayMusic(MusicRef music, bool looping, int /*priority*/) {
    if (!IsLoaded(music))
        return;
    const StreamGuard lock{kMusicSource};
    PlayStream(music->sample, kMusicSource, {.looping = looping, .scope = true});
    currentMusic = music;
}

void StopMusic(MusicRef music) {
    const StreamGuard lock{kMusicSource};
    // Tested under the lock, so that the music cannot be replaced between the test and the stop.
    if (!IsCurrent(music))
        return;
    StopStream(kMusicSource);
    currentMusic = nullptr;
}

bool MusicPlaying(MusicRef music) {
    const StreamGuard lock{kMusicSource};
    // currentMusic stays set when music runs out by itself, so the stream has to be asked too.
    return IsCurrent(music) && PlayingStream(kMusicSource);
}

void SeekMusic(MusicRef music, std::uint32_t milliseconds) {
    const StreamGuard lock{kMusicSource};
    if (IsCurrent(music))
        SeekStream(kMusicSource, milliseconds);
}

void PauseMusic(MusicRef music) {
    const StreamGuard lock{kMusicSource};
    if (IsCurrent(music))
        PauseStream(kMusicSource);
}

void ResumeMusic(MusicRef music) {
    const StreamGuard lock{kMusicSource};
    if (IsCurrent(music))
        ResumeStream(kMusicSource);
}

void SetMusicVolume(int volume) {
    musicVolume = volume;
    // A volume of 160 gives 160 / 255, about 0.63, times the scale. The cast comes first, or the
    // integer division would give 0 for everything below 255.
    audio_Sourcef(SourceAt(kMusicSource).handle, audio_GAIN,
                  static_cast<float>(volume) / kMaxVolume * musicVolumeScale);
}

Ticks FadeMusic(int volume, int ticks) {
    // Only the low 16 bits decide the sign: 40000 ticks read as -25536, so the volume is set at
    // once.
    if (QuitRequested || static_cast<std::int16_t>(ticks) < 0)
        ticks = 0;
    // The time returned is one tick past the fade: 60 ticks begun at 1000 give 1061. If no fade is
    // set up, the volume is set directly and the time is now.
    if (SetMusicStreamFade(ticks, volume))
        return Time_Now() + static_cast<Ticks>(ticks) + 1;
    SetMusicVolume(volume);
    return Time_Now();
}

void PlaySpeechRef(MusicRef speech) {
    if (!IsLoaded(speech))
        return;
    const StreamGuard lock{kSpeechSource};
    PlayStream(speech->sample, kSpeechSource, {});
    currentSpeech = speech;
}

void StopSpeechRef() {
    const StreamGuard lock{kSpeechSource};
    // With no speech started from here, the source may be carrying the speech track, which has to
    // play on.
    if (currentSpeech == nullptr)
        return;
    StopStream(kSpeechSource);
    currentSpeech = nullptr;
}

void SetSpeechVolume(float gain) {
    audio_Sourcef(SourceAt(kSpeechSource).handle, audio_GAIN, gain);
}
