/*
 * Reads and changes the process environment, and derives the settings directory from it.
 */
#include "platform/environment.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>

std::optional<std::string> GetEnvVar(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // Copies the text, since a later setenv may invalidate the pointer from getenv.
    return value != nullptr ? std::optional<std::string>{value} : std::nullopt;
}

void SetEnvVar(const char* name, const std::string& value, bool overwrite) {
    setenv(name, value.c_str(), overwrite ? 1 : 0);
}

std::optional<std::string> CurrentHostDir() {
    std::array<char, PATH_MAX> path{};
    if (getcwd(path.data(), path.size()) == nullptr)
        return std::nullopt;
    return path.data();
}

std::optional<std::string> UserConfigHome() {
    // An empty variable counts as unset. Without this one, a HOME of "/home/user" gives
    // "/home/user/.config".
    if (std::string configHome = GetEnvVar("XDG_CONFIG_HOME").value_or(""); !configHome.empty())
        return configHome;
    if (const std::string home = GetEnvVar("HOME").value_or(""); !home.empty())
        return home + "/.config";
    return std::nullopt;
}
