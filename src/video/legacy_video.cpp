/*
 * Runs cut scenes on top of the general video player and remembers which video is current and
 * whether speech was started with it. Starting one stops its predecessor first, and the query,
 * frame and seek functions pass the remembered video on. A LegacyVideo owns its video, music and
 * speech, whereas the player here merely borrows them, so playback has to stop before they are
 * freed.
 */
#include "video/legacy_video.h"

#include <utility>

#include "graphics/display.h"
#include "graphics/graphics_lock.h"
#include "video/video.h"

namespace {

VideoRef currentVideo = nullptr;
bool speaking = false;

MusicRef LoadIfNamed(const std::string& name) {
    return name.empty() ? nullptr : LoadMusicFile(name.c_str());
}

} // namespace

LegacyVideo* LoadLegacyVideo(const LegacyVideoDescriptor* descriptor) {
    VideoRef video = descriptor != nullptr ? LoadVideoFile(descriptor->video.c_str()) : nullptr;
    if (video == nullptr)
        return nullptr;
    // Owned before playing starts, so a failed start frees all that was loaded.
    Owned<LegacyVideo, DestroyLegacyVideo> legacy{
        new LegacyVideo{video, LoadIfNamed(descriptor->audio), LoadIfNamed(descriptor->speech)}};
    return PlayLegacyVideo(video, legacy->audio, legacy->speech, descriptor->loopFrame) ? legacy.release() : nullptr;
}

void DestroyLegacyVideo(LegacyVideo* legacy) {
    if (legacy == nullptr)
        return;
    // Must come before the frees, since the current video may still use these. It stops whichever
    // cut scene is current, even if that is another one.
    StopLegacyVideo();
    DestroyVideo(legacy->video);
    FreeMusic(legacy->speech);
    FreeMusic(legacy->audio);
    delete legacy;
}

bool LegacyVideoPlaying(const LegacyVideo* legacy) {
    return legacy != nullptr && VideoPlaying(legacy->video);
}

bool PlayLegacyVideo(VideoRef video, MusicRef audio, MusicRef speech, std::uint32_t loopFrame) {
    if (video == nullptr)
        return false;
    StopLegacyVideo();
    if (audio != nullptr) {
        StopVideo(video); // which lets go of the sound track that it had
        video->soundTrack = audio;
        video->decoder->audioSynced = false;
    }
    video->loopFrame = loopFrame;

    const MutexGuard graphics{GraphicsMutex};
    // Centres the video: 320 pixels on a screen of 640 start at 160. On failure no video is
    // current and the speech has not been started.
    if (!PGX_PlayVideo(video, (ScreenWidth - video->decoder->width) / 2, (ScreenHeight - video->decoder->height) / 2))
        return false;
    currentVideo = video;
    speaking = speech != nullptr;
    PlaySpeechRef(speech);
    return true;
}

void StopLegacyVideo() {
    // Speech is stopped only if a cut scene started it, and only once.
    if (std::exchange(speaking, false))
        StopSpeechRef();
    StopVideo(std::exchange(currentVideo, nullptr));
}

VideoRef CurrentLegacyVideo() {
    return VideoPlaying(currentVideo) ? currentVideo : nullptr;
}

bool ProcessLegacyVideo() {
    return ProcessVideoFrame(currentVideo);
}

std::uint32_t GetLegacyVideoPosition() {
    return GetVideoPosition(currentVideo);
}

bool SeekLegacyVideo(std::uint32_t milliseconds) {
    return SeekVideo(currentVideo, milliseconds);
}
