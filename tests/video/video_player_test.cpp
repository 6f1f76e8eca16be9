/*
 * Plays whole cut scenes without a window or sound device and checks pictures, sound and timing
 * together. The fixture's watch drives them, alternating a call that processes the video with two
 * milliseconds of sound, so time advances by what is played. Counting frames carry their number in
 * their green, which frameShown reads back from the screen. Tests write a film, start it, watch
 * for a while and then compare the frame with the time gone by.
 */
#include "video/legacy_video.h"

#include <gmock/gmock.h>

#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/sound/fixtures/sound_scene.h"
#include "tests/video/fixtures/duk_videos.h"

namespace {

using testing::FieldsAre;

constexpr double kFrameMs = 1000 / 14.622;

// The scene is declared last so that it is destroyed first, while the graphics and the sound it
// uses still exist.
class CutScene : public testing::Test, protected SoundScene {
protected:
    CutScene() { InitVideoPlayer(); }

    bool start(const LegacyVideoDescriptor& descriptor) {
        scene.reset(LoadLegacyVideo(&descriptor));
        return scene != nullptr;
    }

    /// Returns how long the video went on, up to the limit.
    int watch(int limitMs) {
        int elapsed = 0;
        // The check comes before the sound is played, so a video that has ended adds nothing. A
        // result below the limit means that it ended by itself.
        for (; elapsed < limitMs && ProcessLegacyVideo(); elapsed += 2)
            play(2);
        return elapsed;
    }

    // Frame n has a green of 8 * (n + 1), and an untouched black screen reads as -1. A byte has
    // room up to frame 30, at 248.
    static int frameShown() { return ScreenPixel(160, 123).g / 8 - 1; }

    HeadlessGraphics graphics;
    Owned<LegacyVideo, DestroyLegacyVideo> scene;
};

TEST_F(CutScene, AVideoIsCentredKeepsStepWithItsSoundAndEndsWithIt) {
    WriteDukVideo(content, 280, 200, CountingFrames(280, 200, 30));
    ASSERT_TRUE(start({.video = "film.duk"}));
    for (int ms = 100; ms <= 2000; ms += 100) {
        ASSERT_EQ(watch(100), 100);
        EXPECT_NEAR(frameShown(), ms / kFrameMs, 2.5) << "at " << ms;
    }
    // A width of 280 centred on the screen covers columns 20 to 299, and the last row is 219. The
    // pixels just outside must stay black.
    EXPECT_NE(ScreenPixel(20, 30).g, 0);
    EXPECT_NE(ScreenPixel(299, 219).g, 0);
    EXPECT_EQ(ScreenPixel(19, 30).g + ScreenPixel(300, 219).g + ScreenPixel(299, 220).g, 0);

    // Thirty frames last about 2052 ms, of which 2000 have been watched.
    EXPECT_NEAR(2000 + watch(1000), 30 * kFrameMs, 2 * kFrameMs);
    EXPECT_FALSE(LegacyVideoPlaying(scene.get()));
    EXPECT_EQ(CurrentLegacyVideo(), nullptr);
}

TEST_F(CutScene, ThePicturesFollowASeek) {
    WriteDukVideo(content, 16, 16, CountingFrames(16, 16, 30));
    ASSERT_TRUE(start({.video = "film.duk"}));
    EXPECT_TRUE(SeekLegacyVideo(1500));
    watch(100);
    // 1500 ms lies at frame 21.9 and the 100 ms after it lead to 23.4.
    EXPECT_NEAR(frameShown(), 22, 1);
    EXPECT_NEAR(GetLegacyVideoPosition(), 1600, 2 * kFrameMs);
    SeekLegacyVideo(0);
    watch(100);
    EXPECT_LE(frameShown(), 1);
}

TEST_F(CutScene, SeparateAudioLetsAVideoLoopOnATimer) {
    WriteDukVideo(content, 16, 16, CountingFrames(16, 16, 10));
    content.write("music.wav", LevelFile(400, 100));
    content.write("speech.wav", LevelFile(4000, 5000));
    SetMusicVolume(kMaxVolume);

    ASSERT_TRUE(start({"film.duk", "music.wav", "speech.wav", 3}));
    watch(68 * 7 + 30);
    // 506 ms at 68 ms a frame would have reached frame 7, so frame 2 shows that the video has gone
    // back. The level two lines on is a sum, as music and speech sound together.
    EXPECT_EQ(frameShown(), 2);
    EXPECT_EQ(levelAfter(2), 300 + 3000);
    // A video with separate audio refuses to seek.
    EXPECT_FALSE(SeekLegacyVideo(0));
    scene.reset();
    EXPECT_EQ(levelAfter(2), 0);

    ASSERT_TRUE(start({"film.duk", "music.wav"}));
    // Without a loop frame the ten frames run once, the last one stays on the screen and the music
    // stops with them.
    EXPECT_NEAR(watch(2000), 10 * 68, 20);
    EXPECT_EQ(frameShown(), 9);
    EXPECT_FALSE(MusicPlaying(kAnyMusic));
}

TEST_F(CutScene, DamageEndsAVideoOrKeepsItFromStarting) {
    // The pointer to member runs the same checks with the damage in the sound and then in the
    // picture. Frame 12 ends a running video after about 821 ms, whereas damage in frame 0 keeps
    // it from starting.
    for (const auto part : {&DukFrame::audio, &DukFrame::video}) {
        auto frames = CountingFrames(16, 16, 30);
        frames[12].*part = "junk";
        WriteDukVideo(content, 16, 16, frames);
        ASSERT_TRUE(start({.video = "film.duk"}));
        EXPECT_NEAR(watch(3000), 12 * kFrameMs, 3 * kFrameMs);
        scene.reset();

        frames[0].*part = "junk";
        WriteDukVideo(content, 16, 16, frames);
        EXPECT_FALSE(start({.video = "film.duk"}));
    }
    EXPECT_FALSE(start({.video = "missing.duk"}));
    EXPECT_TRUE(log.contains("Cannot load sound-track") && log.contains("frame 12 of film.duk is damaged"));
}

TEST_F(CutScene, AResourceNamesTheFilesAndTheLoopFrame) {
    RegisterVideoResourceTypes();
    const auto parse = [](const std::string& value) {
        Res_define("scene", ("3DOVID:" + value).c_str());
        // The descriptor is copied into the return value before its temporary owner destroys the
        // loaded one.
        return *Owned<LegacyVideoDescriptor, DestroyLegacyVideoDescriptor>{GetLegacyVideoResource("scene")};
    };
    EXPECT_THAT(parse("a.duk"), FieldsAre("a.duk", "", "", kNoLoopFrame));
    EXPECT_THAT(parse("a.duk:::25"), FieldsAre("a.duk", "", "", 25U));
    EXPECT_THAT(parse("a.duk:b.ogg:c.ogg:"), FieldsAre("a.duk", "b.ogg", "c.ogg", kNoLoopFrame));
    // Trailing text spoils the whole number: 25x gives no loop frame, not frame 25.
    EXPECT_THAT(parse("a.duk:b.ogg::25x"), FieldsAre("a.duk", "b.ogg", "", kNoLoopFrame));
    EXPECT_TRUE(log.contains("Unparsable loop frame '25x'"));
}

} // namespace
