/*
 * Checks the in-game menu in its two styles, icons and text lines: how keys move the item, how
 * text lines map to items, and what is drawn. Movement tests set the key state by hand, take one
 * step and look at the changed item and at whether the key was handled. Drawing tests read pixels
 * back from the menu's place on the screen. A group is named by the absolute number of its first
 * item, while items are mostly counted from 0 within it; the navigation group starts at 1 and
 * counts from 1.
 */
#include "vtl/menus/game_menu/game_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "graphics/context.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "support/options.h"
#include "tests/graphics/fixtures/png_file.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/content_handles.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/game_state.h"

namespace {

constexpr Rect kMenuArea{{ScreenWidth - 60, ScreenHeight - 56}, {56, 53}};
// Surrounds the picture area: eleven more rows above it, two columns to the left and one to the
// right, with the same bottom edge.
constexpr Rect kMenuBox{{ScreenWidth - 62, ScreenHeight - 67}, {59, 64}};
constexpr Color kGrey{82, 82, 82};
constexpr Color kBar{82, 82, 255};

enum class Arrow { Up, Down, Left, Right };

class GameMenu : public ScreenTest {
protected:
    GameMenu() {
        PlayMenuFrame = LoadFirstFrame("graphics.playmenu");
        // The settings group chooses its stops by these options, so each test begins with none
        // set.
        GameState.global.options = {};
    }
    ~GameMenu() override {
        FreeFrames(PlayMenuFrame);
        // The style is a global and would otherwise carry over into tests that follow.
        opt_textmenu = PresentationStyle::Pc;
    }

    static void Use(PresentationStyle style) { opt_textmenu = style; }

    /// One step with only that key down this pass.
    static bool Step(std::uint8_t& item, int first, MenuKey key) {
        MenuKeys = {};
        MenuKeys.down[static_cast<std::size_t>(key)] = true;
        const bool handled = StepGameMenu(item, first);
        MenuKeys = {};
        return handled;
    }

    /// The picture of an absolute item, in the group that it starts.
    static void DrawIcon(int item) {
        // A picture is found from the group's first number plus the item, so any item can pose as
        // a group with item 0. Number 1 cannot, because that group counts from 1: it has to be
        // asked for as item 1.
        DrawGameMenu(item, static_cast<std::int16_t>(item == GroupFirst(GameMenuGroup::Navigation) ? item : 0));
    }

    static std::vector<Color> Menu() { return ScreenPixels(kMenuBox); }
    static long CountOf(Color color) { return std::ranges::count(Menu(), color); }
};

struct StepCase {
    int first;
    int from;
    MenuKey key;
    int to;
};

// Down and Right go forward, Up and Left go back. Navigation runs from 1 to 6, so 6 wraps to 1 and
// never to 0; the other groups wrap between 0 and their last item. Options for settings are all
// clear here, which makes 0 the current state of its first switch.
TEST_F(GameMenu, EveryGroupWrapsAtItsEndsInItsOwnNumbering) {
    Use(PresentationStyle::ThreeDo);
    const StepCase cases[] = {
        {GroupFirst(GameMenuGroup::Navigation), 6, MenuKey::Down, 1},
        {GroupFirst(GameMenuGroup::Navigation), 1, MenuKey::Up, 6},
        {GroupFirst(GameMenuGroup::Navigation), 3, MenuKey::Right, 4},
        {GroupFirst(GameMenuGroup::Orbit), 0, MenuKey::Left, 6},
        {GroupFirst(GameMenuGroup::Orbit), 6, MenuKey::Right, 0},
        {GroupFirst(GameMenuGroup::Scan), 5, MenuKey::Down, 0},
        {GroupFirst(GameMenuGroup::Scan), 0, MenuKey::Up, 5},
        {GroupFirst(GameMenuGroup::Options), 4, MenuKey::Down, 0},
        {GroupFirst(GameMenuGroup::Options), 2, MenuKey::Up, 1},
        {GroupFirst(GameMenuGroup::Encounter), 0, MenuKey::Up, 2},
        {GroupFirst(GameMenuGroup::Outfit), 3, MenuKey::Down, 0},
        {GroupFirst(GameMenuGroup::Shipyard), 0, MenuKey::Left, 2},
        {GroupFirst(GameMenuGroup::Settings), 10, MenuKey::Down, 0},
    };
    for (const auto& c : cases) {
        auto item = static_cast<std::uint8_t>(c.from);
        EXPECT_TRUE(Step(item, c.first, c.key)) << c.first << " from " << c.from;
        EXPECT_EQ(item, c.to) << c.first << " from " << c.from;
    }
}

// Several items stand for the states of one switch, and a step may land only on the state that is
// set. Items 0 and 1 are sound on and off, 2 and 3 music on and off, and 4 to 7 the states of the
// computer's fighting and speed. With no options set, Down from 0 passes 1 and lands on 2; with
// music off it lands on 3.
TEST_F(GameMenu, SettingsStepOverTheOtherStatesOfASwitchOntoTheCurrentOne) {
    Use(PresentationStyle::ThreeDo);
    const int settings = GroupFirst(GameMenuGroup::Settings);
    const struct {
        Flags<GameOption> options;
        int from;
        MenuKey key;
        int to;
    } cases[] = {
        {{}, 0, MenuKey::Down, 2},
        {{}, 1, MenuKey::Down, 2},
        {GameOption::MusicOff, 0, MenuKey::Down, 3},
        {{}, 0, MenuKey::Up, 10},
        {GameOption::SoundOff, 1, MenuKey::Up, 10},
        {GameOption::SoundOff, 3, MenuKey::Up, 1},
        {{}, 3, MenuKey::Down, 4},
        {{GameOption::ComputerFights, GameOption::ComputerSpeedHigh}, 2, MenuKey::Down, 6},
        {{GameOption::ComputerSpeedLow, GameOption::ComputerSpeedHigh}, 8, MenuKey::Up, 7},
        {{}, 7, MenuKey::Down, 8},
        {{}, 6, MenuKey::Up, 2},
        {GameOption::SoundOff, 10, MenuKey::Down, 1},
        {{}, 9, MenuKey::Down, 10},
    };
    for (const auto& c : cases) {
        GameState.global.options = c.options;
        auto item = static_cast<std::uint8_t>(c.from);
        Step(item, settings, c.key);
        EXPECT_EQ(item, c.to) << "from " << c.from;
    }
}

TEST_F(GameMenu, OnlyArrowsMoveTheIconsAndOtherKeysAreLeftToTheCaller) {
    Use(PresentationStyle::ThreeDo);
    for (const MenuKey key : {MenuKey::Select, MenuKey::Cancel, MenuKey::Special}) {
        std::uint8_t item = 3;
        // An unhandled key must leave the picture alone as well as the item, so the pixels are
        // compared too.
        const auto before = Menu();
        EXPECT_FALSE(Step(item, GroupFirst(GameMenuGroup::Navigation), key));
        EXPECT_EQ(item, 3);
        EXPECT_EQ(Menu(), before);
    }
}

// In text style the ship's items are reached through one entry line, and the item number itself
// tells whether the sub-menu is open. The orbit and flight groups share this, so both go through
// the same steps.
TEST_F(GameMenu, TextLinesKeepTheShipsItemsOnASubMenu) {
    Use(PresentationStyle::Pc);
    for (const int first : {GroupFirst(GameMenuGroup::Orbit), GroupFirst(GameMenuGroup::Navigation)}) {
        std::uint8_t item = 1;
        ASSERT_TRUE(Step(item, first, MenuKey::Down));
        EXPECT_EQ(item, kSubmenuEntry) << first;
        ASSERT_TRUE(Step(item, first, MenuKey::Select));
        EXPECT_EQ(item, ItemNumber(GameMenuItem::Cargo)) << first;

        // Cargo, devices, escorts, back, and round again.
        const int lines[] = {2, 4, kSubmenuBack, 3};
        for (const int line : lines) {
            ASSERT_TRUE(Step(item, first, MenuKey::Down));
            EXPECT_EQ(item, line) << first;
        }
        // Inside the sub-menu Cancel is used up and closes it, so the caller must not also take it
        // as leaving the whole menu. Select on the back line does the same.
        EXPECT_TRUE(Step(item, first, MenuKey::Cancel));
        EXPECT_EQ(item, kSubmenuEntry) << first;

        item = kSubmenuBack;
        EXPECT_TRUE(Step(item, first, MenuKey::Select));
        EXPECT_EQ(item, kSubmenuEntry) << first;

        item = ItemNumber(GameMenuItem::Navigate);
        // Outside the sub-menu Cancel and Select on an ordinary line belong to the caller.
        EXPECT_FALSE(Step(item, first, MenuKey::Cancel)) << first;
        EXPECT_FALSE(Step(item, first, MenuKey::Select)) << first;
        EXPECT_TRUE(Step(item, first, MenuKey::Down));
        // Navigate is the last line, so Down wraps to the group's first item: 0 in orbit, 1 in
        // flight.
        EXPECT_EQ(item, first == 0 ? 0 : 1) << first;
    }
}

TEST_F(GameMenu, TextLinesOfTheScanGroupFollowTheirOwnOrder) {
    Use(PresentationStyle::Pc);
    // Mineral, energy, biological, scan all, lander, exit: relative to the group's first item.
    std::uint8_t item = 0;
    // Item 3 comes last on the text lines, after 4 and 5, although the icons go through the same
    // group from 0 to 5 in order.
    for (const int next : {1, 2, 4, 5, 3, 0}) {
        ASSERT_TRUE(Step(item, GroupFirst(GameMenuGroup::Scan), MenuKey::Down));
        EXPECT_EQ(item, next);
    }
    // This group has no sub-menu to open, so Select is left to the caller.
    EXPECT_FALSE(Step(item, GroupFirst(GameMenuGroup::Scan), MenuKey::Select));
}

TEST(GameMenuItems, TextPlacesAndItemsAreEachOthersInverse) {
    for (const int first : {0, 1, 7}) {
        // The last item is an absolute number. For the scan group 12 - 7 = 5 gives items 0 to 5;
        // the group that starts at 1 needs one more, because it also counts from 1.
        for (int item = 0; item <= GameMenuLastItem(first) - first + (first == 1 ? 1 : 0); ++item) {
            const auto place = ToTextMenuItem(first, item);
            if (first == 1 && item == 0) {
                // Navigation has no item 0, so there is nothing to map back.
                EXPECT_FALSE(place);
                continue;
            }
            ASSERT_TRUE(place) << first << ", " << item;
            EXPECT_EQ(FromTextMenuItem(*place, first), item) << first << ", " << item;
        }
    }
    // A place is the first line of a text group and an offset into it. The entry has offset 2 from
    // 39 and offset 1 from 40, so both groups reach the same line, 41.
    EXPECT_EQ(ToTextMenuItem(0, kSubmenuEntry), (TextMenuPlace{39, 2}));
    EXPECT_EQ(ToTextMenuItem(1, kSubmenuEntry), (TextMenuPlace{40, 1}));
    EXPECT_EQ(ToTextMenuItem(1, kSubmenuBack), (TextMenuPlace{44, 3}));
    // Scan item 3 is the sixth line, offset 5, which agrees with the order in which Down visits
    // it.
    EXPECT_EQ(ToTextMenuItem(7, 3), (TextMenuPlace{48, 5}));
    // These groups have no text lines of their own, and 255 is no group at all.
    for (const int first : {13, 18, 21, 25, 28, 255})
        EXPECT_FALSE(ToTextMenuItem(first, 0)) << first;
}

TEST(GameMenuItems, AnUnknownSubMenuStateIsLoggedAndLeftUnmapped) {
    LogCapture log;
    // The entry value is 128, as the log message shows, and the scan group has no such line.
    EXPECT_FALSE(ToTextMenuItem(7, kSubmenuEntry));
    EXPECT_FALSE(ToTextMenuItem(0, 130));
    EXPECT_TRUE(log.contains("Unknown state combination: 7, 128"));
    EXPECT_TRUE(log.contains("Unknown state combination: 0, 130"));
}

TEST_F(GameMenu, IconsShowTheirOwnPictureAndThePricesOfFuelAndCrew) {
    Use(PresentationStyle::ThreeDo);
    ASSERT_GE(Frame_Count(PlayMenuFrame), 45);
    // Items that do the same share a picture: the game menu, and leaving a station. All others differ.
    const auto meaning = [](int item) {
        for (const int gameMenu : {20, 23, 26})
            if (item == gameMenu)
                return 5;
        return item == 27 ? 24 : item;
    };
    std::vector<std::vector<Color>> seen;
    for (int item = 0; item < kPictureItemCount; ++item) {
        DrawIcon(item);
        seen.push_back(ScreenPixels(kMenuArea));
        // This pixel lies above the picture but inside the box, and shows that the box is filled
        // there too.
        EXPECT_EQ(ScreenPixel(kMenuArea.corner.x, kMenuArea.corner.y - 5), kGrey) << item;
        // Works in both directions: items with the same meaning must look equal, and items with
        // different meanings must not. Each picture is compared with all earlier ones, so no pair
        // is left out.
        for (int other = 0; other < item; ++other)
            EXPECT_EQ(seen[other] == seen[item], meaning(other) == meaning(item)) << item << " and " << other;
    }
    GameState.global.fuelPrice = 20;
    DrawGameMenu(GroupFirst(GameMenuGroup::Outfit), 0);
    const auto cheap = ScreenPixels(kMenuArea);
    // Only the price differs between the two drawings, so a changed picture proves that the number
    // is drawn. The green pixels show its colour.
    GameState.global.fuelPrice = 255;
    DrawGameMenu(GroupFirst(GameMenuGroup::Outfit), 0);
    EXPECT_NE(ScreenPixels(kMenuArea), cheap);
    EXPECT_EQ(std::ranges::count(ScreenPixels(kMenuArea), Color{0, 255, 0}) > 0, true);

    // The group that starts at 1 counts from 1, and shows no highlight.
    DrawGameMenu(GroupFirst(GameMenuGroup::Navigation), -6);
    EXPECT_EQ(ScreenPixels(kMenuArea), seen[6]);
}

TEST_F(GameMenu, TextLinesHighlightOneLineUnlessTheItemIsNegative) {
    Use(PresentationStyle::Pc);
    DrawGameMenu(GroupFirst(GameMenuGroup::Options), 2);
    const auto highlighted = Menu();
    EXPECT_GT(CountOf(kBar), 50);
    DrawGameMenu(GroupFirst(GameMenuGroup::Options), 3);
    EXPECT_NE(Menu(), highlighted);
    // The minus sign removes the bar only; the count of the darker blue shows that the lines are
    // still there.
    DrawGameMenu(GroupFirst(GameMenuGroup::Options), -2);
    EXPECT_EQ(CountOf(kBar), 0);
    EXPECT_GT(CountOf(Color{0, 0, 173}), 500);

    // Both states of a switch are one line.
    DrawGameMenu(GroupFirst(GameMenuGroup::Settings), 0);
    // Items 0 and 1 must give the same picture, as must 7 and 4. The last check compares the two
    // switches, since all would also be equal if the highlight never moved.
    const auto soundOn = Menu();
    DrawGameMenu(GroupFirst(GameMenuGroup::Settings), 1);
    EXPECT_EQ(Menu(), soundOn);
    DrawGameMenu(GroupFirst(GameMenuGroup::Settings), 7);
    const auto computer = Menu();
    DrawGameMenu(GroupFirst(GameMenuGroup::Settings), 4);
    EXPECT_EQ(Menu(), computer);
    EXPECT_NE(computer, soundOn);
}

TEST_F(GameMenu, AnEmptyMenuIsAPlainBoxInBothStyles) {
    for (const auto style : {PresentationStyle::Pc, PresentationStyle::ThreeDo}) {
        Use(style);
        // A filled menu is drawn first, so the empty one must really wipe it out and not merely
        // leave a grey box alone.
        DrawGameMenu(GroupFirst(GameMenuGroup::Options), 0);
        DrawGameMenu(GroupFirst(GameMenuGroup::None), 1);
        const auto box = Menu();
        EXPECT_EQ(std::ranges::count(box, kGrey), static_cast<long>(box.size()));
    }
}

TEST_F(GameMenu, LinesThatDoNotFitAreLoggedAndDrawnFromTheTop) {
    MutexGuard graphics{GraphicsMutex};
    ContextScope context{StatusContext};
    Context_SetFgColor(kGrey);
    // Six lines, 39 to 44, are asked for in a box only 40 pixels high. The drawing must still
    // begin at row 150, where the pixel in the corner has the border's lighter grey and not the
    // colour of the box.
    DrawTextMenu({{3, 150}, {58, 40}}, 39, 44, 0, true);
    EXPECT_TRUE(log.contains("Warning, no room for all menu items!"));
    EXPECT_EQ(ScreenPixel(ScreenWidth - 62, 150), (Color{123, 123, 123}));
}

/// Draws the menus in both styles and, when VANTREL_PICTURES names a folder, writes them there to be looked at.
TEST_F(GameMenu, DrawsEveryGroupInBothStyles) {
    // Without the variable the test still draws all groups and checks that none is an empty box;
    // only the files are left out.
    const char* folder = std::getenv("VANTREL_PICTURES");
    // Reaches to the right and bottom edges of the screen, so the saved pictures also show what
    // lies around the box.
    const Rect column{{ScreenWidth - 64, ScreenHeight - 67}, {64, 67}};
    const struct {
        const char* name;
        int first;
        int item;
    } groups[] = {
        {"orbit", 0, 0},      {"flight", 1, 1},
        {"scan", 7, 4},       {"options", 13, 0},
        {"encounter", 18, 1}, {"outfit", 21, 0},
        {"shipyard", 25, 0},  {"settings", 28, 5},
        {"ship", 1, 3},       {"flight_entry", 1, kSubmenuEntry},
    };
    GameState.global.fuelPrice = 20;
    GameState.global.crewPrice = 3;
    for (const auto style : {PresentationStyle::ThreeDo, PresentationStyle::Pc}) {
        Use(style);
        std::vector<Color> sheet;
        for (const auto& g : groups) {
            // The entry line exists only among the text lines, so there is no icon to draw for it.
            if (style == PresentationStyle::ThreeDo && g.item == kSubmenuEntry)
                continue;
            DrawGameMenu(g.first, static_cast<std::int16_t>(g.item));
            const auto menu = ScreenPixels(column);
            EXPECT_NE(std::ranges::count(menu, kGrey), static_cast<long>(menu.size())) << g.name;
            // All menus have the same width, so appending their pixels puts one below the other in
            // a single tall picture.
            sheet.insert(sheet.end(), menu.begin(), menu.end());
        }
        if (folder) {
            const std::string path =
                std::string{folder} + (style == PresentationStyle::Pc ? "/menu_text.png" : "/menu_icons.png");
            EXPECT_TRUE(WritePngFile(path, sheet, column.extent.width, 3));
        }
    }
    if (!folder)
        return;
    // Every picture of the menu, eight a row.
    Use(PresentationStyle::ThreeDo);
    constexpr int kPerRow = 8;
    const Extent cell = kMenuArea.extent;
    // Rounds up, so a last row that is not full still gets its space: 17 pictures would need (17 +
    // 7) / 8 = 3 rows.
    const int rows = (kPictureItemCount + kPerRow - 1) / kPerRow;
    std::vector<Color> icons(static_cast<std::size_t>(kPerRow * cell.width * rows * cell.height), kBlack);
    for (int item = 0; item < kPictureItemCount; ++item) {
        DrawIcon(item);
        const auto icon = ScreenPixels(kMenuArea);
        // Copies one picture row by row into its cell. Picture 9 belongs to row 1 and column 1, so
        // with cells of 56 by 53 its first pixel goes to x 56, y 53 of the sheet.
        for (int y = 0; y < cell.height; ++y)
            std::copy_n(icon.begin() + y * cell.width, cell.width,
                        icons.begin() + ((item / kPerRow) * cell.height + y) * kPerRow * cell.width +
                            (item % kPerRow) * cell.width);
    }
    EXPECT_TRUE(WritePngFile(std::string{folder} + "/menu_all_icons.png", icons, kPerRow * cell.width, 2));

    // The pictures of the screen of saved games, where that screen stamps them.
    MutexGuard graphics{GraphicsMutex};
    ContextScope context{SpaceContext};
    SelectSpaceWindow();
    // Some of these pictures are counted from the end of the frame set, so frames added at the end
    // would shift them, while 39 and 40 are fixed numbers.
    const int last = Frame_Count(PlayMenuFrame) - 1;
    const auto stamp = [](int frame, Point at) { Draw_Stamp({at, Frame_AtIndex(PlayMenuFrame, frame)}); };
    stamp(last, {});
    stamp(last - 2, {15, 0});
    stamp(39, {13, 0});
    stamp(40, {21, 0});
    EXPECT_TRUE(WritePngFile(std::string{folder} + "/save_marks.png", ScreenPixels(kSpaceWindow),
                             kSpaceWindow.extent.width, 2));
    // Starts again with the last frame at the origin; the window is not cleared between the two
    // saved pictures.
    stamp(last, {});
    stamp(last - 3, {});
    stamp(last - 1, {15, 0});
    EXPECT_TRUE(WritePngFile(std::string{folder} + "/load_empty.png", ScreenPixels(kSpaceWindow),
                             kSpaceWindow.extent.width, 2));
}

} // namespace
