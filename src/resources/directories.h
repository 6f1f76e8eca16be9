#pragma once

// The directories that the game reads and writes, all in one mount set. At "/" the search order is: shadow content,
// loose content, content packages (the last by name first), the configuration directory, which alone is writable.
// A set-up function that cannot provide its directory logs why and ends the process.

#include <string>

struct vfo_Dir;
struct vfo_MountRef;
struct vfo_MountSet;

extern vfo_MountSet* ProgramMountSet;
extern vfo_Dir* RootDirHandle;
extern vfo_Dir* ConfigDirHandle;  ///< Settings and key bindings.
extern vfo_Dir* ContentDirHandle; ///< Every content file is opened relative to this.
extern vfo_Dir* SaveDirHandle;    ///< Saved games.
extern vfo_Dir* TeamsDirHandle;   ///< Skirvane teams.
extern vfo_MountRef* ContentMount;
extern std::string ContentDirPath; ///< The content directory on the host.

/// Starts the virtual file system and makes the empty ProgramMountSet. Returns 0, or -1 on failure.
int MountContentRoot();
/// Releases every handle above and the mount set.
void UnmountContentRoot();

/// Creates and mounts the configuration directory: `configDir` unless null, else $VTL_CONFIG_DIR, else the user's own.
void SetupConfigDir(const char* configDir);
/// Finds and mounts the content with its packages and add-ons. Null stands for the usual places.
void SetupContentDir(const char* contentDir, const char* addonDir);
/// Creates and opens $VTL_SAVE_DIR, by default "save" in the configuration directory.
void SetupSaveDir();
/// Creates and opens $VTL_MELEE_DIR, by default "teams" in the configuration directory.
void SetupTeamsDir();

/// Whether `name` can be opened for reading.
bool FileExistsInDir(vfo_Dir* dir, const char* name);
