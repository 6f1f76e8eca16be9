// Team files and Skirvane's settings: whatever loads is a sound team, and survives being saved and loaded again.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/melee/teams/local_controls.h"
#include "vtl/melee/teams/team_files.h"

namespace {

// Aborts so that the fuzzer records the input as a crash, and unlike assert it also does so in
// builds that define NDEBUG.
void Require(bool condition) {
    if (!condition)
        std::abort();
}

void CheckTeam(const TeamRecord& team) {
    Require(std::ranges::all_of(team.ships, IsShipOrEmpty));
    Require(std::strlen(TeamRecord_getName(team)) <= kMaxTeamNameLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const HeadlessMachine machine;
    const std::string_view bytes{reinterpret_cast<const char*>(data), size};
    // The same bytes go to both loaders, so one input is tried as a team file and as settings.
    machine.config.write("teams/a.mle", bytes);
    machine.config.write("melee.cfg", bytes);

    if (TeamRecord team; LoadTeamFile("a.mle", team))
        CheckTeam(team);
    if (MatchSetup setup; loadMeleeCfg(setup)) {
        std::ranges::for_each(setup.sideTeams, CheckTeam);
        Require(LocalControlIndex(SideControlMode[0]) && LocalControlIndex(SideControlMode[1]));
        MatchSetup again;
        // The operands run from left to right: the setup is saved, then read back into a fresh
        // one, and the teams are compared only if both calls succeeded.
        Require(saveMeleeCfg(setup) && loadMeleeCfg(again) && again.sideTeams == setup.sideTeams);
    }
    return 0;
}
