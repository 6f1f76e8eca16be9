#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

/// A mistake in a source. Its message begins with the place: "ships/yib/ship.art:12: ...".
struct SourceError : std::runtime_error {
    SourceError(const std::string& where, const std::string& what) : std::runtime_error{where + ": " + what} {}
};

/// Runs `work`, and gives `where` as the place of any error that has none yet.
template <typename Work>
auto AtPlace(const std::string& where, const Work& work) {
    try {
        return work();
    } catch (const SourceError&) {
        throw;
    } catch (const std::exception& error) {
        throw SourceError{where, error.what()};
    }
}

/// The bytes of files by their path from the content root.
using Files = std::map<std::string, std::string, std::less<>>;

/// Every file under `root` but hidden ones and editors' backups.
Files ReadSources(const std::filesystem::path& root);

/// The source of that path. Throws when there is none.
const std::string& SourceText(const Files& sources, const std::string& path);

/// The file that `name` means in the source `from`: one beside it, or with a leading "/" one under the root.
std::string ResolvePath(std::string_view from, std::string_view name);

std::string ReadFile(const std::filesystem::path& path);

/// Makes the file's folder, and replaces the file in one step so that no reader sees half of it.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

/// The SHA-256 of the bytes in hexadecimal.
std::string HashOf(std::string_view bytes);
