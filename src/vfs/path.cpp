/*
 * Cuts paths into components and joins them again in a normalised form. The cutting functions
 * return views into the caller's text, so that text must outlive them; normalising builds a new
 * string without a leading slash.
 */
#include "vfs/path.h"

#include <algorithm>
#include <cerrno>

#include "vfs/dir.h"

std::string_view vfo_takeComponent(std::string_view& path) {
    const std::string_view component = path.substr(0, path.find('/'));
    // The last component has no slash after it, so the count is held to what is left.
    path.remove_prefix(std::min(component.size() + 1, path.size()));
    return component;
}

std::string_view vfo_takeName(std::string_view& path) {
    std::string_view name;
    while (name.empty() && !path.empty())
        name = vfo_takeComponent(path);
    return name;
}

std::vector<std::string_view> vfo_splitPath(std::string_view path) {
    const bool endsInSlash = path.ends_with('/');
    std::vector<std::string_view> components;
    while (!path.empty())
        components.push_back(vfo_takeComponent(path));
    // The loop stops once the text is used up, so the empty component after a final slash is added
    // here: "a/" gives "a" and "".
    if (endsInSlash)
        components.emplace_back();
    return components;
}

std::string_view vfo_withoutLeadingSlash(std::string_view path) {
    return path.starts_with('/') ? path.substr(1) : path;
}

bool vfo_isPlainName(std::string_view component) {
    return !component.empty() && component != "." && component != "..";
}

std::optional<std::string> vfo_normalisePath(const vfo_Dir* dir, std::string_view path) {
    std::vector<std::string_view> kept = vfo_splitPath(path.starts_with('/') ? "" : vfo_dirPath(dir));
    // Empty components are kept, so a trailing slash survives: a/./b/ becomes a/b/.
    for (const std::string_view component : vfo_splitPath(vfo_withoutLeadingSlash(path))) {
        // The host would end a name at its NUL, and could so be handed a ".." that was never checked here.
        const bool holdsNul = component.find('\0') != std::string_view::npos;
        if (holdsNul || (component == ".." && kept.empty())) {
            errno = ENOENT;
            return std::nullopt;
        }
        if (component == "..")
            kept.pop_back();
        else if (component != ".")
            kept.push_back(component);
    }

    std::string joined;
    for (const std::string_view component : kept)
        joined.append(component).push_back('/');
    if (!joined.empty())
        joined.pop_back();
    return joined;
}
