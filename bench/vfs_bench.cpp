// Each benchmark times the virtual file system and its yardstick in turns.

#include <zlib.h>

#include <cstdio>
#include <vector>

#include "bench/harness/figures.h"
#include "bench/harness/timing.h"
#include "support/log.h"
#include "tests/support/fixtures/sample_data.h"
#include "tests/vfs/fixtures/archives.h"
#include "vfs/file.h"
#include "vfs/stream.h"

namespace {

constexpr size_t kFileSize = 4 << 20;
constexpr int kManyMembers = 20000;
constexpr int kFewMembers = 200;
// The ratio is the yardstick's time over the VFS's: 8 ms for zlib and 10 ms for the VFS give 0.8,
// the lowest figure wanted.
constexpr Target kNearlyAsFast = AtLeast(0.8);

/// Calls `read` until it gives nothing, which must be at the end of the file.
void Drain(auto read) {
    // The total is checked so that a read that fails early cannot pass for a fast one. With blocks
    // of 4096, 1024 calls bring the 4,194,304 bytes and one more returns 0.
    size_t total = 0;
    while (const size_t got = read())
        total += got;
    if (total != kFileSize)
        LogFatal("Only %zu bytes of the file were read.", total);
}

std::string InBlocks(const char* what, size_t size) {
    return what + (", blocks of " + std::to_string(size));
}

void ReadThroughVfs(const TempMount& files, const char* path, std::vector<uint8_t>& block) {
    const OwnedStream stream{vfo_fopen(files.dir(), path, "rb")};
    // A file that did not open reads as empty, so Drain reports it as 0 bytes.
    Drain([&] { return stream ? vfo_fread(block.data(), 1, block.size(), stream.get()) : 0; });
}

void InflateWithZlib(std::string& deflated, std::vector<uint8_t>& block) {
    z_stream inflater{.next_in = reinterpret_cast<Bytef*>(deflated.data()),
                      .avail_in = static_cast<uInt>(deflated.size())};
    // Negative window bits make zlib expect a bare deflate stream without its own header and
    // checksum, which is how a zip archive holds a member.
    inflateInit2(&inflater, -MAX_WBITS);
    Drain([&] {
        inflater.next_out = block.data();
        inflater.avail_out = static_cast<uInt>(block.size());
        // The result needs no look: at the end of the stream or after an error no more output
        // comes, which ends the loop, and Drain then checks the size.
        inflate(&inflater, Z_SYNC_FLUSH);
        return block.size() - inflater.avail_out;
    });
    inflateEnd(&inflater);
}

void ReadDeflatedMember(benchmark::State& state) {
    const TempMount files;
    files.write("source/member", SampleText(kFileSize));
    files.zip("pack.zip", "source", "-X");
    const OwnedMount mount = MountArchive(files, "pack.zip", "z");

    // Without extra fields, the data follows the name in the first header.
    std::string deflated = files.read("pack.zip");
    constexpr std::string_view kName = "member";
    // What remains is the deflate stream and, behind it, the archive's directory. Inflating stops
    // at the end of the stream and does not reach the directory.
    deflated.erase(0, deflated.find(kName) + kName.size());

    std::vector<uint8_t> block(state.range());
    const double speed = TimeRatio(
        state, [&] { InflateWithZlib(deflated, block); }, [&] { ReadThroughVfs(files, "z/member", block); });
    RecordFigure(InBlocks("deflated member", block.size()), speed, "x zlib's speed", kNearlyAsFast);
}
BENCHMARK(ReadDeflatedMember)->ArgName("block")->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);

void ReadHostFile(benchmark::State& state) {
    const TempMount files;
    files.write("file", NoiseBytes(kFileSize));
    std::vector<uint8_t> block(state.range());
    // The path is made once, when the lambda is created, so that building the string is not timed
    // with the reading.
    const auto readWithFread = [&, path = files.path("file")] {
        const Owned<FILE, std::fclose> file{std::fopen(path.c_str(), "rb")};
        Drain([&] { return file ? std::fread(block.data(), 1, block.size(), file.get()) : 0; });
    };
    const double speed = TimeRatio(state, readWithFread, [&] { ReadThroughVfs(files, "file", block); });
    RecordFigure(InBlocks("host file", block.size()), speed, "x fread's speed", kNearlyAsFast);
}
BENCHMARK(ReadHostFile)->ArgName("block")->Arg(16)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);

// Names both the files that go into an archive and the members looked up in it, so the two agree.
std::string MemberPath(const std::string& folder, int number) {
    return folder + "/frame-" + std::to_string(number) + ".png";
}

OwnedMount MountArchiveOf(const TempMount& files, const std::string& mountPoint, int members) {
    for (int i = 0; i < members; ++i)
        files.write(MemberPath("source-" + mountPoint, i), std::string(100, 'x'));
    files.zip(mountPoint + ".zip", "source-" + mountPoint);
    return MountArchive(files, mountPoint + ".zip", mountPoint);
}

/// Opens members from all over an archive, as many for each call as the larger one holds.
auto MemberOpener(const TempMount& files, const std::string& mountPoint, int members) {
    // The mount point is copied because the caller's string is a temporary. The files are held by
    // reference and must outlive the lambda.
    return [&files, mountPoint, members] {
        // A prime that divides neither member count, so the walk jumps about yet reaches every
        // member. Among 20,000 it opens 0, 7919, 15838, 3757 and so on; among 200 it goes round
        // 100 times.
        constexpr int kStride = 7919;
        for (int i = 0; i < kManyMembers; ++i)
            if (!OwnedFile{vfo_open(files.dir(), MemberPath(mountPoint, i * kStride % members))})
                LogFatal("A member could not be opened.");
    };
}

void OpenOneMember(benchmark::State& state) {
    const TempMount files;
    const OwnedMount large = MountArchiveOf(files, "large", kManyMembers);
    const OwnedMount small = MountArchiveOf(files, "small", kFewMembers);
    // Both sides open 20,000 members, so a lookup whose cost ignores the archive's size gives
    // about 1, while one that searches all members in turn would tend towards 100.
    const double cost =
        TimeRatio(state, MemberOpener(files, "large", kManyMembers), MemberOpener(files, "small", kFewMembers));
    RecordFigure("opening a member among 20,000", cost, "x among 200", AtMost(2));
}
BENCHMARK(OpenOneMember)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
