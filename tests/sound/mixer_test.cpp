/*
 * Drives the software mixer by hand, without a device: buffers are filled and queued on sources,
 * then mix pulls output that the tests compare with expected values. mix counts values, so two
 * make up one frame in stereo. The fixture keeps the handles it creates and starts with stereo
 * 16-bit output, which restart can change. Sources are deleted before buffers, since a buffer that
 * is still in use cannot be deleted.
 */
#include "sound/mixer/mixer.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "tests/sound/fixtures/sound_files.h"
#include "tests/support/fixtures/log_capture.h"

namespace {

using testing::Each;
using testing::ElementsAre;

constexpr int kRate = 44100;
constexpr mixer_Enum kMono16 = mixer_Format(1, 2);
constexpr mixer_Enum kStereo16 = mixer_Format(2, 2);
// Undoes the mixer's headroom of 0.75, so a single source comes out at the values of its data.
constexpr float kFullGain = 1 / 0.75F;

class Mixer : public testing::Test {
protected:
    Mixer() { restart(kStereo16, mixer_Quality::Linear); }
    ~Mixer() override {
        clear();
        mixer_Uninit();
    }

    void restart(mixer_Enum format, mixer_Quality quality, std::uint32_t flags = 0) {
        clear();
        ASSERT_TRUE(mixer_Init(kRate, format, quality, flags));
    }

    void clear() {
        if (!sources.empty())
            mixer_DeleteSources(sources.size(), sources.data());
        if (!buffers.empty())
            mixer_DeleteBuffers(buffers.size(), buffers.data());
        sources.clear();
        buffers.clear();
    }

    template <class Sample>
    mixer_Handle buffer(const std::vector<Sample>& data, int rate = kRate, mixer_Enum format = kMono16) {
        mixer_GenBuffers(1, &buffers.emplace_back());
        // Many tests pass a vector that is gone before mix runs, so they count on the mixer being
        // done with the data when this returns.
        mixer_BufferData(buffers.back(), format, data.data(), data.size() * sizeof(Sample), rate);
        return buffers.back();
    }

    mixer_Handle play(const std::vector<mixer_Handle>& queue, float gain = kFullGain) {
        mixer_GenSources(1, &sources.emplace_back());
        mixer_Sourcef(sources.back(), MIX_GAIN, gain);
        mixer_SourceQueueBuffers(sources.back(), queue.size(), queue.data());
        mixer_SourcePlay(sources.back());
        return sources.back();
    }

    template <class Sample = std::int16_t>
    static std::vector<Sample> mix(std::size_t values) {
        std::vector<Sample> out(values);
        mixer_MixOutput(nullptr, reinterpret_cast<std::uint8_t*>(out.data()), values * sizeof(Sample));
        return out;
    }

    static mixer_Int get(mixer_Handle source, mixer_Enum property) {
        // Stays -1 if the query fails, so that a failure does not pass for a count of 0.
        mixer_Int value = -1;
        mixer_GetSourcei(source, property, &value);
        return value;
    }

    LogCapture log;
    std::vector<mixer_Handle> sources;
    std::vector<mixer_Handle> buffers;
};

TEST_F(Mixer, GainLeavesHeadroomAndSumsAreClipped) {
    const Samples extremes{32767, -32768, 32767, -32768};
    play({buffer(extremes)}, 1);
    // 32767 * 0.75 is 24575.25, cut to 24575. Two of them make 49150, which is clipped to 32767
    // below.
    EXPECT_THAT(mix(4), ElementsAre(24575, 24575, -24576, -24576));
    play({buffer(extremes)}, 1);
    EXPECT_THAT(mix(4), ElementsAre(32767, 32767, -32768, -32768));
}

TEST_F(Mixer, DataIsConvertedToTheOutputFormat) {
    play({buffer(std::vector<std::uint8_t>{0, 255, 128, 129}, kRate, mixer_Format(2, 1))});
    // 8-bit data is centred on 128, so 255 becomes 127 * 256 = 32512.
    EXPECT_THAT(mix(4), ElementsAre(-32768, 32512, 0, 256));

    restart(mixer_Format(1, 1), mixer_Quality::Linear);
    play({buffer(Samples{1024, 3072, -512, -1024}, kRate, kStereo16)});
    // The two sides are averaged, so 1024 and 3072 give 2048, which is 8 steps above the middle at
    // 128. The third value lies past the end and is silence.
    EXPECT_THAT(mix<std::uint8_t>(3), ElementsAre(136, 125, 128));
}

TEST_F(Mixer, StereoRampsStayRampsAcrossASeam) {
    play({buffer(Samples{0, 0, 100, -10}, kRate / 2, kStereo16),
          buffer(Samples{200, -20, 300, -30}, kRate / 2, kStereo16)});
    // At half the rate, every second output frame falls midway between two input frames; 150 lies
    // between the last frame of one buffer and the first of the next.
    EXPECT_THAT(mix(14), ElementsAre(0, 0, 50, -5, 100, -10, 150, -15, 200, -20, 250, -25, 300, -30));
}

TEST_F(Mixer, AToneKeepsItsPitchAndShapeAcrossSeamsAtEveryQuality) {
    const struct {
        mixer_Quality quality;
        int rate;
        int tolerance;
    } cases[] = {
        {mixer_Quality::Nearest, 11025, 3100}, {mixer_Quality::Linear, 11025, 140}, {mixer_Quality::Cubic, 11025, 8},
        {mixer_Quality::Cubic, kRate, 1},      {mixer_Quality::Cubic, 88200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.quality) << " from " << c.rate);
        restart(kStereo16, c.quality);
        const Samples tone = Tone(440, 600, c.rate);
        std::vector<mixer_Handle> queue;
        // Pieces of 106 samples put many seams into the tone. A shorter remainder is dropped,
        // which does not matter because 600 ms are made and 500 compared.
        for (auto piece = tone.begin(); tone.end() - piece >= 106; piece += 106)
            queue.push_back(buffer(Samples(piece, piece + 106), c.rate));
        play(queue);

        const Samples wanted = Tone(440, 500, kRate);
        const Samples heard = LeftChannel(mix(2 * wanted.size()));
        EXPECT_NEAR(PitchOf(heard, kRate), 440, 0.5);
        int worst = 0;
        for (std::size_t i = 4; i < wanted.size(); ++i) // The very first frame has nothing before it to lean on.
            worst = std::max(worst, std::abs(heard[i] - wanted[i]));
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST_F(Mixer, AQueueIsPlayedPausedStoppedAndRewound) {
    const auto source = play({buffer(Samples{1, 2}), buffer(Samples{3, 4}), buffer(Samples{5, 6})});
    EXPECT_THAT(LeftChannel(mix(6)), ElementsAre(1, 2, 3));
    mixer_SourcePause(source);
    EXPECT_THAT(mix(4), Each(0));
    mixer_SourcePlay(source);
    // Playing after a pause goes on at 4, but once the queue has ended the same call starts again
    // with the first buffer.
    EXPECT_THAT(LeftChannel(mix(8)), ElementsAre(4, 5, 6, 0));
    EXPECT_EQ(get(source, MIX_SOURCE_STATE), MIX_STOPPED);

    mixer_SourcePlay(source);
    EXPECT_THAT(LeftChannel(mix(6)), ElementsAre(1, 2, 3));
    mixer_SourceStop(source);
    EXPECT_EQ(get(source, MIX_BUFFERS_QUEUED), 1);
    EXPECT_EQ(get(source, MIX_BUFFERS_PROCESSED), 1);
    mixer_Handle played = 0;
    mixer_SourceUnqueueBuffers(source, 1, &played);
    EXPECT_EQ(played, buffers[0]);
    EXPECT_EQ(mixer_GetError(), MIX_NO_ERROR);
}

TEST_F(Mixer, AQueueThatRanDryGoesOnWithWhatIsQueuedNext) {
    const auto source = play({buffer(Samples{1, 2})});
    // Two frames use up the queue, yet the late buffer is heard without a new mixer_SourcePlay.
    mix(4);
    const auto late = buffer(Samples{3, 4});
    mixer_SourceQueueBuffers(source, 1, &late);
    EXPECT_THAT(LeftChannel(mix(4)), ElementsAre(3, 4));
}

TEST_F(Mixer, MisuseIsRefusedAndChangesNothing) {
    mixer_Handle busy = buffer(Samples{1, 2, 3});
    const auto source = play({busy});
    mix(2);
    mixer_Handle out[2]{};
    mixer_Int value = 0;
    // One frame has been played, so busy is queued but not yet processed, and can be neither
    // unqueued, refilled nor deleted. A rate of 0 is reported ahead of that, as MIX_INVALID_VALUE.
    const struct {
        std::function<void()> call;
        mixer_Enum error;
    } cases[] = {
        {[&] { mixer_SourceUnqueueBuffers(source, 2, out); }, MIX_INVALID_OPERATION},
        {[&] { mixer_SourceUnqueueBuffers(source, 1, out); }, MIX_INVALID_OPERATION},
        {[&] { mixer_BufferData(busy, kMono16, out, sizeof out, kRate); }, MIX_INVALID_OPERATION},
        {[&] { mixer_BufferData(busy, kMono16, out, sizeof out, 0); }, MIX_INVALID_VALUE},
        {[&] { mixer_DeleteBuffers(1, &busy); }, MIX_INVALID_OPERATION},
        {[&] { mixer_SourceQueueBuffers(source, 1, &busy); }, MIX_INVALID_OPERATION},
        {[&] { mixer_SourceQueueBuffers(source, 1, &source); }, MIX_INVALID_NAME},
        {[&] { mixer_SourceStop(busy); }, MIX_INVALID_NAME},
        {[&] { mixer_SourcePlay(0); }, MIX_INVALID_NAME},
        {[&] { mixer_GetSourcei(source, MIX_GAIN, &value); }, MIX_INVALID_ENUM},
        {[&] { mixer_GetBufferi(busy, MIX_SIZE, nullptr); }, MIX_INVALID_VALUE},
    };
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(mixer_GetError(), c.error) << "case " << &c - cases;
    }
    // The sound goes on with its second sample, so none of the refused calls had an effect on it.
    EXPECT_THAT(LeftChannel(mix(6)), ElementsAre(2, 3, 0));
}

TEST_F(Mixer, ANinthSourceCountsAsPlayingButIsSilent) {
    for (int i = 0; i < 9; ++i)
        play({buffer(Samples{1, 1})});
    // Nine sources play a 1, but just eight are added up.
    EXPECT_THAT(mix(2), Each(8));
    EXPECT_EQ(get(sources.back(), MIX_SOURCE_STATE), MIX_PLAYING);
    EXPECT_TRUE(log.contains("no more slots available (max=8)"));
}

TEST_F(Mixer, FakeMixingTakesAsLongAsTheSound) {
    restart(mixer_Format(1, 1), mixer_Quality::Nearest, MIX_FAKE_DATA);
    const auto source = play({buffer(Samples(200), kRate / 4, kStereo16)});
    // The 200 values are 100 stereo frames at a quarter of the rate, so they last 400 output
    // frames of one byte. After 399 bytes the buffer is still in use, and 401 are past its end.
    mixer_MixFake(nullptr, nullptr, 399);
    EXPECT_EQ(get(source, MIX_BUFFERS_PROCESSED), 0);
    mixer_MixFake(nullptr, nullptr, 2);
    EXPECT_EQ(get(source, MIX_BUFFERS_PROCESSED), 1);
    EXPECT_EQ(get(source, MIX_SOURCE_STATE), MIX_STOPPED);
}

} // namespace
