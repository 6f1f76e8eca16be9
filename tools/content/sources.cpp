/*
 * Loads the content tree into a map from path to bytes, and resolves names, writes files and
 * hashes bytes for the rest of the tool. Lookups return references into that map.
 */
#include "sources.h"

#include <fstream>
#include <glib.h>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

Files ReadSources(const fs::path& root) {
    Files sources;
    for (const auto& entry : fs::recursive_directory_iterator{root}) {
        const std::string name = entry.path().filename();
        if (entry.is_regular_file() && !name.starts_with('.') && !name.ends_with('~'))
            sources[entry.path().lexically_relative(root).generic_string()] = ReadFile(entry.path());
    }
    return sources;
}

const std::string& SourceText(const Files& sources, const std::string& path) {
    const auto found = sources.find(path);
    if (found == sources.end())
        throw std::runtime_error{"there is no file '" + path + "'"};
    return found->second;
}

// An absolute `name` replaces the folder in the join, and relative_path then drops its root. From
// "a/b/c.art", "../d.svg" gives "a/d.svg" and "/e/f" gives "e/f".
std::string ResolvePath(std::string_view from, std::string_view name) {
    return (fs::path{from}.parent_path() / name).lexically_normal().relative_path().generic_string();
}

std::string ReadFile(const fs::path& path) {
    const std::ifstream in{path, std::ios::binary};
    if (!in)
        throw SourceError{path, "cannot be read"};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    // A bare file name has an empty parent, hence fs::absolute first.
    fs::create_directories(fs::absolute(path).parent_path());
    const std::string partial = path.string() + ".partial";
    std::ofstream out{partial, std::ios::binary};
    out << bytes;
    // Closing flushes, so the test below also catches a failed last write and the old file stays
    // in place.
    out.close();
    if (!out)
        throw SourceError{path, "cannot be written"};
    fs::rename(partial, path);
}

std::string HashOf(std::string_view bytes) {
    const std::unique_ptr<gchar, decltype(&g_free)> hash{
        g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size()),
        g_free};
    return hash.get();
}
