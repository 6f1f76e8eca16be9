#pragma once

#include "vtl/screen/screen_drawing.h"

enum class SaveLoadNotice { Saving, Loading, SaveFailed };

/// Draws the notice in the middle of the current context. Returns what it covered. The caller holds
/// GraphicsMutex.
SavedArea ShowSaveLoadNotice(SaveLoadNotice notice);

/// Says, in the space window, that saving failed, and waits for a key.
void ShowMessageBoxAndWait();
