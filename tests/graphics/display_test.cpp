/*
 * Draws through the command queue, drains it on the test's own thread and reads the window's
 * pixels back to see what was presented. The window is a surface in memory that the tests can also
 * paint directly, which shows the areas that a drain leaves alone. Fades and cross-fades are
 * applied on the way from the screens to the window, so the pictures in the screens must come
 * through unchanged. Mode changes travel through the same queue and have to carry picture and clip
 * over to the new mode.
 */
#include "graphics/display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "graphics/color_map.h"
#include "graphics/draw_command.h"
#include "graphics/draw_queue.h"
#include "graphics/sdl/driver.h"
#include "graphics/sdl/surface.h"
#include "support/quit_request.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/support/fixtures/log_capture.h"

namespace {

constexpr Color kOrange{200, 100, 40};
constexpr Color kBlue{0, 0, 200};
constexpr Rect kFarLeft{{5, 5}, {10, 10}};
constexpr Rect kFarRight{{295, 115}, {10, 10}};

/// The plain driver on SDL's window in memory; the parameter is the zoom.
class Display : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // Has to be set before SDL starts, since SDL reads the variable when it chooses its video
        // driver.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        PGX_StartSDL();
        PGX_StartGraphics(GfxDriver::PureSDL, {}, GetParam() * ScreenWidth, GetParam() * ScreenHeight);
        CMap_Init();
        Paint(kWholeScreen, kOrange);
    }

    /// What a test changes of the display's state would show in the next.
    void TearDown() override {
        // The hook and the amounts are global. A fade of length 0 is complete at once, and the
        // drain comes after the resets so that the window is left without a fade and the queue
        // empty.
        PGX_SetEventHook(nullptr);
        PGX_ClearFadeExemptRect();
        TransitionAmount = kNoTransition;
        CMap_FadeScreen(FadeKind::ToNormal, 0);
        PGX_DrainDrawQueue();
        QuitRequested = false;
    }

    // Goes past the drawing context, so neither its clip nor its mode matters, and has been drawn
    // by the time it returns.
    static void Paint(const Rect& rect, Color color, Screen screen = Screen::Main) {
        DCQ_PushRect(&rect, color, {}, screen);
        PGX_DrainDrawQueue();
    }

    /// The window's colour at a point of the logical screen.
    static Color Shown(int x, int y) {
        // One logical pixel is a block of zoom * zoom window pixels, of which the top left one is
        // read: at zoom 2, (10, 10) is read at (20, 20).
        const int zoom = VideoWidth / ScreenWidth;
        return PGX_DrawCanvas_GetPixel(SDL_GetVideoSurface(), zoom * x, zoom * y);
    }

    // Paints the window behind the back of the screens. Where white is found later, nothing has
    // been presented since.
    static void Scribble() {
        SDL_FillRect(SDL_GetVideoSurface(), nullptr, PixelOfColor(*SDL_GetVideoSurface(), kWhite));
    }

    static void Post(SDL_EventType type) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }
};

TEST_P(Display, OnlyWhatWasDrawnIsPresentedUntilTheWindowIsExposed) {
    Scribble();
    // Drawing to another screen than Main must not touch the window.
    Paint(kWholeScreen, kBlue, Screen::Extra);
    EXPECT_EQ(Shown(10, 10), kWhite);

    Paint({{10, 10}, {5, 5}}, kBlue);
    // The rect covers 10 to 14, so 14 is its last pixel and 15 the first that was not presented.
    EXPECT_EQ(Shown(14, 14), kBlue);
    EXPECT_EQ(Shown(15, 15), kWhite);

    Post(SDL_VIDEOEXPOSE);
    PGX_PumpEvents();
    EXPECT_EQ(Shown(15, 15), kOrange);
}

TEST_P(Display, DrawingsFarApartArePresentedWithoutWhatLiesBetweenThem) {
    Scribble();
    {
        // The batch makes one frame of the three drawings. It must close before the drain, or they
        // would not be visible to it.
        const DrawBatch frame;
        DCQ_PushRect(&kFarLeft, kBlue, {}, Screen::Main);
        DCQ_PushRect(&kFarRight, kBlue, {}, Screen::Main);
        DCQ_PushLine(150, 200, 170, 230, kBlue, {}, Screen::Main);
    }
    PGX_DrainDrawQueue();
    EXPECT_EQ(Shown(10, 10), kBlue);
    EXPECT_EQ(Shown(300, 120), kBlue);
    EXPECT_EQ(Shown(160, 215), kBlue);
    // Lies within the box around all three drawings but in none of them, so presenting that whole
    // box would turn it orange.
    EXPECT_EQ(Shown(160, 100), kWhite);
}

TEST_P(Display, AFadeCoversAllButTheExemptRectAndLeavesNoTrace) {
    PGX_SetFadeExemptRect({{100, 100}, {20, 10}});
    for (const auto& [kind, color] : {std::pair{FadeKind::ToBlack, kBlack}, std::pair{FadeKind::ToWhite, kWhite}}) {
        CMap_FadeScreen(kind, 0);
        PGX_DrainDrawQueue();
        // x = 99 is just outside the exempt rect, and (119, 109) is its last pixel.
        EXPECT_EQ(Shown(99, 100), color);
        EXPECT_EQ(Shown(119, 109), kOrange);
    }
    PGX_ClearFadeExemptRect();
    Paint({{0, 0}, {1, 1}}, kBlue);
    // Only one pixel was painted, yet the rest of the window must follow now that the exemption is
    // gone.
    EXPECT_EQ(Shown(119, 109), kWhite);

    CMap_FadeScreen(FadeKind::ToNormal, 0);
    Paint({{0, 0}, {1, 1}}, kBlue);
    // The orange is back without being painted again, so the fades never reached the screen's own
    // pixels.
    EXPECT_EQ(Shown(99, 100), kOrange);
}

TEST_P(Display, ACrossFadeBlendsTheOldPictureWithoutSpoilingCopies) {
    Paint(kWholeScreen, kBlue, Screen::Transition);
    TransitionAmount = 64;
    PGX_DrainDrawQueue();
    // An amount of 64 is about a quarter of Main over three quarters of Transition: red is 200 / 4
    // = 50, blue is 40 / 4 + 200 * 3 / 4 = 160.
    EXPECT_NEAR(Shown(50, 50).r, 50, 2);
    EXPECT_NEAR(Shown(50, 50).b, 160, 2);

    TransitionAmount = kNoTransition;
    // The copy must carry plain blue, with nothing of the blend that was just shown.
    DCQ_PushCopy(nullptr, Screen::Transition, Screen::Main);
    PGX_DrainDrawQueue();
    EXPECT_EQ(Shown(50, 50), kBlue);
}

TEST_P(Display, AModeChangeKeepsThePictureAndFallsBackToADoubledScreen) {
    LogCapture log;
    DCQ_PushReinitVideo(GfxDriver::PureSDL, GfxFlag::Scanlines, 800, 600);
    PGX_DrainDrawQueue();
    EXPECT_TRUE(log.contains("Screen resolution of 800x600 not supported under pure SDL, using 640x480"));
    EXPECT_EQ(SDL_GetVideoSurface()->w, 640);
    // Scanlines dim the upper row of each doubled pixel to three quarters, 200 to 150 for red, and
    // leave the lower row as it is.
    EXPECT_EQ(PGX_DrawCanvas_GetPixel(SDL_GetVideoSurface(), 9, 8), (Color{150, 75, 30}));
    EXPECT_EQ(PGX_DrawCanvas_GetPixel(SDL_GetVideoSurface(), 9, 9), kOrange);
}

TEST_P(Display, AModeChangeKeepsTheClip) {
    DCQ_Push(ClipCommand{{{0, 0}, {10, 10}}});
    DCQ_PushReinitVideo(GfxDriver::PureSDL, GfxFlag::ShowFps, VideoWidth, VideoHeight);
    Paint(kWholeScreen, kBlue);
    // Presents everything, so the orange at (10, 10) comes from the screen and not from what the
    // window showed earlier.
    PGX_ComposeAndSwap(Redraw::Expose);
    EXPECT_EQ(Shown(9, 9), kBlue);
    EXPECT_EQ(Shown(10, 10), kOrange);
}

TEST_P(Display, AModeThatCannotBeSetBringsTheOldOneBack) {
    LogCapture log;
    DCQ_PushReinitVideo(GfxDriver::OpenGL, {}, 800, 600);
    PGX_DrainDrawQueue();
    EXPECT_TRUE(log.contains("Couldn't set any OpenGL 800x600 video mode!"));
    EXPECT_EQ(VideoDriver, GfxDriver::PureSDL);
    EXPECT_EQ(VideoWidth, GetParam() * ScreenWidth);
    EXPECT_EQ(Shown(300, 200), kOrange);
}

TEST_P(Display, EventsReachTheHookAndClosingTheWindowAsksToQuit) {
    // Static, so that a lambda without captures can reach it, and cleared because the runs for
    // both zooms share it.
    static std::vector<int> seen;
    seen.clear();
    // Takes the events that are already waiting before the hook could see them.
    PGX_PumpEvents();
    PGX_SetEventHook([](const SDL_Event& event) { seen.push_back(event.type); });
    Post(SDL_KEYDOWN);
    Post(SDL_QUIT);
    PGX_PumpEvents();
    EXPECT_EQ(seen, (std::vector<int>{SDL_KEYDOWN, SDL_QUIT}));
    EXPECT_TRUE(QuitRequested);
}

TEST_P(Display, OnlyCanvasesOfAnotherFormatAreConverted) {
    SDL_Surface* foreign = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    SDL_FillRect(foreign, nullptr, PixelOfColor(*foreign, kOrange));
    SDL_Surface* converted = PGX_ToDisplayFormat(foreign);
    EXPECT_EQ(PGX_DrawCanvas_GetFormat(converted), PGX_DrawCanvas_GetFormat(PGX_ScreenCanvas(Screen::Main)));
    EXPECT_EQ(PGX_DrawCanvas_GetPixel(converted, 1, 1), kOrange);
    // A canvas that already fits comes back as the same pointer and not as a copy, so it must be
    // freed once only. A converted source still belongs to the caller.
    EXPECT_EQ(PGX_ToDisplayFormat(converted), converted);
    SDL_FreeSurface(foreign);
    SDL_FreeSurface(converted);
}

INSTANTIATE_TEST_SUITE_P(Zoom, Display, testing::Values(1, 2));

TEST(OpenGlDisplay, KeepingTheAspectLeavesBarsOnTwoSides) {
    // A 4:3 picture 1280 wide is 960 high, which leaves (1024 - 960) / 2 = 32 above and below. At
    // 1080 high it is 1440 wide, with 240 on either side.
    EXPECT_EQ(PGX_GL_PictureArea(1280, 1024, true), (Rect{{0, 32}, {1280, 960}}));
    EXPECT_EQ(PGX_GL_PictureArea(1920, 1080, true), (Rect{{240, 0}, {1440, 1080}}));
    EXPECT_EQ(PGX_GL_PictureArea(1920, 1080, false), (Rect{{0, 0}, {1920, 1080}}));
}

} // namespace
