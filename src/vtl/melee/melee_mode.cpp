/*
 * Sets up the two-player mode, runs its menu as an input loop and takes everything down again. The
 * menu works on one local MeleeState, whose first handler is MeleeMenuFrame; the settings are
 * loaded into it before the loop and saved from it afterwards. Sounds and pictures are loaded
 * before the loop and freed after it, once nothing is playing and the settings have been dealt
 * with.
 */
#include "vtl/melee/melee_mode.h"

#include "graphics/gfx_resources.h"
#include "graphics/graphics_lock.h"
#include "support/log.h"
#include "support/quit_request.h"
#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/game_sound.h"
#include "vtl/input_loop.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/pick/pick_panels.h"
#include "vtl/melee/screen/melee_menu.h"
#include "vtl/melee/screen/pick_grid.h"
#include "vtl/melee/teams/built_in_teams.h"
#include "vtl/melee/teams/local_controls.h"
#include "vtl/melee/teams/team_files.h"
#include "vtl/menus/save_notices.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

namespace {

void LoadMeleeArt(MeleeState& state) {
    const MutexGuard graphics{GraphicsMutex};
    state.menuArt.reset(LoadFrameSetResource("graphics.meleemenu"));
    // Tried in this order, so a failure skips the rest.
    if (!state.menuArt || !BuildPickPanels() || !LoadBattleArt())
        LogFatal("PANIC: The pictures of Skirvane could not be loaded.");
    BuildPickGrid(state);
}

void FreeMeleeArt(MeleeState& state) {
    const MutexGuard graphics{GraphicsMutex};
    FreeBattleArt();
    FreePickPanels();
    FreePickGrid(state);
    state.menuArt.reset();
}

void LoadSettings(MatchSetup& setup) {
    if (loadMeleeCfg(setup))
        return;
    // Without a usable configuration a human faces a weak computer, with the first two built-in
    // teams.
    SideControlMode = {kHumanControl, kWeakComputerControl};
    setup.sideTeams = {BuiltInTeam(0), BuiltInTeam(1)};
}

void SaveSettings(const MatchSetup& setup) {
    if (saveMeleeCfg(setup) || QuitRequested)
        return;
    // The flag that ended the mode would end the box too.
    ActivityWord.clear(ActivityFlag::Abort);
    ShowMessageBoxAndWait();
    ActivityWord.set(ActivityFlag::Abort);
}

} // namespace

void MeleeModeEntry() {
    ClearGameState();
    MeleeState state;
    state.inputFunc = MeleeMenuFrame;
    LoadBattleSoundBank();
    LoadMeleeArt(state);
    RefreshTeamFileList(state.teams);
    LoadSettings(state.setup);

    RunInputLoop(state, PendingInput::Discard);

    state.shown = false;
    closeAllPeers();
    updateEffectiveInputDelay(0);
    HaltGameMusic();
    // The sound bank is freed below, so no channel may still be playing from it.
    WaitForSoundEnd(kAllChannels);
    SaveSettings(state.setup);
    FreeMeleeArt(state);
    FreeBattleSoundBank();
    DiscardPendingInput();
}
