#pragma once

// The settings file, "vtl.cfg". The command line wins over it, and nothing in it can stop the game from starting.

struct StartupOptions;

/// Reads the file into the resource index and applies it, except in safe mode.
void LoadSettings(StartupOptions& options);

/// Fills the options that are still unset, and SideKeyTemplate, from the "config." keys of the resource index.
void ApplyConfigOptions(StartupOptions& options);
