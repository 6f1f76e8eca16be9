#pragma once

#include <string_view>

// Modal boxes over whatever the screen shows. They stay visible through a fade and put the picture back afterwards.

/// Asks whether to abandon what is running. On yes it raises the abort flag and returns true. Screens go through
/// AskQuitConfirmation, which also sees to the key repeat.
bool ConfirmQuitDialog();

/// Draws the question whether to quit in the middle of the screen, with one answer lit. The caller holds
/// GraphicsMutex, with the whole screen as its origin.
void DrawQuitConfirmBox(bool yes);

/// Shows up to 30 lines of text until select or cancel is pressed or the abort flag is raised.
void ShowPopupMessage(std::string_view text);
