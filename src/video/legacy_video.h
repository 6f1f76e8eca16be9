#pragma once

#include <cstdint>

#include "sound/music.h"
#include "video/video_player.h"
#include "video/video_resources.h"

// Cut scenes: a video centred on the screen, with optional separate music and speech. One plays at a time.

/// A cut scene together with everything that was loaded for it.
struct LegacyVideo {
    VideoRef video = nullptr;
    MusicRef audio = nullptr;
    MusicRef speech = nullptr;
};

/// Loads the cut scene and starts it; null when either fails. The caller frees it with DestroyLegacyVideo.
LegacyVideo* LoadLegacyVideo(const LegacyVideoDescriptor* descriptor);
void DestroyLegacyVideo(LegacyVideo* legacy);
bool LegacyVideoPlaying(const LegacyVideo* legacy);

/// Starts the video in place of the current one. With separate audio it runs on a timer, and goes back to its start
/// after the loop frame. The caller keeps all three references until StopLegacyVideo. Takes GraphicsMutex.
bool PlayLegacyVideo(VideoRef video, MusicRef audio, MusicRef speech, std::uint32_t loopFrame);
void StopLegacyVideo();

/// The current video while it plays, else null.
VideoRef CurrentLegacyVideo();

// ProcessVideoFrame, GetVideoPosition and SeekVideo of the current video.
bool ProcessLegacyVideo();
std::uint32_t GetLegacyVideoPosition();
bool SeekLegacyVideo(std::uint32_t milliseconds);
