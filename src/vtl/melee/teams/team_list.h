#pragma once

// The list that teams are loaded from: the built-in teams, and then the team files. It is seen a page at a time.

#include <optional>
#include <string>
#include <vector>

#include "vtl/melee/teams/team_record.h"

inline constexpr int kBrowserPageRows = 5;

struct TeamList {
    std::vector<std::string> teamFiles; ///< A file that proves unreadable drops out until the next refresh.
    std::vector<TeamRecord> shownTeams; ///< The page that LoadBrowserPage read.
    int firstShown = 0;
    int selected = 0;
};

int TeamListLength(const TeamList& list);

/// Lists the files anew, and selects the first entry.
void RefreshTeamFileList(TeamList& list);

/// Nothing when the entry's file cannot be read.
std::optional<TeamRecord> GetBrowserTeam(const TeamList& list, int index);

/// Reads the teams of the page. Afterwards the selection is one of them, whatever files dropped out.
void LoadBrowserPage(TeamList& list);

/// Selects an entry and puts it in the middle of the page.
void SetBrowserSelection(TeamList& list, int index);

enum class BrowserMove { Up, Down, PageUp, PageDown };

/// Loads another page when the selection takes it there.
void MoveBrowserSelection(TeamList& list, BrowserMove move);

/// The entry of that file, or failing that of one whose name differs only in case.
std::optional<int> FindTeamFile(const TeamList& list, std::string_view fileName);
