/*
 * Decodes one picture ahead of time and shows it when it falls due. PGX_PlayVideo prepares the
 * image, the sound track and the first picture; from then on the game thread has to keep calling
 * ProcessVideoFrame, which waits for nextFrameTime and then takes a step paced by sound or by a
 * timer. With sound, stream callbacks write audioFrame under the guard and the pictures chase it;
 * with a timer, the decoder's setTimer callback supplies the next time. StopVideo gives up the
 * image and the sound track.
 */
#include "video/video_player.h"

#include <utility>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/graphics_lock.h"
#include "graphics/image.h"
#include "resources/directories.h"
#include "sound/decoders/decoder.h"
#include "sound/milliseconds.h"
#include "sound/streams/stream_sample.h"
#include "support/log.h"
#include "video/video.h"

namespace {

constexpr int kSoundTrackPriority = 1;

/// A picture further from the sound than this jumps to it.
constexpr std::uint32_t kMaxDrift = 8;

/// A negative delay gives a time in the past.
Ticks TimeAfter(Ticks time, int milliseconds) {
    // The tick rate is cast to int so that the product with a negative delay stays negative until
    // the final cast.
    return time + static_cast<Ticks>(milliseconds * static_cast<int>(kTicksPerSecond) / kMillisecondsPerSecond);
}

Video& VideoOf(VideoDecoder& decoder) {
    return *static_cast<Video*>(decoder.callbackData);
}

// The canvas stays locked from beginFrame to endFrame, and the rows handed out between them belong
// to the video's one image, so that image must exist before anything is decoded.
constexpr VideoCallbacks kDrawIntoImage{
    .beginFrame = [](VideoDecoder& d) { PGX_DrawCanvas_Lock(VideoOf(d).image->normal); },
    .endFrame = [](VideoDecoder& d) { PGX_DrawCanvas_Unlock(VideoOf(d).image->normal); },
    .getPixelRow = [](VideoDecoder& d, int row) { return PGX_DrawCanvas_GetLine(VideoOf(d).image->normal, row); },
    .getTicks = [](VideoDecoder& /*d*/) { return Time_Milliseconds(); },
    .setTimer = [](VideoDecoder& d, int delay) { VideoOf(d).nextFrameTime = TimeAfter(Time_Now(), delay); },
};

Video& VideoOf(StreamSample& soundTrack) {
    return *static_cast<Video*>(StreamSample_GetUserData(soundTrack));
}

// The stream callbacks write audioFrame while StepWithSound reads it through AudioFrame, so both
// sides take the guard.
void SetAudioFrame(StreamSample& soundTrack, std::uintptr_t frame) {
    Video& video = VideoOf(soundTrack);
    const MutexGuard lock{video.guard.get()};
    video.audioFrame = static_cast<std::uint32_t>(frame);
}

std::uint32_t AudioFrame(const Video& video) {
    const MutexGuard lock{video.guard.get()};
    return video.audioFrame;
}

/// Each buffer is tagged with the frame that its sound ends in, and reports that when it has been played.
constexpr StreamCallbacks kReportAudioFrame{
    .onStartStream =
        [](StreamSample& s) {
            SetAudioFrame(s, SoundDecoder_GetFrame(s.decoder));
            return true;
        },
    .onEndStream = [](StreamSample& s) { SetAudioFrame(s, VideoOf(s).decoder->frameCount); },
    .onTaggedBuffer = [](StreamSample& s, BufferTag& tag) { SetAudioFrame(s, tag.data); },
    .onQueueBuffer = [](StreamSample& s,
                        AudioHandle buffer) { TagBuffer(s, buffer, SoundDecoder_GetFrame(s.decoder)); },
};

// The position counts from the corner of the context's clip rectangle: a corner of (10, 20) and a
// position of (5, 5) put the picture at (15, 25) on the screen. False means that nothing of it
// would show.
bool PlaceOnScreen(Video& video, Point position) {
    Rect clip = kWholeScreen;
    Context_GetClipRect(clip);
    const Rect target{clip.corner + position, {video.decoder->width, video.decoder->height}};
    return IntersectRect(clip, kWholeScreen, clip) != 0 && IntersectRect(target, clip, video.destination) != 0;
}

bool PrepareSoundTrack(Video& video) {
    // A track that is already set is used as it is and stays the property of whoever set it. One
    // loaded here comes from the video's own file and is freed by StopVideo.
    if (video.soundTrack == nullptr) {
        video.soundTrack = LoadMusicFile(video.decoder->fileName.c_str());
        video.ownsSoundTrack = true;
    }
    // A video paced by a timer goes on even when no track could be loaded.
    if (!video.decoder->audioSynced)
        return true;
    if (video.soundTrack == nullptr) {
        LogPrint(LogLevel::Warning, "PGX_PlayVideo: Cannot load sound-track for audio-synced video");
        return false;
    }
    StopMusic(video.soundTrack); // Its callbacks may only change while it is not playing.
    StreamSample_SetCallbacks(*video.soundTrack->sample, &kReportAudioFrame);
    StreamSample_SetUserData(*video.soundTrack->sample, &video);
    return true;
}

void ShowPicture(Video& video) {
    video.shownFrame = video.decoder->currentFrame;
    {
        const MutexGuard graphics{GraphicsMutex};
        // The destination is already in screen coordinates, so no context may shift or clip it
        // again.
        const ContextScope unclipped{nullptr};
        const Point at = video.destination.corner;
        DCQ_PushImage(video.image, at.x, at.y, 0, ScaleMethod::None, nullptr, DrawMode{}, Screen::Main);
    }
    SyncWithRenderer(); // The next picture is decoded into the same image.
}

/// Returns whether the video goes on.
bool StepWithSound(Video& video) {
    const Ticks now = Time_Now();
    VideoDecoder& decoder = *video.decoder;
    const std::uint32_t heard = AudioFrame(video);
    // The end of the stream reports frameCount, and that is what stops the video here.
    if (heard >= decoder.frameCount)
        return false;

    // Unsigned on purpose: during the first frames, while the sound is still settling, every step jumps to it.
    const std::uint32_t expected = video.shownFrame - static_cast<std::uint32_t>(video.lag);
    // With frame 100 shown last and a lag of 2, frame 98 is expected: hearing 91 to 106 keeps the
    // pace, while 90 or 107 makes the pictures jump.
    if (heard <= expected - kMaxDrift || heard > expected + kMaxDrift) {
        video.lag = 0;
        VideoDecoder_SeekFrame(decoder, heard);
        if (VideoDecoder_Decode(decoder) < 0)
            return false;
    } else {
        // Shown 100 and heard 99 give a lag of 2; heard 96 gives 5, and heard 102 gives -1.
        video.lag = static_cast<std::int32_t>(video.shownFrame - heard + 1);
    }
    ShowPicture(video);

    // At a lag of 2 this is the plain wait; more slows the pictures down and less speeds them up.
    const int wait = decoder.frameWaitMs;
    // For a wait of 60 ms, a lag of 2 gives 60 + 20 - 20 = 60, a lag of 5 gives 90 and a lag of -1
    // gives 30. It counts from the start of the step, so decoding time does not add to it.
    video.nextFrameTime = TimeAfter(now, wait + video.lag * wait / 6 - wait / 3);

    // When the pictures run out first, the last one stays until the sound has ended.
    return VideoDecoder_Decode(decoder) >= 0;
}

bool StepWithTimer(Video& video) {
    ShowPicture(video);
    // With a loop frame of 59, the picture decoded after frame 59 is frame 0. Unlike the step with
    // sound, this one ends the video as soon as there are no more pictures.
    if (video.shownFrame == video.loopFrame)
        VideoDecoder_SeekFrame(*video.decoder, 0);
    return VideoDecoder_Decode(*video.decoder) > 0;
}

} // namespace

bool InitVideoPlayer() {
    const CanvasFormat screen = PGX_DrawCanvas_GetScreenFormat();
    return VideoDecoder_Init(0, screen.bitsPerPixel, screen.redMask, screen.greenMask, screen.blueMask, 0);
}

void UninitVideoPlayer() {
    VideoDecoder_Uninit();
}

VideoRef LoadVideoFile(const char* name) {
    VideoDecoder* decoder = name != nullptr ? VideoDecoder_Load(ContentDirHandle, name) : nullptr;
    if (decoder == nullptr)
        return nullptr;
    auto* video = new Video;
    video->decoder.reset(decoder);
    video->guard.reset(Mutex_Create("video guard", kLockClassVideo));
    return video;
}

bool DestroyVideo(VideoRef video) {
    if (video == nullptr)
        return false;
    // The track must stop before the guard and the decoder are destroyed, because its callbacks
    // use both.
    StopVideo(video);
    delete video;
    return true;
}

bool PGX_PlayVideo(VideoRef video, int x, int y) {
    if (video == nullptr || !PlaceOnScreen(*video, {x, y}))
        return false;
    VideoDecoder& decoder = *video->decoder;
    // The callbacks, their data and the image come before the first decode, which already writes
    // through them.
    decoder.callbacks = kDrawIntoImage;
    decoder.callbackData = video;
    if (video->image == nullptr)
        video->image = PGX_DrawImage_New_ForScreen(decoder.width, decoder.height, false);
    if (!PrepareSoundTrack(*video) || VideoDecoder_Decode(decoder) < 0)
        return false;

    // Reset before the music starts, since the stream callbacks then begin to report into
    // audioFrame.
    video->shownFrame = video->audioFrame = Video::kNoFrame;
    video->lag = 0;
    video->playing = true;
    // A track that sets the pace is not looped: its end has to be reported for the video to
    // finish.
    PlayMusic(video->soundTrack, !decoder.audioSynced && video->loopFrame != kNoLoopFrame, kSoundTrackPriority);
    if (decoder.audioSynced)
        video->nextFrameTime = Time_Now();
    return true;
}

void StopVideo(VideoRef video) {
    if (video == nullptr)
        return;
    // Does not depend on the video playing, because a start that failed midway can leave an image
    // and a sound track behind.
    video->playing = false;
    MusicRef soundTrack = std::exchange(video->soundTrack, nullptr);
    StopMusic(soundTrack);
    if (std::exchange(video->ownsSoundTrack, false))
        FreeMusic(soundTrack);
    // Deleted through the draw queue, so that draws of the image queued earlier come first.
    DCQ_PushDeleteImage(std::exchange(video->image, nullptr));
}

bool VideoPlaying(VideoRef video) {
    return video != nullptr && video->playing;
}

bool ProcessVideoFrame(VideoRef video) {
    if (!VideoPlaying(video))
        return false;
    if (TicksSince(video->nextFrameTime) >= 0)
        video->playing = video->decoder->audioSynced ? StepWithSound(*video) : StepWithTimer(*video);
    return video->playing;
}

std::uint32_t GetVideoPosition(VideoRef video) {
    return VideoPlaying(video) ? MillisecondsOf(video->decoder->currentTime) : 0;
}

bool SeekVideo(VideoRef video, std::uint32_t milliseconds) {
    if (!VideoPlaying(video) || !video->decoder->audioSynced)
        return false;
    // Moves the sound alone. The pictures follow at the next step, which finds the drift too large
    // and seeks the decoder to the frame heard.
    SeekMusic(video->soundTrack, milliseconds);
    Thread_Yield();
    return true;
}
