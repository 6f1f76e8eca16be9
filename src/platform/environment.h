#pragma once

// What the process knows of its surroundings. Change it only while there is one thread.

#include <optional>
#include <string>

std::optional<std::string> GetEnvVar(const std::string& name);
/// Without `overwrite`, a variable that exists keeps its value.
void SetEnvVar(const char* name, const std::string& value, bool overwrite);

/// Nothing, with errno set, when the directory is gone.
std::optional<std::string> CurrentHostDir();

/// The directory in which this user's programs keep their settings, if there is one.
std::optional<std::string> UserConfigHome();
