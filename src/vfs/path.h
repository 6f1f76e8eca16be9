#pragma once

// Paths of the name space: components joined by "/".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct vfo_Dir;

/// Removes the first component, which may be empty, and the "/" after it from `path`, and returns it.
std::string_view vfo_takeComponent(std::string_view& path);
/// As vfo_takeComponent, but passes over empty components; the result is empty only when no other is left.
std::string_view vfo_takeName(std::string_view& path);
/// Every component, the empty ones included. The empty path has none.
std::vector<std::string_view> vfo_splitPath(std::string_view path);
std::string_view vfo_withoutLeadingSlash(std::string_view path);
/// False for "", "." and "..".
bool vfo_isPlainName(std::string_view component);

/// The path from the root of the name space, with "." and ".." worked out. ENOENT when it climbs above the root.
std::optional<std::string> vfo_normalisePath(const vfo_Dir* dir, std::string_view path);
