// A cut scene among the threads that it has in the game: the renderer, the stream decoder and the playback task.

#include <gtest/gtest.h>

#include "sound/sound_system.h"
#include "support/threads.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/resources/fixtures/temp_content.h"
#include "tests/support/fixtures/game_thread.h"
#include "tests/video/fixtures/duk_videos.h"
#include "video/legacy_video.h"

namespace {

using OwnedScene = Owned<LegacyVideo, DestroyLegacyVideo>;

TEST(ThreadedCutScene, ItCanBeDroppedSoughtAndWatchedToItsEnd) {
    const TempContent content;
    const HeadlessGraphics graphics;
    WriteDukVideo(content, 16, 16, CountingFrames(16, 16, 20));
    const LegacyVideoDescriptor film{.video = "film.duk"};

    RunWithRenderer([&] {
        InitSound(AudioDriverId::NoSound, AudioQuality::Medium);
        InitVideoPlayer();
        OwnedScene scene{LoadLegacyVideo(&film)};
        // Waiting ends when the film stops as well as when it passes 200 ms, so a film that fails
        // to play cannot hang the test here.
        EXPECT_TRUE(WaitUntil([] { return !ProcessLegacyVideo() || GetLegacyVideoPosition() > 200; }));
        // The first scene is dropped in mid-play, and before the next load: reset with a new
        // pointer would load the second film while the first still existed.
        scene.reset();

        scene.reset(LoadLegacyVideo(&film));
        EXPECT_TRUE(SeekLegacyVideo(700));
        EXPECT_TRUE(WaitUntil([] { return !ProcessLegacyVideo(); }));
        // At 14.622 frames a second, 700 ms falls in frame 10. The green of a counting frame is
        // eight times its number plus one, so a black screen would give -1.
        EXPECT_GE(ScreenPixel(160, 123).g / 8 - 1, 10) << "the frame of the seek, or a later one";
    });
    UninitSound();
    ThreadSystem_Uninit();
}

} // namespace
