// Builds the sources under content/ into a content directory that the game can run on. See docs/content.md.

#include "art/contact_sheet.h"
#include "output/cache.h"
#include "output/index.h"
#include "output/package.h"
#include "surfaces.h"
#include "syntax.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUsage = "usage: make_content build SOURCES OUTPUT CACHE\n"
                                    "       make_content sheet SOURCES KEY-REGEX ZOOM FRAMES OUTPUT.png\n"
                                    "       make_content surfaces WORLDS.planets OUTPUT.png\n";
const std::string kDigestName = "battle.digest";
constexpr double kLargestZoom = 16;
constexpr double kMostFrames = 1000;

// Only warns, and the build goes on. Without a recorded digest the comparison is with an empty
// one, so each key of the new digest counts as different. The keys come sorted, so the first named
// is the first in that order.
void WarnOfDigestChanges(const Files& sources, const std::string& digest) {
    const auto recorded = sources.find(kDigestName);
    const Words keys = DigestDifferences(recorded != sources.end() ? recorded->second : "", digest);
    if (!keys.empty())
        std::cerr << "warning: " << keys.size() << " key(s) differ from " << kDigestName << ", the first being "
                  << keys[0] << ". Network games against other builds may lose step. If the change is meant, build "
                  << "the target content_digest.\n";
}

/// Changes whenever the tool or any source does.
std::string StateOf(const Files& sources, const std::string& toolVersion) {
    std::string state = toolVersion;
    // The path goes in beside the hash of the bytes, so renaming a source changes the state even
    // when its contents stay the same.
    for (const auto& [path, bytes] : sources)
        state += path + HashOf(bytes);
    return HashOf(state);
}

// Does nothing when the output is up to date; otherwise it plans, runs the jobs, checks, writes
// the output and records the state, in that order. An exception at any step leaves no matching
// state, so the next run tries again.
void Build(const fs::path& tool, const Files& sources, const fs::path& output, const fs::path& cache) {
    // The tool's own bytes serve as its version, so a rebuilt tool that differs makes stored
    // products and the saved state stale.
    const std::string toolVersion = HashOf(ReadFile(tool));
    const std::string state = StateOf(sources, toolVersion);
    const fs::path stateFile = cache / "state";
    if (fs::exists(output / "version") && fs::exists(stateFile) && ReadFile(stateFile) == state)
        return;

    const Plan plan = PlanContent(sources);
    Product product = RunJobs(plan.jobs, cache, toolVersion);
    // Runs before anything is written to the output, so a broken reference leaves the old content
    // directory as it was.
    CheckReferences(plan.index, product.files);
    product.files.merge(IndexFiles(plan.index));
    // The old state goes before the output is touched. Were it left, a failed write followed by a
    // return to the old sources would match it, and the half-written output would pass as current.
    fs::remove(stateFile);
    WriteContentDirectory(output, product.files);

    const std::string digest = BattleDigest(plan.index, product);
    WriteFile(cache / kDigestName, digest);
    WarnOfDigestChanges(sources, digest);
    // Comes last, because its presence vouches for all the steps above.
    WriteFile(stateFile, state);
}

// The counts include the program's path in arguments[0], so "build" with its three paths makes 5.
// False means that no command matched, and the caller prints the usage; failures within a command
// are thrown.
bool Run(const Words& arguments) {
    constexpr size_t kBuildArguments = 5;
    constexpr size_t kSheetArguments = 7;
    constexpr size_t kSurfacesArguments = 4;
    if (arguments.size() == kBuildArguments && arguments[1] == "build") {
        Build(arguments[0], ReadSources(arguments[2]), arguments[3], arguments[4]);
        return true;
    }
    if (arguments.size() == kSheetArguments && arguments[1] == "sheet") {
        // Numbers out of range are pulled to the nearest limit, and fractions are dropped: a zoom
        // of 40 becomes 16, 0.5 becomes 1 and 3.7 becomes 3.
        const auto zoom = static_cast<int>(std::clamp(ParseNumber(arguments[4]), 1.0, kLargestZoom));
        const auto frames = static_cast<size_t>(std::clamp(ParseNumber(arguments[5]), 1.0, kMostFrames));
        WriteFile(arguments.back(), ContactSheet(ReadSources(arguments[2]), arguments[3], zoom, frames));
        return true;
    }
    if (arguments.size() == kSurfacesArguments && arguments[1] == "surfaces") {
        WriteFile(arguments.back(), SurfacePreview(ReadSurfaces(arguments[2], ReadFile(arguments[2]))));
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (Run({argv, argv + argc}))
            return EXIT_SUCCESS;
        std::cerr << kUsage;
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << '\n';
    }
    return EXIT_FAILURE;
}
