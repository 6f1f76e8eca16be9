/*
 * Builds the one mount set through which the game reaches its files, and tears it down again.
 * Control runs from MountContentRoot to SetupConfigDir, then to the content and the player's
 * directories. The order matters: each new mount at "/" is placed in front, so content mounted
 * after the configuration hides it, and the default save and teams paths are built from the
 * variable that SetupConfigDir exports. The results are kept in the global handles, which stay
 * null until their set-up function has run.
 */
#include "resources/directories.h"

#include "platform/environment.h"
#include "resources/addons.h"
#include "resources/host_paths.h"
#include "resources/packages.h"
#include "support/log.h"
#include "support/process_exit.h"
#include "vfs/dir.h"
#include "vfs/file.h"
#include "vfs/listing.h"
#include "vfs/stream.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

vfo_MountSet* ProgramMountSet = nullptr;
vfo_Dir* RootDirHandle = nullptr;
vfo_Dir* ConfigDirHandle = nullptr;
vfo_Dir* ContentDirHandle = nullptr;
vfo_Dir* SaveDirHandle = nullptr;
vfo_Dir* TeamsDirHandle = nullptr;
vfo_MountRef* ContentMount = nullptr;
std::string ContentDirPath;

namespace {

constexpr const char* kConfigDirVariable = "VTL_CONFIG_DIR";

/// Every content directory has a file of this name.
constexpr const char* kContentMarkFile = "version";
// Tried in this order from the current directory; the first that holds the mark file is taken.
constexpr std::array kUsualContentDirs{"../content/", "", "content", "../../content"};

/// A directory of the player's files, inside the configuration directory unless its variable says otherwise.
struct UserDir {
    const char* variable;
    // Serves as the directory's name on the host and also as its path in the mount set.
    const char* name;
    const char* description;
};

constexpr UserDir kSaveDir{.variable = "VTL_SAVE_DIR", .name = "save", .description = "save"};
constexpr UserDir kTeamsDir{.variable = "VTL_MELEE_DIR", .name = "teams", .description = "melee teams"};

/// A variable that is set to nothing names no directory.
std::optional<std::string> DirFromVariable(const char* variable) {
    const auto value = GetEnvVar(variable);
    return value && !value->empty() ? value : std::nullopt;
}

// Reading the result is sound only because LogFatal ends the process when there is none.
std::string ExpandUserPath(std::string_view path, Flags<PathExpansion> steps) {
    const auto expanded = ExpandPath(path, steps);
    if (!expanded)
        LogFatal("Fatal error: Invalid path to config files.");
    return *expanded;
}

// Stores the expanded path in the environment, so that a later "%NAME%" in another path gives the
// absolute directory. MakeDirPath has already logged the reason when it fails, so the process ends
// here without another message.
void ExportAndCreate(const char* variable, const std::string& path) {
    SetEnvVar(variable, path, true);
    if (!MakeDirPath(path))
        EndProcess(EXIT_FAILURE);
}

vfo_MountRef* MountHostDir(vfo_MountSet* mounts, const std::string& mountPoint, const std::string& hostPath,
                           vfo_MountFlags flags, const char* description) {
    vfo_MountRef* mount = vfo_addMount(mounts, mountPoint, VFO_FS_STDIO, nullptr, "", hostPath, flags);
    if (mount == nullptr)
        LogFatal("Fatal error: Could not mount %s dir: %s", description, std::strerror(errno));
    return mount;
}

vfo_Dir* OpenDir(vfo_MountSet* mounts, const std::string& path, const char* description) {
    vfo_Dir* dir = vfo_openDirOfSet(mounts, path);
    if (dir == nullptr)
        LogFatal("Fatal error: Could not open %s dir: %s", description, std::strerror(errno));
    return dir;
}

std::string ConfigDirPath(const char* configDir) {
    if (configDir != nullptr)
        return ExpandUserPath(configDir, kExpandAll);
    if (const auto chosen = DirFromVariable(kConfigDirVariable))
        return ExpandUserPath(*chosen, kExpandAll);
    // The default is not the player's own wording, so "%" and "~" in it are plain characters.
    // Without a configuration home the path is "./userdata/vtl/", taken from the current
    // directory.
    return ExpandUserPath(UserConfigHome().value_or("./userdata") + "/vtl/", kExpandLiteralPath);
}

// Works out the path, exports and creates it, then opens it through the mount set. With the
// variable unset and a configuration directory of "/cfg/vtl/", the save path starts as
// "%VTL_CONFIG_DIR%/save/", becomes "/cfg/vtl//save/" and ends as "/cfg/vtl/save/". That lies
// inside the configuration mount, so it is opened as "save" and needs no mount of its own.
// SetupConfigDir must have run before.
vfo_Dir* SetupUserDir(const UserDir& dir) {
    const auto chosen = DirFromVariable(dir.variable);
    const std::string path =
        ExpandUserPath(chosen.value_or(std::string{"%"} + kConfigDirVariable + "%/" + dir.name + '/'), kExpandAll);
    ExportAndCreate(dir.variable, path);
    if (!chosen)
        return OpenDir(ProgramMountSet, dir.name, dir.description);

    // A mount point of its own, or the files in the usual place would be listed and deleted along with these.
    const std::string mountPoint = std::string{"elsewhere/"} + dir.name;
    MountHostDir(ProgramMountSet, mountPoint, path, VFO_PLACE_FIRST, dir.description);
    return OpenDir(ProgramMountSet, mountPoint, dir.description);
}

/// A save that was cut off by a crash leaves its temporary file behind; the saved game it was to replace is whole.
void RemoveStaleTemporaries(const vfo_Dir* dir) {
    // Matches names such as "game.12.tmp", but not "game.tmp", which has no number.
    const OwnedNameList names{vfo_listDir(dir, "", "\\.[0-9]+\\.tmp$", vfo_MatchType::Regex)};
    if (!names)
        return;
    for (const std::string& name : names->names)
        if (vfo_unlink(dir, name) == 0)
            LogPrint(LogLevel::Info, "Removed '%s', left by a save that did not finish.", name.c_str());
}

vfo_MountRef* MountContentDir(const std::string& path, vfo_MountSet* mounts) {
    // Read-only, so that although this mount is searched first, writing is left to the
    // configuration directory behind it.
    vfo_MountRef* mount = MountHostDir(mounts, "/", path, VFO_PLACE_FIRST | VFO_MOUNT_READONLY, "content");
    ContentDirHandle = OpenDir(mounts, "/", "content");
    // "/packages" is looked up in the mount set, so the content must be mounted by now. The
    // archives go behind the loose files, which therefore win over packed ones of the same path.
    // Having no such directory is no error.
    if (const OwnedDir packages{vfo_openDirOfSet(mounts, "/packages")})
        MountPackages(packages.get(), "/", VFO_PLACE_AFTER, mount);
    return mount;
}

} // namespace

int MountContentRoot() {
    vfo_startup();
    ProgramMountSet = vfo_openMountSet();
    RootDirHandle = vfo_openDirOfSet(ProgramMountSet, "/");
    if (RootDirHandle != nullptr)
        return 0;
    LogPrint(LogLevel::Fatal, "Could not open '/' dir.");
    return -1;
}

void UnmountContentRoot() {
    // The directories are released before the mount set they were opened from. Each global is
    // nulled as it is given up, so none is left pointing at something released.
    for (vfo_Dir** handle : {&SaveDirHandle, &TeamsDirHandle, &ContentDirHandle, &ConfigDirHandle, &RootDirHandle})
        vfo_releaseDir(std::exchange(*handle, nullptr));
    ContentMount = nullptr;
    vfo_closeMountSet(std::exchange(ProgramMountSet, nullptr));
    vfo_shutdown();
}

void SetupConfigDir(const char* configDir) {
    const std::string path = ConfigDirPath(configDir);
    LogPrint(LogLevel::Debug, "Using config dir '%s'", path.c_str());
    // Must happen before SetupSaveDir and SetupTeamsDir, whose default paths refer to this
    // variable.
    ExportAndCreate(kConfigDirVariable, path);
    MountHostDir(ProgramMountSet, "/", path, VFO_PLACE_FIRST, "config");
    ConfigDirHandle = OpenDir(ProgramMountSet, "/", "config");
}

void SetupContentDir(const char* contentDir, const char* addonDir) {
    // A directory that was asked for is the only candidate: if it lacks the mark file, the usual
    // places are not tried and the process ends.
    const auto found = contentDir != nullptr ? FindDirWithFile({&contentDir, 1}, kContentMarkFile)
                                             : FindDirWithFile(kUsualContentDirs, kContentMarkFile);
    if (!found)
        LogFatal("Fatal error: Could not find content.");
    // The directory was found under this very name, so a "%" or "~" in it is part of the name.
    const auto path = ExpandPath(*found, kExpandLiteralPath);
    if (!path)
        LogFatal("Fatal error: Could not expand path to content directory: %s", std::strerror(errno));
    ContentDirPath = *path;

    LogPrint(LogLevel::Debug, "Using '%s' as base content dir.", ContentDirPath.c_str());
    // Must be set before the add-ons are mounted, because without an add-on directory
    // MountAddonDir places their packages relative to it.
    ContentMount = MountContentDir(ContentDirPath, ProgramMountSet);
    if (addonDir != nullptr)
        LogPrint(LogLevel::Debug, "Using '%s' as addon dir.", addonDir);
    MountAddonDir(addonDir, ProgramMountSet, ContentMount);
}

void SetupSaveDir() {
    SaveDirHandle = SetupUserDir(kSaveDir);
    RemoveStaleTemporaries(SaveDirHandle);
    LogPrint(LogLevel::Debug, "Saved games are kept in %s.", GetEnvVar(kSaveDir.variable).value_or("").c_str());
}

void SetupTeamsDir() {
    TeamsDirHandle = SetupUserDir(kTeamsDir);
}

bool FileExistsInDir(vfo_Dir* dir, const char* name) {
    // The stream is a temporary, so the file is closed again before the function returns.
    return OwnedStream{vfo_fopen(dir, name, "rb")} != nullptr;
}
