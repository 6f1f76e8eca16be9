#pragma once

#include <optional>
#include <string_view>

/// The name of an SDL key code in key files, or "Unknown".
std::string_view KeyName(int code);

/// The code of a name in any letter case. "Unknown" has none.
std::optional<int> KeyCode(std::string_view name);
