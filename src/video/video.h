#pragma once

// The record behind a VideoRef, for the video library's own files.

#include "graphics/geometry.h"
#include "sound/music.h"
#include "support/clock.h"
#include "support/locks.h"
#include "support/owned.h"
#include "video/video_decoder.h"
#include "video/video_resources.h"

struct PGX_Image;

struct Video {
    static constexpr std::uint32_t kNoFrame = ~std::uint32_t{0};

    Owned<VideoDecoder, VideoDecoder_Free> decoder;
    PGX_Image* image = nullptr; ///< holds the picture to show next
    Rect destination;           ///< the visible part, on the screen; pictures are drawn at its corner

    bool playing = false;
    Ticks nextFrameTime = 0;
    std::uint32_t shownFrame = kNoFrame;
    std::uint32_t loopFrame = kNoLoopFrame;
    std::int32_t lag = 0; ///< frames that the picture is ahead of the sound

    MusicRef soundTrack = nullptr;
    bool ownsSoundTrack = false;

    Owned<NamedMutex, Mutex_Destroy> guard;
    std::uint32_t audioFrame = kNoFrame; ///< whose sound is being heard; the stream decoder task sets it under `guard`
};
