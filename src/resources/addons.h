#pragma once

// Add-on packs: directories under "addons" of the content, each with resource index files and what these name.

#include <span>
#include <string>

struct vfo_Dir;
struct vfo_MountRef;
struct vfo_MountSet;

/// Mounts `addonDir` (a host path, or null) at "addons", and then the packages found there and in each pack.
void MountAddonDir(const char* addonDir, vfo_MountSet* mounts, vfo_MountRef* contentMount);

/// Mounts the packages in the "shadow-content" directory of each named pack in front of the content.
void MountShadowContent(std::span<const std::string> addons);

/// Loads every ".rmp" file of `dir`, in name order, and returns how many there are.
int LoadResourceIndexFiles(vfo_Dir* dir);

/// Loads the index files of one pack. False when the pack is missing or has none.
bool ActivateAddon(const char* name);

/// Activates the packs in order, up to the first that fails.
void ActivateAddonList(std::span<const std::string> addons);
