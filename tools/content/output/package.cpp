#include "output/package.h"

#include <ctime>
#include <memory>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

const std::string kVersion = "0.7.0";

// The game skips an entry without its type bits.
constexpr zip_uint32_t kRegularFileAttributes = 0100644U << 16U;

/// Zip files hold local times, so the same local time gives the same bytes in every time zone.
std::time_t FixedTime() {
    constexpr int kYearsFrom1900 = 100;
    std::tm time{};
    time.tm_year = kYearsFrom1900;
    time.tm_mday = 1;
    time.tm_isdst = -1;
    return std::mktime(&time);
}

bool AddEntry(zip_t* zip, const std::string& path, const std::string& bytes, std::time_t time) {
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t added = source != nullptr ? zip_file_add(zip, path.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (added < 0) {
        zip_source_free(source);
        return false;
    }
    // Stored, not deflated: most of the bytes are PNG already, and the game streams music from the package.
    const auto entry = static_cast<zip_uint64_t>(added);
    return zip_set_file_compression(zip, entry, ZIP_CM_STORE, 0) == 0 && zip_file_set_mtime(zip, entry, time, 0) == 0 &&
           zip_file_set_external_attributes(zip, entry, 0, ZIP_OPSYS_UNIX, kRegularFileAttributes) == 0;
}

bool InAddon(const std::string& path) {
    return path.starts_with("addons/");
}

void WritePackage(const fs::path& package, const Files& files) {
    fs::create_directories(package.parent_path());
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip{zip_open(package.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr),
                                                       zip_discard};
    if (!zip)
        throw SourceError{package, "cannot be created"};
    const std::time_t time = FixedTime();
    for (const auto& [path, bytes] : files)
        if (!InAddon(path) && !AddEntry(zip.get(), path, bytes, time))
            throw SourceError{package, zip_strerror(zip.get())};
    if (zip_close(zip.get()) != 0)
        throw SourceError{package, zip_strerror(zip.get())};
    std::ignore = zip.release(); // closing has freed it
}

} // namespace

void WriteContentDirectory(const fs::path& directory, const Files& files) {
    WritePackage(directory / "packages" / ("vtl-" + kVersion + "-content.vtl"), files);
    for (const auto& [path, bytes] : files)
        if (InAddon(path))
            WriteFile(directory / path, bytes);
    WriteFile(directory / "version", kVersion + "\n");
}
