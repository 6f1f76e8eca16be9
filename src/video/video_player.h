#pragma once

#include <cstdint>

// Shows a video frame by frame from the game thread, paced by its sound track or by a timer.

struct Video;

/// Owned by whoever loaded it, and freed with DestroyVideo. Every function here accepts null.
using VideoRef = Video*;

/// Readies the video decoders for the screen's pixel format. Call it again after the display has changed.
bool InitVideoPlayer();
void UninitVideoPlayer();

/// The video at a path of the content directory, or null.
VideoRef LoadVideoFile(const char* name);

/// Stops the video and frees it. False for null.
bool DestroyVideo(VideoRef video);

/// Starts the video and its sound track at a position in the current context. The caller holds GraphicsMutex.
/// False when none of it would be visible or it cannot be decoded.
bool PGX_PlayVideo(VideoRef video, int x, int y);

void StopVideo(VideoRef video);
bool VideoPlaying(VideoRef video);

/// Draws the next frame if it is due, and returns whether the video still plays. Takes GraphicsMutex.
bool ProcessVideoFrame(VideoRef video);

/// In milliseconds; 0 unless the video is playing.
std::uint32_t GetVideoPosition(VideoRef video);

/// Only a playing video that is paced by its sound track can seek.
bool SeekVideo(VideoRef video, std::uint32_t milliseconds);
