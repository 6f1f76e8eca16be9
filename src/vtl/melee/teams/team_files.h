#pragma once

// What Skirvane keeps on disk: a file for each saved team, and the mode's settings. A save that fails is logged, and
// leaves the old file as it was.

#include <string>
#include <string_view>
#include <vector>

#include "vtl/melee/teams/match_setup.h"

std::string TeamFileName(const TeamRecord& team);

/// The names of the team files in the teams directory, sorted.
std::vector<std::string> ListTeamFiles();

/// Logs and gives false for a file that holds no team.
[[nodiscard]] bool LoadTeamFile(const std::string& fileName, TeamRecord& team);

/// Refuses a team whose name would lead to another directory, or make a hidden file: a peer may have chosen it.
[[nodiscard]] bool SaveTeamFile(const TeamRecord& team);

/// Sets both teams and SideControlMode. False, with nothing changed, when the file is missing or damaged.
[[nodiscard]] bool loadMeleeCfg(MatchSetup& setup);
[[nodiscard]] bool saveMeleeCfg(const MatchSetup& setup);
