#pragma once

#include <functional>
#include <string_view>

using PropertyCallback = std::function<void(const char* key, const char* value)>;

/// Calls `callback` for each line "key = value", with `prefix` (or null) in front of the key.
/// A "#" starts a comment anywhere, also inside a value. Malformed lines are logged and skipped.
void ParsePropertyText(std::string_view text, const PropertyCallback& callback, const char* prefix);
