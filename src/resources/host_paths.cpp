/*
 * Turns paths as a user writes them into absolute host paths, and finds or creates directories on
 * the host. ExpandPath passes the text through a fixed table of steps, each taking the result of
 * the one before, and stops changing it at the first failure. Failures travel as an empty optional
 * with the reason in errno, which callers print. MakeDirPath and FindDirWithFile do not expand
 * anything, so they take their paths literally.
 */
#include "resources/host_paths.h"

#include "platform/environment.h"
#include "platform/host_files.h"
#include "support/log.h"
#include "support/text_scan.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace {

using Expanded = std::optional<std::string>;

Expanded Failure(int error) {
    errno = error;
    return std::nullopt;
}

// An empty directory gets no slash, since "" and "version" must give "version" and not "/version"
// at the root.
std::string JoinPath(std::string dir, std::string_view name) {
    if (!dir.empty() && !dir.ends_with('/'))
        dir += '/';
    return dir.append(name);
}

// Works in rounds of one "%NAME%" and the plain text after it: with V set to "x", "a%V%b" gives
// "a", then "xb". Inserted values are not scanned again, so a "%" inside one stays. A "%" without
// a partner fails with EINVAL.
Expanded ExpandVariables(std::string_view path) {
    std::string result{TakeUntil(path, "%")};
    while (!path.empty()) {
        SkipOne(path);
        const std::string name{TakeUntil(path, "%")};
        if (path.empty())
            return Failure(EINVAL);
        SkipOne(path);
        result.append(GetEnvVar(name).value_or("")).append(TakeUntil(path, "%"));
    }
    return result;
}

Expanded ExpandHome(std::string_view path) {
    if (!path.starts_with('~'))
        return std::string{path};
    // A bare "~" and the "~name" form are refused with EINVAL.
    if (!path.starts_with("~/"))
        return Failure(EINVAL);
    const auto home = GetEnvVar("HOME");
    return home ? *home + std::string{path.substr(1)} : Failure(ENOENT);
}

Expanded MakeAbsolute(std::string_view path) {
    if (path.starts_with('/'))
        return std::string{path};
    const auto current = CurrentHostDir();
    return current ? Expanded{JoinPath(*current, path)} : std::nullopt;
}

// Rebuilds the path component by component, each with its slash. For "/a/b/../c" the result grows
// to "/a/b/", ".." cuts it back to "/a/", and "c" makes it "/a/c". A ".." with nothing left to
// remove, as in "/..", fails with EINVAL. Symbolic links are not consulted.
Expanded ResolveDots(std::string_view path) {
    std::string result;
    while (!path.empty()) {
        const std::string_view component = TakeUntil(path, "/");
        const std::string_view slash = path.substr(0, 1);
        SkipOne(path);
        if (component == "..") {
            const std::string_view kept = TrimEnd(result, "/");
            if (kept.empty())
                return Failure(EINVAL);
            const std::size_t lastSlash = kept.rfind('/');
            result.resize(lastSlash == std::string_view::npos ? 0 : lastSlash + 1);
        } else if (component != ".") {
            result.append(component).append(slash);
        }
    }
    return result;
}

Expanded MergeSlashes(std::string_view path) {
    std::string result{path};
    result.erase(std::unique(result.begin(), result.end(), [](char a, char b) { return a == '/' && b == '/'; }),
                 result.end());
    return result;
}

struct ExpansionStep {
    PathExpansion flag;
    Expanded (*apply)(std::string_view path);
};

// The order of this table counts, not the values of the flags. Variables come before Home so that
// a value may begin with "~/". Absolute comes before Dots so that "../x" in "/a/b" can climb to
// "/a/x". Slashes come last because the earlier steps can leave doubled ones.
constexpr auto kExpansionSteps = std::to_array<ExpansionStep>({
    {PathExpansion::Variables, ExpandVariables},
    {PathExpansion::Home, ExpandHome},
    {PathExpansion::Absolute, MakeAbsolute},
    {PathExpansion::Dots, ResolveDots},
    {PathExpansion::Slashes, MergeSlashes},
});

bool MakeDirIfMissing(const std::string& path) {
    if (FileStatus status; HostPath_status(path, status) == 0)
        return true;
    if (errno != ENOENT) {
        LogPrint(LogLevel::Error, "Can't stat \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Another copy of the game may be starting for the first time too.
    if (HostPath_makeDir(path, kEveryoneAll) == 0 || errno == EEXIST)
        return true;
    LogPrint(LogLevel::Error, "Error: Can't create %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

} // namespace

std::optional<std::string> ExpandPath(std::string_view path, Flags<PathExpansion> steps) {
    Expanded result{path};
    for (const ExpansionStep& step : kExpansionSteps) {
        if (result && steps.has(step.flag))
            result = step.apply(*result);
    }
    // The limit applies to the finished path, even when no step was asked for.
    return result && result->size() > HostPath_maxLength() ? Failure(ENAMETOOLONG) : result;
}

bool MakeDirPath(std::string_view path) {
    std::string made = path.starts_with('/') ? "/" : "";
    for (std::string_view name = TakeToken(path, "/"); !name.empty(); name = TakeToken(path, "/")) {
        // For "/a/b" this makes "/a" and then "/a/b", since a parent must exist before its child.
        // A failure leaves the parents made so far in place.
        made = JoinPath(made, name);
        if (!MakeDirIfMissing(made))
            return false;
    }
    return true;
}

bool FileExistsOnHost(const std::string& path) {
    return HostPath_access(path, 0) == 0;
}

std::optional<std::string> FindDirWithFile(std::span<const char* const> candidates, std::string_view fileName) {
    for (const char* candidate : candidates) {
        const std::string path = JoinPath(candidate, fileName);
        if (path.size() > HostPath_maxLength())
            LogPrint(LogLevel::Warning, "Warning: path '%s' is ignored because it is too long.", candidate);
        else if (FileExistsOnHost(path))
            return candidate;
    }
    return std::nullopt;
}
