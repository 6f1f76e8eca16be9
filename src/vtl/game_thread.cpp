#include "vtl/game_thread.h"

#include <cstdlib>

#include "graphics/draw_queue.h"
#include "input/input.h"
#include "resources/directories.h"
#include "sound/effects.h"
#include "sound/sound_system.h"
#include "support/log.h"
#include "support/options.h"
#include "support/process_exit.h"
#include "support/version.h"
#include "vtl/activity_loop.h"
#include "vtl/battle/input_context.h"
#include "vtl/battle/ship/master_list.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/main_menu.h"
#include "vtl/menus/options_menu.h"
#include "vtl/menus/slide_shows.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

namespace {

bool kernelLoaded = false;

/// Loads the rest of the kernel behind the title's fade, and then keeps the keys alive until that is over.
void TitleLoadHook(Ticks fadeEnd) {
    MasterListLoad(Thread_Yield);
    Thread_Yield();
    kernelLoaded = LoadKernel();
    if (!kernelLoaded)
        ActivityWord.set(ActivityFlag::Abort);
    while (Time_Now() <= fadeEnd && !AbortRequested()) {
        PollGameControls();
        Thread_Yield();
    }
}

bool LoadBehindTitle() {
    if (!LoadCoreContent())
        return false;
    LogPrint(LogLevel::Info, "We've loaded the Kernel");
    ActivityWord = Activity{};
    ShowTitleScreen(TitleLoadHook);
    return kernelLoaded;
}

void ReportMissingContent() {
    LogPrint(LogLevel::Fatal, "\n  *** FATAL ERROR: Could not load basic content ***\n\n"
                              "VTL requires at least the base content pack to run properly.");
    LogPrint(LogLevel::Fatal, "This file is typically called vtl-%d.%d.0-content.vtl.  VTL was expecting",
             kProgramVersion.major, kProgramVersion.minor);
    LogPrint(LogLevel::Fatal, "it in the %s/packages directory.", ContentDirPath.c_str());
    LogPrint(LogLevel::Fatal, "Either your installation did not install the content pack at all, or it\n"
                              "installed it in a different directory.\n\n"
                              "Fix your installation and rerun VTL.\n\n  *******************\n");
}

/// Sets a game up, runs its activities and takes it down.
void PlayGame() {
    if (!SetPlayerInputAll())
        LogFatal("Could not set player input.");
    InitNewGameState();
    // The main menu's load choice opens the saved games at once: a load goes on with the game it brought, and
    // leaving them aborts back to the menu.
    if (PreviousActivity == Activity{ActivityFlag::LoadPending})
        InGameOptionsMenu();
    if (!AbortRequested())
        RunActivityLoop();

    StopSoundEffects();
    UnloadSystemGraphics();
    UnloadLanderGraphics();
    FreeGameQueues();
    ClearPlayerInputAll();
}

} // namespace

int GameThreadMain(void* /*unused*/) {
    InitSound(audioDriverChoice, audioQualityFlags);
    const bool loaded = LoadBehindTitle();
    if (!loaded)
        ReportMissingContent();
    while (loaded && ChooseGame())
        PlayGame();

    FreeGameKernel();
    MasterListFree();
    ReleaseKernelResources();
    // The renderer frees the images, and stops once this thread is done.
    SyncWithRenderer();

    const int status = loaded ? EXIT_SUCCESS : EXIT_FAILURE;
    LogSetExitBox(!loaded, !loaded);
    GameThreadStatus = status;
    GameThreadDone = true;
    return status;
}

void HandleMainThreadHotkeys() {
    if (LiveKey(MenuKey::Abort) != 0) {
        LogPrint(LogLevel::Info, "The abort key ends the game at once, with status 0.");
        LogSetExitBox(false, false);
        EndProcess(EXIT_SUCCESS);
    }
    if (LiveKey(MenuKey::Fullscreen) != 0) {
        // The snapshots are the game thread's, so only the live keys are released here.
        ResetInputState();
        Flags<GfxFlag> flags = GfxFlags;
        flags.toggle(GfxFlag::FullScreen);
        DCQ_PushReinitVideo(VideoDriver, flags, VideoWidth, VideoHeight);
    }
}

void SignalGameAbort() {
    ActivityWord.set(ActivityFlag::Abort);
    PauseRequested = false;
    Thread_Yield();
}

void NoOpStartupHook() {}

void NoOpShutdownHook() {}
