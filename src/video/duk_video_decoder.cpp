/*
 * Plays a ".duk" video behind the generic VideoDecoder interface. Opening gathers the sibling
 * files, checks the header and builds the code table. Each decodeNext then reads the video part of
 * one frame, decodes it into the picture and copies that to the screen's pixel rows through the
 * decoder's callbacks. The number of the next frame is the whole playing position: seeking just
 * changes it, and the time is worked out from it.
 */
#include "video/duk_video_decoder.h"

#include <algorithm>
#include <cstring>

#include "sound/decoders/decoder_kind.h"
#include "sound/decoders/duk_file.h"
#include "sound/decoders/stream_reading.h"
#include "support/byte_reader.h"
#include "support/log.h"
#include "vfs/whole_file.h"
#include "video/duk_picture.h"

namespace {

constexpr int kFrameWaitMs = 68;
constexpr std::size_t kSizeFieldOffset = 12;
constexpr std::uint32_t kLargestPart = 32768;

// The largest part cannot fill a picture even of this area, so a header that asks for more is damaged.
constexpr int kLongestSide = 4096;
// After its 16 header bytes, the largest part holds 32752 codes of at most 7 steps, or 229264
// steps. A block of 16 pixels needs at least 9, which makes 25473 blocks or 407568 pixels, fewer
// than the 524288 allowed here.
constexpr int kLargestArea = 1 << 19;

std::uint32_t ToScreenPixel(std::uint32_t rgb555, const VideoScreenFormat& format) {
    constexpr int kBits = 5;
    const auto place = [rgb555](int index, const PixelChannel& channel) {
        const std::uint32_t value = rgb555 >> (index * kBits) & ((1U << kBits) - 1);
        // Widens the 5 bits to 8, then drops what the screen's channel lacks. With a 6-bit green
        // channel at bit 5, loss is 2 and 31 becomes 248, then 62, then 0x7C0. Alpha bits stay 0.
        return value << 3 >> channel.loss << channel.shift;
    };
    return place(2, format.red) | place(1, format.green) | place(0, format.blue);
}

void WriteRows(VideoDecoder& decoder, DukPicture& picture) {
    constexpr int kUpperPixel = 16;
    const VideoScreenFormat format = decoder.format;
    for (int y = 0; y < decoder.height; ++y) {
        auto* out = static_cast<std::uint8_t*>(decoder.callbacks.getPixelRow(decoder, y));
        for (const std::uint32_t word : picture.strip(static_cast<std::size_t>(y / 2))) {
            // For the lower row the word still has the upper pixel in its high half; ToScreenPixel
            // masks that away, along with the spare top bit.
            const std::uint32_t pixel = ToScreenPixel(y % 2 == 0 ? word >> kUpperPixel : word, format);
            std::memcpy(out, &pixel, static_cast<std::size_t>(format.bytesPerPixel)); // the low bytes come first
            out += format.bytesPerPixel;
        }
    }
}

struct DukVideo {
    bool open(VideoDecoder& decoder, vfo_Dir* dir, const char* name) {
        auto frames = DukFile_Open(dir, name);
        const auto header = vfo_readFile(dir, DukFile_SiblingName(name, "hdr"));
        const auto codes = vfo_readFile(dir, DukFile_SiblingName(name, "tbl"));
        if (!frames || !header || !codes || !readLayout(decoder, *header, *codes)) {
            error = kDukVideoBadFile;
            return false;
        }
        file = std::move(*frames);
        decoder.frameCount = file.frameCount();
        decoder.frameWaitMs = kFrameWaitMs;
        decoder.length = file.seconds();
        return true;
    }

    bool readLayout(VideoDecoder& decoder, std::span<const std::uint8_t> header, std::span<const std::uint8_t> codes) {
        ByteReader in{header};
        in.seek(kSizeFieldOffset);
        const int width = in.u16be() * kDukBlockSize;
        const int height = in.u16be() * kDukBlockSize;
        DukDeltas brightness;
        DukDeltas colour;
        for (DukDeltas* deltas : {&brightness, &colour})
            std::ranges::generate(*deltas, [&in] { return in.s16be(); });
        // Both sides are checked against kLongestSide before they are multiplied, so the product
        // cannot overflow an int.
        if (!in.ok() || std::min(width, height) == 0 || std::max(width, height) > kLongestSide ||
            width * height > kLargestArea)
            return false;

        decoder.width = width;
        decoder.height = height;
        picture.width = static_cast<std::size_t>(width);
        // One word holds two pixels: 320 by 240 needs 38400 words, which are 120 strips. Both
        // sides are multiples of 4, so the division is exact and the strip count is even, as the
        // coarse colour decoding needs.
        picture.words.resize(static_cast<std::size_t>(width * height / 2));
        return DukCodeTable_Build(table, codes, brightness, colour);
    }

    /// Returns 0 or the error.
    int readPart() {
        const auto header = DukFile_SeekFrame(file, nextFrame);
        if (!header)
            return kDukVideoCutShort;
        // Checked before the buffer grows, so a damaged size cannot ask for a huge allocation.
        if (header->videoSize > kLargestPart)
            return kDukVideoBadFrame;
        part.resize(header->videoSize);
        vfo_Stream* stream = file.stream.get();
        // The sound comes first in a frame and is skipped relative to where DukFile_SeekFrame left
        // the stream.
        return vfo_fseek(stream, header->audioSize, SEEK_CUR) == 0 && ReadExactly(stream, part) ? 0 : kDukVideoCutShort;
    }

    int decodeNext(VideoDecoder& decoder) {
        if (nextFrame >= file.frameCount())
            return 0;
        int failure = readPart();
        if (failure == 0 && !DukPicture_Decode(picture, table, part))
            failure = kDukVideoBadFrame;
        // nextFrame has not moved yet, so another call tries the same frame again, and no callback
        // has run for it.
        if (failure != 0)
            return fail(decoder, failure);

        // In beginFrame, getFrame still names the frame being shown; by endFrame it names the one
        // after.
        decoder.callbacks.beginFrame(decoder);
        ++nextFrame;
        WriteRows(decoder, picture);
        decoder.callbacks.endFrame(decoder);
        if (!decoder.audioSynced)
            decoder.callbacks.setTimer(decoder, kFrameWaitMs);
        return 1;
    }

    /// A file that is cut short merely ends early.
    int fail(const VideoDecoder& decoder, int failure) {
        // Repeated calls at the cut fail in the same way, so the exchange lets the warning through
        // only when the error changes.
        if (std::exchange(error, failure) != failure && failure == kDukVideoCutShort)
            LogPrint(LogLevel::Warning, "Video %s ends within frame %u", decoder.fileName.c_str(), nextFrame);
        return failure == kDukVideoCutShort ? 0 : -1;
    }

    std::uint32_t seekFrame(std::uint32_t frame) { return nextFrame = std::min(frame, file.frameCount()); }

    float seekTime(float seconds) {
        // Clamped while still a float, because converting a negative or too large value to an
        // unsigned integer is undefined. The fraction is dropped: 12.7 frames seeks to frame 12,
        // and the time of that frame is returned.
        const float frame = std::clamp(seconds * kDukFramesPerSecond, 0.0F, static_cast<float>(file.frameCount()));
        seekFrame(static_cast<std::uint32_t>(frame));
        return time();
    }

    float time() const { return static_cast<float>(nextFrame) / kDukFramesPerSecond; }

    int error = 0;
    DukFile file;
    std::uint32_t nextFrame = 0;
    DukCodeTable table;
    std::vector<std::uint8_t> part;
    DukPicture picture;
};

// The DukVideo lives in the decoder's kindState, which is sized by getStructSize. It exists from
// initInstance to termInstance.
DukVideo& Self(VideoDecoder& decoder) {
    return KindOf<DukVideo>(decoder);
}

} // namespace

constinit const VideoDecoderVtable kDukVideoDecoder{
    .getName = [] { return "DukVid"; },
    .initModule = [](int /*flags*/) { return true; },
    .termModule = [] {},
    .getStructSize = [] { return sizeof(DukVideo); },
    .getError = [](VideoDecoder& d) { return Self(d).error; },
    .initInstance =
        [](VideoDecoder& d, const VideoScreenFormat& format) {
            ConstructKind<DukVideo>(d);
            d.format = format;
            // While this holds, decodeNext sets no timer. PlayLegacyVideo clears it when the sound
            // comes from a separate track.
            d.audioSynced = true;
            return true;
        },
    .termInstance = DestroyKind<DukVideo>,
    .open = [](VideoDecoder& d, vfo_Dir* dir, const char* name) { return Self(d).open(d, dir, name); },
    .close = ResetKind<DukVideo>,
    .decodeNext = [](VideoDecoder& d) { return Self(d).decodeNext(d); },
    .seekFrame = [](VideoDecoder& d, std::uint32_t frame) { return Self(d).seekFrame(frame); },
    .seekTime = [](VideoDecoder& d, float seconds) { return Self(d).seekTime(seconds); },
    .getFrame = [](VideoDecoder& d) { return Self(d).nextFrame; },
    .getTime = [](VideoDecoder& d) { return Self(d).time(); },
};
