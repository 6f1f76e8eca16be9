/*
 * Plays small slide-show scripts through RunPresentation and judges them by elapsed ticks, screen
 * pixels and log lines. The fixture stores a script as a string table, names it slides.test and
 * subtracts the closing fade from the measured time, so a case states only its own length. Keys
 * queued on player act while the show blocks the test. Later tests run a video, the spinning
 * slides and the complete introduction and ending.
 */
#include "vtl/menus/presentation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/color_map.h"
#include "graphics/graphics_lock.h"
#include "resources/resource_index.h"
#include "sound/music.h"
#include "tests/graphics/fixtures/sketches.h"
#include "tests/video/fixtures/duk_videos.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/menus/slide_shows.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/game_state.h"

namespace {

using Script = std::vector<std::string>;

/// The music's fade, with which every script ends.
constexpr int kEndingTicks = kTicksPerSecond;
/// A few passes of the input loop.
constexpr int kSlack = 40;

class Presentation : public ScreenTest {
protected:
    Presentation() {
        game.config.write("red.png", ImageFileFromSketch({"RRR", "RRR", "RRR"}));
        game.config.write("green.png", ImageFileFromSketch({"GGG", "GGG", "GGG"}));
        game.config.write("two.ani", "red.png -1 -1 0 0\ngreen.png -1 -1 0 0\n");
    }

    // Gives every line its own #() heading, so that each becomes a separate entry of the string
    // table.
    void write(const char* name, const Script& script) const {
        std::string text;
        for (const std::string& line : script)
            text += "#()\n" + line + "\n";
        game.config.write(name, text);
    }

    /// Gives the ticks that the script took without its ending.
    int play(const Script& script) const {
        write("show.txt", script);
        Res_define("slides.test", "STRTAB:show.txt");
        const Ticks ticks = TicksOf([] { EXPECT_TRUE(RunPresentation("slides.test")); });
        EXPECT_EQ(Mutex_HeldDepth(GraphicsMutex), 0U);
        // The cast comes before the subtraction, so a run shorter than the fade gives a negative
        // number.
        return static_cast<int>(ticks) - kEndingTicks;
    }
};

// At 840 ticks a second the second case lasts 2500 ms, not the 4000 ms its numbers add up to,
// because SYNC and DSYNC wait for a moment and not for a length. RESYNC restarts the timeline, so
// 500 + 1000 ms give 1260 ticks. MOVIE 10 3 7 shows frames 3 to 7, both included, at ten a second:
// five times 84 ticks. Waits without a usable number take no time.
TEST_F(Presentation, WaitsFollowTheTimeline) {
    const struct {
        Script script;
        int ticks;
    } cases[] = {
        {{"wait 1000"}, 840},
        {{"WAIT 500", "SYNC 1000", "DSYNC 1000", "DSYNC 1500"}, 2100},
        {{"WAIT 500", "RESYNC", "SYNC 1000"}, 1260},
        {{"FTB 1000"}, 840 + 84},
        {{"MOVIE 10 3 7"}, 5 * 84},
        {{"BATCH", "WAIT soon", "WAIT -5", "NONSENSE", "", "BATCH"}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(play(c.script), c.ticks, kSlack) << c.script.front();
}

TEST_F(Presentation, RightSkipsAWaitButNotASync) {
    // One Right cuts the 9000 ms wait short; the other changes nothing in the SYNC, so the script
    // still ends at 2000 ms, which is 1680 ticks.
    player.tap(SDLK_RIGHT, 2);
    EXPECT_NEAR(play({"WAIT 9000", "SYNC 2000"}), 1680, kSlack);
}

// The 6 by 4 area is centred on the 320 by 240 screen, so it starts at (157, 118). RESTBG undoes
// the green drawn at 0 0. The later green picture loses its third column at x = 6, and the blue
// line towards x = 9 stops there too, which the seventh column of the sketch checks.
TEST_F(Presentation, DrawsWithinItsDimensionsAndPutsTheBackgroundBack) {
    play({"DIMS 6 4", "CLS", "ANI two.ani", "BATCH", "DRAW 0 7", "TC 0000ff", "LINE 0 3 9 3", "UNBATCH", "SAVEBG",
          "DRAW 1 0 0", "RESTBG", "DRAW 1 4 0"});
    EXPECT_EQ(SketchOfScreen({{157, 118}, {7, 4}}), (Sketch{"RRR.GG.", "RRR.GG.", "RRR.GG.", "BBBBBB."}));
}

// A half turn about its corner puts each picture up and to the left of its place, hence pixel 9
// for place 10.
TEST_F(Presentation, TwoPicturesAtOneAngleDiffer) {
    play({"ANI two.ani", "DRAW 0 10 10 256 180", "DRAW 1 20 10 256 180"});
    EXPECT_EQ(ScreenPixel(9, 9), kSketchRed);
    EXPECT_EQ(ScreenPixel(19, 9), kSketchGreen);
}

TEST_F(Presentation, TheFlagshipIsDrawnWithTheModulesThatItHasFitted) {
    InitNewGameState();
    auto& slots = GameState.flagship.moduleSlots;
    // The picture is 224 x 82 with its hot spot in the middle; slot 3's module lies 53 to 65 from its left edge and 38
    // to 70 from its top.
    const Rect slot3{{160 - 112 + 53, 120 - 41 + 40}, {12, 28}};
    const auto shown = [&] {
        play({"DRAW SIS 160 120"});
        return ScreenPixels(slot3);
    };
    slots[3] = FlagshipModule::EmptyModuleSlot;
    const std::vector<Color> empty = shown();
    slots[3] = FlagshipModule::CrewPodModule;
    const std::vector<Color> pod = shown();
    slots[3] = FlagshipModule::GeneratorModule;
    EXPECT_NE(pod, empty);
    EXPECT_NE(shown(), pod);
    // Without a place the picture's middle is at the corner, so only its lower right quarter shows.
    play({"CLS", "draw sis"});
    EXPECT_NE(ScreenPixel(100, 30), kBlack);
    EXPECT_EQ(ScreenPixel(160, 120), kBlack);
    FreeGameQueues();
}

// The font's one glyph is W, code 57 in hexadecimal, with 3 x 4 = 12 pixels. The first caption has
// three of them and stays red, 36 pixels in all. TFO turns only the latest caption back to the
// fade colour, so the 12 pixels at the foot end up blue.
TEST_F(Presentation, CaptionsFadeInWhereTheyAreAlignedAndOutAgain) {
    game.config.write("font/00057.png", ImageFileFromSketch({"WWW", "WWW", "WWW", "WWW"}));
    const auto count = [](Color color, int top) {
        return std::ranges::count(ScreenPixels({{0, top}, {ScreenWidth, ScreenHeight / 2}}), color);
    };
    play({"DIMS 320 240", "FONT 4 font", "TFC 0000ff", "TC ff0000", "TVA t", "TFI W\nWW", "TVA B", "TFI W", "TFO",
          "TC 00ff00", "TEXT 20 20 W"});
    EXPECT_EQ(count(kSketchRed, 0), 3 * 12);
    EXPECT_EQ(count(kSketchGreen, 0), 12);
    EXPECT_EQ(count(kSketchRed, ScreenHeight / 2), 0);
    EXPECT_EQ(count(kSketchBlue, ScreenHeight / 2), 12);
}

TEST_F(Presentation, BadLinesAreLoggedAndSkipped) {
    const Script bad{"FONT -1", "FONT 5 x", "DRAW", "LINE 1 2 3", "MOVIE 0 1 2", "MOVIE 5 2 1", "CALL nowhere"};
    EXPECT_NEAR(play(bad), 0, kSlack);
    // For DRAW, which has no space, find gives npos and substr keeps the whole word, so the
    // expected entry is "Bad DRAW command 'DRAW'".
    for (const std::string& line : bad)
        EXPECT_TRUE(log.contains("Bad " + line.substr(0, line.find(' ')) + " command '" + line + "'")) << line;

    EXPECT_FALSE(RunPresentation("graphics.title"));
    EXPECT_TRUE(log.contains("non-presentable type 'GFXRES'"));
}

TEST_F(Presentation, AScriptThatCallsItselfEndsAndCancelEndsTheCallersToo) {
    // show.txt is the name under which play stores this very script.
    play({"CALL show.txt"});
    EXPECT_TRUE(log.contains("nested too deeply"));

    write("inner.txt", {"WAIT 60000"});
    player.tap(SDLK_ESCAPE);
    // Were only the inner script cancelled, the caller's own 60 seconds would still run.
    EXPECT_LT(play({"CALL inner.txt", "WAIT 60000"}), 2 * kEndingTicks);
}

TEST_F(Presentation, TheMusicOfAScriptEndsWithIt) {
    player.wait(500).then([] { EXPECT_TRUE(MusicPlaying(kAnyMusic)); });
    play({"MUSIC nowhere.mod", "MUSIC music/credits.mod", "WAIT 1000"});
    EXPECT_FALSE(MusicPlaying(kAnyMusic));
    EXPECT_EQ(musicVolume, kNormalMusicVolume);
}

TEST_F(Presentation, AVideoRewindsNoFurtherThanItsStartAndEndsOnAKey) {
    Res_define("slides.test", "3DOVID:film.duk");
    EXPECT_FALSE(RunPresentation("slides.test"));

    WriteDukVideo(game.config, 32, 32, CountingFrames(32, 32, 30));
    const auto middle = [] { return ScreenPixel(ScreenWidth / 2, ScreenHeight / 2); };
    player.wait(1000).then([&] { game.sound.play(500); }).tap(SDLK_LEFT).wait(200);
    player.then([&] { EXPECT_NE(middle(), kBlack); }).tap(SDLK_RETURN);
    EXPECT_TRUE(RunPresentation("slides.test"));
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(middle(), kBlack);
}

TEST_F(Presentation, SpinSlidesPutTheScreenAndTheMusicBack) {
    const Owned<Music, FreeMusic> music{GetMusicResource("music.mainmenu")};
    ClearToColor(kSketchBlue);
    const auto before = Picture();
    player.wait(2000).then([&] { EXPECT_NE(Picture(), before); }).tap(SDLK_ESCAPE);
    ShowSpinSlides(15, music.get());
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(CMap_GetFadeAmount(), kFadeAmountNormal);
    EXPECT_TRUE(MusicPlaying(music.get()));
}

// With VANTREL_PICTURES naming a folder, the slides are written there once a second as they play.
TEST_F(Presentation, TheIntroductionAndTheEndingShowEachPictureWithItsCaption) {
    struct Show {
        void (*play)();
        const char* name;
        std::size_t slides;
        std::vector<std::vector<Color>> captioned{}; ///< Each different picture once.
    };
    Show shows[] = {{PlayIntroSlides, "intro", 6}, {PlayEndingSlides, "ending", 5}};
    // The caption band at the foot: plain dark but for the caption's letters.
    constexpr Rect kBand{{0, 192}, {ScreenWidth, 46}};
    constexpr int kMostSeconds = 180;
    // The steps are queued once for both shows and look here to learn which one is running; null
    // makes them do nothing between shows.
    Show* playing = nullptr;
    for (int second = 1; second < kMostSeconds; ++second) {
        player.wait(1000).then([&, second] {
            if (playing == nullptr)
                return;
            // Both limits must be passed, so a black screen, or a picture whose caption is not yet
            // lit, is not counted.
            if (ScreenColours(kWholeScreen) > 100 && ScreenColours(kBand) > 6)
                if (std::ranges::find(playing->captioned, Picture()) == playing->captioned.end())
                    playing->captioned.push_back(Picture());
            KeepScreenPicture(std::string{"slides_"} + playing->name + "_" + std::to_string(second));
        });
    }
    for (Show& show : shows) {
        SCOPED_TRACE(show.name);
        playing = &show;
        show.play();
        playing = nullptr;
        // At least, since a slide caught in two different states is kept twice.
        EXPECT_GE(show.captioned.size(), show.slides);
        EXPECT_EQ(CMap_GetFadeAmount(), kFadeAmountBlack);
    }
    EXPECT_FALSE(log.contains("Bad ")) << log.text();
}

} // namespace
