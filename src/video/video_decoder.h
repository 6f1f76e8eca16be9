#pragma once

// Turns a video file into pictures, written straight into rows that the player provides.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct VideoDecoder;
struct vfo_Dir;

/// Where an 8-bit channel goes in a pixel: `value >> loss << shift`.
struct PixelChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    int loss = 0;
};

struct VideoScreenFormat {
    int bitsPerPixel = 0;
    int bytesPerPixel = 0;
    PixelChannel red;
    PixelChannel green;
    PixelChannel blue;
    PixelChannel alpha;
};

/// A kind of decoder.
struct VideoDecoderVtable {
    const char* (*getName)();
    bool (*initModule)(int flags);
    void (*termModule)();
    /// The bytes that an instance needs in `kindState`.
    std::size_t (*getStructSize)();
    int (*getError)(VideoDecoder& decoder);
    bool (*initInstance)(VideoDecoder& decoder, const VideoScreenFormat& format);
    void (*termInstance)(VideoDecoder& decoder);
    /// Sets the size, the length, the frame count and the wait.
    bool (*open)(VideoDecoder& decoder, vfo_Dir* dir, const char* name);
    void (*close)(VideoDecoder& decoder);
    /// 1 when a picture was made, 0 when there are no more, negative on an error.
    int (*decodeNext)(VideoDecoder& decoder);
    // Both return what they reached.
    std::uint32_t (*seekFrame)(VideoDecoder& decoder, std::uint32_t frame);
    float (*seekTime)(VideoDecoder& decoder, float seconds);
    // Of the frame that would be decoded next.
    std::uint32_t (*getFrame)(VideoDecoder& decoder);
    float (*getTime)(VideoDecoder& decoder);
};

/// The player sets all of them before it decodes.
struct VideoCallbacks {
    void (*beginFrame)(VideoDecoder& decoder) = nullptr;
    void (*endFrame)(VideoDecoder& decoder) = nullptr;
    /// Only between the two above.
    void* (*getPixelRow)(VideoDecoder& decoder, int row) = nullptr;
    /// In milliseconds.
    std::uint32_t (*getTicks)(VideoDecoder& decoder) = nullptr;
    /// Says when the next frame is due, unless the video is paced by its sound.
    void (*setTimer)(VideoDecoder& decoder, int milliseconds) = nullptr;
};

enum class VideoDecodeState { Ok, Error, End };

struct VideoDecoder {
    const VideoDecoderVtable* vtable = nullptr;
    VideoScreenFormat format;
    int width = 0;
    int height = 0;
    float length = 0; ///< seconds
    std::uint32_t frameCount = 0;
    int frameWaitMs = 0;
    bool audioSynced = false; ///< paced by its sound track, not by a timer

    VideoCallbacks callbacks;
    void* callbackData = nullptr;

    VideoDecodeState state = VideoDecodeState::Ok;
    // Of the picture decoded last, or of the place sought last.
    float currentTime = 0;
    std::uint32_t currentFrame = 0;

    vfo_Dir* dir = nullptr;
    std::string fileName;
    std::vector<std::byte> kindState;
};

/// Sets the pixel format of decoders loaded from now on. False for a depth outside 15..32 or masks that overlap, and
/// then nothing loads.
bool VideoDecoder_Init(int flags, int depth, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
                       std::uint32_t alphaMask);
void VideoDecoder_Uninit();

/// Null on failure.
VideoDecoder* VideoDecoder_Load(vfo_Dir* dir, const char* name);
/// Accepts null.
void VideoDecoder_Free(VideoDecoder* decoder);

/// 1 when a picture was made, 0 when there are no more, negative on an error.
int VideoDecoder_Decode(VideoDecoder& decoder);

// Both return what they reached.
std::uint32_t VideoDecoder_SeekFrame(VideoDecoder& decoder, std::uint32_t frame);
float VideoDecoder_SeekTime(VideoDecoder& decoder, float seconds);
