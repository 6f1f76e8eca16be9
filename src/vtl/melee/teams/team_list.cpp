/*
 * Keeps the browser's list, its page and its selection. One index runs through both parts of the
 * list: below kBuiltInTeamCount it means a built-in team, and from there on a file at index minus
 * that count. Moves work on the numbers alone, and LoadBrowserPage then reads the teams, dropping
 * files that fail, which can shift the selection and the page. RefreshTeamFileList and
 * SetBrowserSelection read no page, so LoadBrowserPage has to follow them.
 */
#include "vtl/melee/teams/team_list.h"

#include <algorithm>

#include "support/text_scan.h"
#include "vtl/melee/teams/built_in_teams.h"
#include "vtl/melee/teams/team_files.h"

namespace {

void DropEntry(TeamList& list, int index) {
    list.teamFiles.erase(list.teamFiles.begin() + (index - kBuiltInTeamCount));
    // The selection stays on its team when an earlier entry goes, and steps back when it was last
    // itself. With 18 entries and 17 selected, dropping either 16 or 17 leaves 16.
    if (list.selected > index || list.selected == TeamListLength(list))
        --list.selected;
}

void ReadPage(TeamList& list) {
    list.shownTeams.clear();
    int index = list.firstShown;
    // The end is worked out anew each time, as DropEntry shortens the list. After a drop the index
    // stays, because the next file has moved into its place.
    while (index < std::min(list.firstShown + kBrowserPageRows, TeamListLength(list))) {
        if (const std::optional<TeamRecord> team = GetBrowserTeam(list, index)) {
            list.shownTeams.push_back(*team);
            ++index;
        } else {
            DropEntry(list, index);
        }
    }
}

int PageBefore(int index) {
    return std::max(index - kBrowserPageRows, 0);
}

void PageDown(TeamList& list) {
    const int length = TeamListLength(list);
    if (list.selected + kBrowserPageRows < length) {
        list.selected += kBrowserPageRows;
        list.firstShown += kBrowserPageRows;
    } else {
        // Near the end the last entry is selected and the page filled. With 17 entries, 14
        // selected and the page at 10, the selection becomes 16 and the page starts at 12.
        list.selected = length - 1;
        list.firstShown = std::max(list.firstShown, PageBefore(length));
    }
}

} // namespace

int TeamListLength(const TeamList& list) {
    return kBuiltInTeamCount + static_cast<int>(list.teamFiles.size());
}

void RefreshTeamFileList(TeamList& list) {
    list = {};
    list.teamFiles = ListTeamFiles();
}

std::optional<TeamRecord> GetBrowserTeam(const TeamList& list, int index) {
    if (index < kBuiltInTeamCount)
        return BuiltInTeam(index);
    TeamRecord team;
    if (!LoadTeamFile(list.teamFiles.at(index - kBuiltInTeamCount), team))
        return std::nullopt;
    return team;
}

void LoadBrowserPage(TeamList& list) {
    ReadPage(list);
    // If all files of the last page drop out, the selection ends up above it. With 15 the only
    // entry shown and unreadable, 14 is selected and the page goes back to 10.
    while (list.selected < list.firstShown) {
        list.firstShown = PageBefore(list.firstShown);
        ReadPage(list);
    }
}

void SetBrowserSelection(TeamList& list, int index) {
    list.selected = index;
    // Entry 9 gives a page of 7 to 11; entry 1 would give -1, so the page starts at 0.
    list.firstShown = std::max(index - kBrowserPageRows / 2, 0);
}

void MoveBrowserSelection(TeamList& list, BrowserMove move) {
    const int oldPage = list.firstShown;
    switch (move) {
    case BrowserMove::Up:
        list.selected = std::max(list.selected - 1, 0);
        if (list.selected < list.firstShown)
            list.firstShown = PageBefore(list.firstShown);
        break;
    case BrowserMove::Down:
        // Stepping off the bottom makes the selection the first row of a new page: from 4 on page
        // 0 to 5 on page 5.
        list.selected = std::min(list.selected + 1, TeamListLength(list) - 1);
        if (list.selected >= list.firstShown + kBrowserPageRows)
            list.firstShown = list.selected;
        break;
    case BrowserMove::PageUp:
        list.selected = PageBefore(list.selected);
        list.firstShown = PageBefore(list.firstShown);
        break;
    case BrowserMove::PageDown:
        PageDown(list);
        break;
    }
    if (list.firstShown != oldPage)
        LoadBrowserPage(list);
}

std::optional<int> FindTeamFile(const TeamList& list, std::string_view fileName) {
    const std::vector<std::string>& files = list.teamFiles;
    auto found = std::ranges::find(files, fileName);
    // The whole list is searched for the exact name first, so two files that differ only in case
    // are each found by their own.
    if (found == files.end())
        found =
            std::ranges::find_if(files, [&](const std::string& name) { return EqualsIgnoringCase(name, fileName); });
    if (found == files.end())
        return std::nullopt;
    return kBuiltInTeamCount + static_cast<int>(found - files.begin());
}
