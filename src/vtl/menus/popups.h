#pragma once

#include <string_view>

// Modal boxes over whatever the screen shows. They stay visible through a fade and put the picture back afterwards.

/// Asks whether to abandon what is running. On yes it raises the abort flag and returns true. Screens go through
/// AskQuitConfirmation, which also sees to the key repeat.
bool ConfirmQuitDialog();

/// Shows up to 30 lines of text until select or cancel is pressed or the abort flag is raised.
void ShowPopupMessage(std::string_view text);
