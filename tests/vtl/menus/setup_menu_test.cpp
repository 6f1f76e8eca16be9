/*
 * Plays the setup menu with a scripted player and checks what it leaves in the config files and
 * the global options. Keys are queued on the player first; SetupMenu() then uses them up while it
 * runs, and the assertions come after it has returned. Some tests skip the menu and call
 * ReadCurrentOptions and ApplyAndSaveOptions directly, to test how globals turn into menu choices
 * and how choices reach the files. The last test swaps the menu's text table and expects the
 * process to end.
 */
#include "vtl/menus/setup_menu.h"

#include <gmock/gmock.h>

#include "resources/resource_index.h"
#include "support/options.h"
#include "tests/vfs/fixtures/full_disk.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/menus/setup_options.h"
#include "vtl/state/activity.h"

namespace {

using testing::HasSubstr;

class SetupScreen : public ScreenTest {
protected:
    static constexpr std::uint32_t kPageTurnMilliseconds = 700;

    /// Selects the widget so many places down, which turns the page.
    ScriptedPlayer& open(int places) {
        // The wait after Return lets the page turn end before the next scripted key arrives.
        return player.tap(SDLK_DOWN, places).tap(SDLK_RETURN).wait(kPageTurnMilliseconds);
    }

    /// Runs the menu by the script, and then backs out of so many pages.
    void visit(int pages) {
        // These escapes are queued behind whatever the test has scripted, so visit() comes after
        // the test's own keys. With 0 pages nothing is added, and the script itself has to end the
        // menu.
        for (int page = 0; page < pages; ++page)
            player.wait(kPageTurnMilliseconds).tap(SDLK_ESCAPE);
        SetupMenu();
        Thread_Sleep(kTicksPerSecond);
        EXPECT_TRUE(player.finished());
    }

    std::string settings() const { return game.config.read("vtl.cfg"); }
};

TEST_F(SetupScreen, ASettingThatWaitsForTheNextStartSurvivesASecondVisit) {
    player.wait(kPageTurnMilliseconds);
    // The pick reaches the file while audioDriverChoice keeps the running driver. The second visit
    // saves once more, and would write the running driver over the pending one if it took its
    // values from the globals alone.
    open(5).tap(SDLK_DOWN, 2).tap(SDLK_RIGHT).tap(SDLK_RETURN);
    visit(2);
    visit(1);
    EXPECT_THAT(settings(), HasSubstr("audiodriver = STRING:openal"));
    EXPECT_EQ(audioDriverChoice, AudioDriverId::MixSdl);
}

TEST_F(SetupScreen, ValuesFromTheCommandLineAreRoundedAndClampedEvenOnAbort) {
    musicVolumeScale = 0.625F;
    opt_retreat = static_cast<RetreatRule>(7);
    opt_retreat_wait = 610;
    opt_smoothmelee = BattleZoom::Bilinear;
    // The abort takes the place of an escape key. The menu still saves on this way out, and the
    // flag is down again afterwards.
    player.then([] { ActivityWord.set(ActivityFlag::Abort); });
    visit(0);
    EXPECT_FALSE(AbortRequested());
    for (const char* line : {"musicvol = INT32:60", "retreat = INT32:2", "retreat_wait = INT32:600",
                             "speechvol = INT32:100", "textmenu = BOOLEAN:true", "iconicscan = BOOLEAN:false"})
        EXPECT_THAT(settings(), HasSubstr(line));
    EXPECT_EQ(opt_smoothmelee, BattleZoom::Smooth);
}

TEST_F(SetupScreen, ATemplateIsRenamedAtACharacterBoundaryAndItsKeysAreRebound) {
    player.wait(kPageTurnMilliseconds);
    open(4);
    // The first name is typed and left with Escape, so it must not show up in the file.
    open(2).tap(SDLK_DOWN).tap(SDLK_RETURN).type(u"dropped").tap(SDLK_ESCAPE);
    // Thirty backspaces empty the field. The # is not kept, and as each é takes two bytes in
    // UTF-8, the size limit could fall inside one; the \r expected right after the last é shows
    // that no half character is written.
    player.tap(SDLK_RETURN).tap(SDLK_BACKSPACE, 30).type(u"a#b" + std::u16string(14, u'é')).tap(SDLK_RETURN);
    player.tap(SDLK_DOWN).tap(SDLK_RETURN).tap(SDLK_j).tap(SDLK_DOWN).tap(SDLK_DELETE);
    visit(3);

    const std::string keys = game.config.read("flight.cfg");
    EXPECT_THAT(keys, HasSubstr("1.name = STRING:abééééééééééééé\r"));
    EXPECT_THAT(keys, HasSubstr("1.up.1 = STRING:key j"));
    EXPECT_THAT(keys, testing::Not(HasSubstr("1.down.1")));
}

TEST_F(SetupScreen, TheVideoModeIsReadAsAChoice) {
    // The size alone does not settle the choice: 640x400 is choice 1 under PureSDL but
    // kOtherResolution under OpenGL.
    const struct {
        GfxDriver driver;
        int width;
        int height;
        int resolution;
        int alwaysOpenGl;
    } cases[] = {
        {GfxDriver::PureSDL, 640, 400, 1, 0},
        {GfxDriver::OpenGL, 640, 400, kOtherResolution, 0},
        {GfxDriver::OpenGL, 320, 240, 0, 1},
        {GfxDriver::OpenGL, 1024, 768, 3, 0},
    };
    for (const auto& c : cases) {
        std::tie(VideoDriver, VideoWidth, VideoHeight) = std::tie(c.driver, c.width, c.height);
        EXPECT_EQ(ReadCurrentOptions().resolution, c.resolution) << c.width << "x" << c.height;
        EXPECT_EQ(ReadCurrentOptions().alwaysOpenGl, c.alwaysOpenGl) << c.width << "x" << c.height;
    }
}

TEST_F(SetupScreen, AModeThatTheDisplayDoesNotTakeIsNotSaved) {
    // Without a window, every mode but the present one is refused.
    VideoDriver = GfxDriver::PureSDL;
    VideoWidth = 640;
    VideoHeight = 480;
    SetupOptions options = ReadCurrentOptions();
    // Choice 3 goes with 1024x768 in the test above. The file must name the mode that still holds,
    // not the one asked for.
    options.resolution = 3;
    options.fullScreen = 1;
    ApplyAndSaveOptions(options);
    for (const char* line : {"reswidth = INT32:640", "usegl = BOOLEAN:false", "fullscreen = BOOLEAN:false"})
        EXPECT_THAT(settings(), HasSubstr(line));
}

TEST_F(SetupScreen, AFailedWriteIsLoggedAndKeepsTheOldSettings) {
    SetupOptions options = ReadCurrentOptions();
    // This first save gives the later comparison a complete file to hold against.
    ApplyAndSaveOptions(options);
    const std::string before = settings();
    options.musicVolume = 5;
    {
        // The full disk lasts for this block alone, so the settings are read back under normal
        // conditions.
        const FullDisk full;
        ApplyAndSaveOptions(options);
    }
    EXPECT_EQ(settings(), before);
    EXPECT_TRUE(log.contains("could not be saved to vtl.cfg"));
    EXPECT_TRUE(log.contains("could not be saved to flight.cfg"));
}

TEST_F(SetupScreen, ATextTableOfAnotherLayoutEndsTheProcess) {
    game.config.write("short.txt", "#()\nTitle\n#()\nOne subtitle\n#()\n");
    Res_define("text.setupmenu", "STRTAB:short.txt");
    // The menu runs in a child process here, so its exit does not end the test run.
    EXPECT_EXIT(SetupMenu(), testing::ExitedWithCode(1), "");
}

} // namespace
