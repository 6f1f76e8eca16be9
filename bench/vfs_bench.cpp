// Each benchmark times the virtual file system and its yardstick in turns, and reports their ratio beside its limit.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "tests/support/fixtures/sample_data.h"
#include "tests/vfs/fixtures/archives.h"
#include "vfs/file.h"
#include "vfs/stream.h"

namespace {

constexpr size_t kFileSize = 4 << 20;

double Seconds(auto work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The time that `first` takes over the time that `second` takes. Both return whether they did their work.
double TimeRatio(benchmark::State& state, auto first, auto second) {
    double firstTime = 0;
    double secondTime = 0;
    bool worked = true;
    for ([[maybe_unused]] auto turn : state) {
        firstTime += Seconds([&] { worked &= first(); });
        secondTime += Seconds([&] { worked &= second(); });
    }
    if (!worked)
        state.SkipWithError("a file could not be read");
    return firstTime / secondTime;
}

/// Calls `read` until it gives nothing, and tells whether that was the whole file.
bool Drain(auto read) {
    size_t total = 0;
    while (const size_t got = read())
        total += got;
    return total == kFileSize;
}

bool ReadThroughVfs(const TempMount& files, const char* path, std::vector<uint8_t>& block) {
    const OwnedStream stream{vfo_fopen(files.dir(), path, "rb")};
    return stream && Drain([&] { return vfo_fread(block.data(), 1, block.size(), stream.get()); });
}

bool InflateWithZlib(std::string& deflated, std::vector<uint8_t>& block) {
    z_stream inflater{.next_in = reinterpret_cast<Bytef*>(deflated.data()),
                      .avail_in = static_cast<uInt>(deflated.size())};
    inflateInit2(&inflater, -MAX_WBITS);
    const bool whole = Drain([&] {
        inflater.next_out = block.data();
        inflater.avail_out = static_cast<uInt>(block.size());
        inflate(&inflater, Z_SYNC_FLUSH);
        return block.size() - inflater.avail_out;
    });
    inflateEnd(&inflater);
    return whole;
}

void ReadDeflatedMember(benchmark::State& state) {
    const TempMount files;
    files.write("source/member", SampleText(kFileSize));
    files.zip("pack.zip", "source", "-X");
    const OwnedMount mount = MountArchive(files, "pack.zip", "z");

    // Without extra fields, the data follows the name in the first header.
    std::string deflated = files.read("pack.zip");
    constexpr std::string_view kName = "member";
    deflated.erase(0, deflated.find(kName) + kName.size());

    std::vector<uint8_t> block(state.range());
    state.counters["speed_vs_zlib"] = TimeRatio(
        state, [&] { return InflateWithZlib(deflated, block); },
        [&] { return ReadThroughVfs(files, "z/member", block); });
    state.counters["at_least"] = 0.8;
}
BENCHMARK(ReadDeflatedMember)->ArgName("block")->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);

void ReadHostFile(benchmark::State& state) {
    const TempMount files;
    files.write("file", NoiseBytes(kFileSize));
    std::vector<uint8_t> block(state.range());
    const auto readWithFread = [&, path = files.path("file")] {
        const Owned<FILE, std::fclose> file{std::fopen(path.c_str(), "rb")};
        return file && Drain([&] { return std::fread(block.data(), 1, block.size(), file.get()); });
    };
    state.counters["speed_vs_fread"] =
        TimeRatio(state, readWithFread, [&] { return ReadThroughVfs(files, "file", block); });
    state.counters["at_least"] = 0.8;
}
BENCHMARK(ReadHostFile)->ArgName("block")->Arg(16)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);

std::string MemberPath(const std::string& folder, int number) {
    return folder + "/frame-" + std::to_string(number) + ".png";
}

OwnedMount MountArchiveOf(const TempMount& files, const std::string& mountPoint, int members) {
    for (int i = 0; i < members; ++i)
        files.write(MemberPath("source-" + mountPoint, i), std::string(100, 'x'));
    files.zip(mountPoint + ".zip", "source-" + mountPoint);
    return MountArchive(files, mountPoint + ".zip", mountPoint);
}

/// Opens members from all over an archive, one for each call.
auto MemberOpener(const TempMount& files, const std::string& mountPoint, int members) {
    return [&files, mountPoint, members, next = 0]() mutable {
        constexpr int kStride = 7919;
        next = (next + kStride) % members;
        return OwnedFile{vfo_open(files.dir(), MemberPath(mountPoint, next))} != nullptr;
    };
}

void OpenOneMember(benchmark::State& state) {
    constexpr int kMany = 20000;
    constexpr int kFew = 200;
    const TempMount files;
    const OwnedMount large = MountArchiveOf(files, "large", kMany);
    const OwnedMount small = MountArchiveOf(files, "small", kFew);
    auto openInLarge = MemberOpener(files, "large", kMany);
    auto openInSmall = MemberOpener(files, "small", kFew);
    // The first open of a member also reads its local header. Neither archive is to pay that more often than the other.
    for (int i = 0; i < kMany; ++i) {
        openInLarge();
        openInSmall();
    }
    state.counters["cost_20000_vs_200"] = TimeRatio(state, openInLarge, openInSmall);
    state.counters["at_most"] = 2;
}
BENCHMARK(OpenOneMember)->Iterations(200000);

} // namespace
