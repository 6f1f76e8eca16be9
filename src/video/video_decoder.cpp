/*
 * Picks a decoder by file extension and drives it through its function table. VideoDecoder_Init
 * must succeed first, because it works out the screen format that new decoders are given and
 * without which loading returns null. VideoDecoder_Load then allocates the decoder's private
 * state, initialises it and opens the file. The decode and seek functions keep currentFrame,
 * currentTime and state in step with what the decoder reports, and VideoDecoder_Free undoes the
 * load.
 */
#include "video/video_decoder.h"

#include <array>
#include <bit>
#include <memory>
#include <optional>

#include "sound/decoders/decoder_registry.h"
#include "support/log.h"
#include "video/duk_video_decoder.h"

namespace {

constexpr std::array<DecoderRegistryRow<VideoDecoderVtable>, 1> kRegistry{{{"duk", &kDukVideoDecoder}}};

constexpr int kChannelBits = 8;
constexpr int kLowestDepth = 15;
constexpr int kHighestDepth = 32;

/// Nothing while the decoders are not usable.
std::optional<VideoScreenFormat> screenFormat;

PixelChannel ChannelOf(std::uint32_t mask) {
    const int shift = mask != 0 ? std::countr_zero(mask) : 0;
    // Mask 0x7E0 gives shift 5 and 6 one bits, hence a loss of 2. An absent channel gets shift 0,
    // since its 32 zero bits would be too far to shift, and a loss of 8, which leaves nothing of
    // an 8-bit value.
    return {.mask = mask, .shift = shift, .loss = std::max(0, kChannelBits - std::countr_one(mask >> shift))};
}

} // namespace

bool VideoDecoder_Init(int flags, int depth, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
                       std::uint32_t alphaMask) {
    // Cleared first, so that after a failed call loading is refused rather than done with the old
    // format.
    screenFormat.reset();
    if (depth < kLowestDepth || depth > kHighestDepth) {
        LogPrint(LogLevel::Error, "VideoDecoder_Init: Unsupported video depth %d", depth);
        return false;
    }
    // The sum equals the union only if no two masks share a bit: 0xF0 and 0x30 add up to 0x120,
    // but their union is 0xF0. With 64 bits the sum cannot wrap.
    if (std::uint64_t{redMask} + greenMask + blueMask + alphaMask != (redMask | greenMask | blueMask | alphaMask)) {
        LogPrint(LogLevel::Error, "VideoDecoder_Init: Invalid channel masks");
        return false;
    }
    for (const auto& row : kRegistry) {
        // A decoder that fails here is logged but stays in the registry, and the others remain
        // usable.
        if (!row.vtable->initModule(flags))
            LogPrint(LogLevel::Error, "VideoDecoder_Init(): %s video decoder init failed", row.vtable->getName());
    }
    screenFormat = VideoScreenFormat{
        .bitsPerPixel = depth,
        .bytesPerPixel = (depth + kChannelBits - 1) / kChannelBits,
        .red = ChannelOf(redMask),
        .green = ChannelOf(greenMask),
        .blue = ChannelOf(blueMask),
        .alpha = ChannelOf(alphaMask),
    };
    return true;
}

void VideoDecoder_Uninit() {
    for (const auto& row : kRegistry)
        row.vtable->termModule();
    screenFormat.reset();
}

VideoDecoder* VideoDecoder_Load(vfo_Dir* dir, const char* name) {
    if (!screenFormat)
        return nullptr;
    const auto extension = FileExtension(name);
    const VideoDecoderVtable* kind = extension ? FindDecoderKind(kRegistry, *extension) : nullptr;
    if (kind == nullptr) {
        LogPrint(LogLevel::Warning, "VideoDecoder_Load: %s file type", extension ? "Unsupported" : "Unknown");
        return nullptr;
    }

    auto decoder = std::make_unique<VideoDecoder>();
    decoder->vtable = kind;
    // The state needs its full size before initInstance, which constructs the decoder's object
    // inside it.
    decoder->kindState.resize(kind->getStructSize());
    if (!kind->initInstance(*decoder, *screenFormat)) {
        LogPrint(LogLevel::Warning, "VideoDecoder_Load: Cannot init '%s' decoder, code %d", kind->getName(),
                 kind->getError(*decoder));
        // Here the record is simply deleted; close and termInstance are not called after a failed
        // initInstance.
        return nullptr;
    }
    decoder->dir = dir;
    decoder->fileName = name;
    if (!kind->open(*decoder, dir, name)) {
        LogPrint(LogLevel::Warning, "VideoDecoder_Load: '%s' decoder did not load %s, code %d", kind->getName(), name,
                 kind->getError(*decoder));
        // The instance exists by now, so it needs the full teardown, after its error code has been
        // logged. Releasing leaves the pointer null, and so the return below gives null.
        VideoDecoder_Free(decoder.release());
    }
    return decoder.release();
}

void VideoDecoder_Free(VideoDecoder* decoder) {
    if (decoder == nullptr)
        return;
    decoder->vtable->close(*decoder);
    decoder->vtable->termInstance(*decoder);
    delete decoder;
}

int VideoDecoder_Decode(VideoDecoder& decoder) {
    // Taken before decoding, which moves the decoder on to the next frame. They thus describe the
    // frame being decoded, also in the warning.
    decoder.currentFrame = decoder.vtable->getFrame(decoder);
    decoder.currentTime = decoder.vtable->getTime(decoder);
    const int result = decoder.vtable->decodeNext(decoder);
    if (result < 0) {
        LogPrint(LogLevel::Warning, "VideoDecoder_Decode: frame %u of %s is damaged, code %d", decoder.currentFrame,
                 decoder.fileName.c_str(), decoder.vtable->getError(decoder));
        decoder.state = VideoDecodeState::Error;
    } else {
        decoder.state = result > 0 ? VideoDecodeState::Ok : VideoDecodeState::End;
    }
    return result;
}

std::uint32_t VideoDecoder_SeekFrame(VideoDecoder& decoder, std::uint32_t frame) {
    // The decoder may settle on another frame than the one asked for, as when it clamps to the
    // end, so its answer is stored.
    decoder.currentFrame = decoder.vtable->seekFrame(decoder, frame);
    decoder.currentTime = decoder.vtable->getTime(decoder);
    return decoder.currentFrame;
}

float VideoDecoder_SeekTime(VideoDecoder& decoder, float seconds) {
    decoder.currentTime = decoder.vtable->seekTime(decoder, seconds);
    decoder.currentFrame = decoder.vtable->getFrame(decoder);
    return decoder.currentTime;
}
