/*
 * Plays scripted keys through the in-game options menu, its settings page and the save and load
 * screen, then checks the state they leave behind. A test that runs a menu queues its keys on
 * player first, because the menu call blocks and the queued steps run inside it. Results show in
 * the return value, in the shared GameState and ActivityWord, in the log and in the slot files.
 */
#include "vtl/menus/options_menu.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "graphics/context.h"
#include "graphics/graphics_lock.h"
#include "support/options.h"
#include "support/utf8.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/core_content.h"
#include "vtl/menus/save_load_menu.h"
#include "vtl/saves/save_slots.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/status/screen_frame.h"

namespace {

class OptionsMenu : public ScreenTest {
protected:
    OptionsMenu() {
        InitNewGameState();
        ActivityWord = Activity{ActivityCode::Hyperspace};
        PreviousActivity = Activity{ActivityCode::Hyperspace};
    }

    static Flags<GameOption> Options() { return GameState.global.options; }
};

// Items 5 to 7 are the computer's levels: in the Pc style each adds a plus, while ThreeDo shows
// item 7 with none. Music reads as on because MusicOff is not set.
TEST_F(OptionsMenu, TheHintsFollowTheSwitches) {
    GameState.global.options = Flags<GameOption>{GameOption::SoundOff} | GameOption::ComputerFights;
    const struct {
        PresentationStyle style;
        int item;
        const char* hint;
    } cases[] = {
        {PresentationStyle::Pc, 0, "Sounds off"},    {PresentationStyle::Pc, 3, "Music on"},
        {PresentationStyle::Pc, 5, "Computer on"},   {PresentationStyle::Pc, 6, "Computer on+"},
        {PresentationStyle::Pc, 7, "Computer on++"}, {PresentationStyle::ThreeDo, 7, "Computer on"},
        {PresentationStyle::Pc, 9, "Type a name"},   {PresentationStyle::Pc, 10, ""},
    };
    for (const auto& c : cases) {
        opt_textmenu = c.style;
        char hint[96];
        FormatSettingHint(hint, c.item);
        EXPECT_STREQ(hint, c.hint) << c.item;
    }
    opt_textmenu = PresentationStyle::Pc;
}

TEST_F(OptionsMenu, TheSettingsPageSwitchesSoundAndCyclesTheComputerLevels) {
    GameState.global.options = Flags<GameOption>{GameOption::SoundOff};
    player.tap(SDLK_RETURN).then([] { EXPECT_FALSE(Options().has(GameOption::SoundOff)); });
    player.tap(SDLK_DOWN).tap(SDLK_DOWN);
    // These steps run later, inside RunSettingsPage, so level is captured by value. From level 0
    // the four Returns give 1, 2, 3 and then wrap to 0, the one level at which ComputerFights is
    // clear.
    for (const int level : {1, 2, 3, 0})
        player.tap(SDLK_RETURN).then([level] {
            EXPECT_EQ(ComputerControlLevel(Options()), level);
            EXPECT_EQ(Options().has(GameOption::ComputerFights), level != 0) << level;
        });
    int levelsSeen = 0;
    // Stays 0 if the page closes before the fourth Return, because this step is then not reached.
    player.then([&levelsSeen] { levelsSeen = 4; }).tap(SDLK_ESCAPE);
    RunSettingsPage();
    EXPECT_EQ(levelsSeen, 4) << "the page stayed up for every step";
    EXPECT_FALSE(Options().has(GameOption::MusicOff)) << "music was never chosen";
}

TEST_F(OptionsMenu, ANameMustLeaveRoomInItsField) {
    const struct {
        NameField field;
        const char* name;
        bool fits;
    } cases[] = {
        {NameField::Commander, "Imre Solvay", true},
        {NameField::Commander, "WWWWWWWWWWWWWWW", false},
        {NameField::Flagship, "Far Lantern", true},
        {NameField::Flagship, "WWWWWWWWWWWWWWW", false},
        {NameField::Flagship, "", true},
    };
    const MutexGuard graphics{GraphicsMutex};
    for (const auto& c : cases)
        EXPECT_EQ(NameFitsField(c.name, c.field), c.fits) << c.name;
}

TEST_F(OptionsMenu, QuittingAsksAndOnlyAYesStopsPlay) {
    // Two Downs go from the top row to quit. After the No the highlight stays there, which is why
    // two more Downs land on the row that returns to the game and not on quit again.
    player.tap(SDLK_DOWN, 2).tap(SDLK_RETURN).wait(300).tap(SDLK_RETURN); // "No" is the first answer.
    player.tap(SDLK_DOWN, 2).tap(SDLK_RETURN);                            // Return to the game.
    EXPECT_TRUE(InGameOptionsMenu());
    EXPECT_FALSE(AbortRequested());

    // Reopened, the menu starts on its top row again; Left moves the answer from No to Yes.
    player.tap(SDLK_DOWN, 2).tap(SDLK_RETURN).wait(300).tap(SDLK_LEFT).tap(SDLK_RETURN);
    EXPECT_FALSE(InGameOptionsMenu());
    EXPECT_TRUE(AbortRequested());
}

TEST_F(OptionsMenu, SavingFromTheMenuWritesTheHighlightedSlotAndPlayGoesOn) {
    // The first Return picks the save row, and the wait lets the slot screen come up. Two Downs
    // then go from slot 0 to slot 2, so slot 0 must still be unreadable afterwards.
    player.tap(SDLK_RETURN).wait(1000).tap(SDLK_DOWN, 2).tap(SDLK_RETURN);
    EXPECT_TRUE(InGameOptionsMenu());
    SaveSummary summary;
    EXPECT_TRUE(ReadSaveSlot(2, &summary));
    EXPECT_EQ(summary.year, 2155);
    EXPECT_FALSE(ReadSaveSlot(0, &summary));
}

TEST_F(OptionsMenu, ALoadAskedForByTheMainMenuLoadsOrAborts) {
    PreviousActivity = Activity{ActivityFlag::LoadPending};
    // With LoadPending in PreviousActivity the load screen opens at once, with no menu row to
    // choose. Return on the empty slot 0 does nothing, and Escape ends in an abort.
    player.wait(1000).tap(SDLK_RETURN).wait(300).tap(SDLK_ESCAPE); // An empty slot cannot be loaded.
    EXPECT_FALSE(InGameOptionsMenu());
    EXPECT_TRUE(AbortRequested());
    EXPECT_FALSE(ActivityWord.has(ActivityFlag::LoadPending));

    // Clears the abort left by the first run, and is also the activity that the slot records and
    // that PendingActivity must show after the load.
    ActivityWord = Activity{ActivityCode::Hyperspace};
    SaveSummary summary;
    ASSERT_TRUE(WriteSaveSlot(0, summary));
    player.wait(1000).tap(SDLK_RETURN);
    EXPECT_FALSE(InGameOptionsMenu());
    EXPECT_FALSE(AbortRequested());
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::LoadPending));
    EXPECT_EQ(PendingActivity, Activity{ActivityCode::Hyperspace});
}

TEST_F(OptionsMenu, FromTheMainMenuTheStatusColumnShowsTheHighlightedSave) {
    // No game runs behind the saved games then: the new one that waits for a load is not the player's.
    const Rect column{{ScreenWidth - kStatusStripWidth, 0}, {kStatusStripWidth, ScreenHeight}};
    const auto shownColumn = [&] {
        std::vector<Color> shown;
        PreviousActivity = Activity{ActivityFlag::LoadPending};
        player.wait(1000).then([&] { shown = ScreenPixels(column); }).tap(SDLK_ESCAPE);
        EXPECT_FALSE(InGameOptionsMenu());
        ActivityWord = Activity{ActivityCode::Hyperspace};
        return shown;
    };
    std::vector<Color> empty;
    std::vector<Color> saved;
    {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope screen{ScreenContext};
        ClearToColor(kBlack);
        DrawBareScreenFrame();
        empty = ScreenPixels(column);
        GameState.flagship.crew = 37;
        Utf8_Copy(GameState.flagship.commanderName, "Ferris");
        DrawScreenFrame();
        saved = ScreenPixels(column);
    }
    // Were the two columns alike, the comparisons below would prove nothing.
    ASSERT_NE(empty, saved);
    EXPECT_EQ(shownColumn(), empty) << "no slot holds a game";

    // Every slot, whichever is highlighted first.
    SaveSummary summary;
    for (int slot = 0; slot < kSaveSlotCount; ++slot)
        ASSERT_TRUE(WriteSaveSlot(slot, summary));
    // Wipes the crew of 37 and the name Ferris from the running game, so they can reach the column
    // only from a slot.
    InitNewGameState();
    EXPECT_EQ(shownColumn(), saved);
}

TEST_F(OptionsMenu, AFailedLoadIsNotRepeatedByTheNextKey) {
    SaveSummary summary;
    ASSERT_TRUE(WriteSaveSlot(0, summary));
    // A head that reads, over a body that does not.
    const char* dir = std::getenv("VTL_SAVE_DIR");
    {
        // Opening for both reading and writing keeps the file's contents; only the six bytes from
        // offset 170 change.
        std::fstream file{std::string{dir} + "/zarnith2.00", std::ios::binary | std::ios::in | std::ios::out};
        file.seekp(170);
        file.write("\xFF\xFF\xFF\xFF\xFF\xFF", 6);
    }
    // Return fails to load and the screen stays up. Escape must then close it without a second
    // attempt, and finished() confirms that every key was used.
    player.wait(1000).tap(SDLK_RETURN).wait(1000).tap(SDLK_ESCAPE);
    EXPECT_FALSE(SaveLoadMenu(false, false));
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(ActivityWord.has(ActivityFlag::LoadPending));
    EXPECT_TRUE(log.contains("Savegame is corrupt"));
}

} // namespace
