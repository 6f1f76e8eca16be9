/*
 * Checks how melee teams and settings are written to files, read back and listed for the browser.
 * The tests work in the game's own config directory, where they either plant raw bytes and load
 * them or save a record and compare the bytes. Expected contents come from one helper that builds
 * the fixed layout of a team, which the settings file holds twice, each time behind a control
 * byte.
 */
#include "vtl/melee/teams/team_files.h"

#include <gtest/gtest.h>

#include "tests/support/fixtures/log_capture.h"
#include "tests/vfs/fixtures/full_disk.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/melee/teams/built_in_teams.h"
#include "vtl/melee/teams/local_controls.h"
#include "vtl/melee/teams/team_list.h"

namespace {

/// A team as its file holds it.
std::string TeamBytes(std::string ships, std::string name) {
    // Unused ship slots are filled with 0xFF and the rest of the name with zeros, so a team takes
    // 14 + 55 = 69 bytes.
    ships.resize(14, '\xFF');
    name.resize(55, '\0');
    return ships + name;
}

TeamRecord TeamNamed(std::string_view name) {
    TeamRecord team;
    // One ship is set so that the record differs from an empty team by more than its name.
    team.ships[0] = 3;
    TeamRecord_setName(team, name);
    return team;
}

class TeamFiles : public testing::Test {
protected:
    LogCapture log;
    HeadlessGame game;
    const TempDir& files = game.config;
};

TEST_F(TeamFiles, ATeamIsSavedUnderItsNameAndPaddedWithZeros) {
    // The longer name goes in first: if its tail stayed behind \"Alpha\", the saved bytes would
    // differ from the zero padding expected below.
    TeamRecord team = TeamNamed("A longer name");
    TeamRecord_setName(team, "Alpha");
    ASSERT_TRUE(SaveTeamFile(team));
    EXPECT_EQ(files.read("teams/Alpha.mle"), TeamBytes("\3", "Alpha"));

    TeamRecord loaded;
    ASSERT_TRUE(LoadTeamFile("Alpha.mle", loaded));
    EXPECT_EQ(loaded, team);
}

TEST_F(TeamFiles, UnknownShipsAndOverlongNamesAreCutAway) {
    // The escapes are octal: \30 is 24, the highest valid ship, \36 is 30 and \376 is 254. The
    // name fills its 55 bytes as 29 + 2 + 24. The two-byte letter takes bytes 30 and 31, and the
    // expected name ends before it, so no half of a letter remains.
    files.write("teams/a.mle", TeamBytes("\1\2\3\4\30\36\376", std::string(29, 'x') + "\u00e9" + std::string(24, 'y')));
    TeamRecord team;
    ASSERT_TRUE(LoadTeamFile("a.mle", team));
    EXPECT_EQ(team.ships[4], 24);
    EXPECT_EQ(team.ships[5], kNoShip);
    EXPECT_EQ(team.ships[6], kNoShip);
    EXPECT_EQ(TeamRecord_getName(team), std::string(29, 'x'));
    EXPECT_TRUE(log.contains("(index 5, ship type is 30, max valid is 24)"));
}

TEST_F(TeamFiles, ANameCannotLeadOutOfTheDirectoryOrHideTheFile) {
    // The directory exists, so \"sub/a\" cannot fail merely because its folder is absent.
    files.makeDir("teams/sub");
    for (const char* name : {"", ".", "..", ".hidden", "../melee", "sub/a", "/a", "a\\b"})
        EXPECT_FALSE(SaveTeamFile(TeamNamed(name))) << name;
    EXPECT_TRUE(ListTeamFiles().empty());
    EXPECT_FALSE(files.exists("melee.mle"));
    EXPECT_FALSE(files.exists("teams/sub/a.mle"));
}

TEST_F(TeamFiles, AFailedSaveKeepsTheOldFile) {
    files.write("teams/Alpha.mle", "old team");
    files.write("melee.cfg", "old settings");
    {
        // The disk is full only inside this block; the old contents are read back after it has
        // ended.
        const FullDisk full;
        EXPECT_FALSE(SaveTeamFile(TeamNamed("Alpha")));
        EXPECT_FALSE(saveMeleeCfg({}));
    }
    EXPECT_EQ(files.read("teams/Alpha.mle"), "old team");
    EXPECT_EQ(files.read("melee.cfg"), "old settings");
}

TEST_F(TeamFiles, SettingsRoundTripAndOnlyLocalControlsComeBack) {
    const struct {
        char stored;
        // A control byte that is not accepted comes back as 17, and the next save writes that 17
        // to the file: a stored 24 is read back as 17, while 38 stays 38.
        char loaded;
    } cases[] = {{17, 17}, {22, 22}, {38, 38}, {70, 70}, {24, 17}, {0, 17}, {-1, 17}};
    const auto settings = [](char control) {
        // Octal \46 is 38, the byte that must load as good computer control for side 1, whatever
        // the first side holds.
        return control + TeamBytes("\1", "Up") + '\46' + TeamBytes("\2", "Down");
    };
    for (const auto& c : cases) {
        files.write("melee.cfg", settings(c.stored));
        MatchSetup setup;
        ASSERT_TRUE(loadMeleeCfg(setup));
        EXPECT_EQ(SideControlMode[1], kGoodComputerControl);
        EXPECT_STREQ(MatchSetup_getTeamName(setup, 0), "Up");
        ASSERT_TRUE(saveMeleeCfg(setup));
        EXPECT_EQ(files.read("melee.cfg"), settings(c.loaded)) << int{c.stored};
    }
}

TEST_F(TeamFiles, SettingsOfAnotherSizeChangeNothing) {
    const auto controls = SideControlMode;
    // The right size is 2 * (1 + 69) = 140 bytes, so these are nothing, one half, one byte short
    // and one byte long. The filling byte is 22, a control value that the test above accepts,
    // which leaves the size as the reason for the refusal.
    for (const std::size_t size : {0, 70, 139, 141}) {
        files.write("melee.cfg", std::string(size, '\26'));
        MatchSetup setup;
        EXPECT_FALSE(loadMeleeCfg(setup)) << size;
        EXPECT_EQ(setup.sideTeams[0], TeamRecord{});
        EXPECT_EQ(SideControlMode, controls);
    }
    EXPECT_TRUE(log.contains("'melee.cfg' is damaged"));
}

TEST_F(TeamFiles, EveryBuiltInTeamIsWholeAndCanBeSaved) {
    for (int index = 0; index < kBuiltInTeamCount; ++index) {
        const TeamRecord team = BuiltInTeam(index);
        for (const SkirvaneShipIndex ship : team.ships)
            EXPECT_NE(ShipCostOrInvalid(ship), kInvalidShipCost) << index;
        TeamRecord loaded;
        EXPECT_TRUE(SaveTeamFile(team) && LoadTeamFile(TeamFileName(team), loaded)) << index;
        EXPECT_EQ(loaded, team);
    }
    // Fewer files than teams would mean that two built-in names share a file and one save replaced
    // the other.
    EXPECT_EQ(ListTeamFiles().size(), kBuiltInTeamCount);
}

TEST_F(TeamFiles, TheBrowserMovesByRowsAndPages) {
    using enum BrowserMove;
    const struct {
        int first, selected;
        BrowserMove move;
        // A page shows five teams. Leaving it by one row shifts it by five, so Up from 7 selects 6
        // and shows from 2, and a start below 0 becomes 0. PageDown from 8 and 11 would give 13
        // and 16, but ends at 10 and 14, the last of the fifteen teams. A page that already starts
        // at 12 is not pulled back to 10.
        int newFirst, newSelected;
    } cases[] = {{0, 0, Up, 0, 0},       {7, 7, Up, 2, 6},          {3, 3, Up, 0, 2},
                 {0, 4, Down, 5, 5},     {10, 14, Down, 10, 14},    {3, 6, PageUp, 0, 1},
                 {2, 4, PageDown, 7, 9}, {8, 11, PageDown, 10, 14}, {12, 13, PageDown, 12, 14}};
    for (const auto& c : cases) {
        TeamList list{.firstShown = c.first, .selected = c.selected};
        LoadBrowserPage(list);
        MoveBrowserSelection(list, c.move);
        EXPECT_EQ(std::pair(list.firstShown, list.selected), std::pair(c.newFirst, c.newSelected));
        EXPECT_EQ(list.shownTeams.at(0), BuiltInTeam(c.newFirst));
    }
}

TEST_F(TeamFiles, DamagedFilesDropOutAndTheSelectionStaysOnThePage) {
    files.write("teams/a.mle", std::string(40, 'x'));
    TeamList list;
    RefreshTeamFileList(list);
    list.firstShown = 10;
    list.selected = 14;
    // The damaged file stands at index 15, right behind the built-in teams. Down tries to reach
    // it, it drops out of the list, and the selection has to return to 14 with its old page.
    MoveBrowserSelection(list, BrowserMove::Down);
    EXPECT_EQ(std::pair(list.firstShown, list.selected), std::pair(10, 14));
    EXPECT_EQ(TeamListLength(list), 15);
    EXPECT_TRUE(log.contains("File 'a.mle' is not a valid Skirvane team."));

    for (const char* name : {"B", "b", "c"})
        ASSERT_TRUE(SaveTeamFile(TeamNamed(name)));
    RefreshTeamFileList(list);
    // The refresh lists the damaged file again, so the files take 15 to 18 and \"c\" comes last.
    // The lookup ignores case here.
    EXPECT_EQ(FindTeamFile(list, "C.MLE"), 18);
    EXPECT_EQ(FindTeamFile(list, "d.mle"), std::nullopt);
    // \"B.mle\" also matches when case is ignored, but the file with the exact spelling has to be
    // chosen.
    SetBrowserSelection(list, FindTeamFile(list, "b.mle").value_or(0));
    LoadBrowserPage(list);
    EXPECT_EQ(list.shownTeams.at(list.selected - list.firstShown), TeamNamed("b"));
}

} // namespace
