#pragma once

// The in-game options menu (save, load, quit, settings, return) and its settings page (sound, music, the computer's
// control of the player's battles, and the two names). The game thread calls these without GraphicsMutex.

#include <span>

/// Opens the menu; from the main menu's load choice, opens the load screen at once. False when play stops here: the
/// game was aborted, quit or loaded.
bool InGameOptionsMenu();

/// Runs the settings page until it is left or cancelled.
void RunSettingsPage();

enum class NameField { Flagship = 0, Commander = 1 };

/// Whether the name leaves a pixel on each side in its field of the status column. The caller holds GraphicsMutex.
bool NameFitsField(const char* name, NameField which);

/// Lets the player type a new name; an abandoned edit keeps the old one.
void EditFlagshipName(NameField which);

/// Called after a name changed, to redraw a screen that shows it; null for none.
void SetNameChangeHook(void (*hook)());

/// The status line of a settings item, for the running game's switches.
void FormatSettingHint(std::span<char> buffer, int item);
