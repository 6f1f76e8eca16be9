#pragma once

/// Runs the setup menu. However it is left, the settings are applied and saved, and the abort flag is cleared.
void SetupMenu();
