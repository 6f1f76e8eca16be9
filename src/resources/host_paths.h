#pragma once

// Paths of the host's own file system, as the command line and the environment give them.

#include "support/flags.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The steps of ExpandPath, listed in the order they are taken.
enum class PathExpansion : unsigned {
    Variables = 4, ///< "%NAME%" becomes the variable's value, or nothing.
    Home = 1,      ///< A leading "~/" becomes $HOME.
    Absolute = 2,  ///< A relative path starts from the current directory.
    Dots = 8,      ///< "." and ".." are resolved.
    Slashes = 32,  ///< Repeated slashes become one.
};

/// For a path in which every character stands for itself.
inline constexpr Flags<PathExpansion> kExpandLiteralPath{PathExpansion::Absolute, PathExpansion::Dots,
                                                         PathExpansion::Slashes};
inline constexpr Flags<PathExpansion> kExpandAll{PathExpansion::Variables, PathExpansion::Home, PathExpansion::Absolute,
                                                 PathExpansion::Dots, PathExpansion::Slashes};

/// Nothing, with errno set, for a malformed or overlong path.
std::optional<std::string> ExpandPath(std::string_view path, Flags<PathExpansion> steps);

/// Creates a directory with its missing parents. Logs why when it returns false.
bool MakeDirPath(std::string_view path);

bool FileExistsOnHost(const std::string& path);

/// The first candidate that holds `fileName`. The empty candidate is the current directory.
std::optional<std::string> FindDirWithFile(std::span<const char* const> candidates, std::string_view fileName);
