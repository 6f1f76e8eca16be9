/*
 * Feeds small hand-made videos to the decoder and compares the pixels it delivers. The fixture
 * sets a 15-bit screen format, and decodeBlock writes a film of one 4 by 4 frame, decodes it
 * through a PictureSink and leaves the result and error code in members for the test to check.
 * Decoding answers 1 for a picture, 0 at the end of the video and -1 for a damaged frame. The
 * format is shared by later decoders, so a test that changes it must do so before opening the
 * film.
 */
#include "video/video_decoder.h"

#include <gmock/gmock.h>

#include "tests/support/fixtures/log_capture.h"
#include "tests/video/fixtures/duk_videos.h"
#include "tests/video/fixtures/picture_sink.h"
#include "video/duk_video_decoder.h"

namespace {

using testing::ElementsAreArray;

constexpr char kBlank = DukCode(0, 0);

constexpr int Rgb(int red, int green, int blue) {
    return red << 10 | green << 5 | blue;
}

class DukVideo : public testing::Test {
protected:
    // Red, green and blue get five bits each, as Rgb packs them, so expected values in the tests
    // can be compared with raw pixels.
    DukVideo() { VideoDecoder_Init(0, 15, Rgb(31, 0, 0), Rgb(0, 31, 0), Rgb(0, 0, 31), 0); }

    /// The bytes of a picture of one block.
    std::string decodeBlock(const std::string& part) {
        WriteDukVideo(files, 4, 4, {{"sound", part}});
        const PictureSink sink{files.dir(), "film.duk"};
        result = VideoDecoder_Decode(*sink.decoder);
        error = sink.decoder->vtable->getError(*sink.decoder);
        // The sink dies on return, so its bytes are copied into the result.
        return {sink.bytes.begin(), sink.bytes.end()};
    }

    LogCapture log;
    TempMount files;
    int result = 0;
    int error = 0;
};

TEST_F(DukVideo, FineColourSumsAlongEachStripAndDownTheColumns) {
    const std::string codes{DukCode(3, 1), DukCode(1, 2), kBlank,        DukCode(6, 6),
                            DukCode(4, 0), DukCode(0, 2), kDukFourBlanks};
    EXPECT_THAT(SamplesOf(decodeBlock(DukVideoPart(DukMethod::FineColour, codes))),
                ElementsAreArray({Rgb(5, 1, 2), Rgb(5, 1, 2), Rgb(4, 0, 1), Rgb(12, 8, 9),  //
                                  Rgb(6, 2, 3), Rgb(6, 2, 3), Rgb(5, 1, 2), Rgb(5, 1, 2),   //
                                  Rgb(5, 1, 4), Rgb(5, 1, 4), Rgb(4, 0, 3), Rgb(12, 8, 11), //
                                  Rgb(6, 2, 5), Rgb(6, 2, 5), Rgb(5, 1, 4), Rgb(5, 1, 4)}));
    EXPECT_EQ(result, 1);
}

TEST_F(DukVideo, CoarseColourSharesOneColourStepBetweenTwoStrips) {
    const std::string codes{DukCode(3, 1), kDukFourBlanks, kBlank, DukCode(1, 2), DukCode(7, 7), kBlank};
    EXPECT_THAT(SamplesOf(decodeBlock(DukVideoPart(DukMethod::CoarseColour, codes))),
                ElementsAreArray({Rgb(4, 0, 1), Rgb(4, 0, 1), Rgb(4, 0, 1), Rgb(4, 0, 1), //
                                  Rgb(4, 0, 1), Rgb(4, 0, 1), Rgb(4, 0, 1), Rgb(4, 0, 1), //
                                  Rgb(4, 0, 1), Rgb(5, 1, 2), Rgb(5, 1, 2), Rgb(5, 1, 2), //
                                  Rgb(4, 0, 1), Rgb(6, 2, 3), Rgb(6, 2, 3), Rgb(6, 2, 3)}));
    EXPECT_EQ(result, 1);
}

TEST_F(DukVideo, PixelsTakeTheFormatOfTheScreen) {
    const std::string part =
        DukVideoPart(DukMethod::CoarseColour, {DukCode(3, 1), DukCode(1, 1)}) + std::string(7, kBlank);
    ASSERT_TRUE(VideoDecoder_Init(0, 16, 0xF800, 0x07E0, 0x001F, 0));
    // The pixel is (5, 1, 2) in five-bit steps. Green has six bits here, so its 1 becomes 2.
    EXPECT_EQ(SamplesOf(decodeBlock(part)).front(), 5 << 11 | 2 << 5 | 2);
    ASSERT_TRUE(VideoDecoder_Init(0, 24, 0xFF, 0xFF00, 0xFF0000, 0));
    // With eight bits a channel the same pixel is scaled by 8, to 40, 8 and 16. Red comes first in
    // memory because its mask is the lowest byte.
    EXPECT_EQ(decodeBlock(part).substr(0, 6), "\x28\x08\x10\x28\x08\x10");

    EXPECT_FALSE(VideoDecoder_Init(0, 8, 0xE0, 0x1C, 0x03, 0));
    // The red and green masks overlap in bit 11.
    EXPECT_FALSE(VideoDecoder_Init(0, 16, 0xF800, 0x0FE0, 0x001F, 0));
    // The film of the earlier blocks is still there, so it is the refused format that prevents
    // loading.
    EXPECT_FALSE(PictureSink(files.dir(), "film.duk").decoder);
}

TEST_F(DukVideo, DamagedFramesAreErrors) {
    const auto part = [](const std::string& codes) { return DukVideoPart(DukMethod::FineColour, codes); };
    const std::string rest(10, kBlank);
    for (const std::string& damaged :
         {std::string(15, '\0'), part(std::string(9, kBlank)), part(kDukEmptyEntry + rest),
          part(kDukOverlongEntry + rest), part(kDukWildEntry + rest), part(std::string(32769 - 16, kBlank))}) {
        decodeBlock(damaged);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(error, kDukVideoBadFrame);
    }
}

TEST_F(DukVideo, MissingShortAndAbsurdFilesFailToLoad) {
    for (const char* name : {"film.hdr", "film.tbl"}) {
        // Both files are written anew in each round, so just the named one is a byte short.
        WriteDukVideo(files, 4, 4, {});
        const std::string whole = files.read(name);
        files.write(name, whole.substr(0, whole.size() - 1));
        EXPECT_FALSE(PictureSink(files.dir(), "film.duk").decoder) << name;
    }
    for (const int side : {0, 4096, 65535 * 4}) {
        WriteDukVideo(files, side, side, {});
        EXPECT_FALSE(PictureSink(files.dir(), "film.duk").decoder) << side;
    }
    for (const char* name : {"other.duk", "film.DUK", "film"})
        EXPECT_FALSE(PictureSink(files.dir(), name).decoder) << name;
    EXPECT_TRUE(log.contains("'DukVid' decoder did not load other.duk, code -2"));
}

TEST_F(DukVideo, SeeksStayWithinTheVideo) {
    WriteDukVideo(files, 4, 4, std::vector<DukFrame>(1000));
    const PictureSink sink{files.dir(), "film.duk"};
    // Ten seconds at 14.622 frames a second is 146.22, which is cut to frame 146. The time
    // returned is that of the frame reached, about 9.985 s, not the time asked for.
    EXPECT_FLOAT_EQ(VideoDecoder_SeekTime(*sink.decoder, 10), 146 / 14.622F);
    EXPECT_EQ(sink.decoder->currentFrame, 146U);
    // The limit is the frame count, one past the last frame, so the decode that follows reports
    // the end of the video.
    EXPECT_EQ(VideoDecoder_SeekFrame(*sink.decoder, 5000), 1000U);
    EXPECT_EQ(VideoDecoder_Decode(*sink.decoder), 0);
}

} // namespace
