#pragma once

#include "vtl/melee/teams/team_record.h"

inline constexpr int kBuiltInTeamCount = 15;

/// One of the teams that come with the game. Needs the game's texts.
TeamRecord BuiltInTeam(int index);
