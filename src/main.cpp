// The main thread: brings the program up, serves the game thread while it runs, and takes everything down again.

#include "command_line.h"
#include "graphics/color_map.h"
#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "input/input.h"
#include "network/net_manager.h"
#include "platform/console.h"
#include "platform/sockets.h"
#include "resources/addons.h"
#include "resources/directories.h"
#include "resources/resource_index.h"
#include "settings.h"
#include "sound/sound_system.h"
#include "startup_errors.h"
#include "startup_options.h"
#include "support/alarms.h"
#include "support/callbacks.h"
#include "support/clock.h"
#include "support/log.h"
#include "support/memory.h"
#include "support/process_exit.h"
#include "support/quit_request.h"
#include "support/tasks.h"
#include "support/threads.h"
#include "support/version.h"
#include "usage.h"
#include "vtl/controls.h"
#include "vtl/game_thread.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kLinesInExitBox = 15;
constexpr const char* kGameThreadName = "Zarnith2Main";
constexpr int kGameThreadStackSize = 1024;
/// How long a closed window waits for the game thread, in turns of the main loop.
constexpr int kMaxQuitTurns = 2000;
constexpr std::chrono::milliseconds kQuitTurnWait{1};
/// The longest a turn with nothing to draw sleeps; what changes without waking the main thread is seen this late.
/// Joysticks are looked at only when events are pumped.
constexpr std::chrono::milliseconds kIdleTurnWait{100};
constexpr std::chrono::milliseconds kJoystickTurnWait{10};

void LogToFile(const char* path, int argc, char** argv) {
    if (!RedirectStandardError(path))
        LogPrint(LogLevel::Error, "Error: Could not open log file '%s': %s", path, std::strerror(errno));
    for (int i = 0; i < argc; ++i)
        LogPrint(LogLevel::User, "argv[%d] = [%s]", i, argv[i]);
}

void LogBanner() {
    LogPrint(LogLevel::User, "Vantrel v%d.%d.%d%s", kProgramVersion.major, kProgramVersion.minor, kProgramVersion.patch,
             kVersionSuffix);
    LogPrint(LogLevel::User, "Netplay protocol version %d.%d. Netplay opponent must have VTL %d.%d.%d or later.",
             kNetplayProtocolMajor, kNetplayProtocolMinor, kOldestPeerVersion.major, kOldestPeerVersion.minor,
             kOldestPeerVersion.patch);
}

/// Reads the command line and starts the log. Gives the exit status when there is no game to play.
std::optional<int> HandleCommandLine(int argc, char** argv, StartupOptions& options) {
    const int parseStatus = ParseCommandLine(argc, argv, options);
    LogInit(kLinesInExitBox);
    if (options.logFile != nullptr)
        LogToFile(options.logFile, argc, argv);

    if (options.runMode == RunMode::ShowVersion) {
        std::printf("%d.%d.%d%s\n", kProgramVersion.major, kProgramVersion.minor, kProgramVersion.patch,
                    kVersionSuffix);
        LogSetExitBox(false, false);
        return EXIT_SUCCESS;
    }

    LogBanner();
    if (const std::string errors = TakeStartupErrors(); !errors.empty())
        LogPrint(LogLevel::Error, "%s", errors.c_str());

    if (options.runMode == RunMode::ShowUsage) {
        PrintUsage(stdout, StartupOptions{});
        LogSetExitBox(true, false);
        return EXIT_SUCCESS;
    }
    if (parseStatus != 0) {
        LogPrint(LogLevel::User, "Run with -h to see the allowed arguments.");
        return parseStatus;
    }
    return std::nullopt;
}

void SetUpFilesAndSettings(StartupOptions& options) {
    MountContentRoot();
    SetupConfigDir(options.configDir);
    LoadSettings(options);
    PublishOptions(options);
    SetupContentDir(options.contentDir, options.addonDir);
    SetupTeamsDir();
    SetupSaveDir();
    MountShadowContent(options.addons);
}

void StartDisplay(const StartupOptions& options) {
    const Resolution size = options.resolution.value;
    PGX_StartGraphics(options.openGl.value ? GfxDriver::OpenGL : GfxDriver::PureSDL, GraphicsFlagsOf(options),
                      size.width, size.height);
    if (options.gamma)
        PGX_SetGamma(*options.gamma);
    CMap_Init();
}

void StartInput() {
    PGX_SetInputVectors(menuInputVector.data(), kMenuVectorSize, flightInputVector.data(), kKeyTemplateCount,
                        kFlightKeyCount);
    InitInput();
    PGX_SetEventHook(ProcessInputEvent);
}

void StartUp(StartupOptions& options) {
    PGX_StartSDL();
    MemInit();
    ThreadSystem_Init();
    LogCreateLock();
    SetUpFilesAndSettings(options);

    TimeSystem_Init();
    TaskSystem_Init();
    Winsock_startup();
    Alarm_initHeap();
    Callback_initQueue();
    NetManager_init();

    StartDisplay(options);
    NoOpStartupHook();
    StartInput();
}

/// Turns until the game thread is done, or has left a closed window unanswered for too long. With nothing to draw a
/// turn sleeps until some thread or the window has something for it; while a quit is pending it only yields, so that
/// the give-up comes after about two seconds.
void ServeGameThread() {
    const std::chrono::milliseconds idle = JoysticksAttached() ? kJoystickTurnWait : kIdleTurnWait;
    for (int quitTurns = 0; !GameThreadDone && quitTurns < kMaxQuitTurns;) {
        if (QuitRequested) {
            SignalGameAbort();
            ++quitTurns;
        }
        PGX_PumpEvents();
        HandleMainThreadHotkeys();
        ThreadLifecycle_Pump();
        PGX_DrainDrawQueueOrWait(QuitRequested ? kQuitTurnWait : idle);
    }
}

void ShutDown() {
    ThreadLifecycle_Join(kGameThreadName);
    PGX_DrainDrawQueue(); // The game thread's last commands delete its images.
    Res_freeIndex();      // It is still there when the core content failed to load.

    UninitSound();
    NoOpShutdownHook();
    CMap_Uninit();
    NetManager_uninit();
    Alarm_freeHeap();
    Winsock_shutdown();
    TimeSystem_Uninit();
    UnmountContentRoot();
    ThreadSystem_Uninit();
    UninitInput();
    MemUninit();
}

} // namespace

/// LeakSanitizer asks for this by name. X11 and the software OpenGL renderer keep a few blocks that nobody can free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11.so\nleak:libLLVM\n";
}

/// The thread sanitizer asks for this by name. The software OpenGL renderer hands work to threads of its own, and
/// orders them in code that was built without the sanitizer, so it sees races where there are none.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\n";
}

int main(int argc, char** argv) {
    StartupOptions options;
    if (const auto status = HandleCommandLine(argc, argv, options))
        return *status;

    StartUp(options);
    Thread_Start(GameThreadMain, nullptr, kGameThreadStackSize, kGameThreadName);
    ServeGameThread();
    if (!GameThreadDone) {
        LogPrint(LogLevel::Info, "The game did not answer the quit in time; ending with status 0.");
        EndProcess(EXIT_SUCCESS); // The game thread still runs, so nothing may be taken down.
    }
    ShutDown();
    const int status = GameThreadStatus;
    LogPrint(LogLevel::Info, "Shut down in order; ending with status %d.", status);
    return status;
}
