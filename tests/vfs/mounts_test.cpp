/*
 * Checks how stacked mounts behave as one tree, using real temporary directories. The fixture
 * begins with a writable mount at the root, and tests place further folders before, behind or
 * below it. They then compare contents, listings and error codes, and look into the real folders
 * to see which mount was touched. The last test leaves the tree alone and registers file system
 * types.
 */
#include <gmock/gmock.h>

#include "tests/vfs/failure_code.h"
#include "tests/vfs/fixtures/full_disk.h"
#include "tests/vfs/fixtures/temp_mount.h"
#include "vfs/host_fs.h"
#include "vfs/listing.h"
#include "vfs/path.h"
#include "vfs/resolve.h"
#include "vfs/whole_file.h"

namespace {

using testing::ElementsAre;
using Names = std::vector<std::string>;

constexpr OpenFlags kCreate{.write = true, .create = true};

/// `files` is writable at "/"; the folders of `layers` are mounted over and under it.
class Mounts : public testing::Test {
protected:
    // Creates the layer's folder first, because mounting a folder that does not exist fails with
    // ENOENT. The result is null when the mount is refused.
    vfo_MountRef* mount(const std::string& layer, std::string_view point, vfo_MountFlags flags,
                        const vfo_MountRef* relative = nullptr) {
        layers.makeDir(layer);
        return vfo_addMount(files.set(), point, VFO_FS_STDIO, nullptr, {}, layers.path(layer) + '/', flags, relative);
    }

    // The marker tells a missing file from an empty one, which reads as "".
    std::string read(std::string_view path) const { return vfo_readTextFile(root, path).value_or("<missing>"); }

    // A failed listing gives the marker, while a directory without matches gives an empty list.
    Names list(std::string_view path, std::string_view pattern = "", vfo_MatchType type = vfo_MatchType::Prefix) const {
        const OwnedNameList found{vfo_listDir(root, path, pattern, type)};
        return found ? found->names : Names{"<failed>"};
    }

    int openDirFailure(std::string_view path) const { return FailureCode(OwnedDir{vfo_openSubDir(root, path)}.get()); }

    // Members are destroyed in reverse order, so the mounts go before the folders they show.
    TempDir layers;
    TempMount files;
    vfo_Dir* root = files.dir();
};

TEST_F(Mounts, PlacementsDecideTheSearchOrder) {
    const Names order{"shadow", "loose", "later", "earlier", "last"};
    for (const std::string& layer : order)
        layers.write(layer + "/d/name", layer);
    vfo_MountRef* last = mount("last", "/", VFO_PLACE_LAST);
    vfo_MountRef* loose = mount("loose", "/", VFO_PLACE_FIRST);
    // Both this mount and the next ask for the place right behind loose. The newer one gets it and
    // pushes this one back, hence "later" before "earlier".
    vfo_MountRef* earlier = mount("earlier", "/", VFO_PLACE_AFTER, loose);
    vfo_MountRef* later = mount("later", "/", VFO_PLACE_AFTER, loose);
    vfo_MountRef* shadow = mount("shadow", "/", VFO_PLACE_BEFORE, loose);

    Names seen;
    // Each round reads from the front mount and then removes it, which uncovers the next. After
    // the last one only the fixture's own mount is left, and it has no such file.
    for (vfo_MountRef* top : {shadow, loose, later, earlier, last}) {
        seen.push_back(read("d/name"));
        vfo_removeMount(top);
    }
    EXPECT_EQ(seen, order);
    EXPECT_EQ(OpenFailure(root, "d/name"), ENOENT);
}

TEST_F(Mounts, NestedMountPointsComeAndGo) {
    files.write("x/y/z/base", "base");
    layers.write("deep/f", "deep");
    layers.write("side/f", "side");
    layers.write("middle/y/z/f", "middle");
    vfo_MountRef* deep = mount("deep", "x/y/z", VFO_PLACE_LAST);
    // No real folder x/y/w exists; the path is there only as long as this mount is.
    vfo_MountRef* side = mount("side", "/x/y/w", VFO_PLACE_LAST);
    vfo_MountRef* middle = mount("middle", "x", VFO_PLACE_AFTER, deep);
    EXPECT_EQ(read("x/y/z/f"), "deep");
    EXPECT_EQ(read("x/y/w/f"), "side");
    // The f of two mounts is listed once, beside the base of the writable mount.
    EXPECT_THAT(list("x/y/z"), ElementsAre("base", "f"));
    EXPECT_EQ(openDirFailure("x/y/w"), 0);

    vfo_removeMount(deep);
    // Placed behind deep, middle had the same path hidden until now.
    EXPECT_EQ(read("x/y/z/f"), "middle");
    vfo_removeMount(middle);
    vfo_removeMount(side);
    EXPECT_THAT(list("x/y/z"), ElementsAre("base"));
    EXPECT_EQ(openDirFailure("x/y/w"), ENOENT);
}

TEST_F(Mounts, BadMountsAreRefused) {
    const vfo_MountRef* other = mount("a", "a", VFO_PLACE_LAST);
    // AFTER needs a mount to refer to, and LAST must not be given one.
    EXPECT_EQ(FailureCode(mount("a", "/", VFO_PLACE_AFTER)), EINVAL);
    EXPECT_EQ(FailureCode(mount("a", "/", VFO_PLACE_LAST, other)), EINVAL);
    // A mount point has to be in normal form already, apart from a slash in front.
    for (const char* point : {"a//b", "a/", "./a", "a/.."})
        EXPECT_EQ(FailureCode(mount("a", point, VFO_PLACE_LAST)), EINVAL) << point;
    EXPECT_EQ(FailureCode(vfo_addMount(files.set(), "/", VFO_FS_STDIO, nullptr, {}, layers.path("none"), 0)), ENOENT);
    EXPECT_EQ(FailureCode(vfo_addMount(files.set(), "/", VFO_FS_STDIO, nullptr, "a.zip", "/", 0)), EINVAL);
    EXPECT_EQ(FailureCode(vfo_addMount(files.set(), "/", 9, nullptr, {}, "/", 0)), ENODEV);
}

TEST_F(Mounts, PathsAreNormalisedAndCannotLeaveTheRoot) {
    using namespace std::string_view_literals;
    files.makeDir("a/b");
    const OwnedDir dir{vfo_openSubDir(root, "a/b/")};
    // Paths start from a/b unless they begin with a slash: "../c/../d" goes to a, a/c, back to a
    // and then a/d. Reaching the root gives an empty string, but a step above it gives no value.
    // The last path holds a zero byte, which the sv literal keeps along with what follows.
    const struct {
        std::string_view path;
        std::optional<std::string> normalised;
    } cases[] = {{"c", "a/b/c"}, {"", "a/b"},          {"/", ""},   {"/c/./d", "c/d"},  {"../c/../d", "a/d"},
                 {"../..", ""},  {"c//d", "a/b/c//d"}, {"/..", {}}, {"../../../a", {}}, {"/..\0/x"sv, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(vfo_normalisePath(dir.get(), c.path), c.normalised) << c.path;
}

TEST_F(Mounts, AFileInTheWayHidesLaterDirectories) {
    files.write("name/inner", "x");
    layers.write("top/name", "file");
    mount("top", "/", VFO_PLACE_FIRST);
    // The file in the front mount decides what the name is, although the writable mount has a
    // directory there.
    EXPECT_EQ(openDirFailure("name"), ENOTDIR);
    EXPECT_EQ(OpenFailure(root, "name/inner"), ENOTDIR);
    EXPECT_THAT(list("name"), ElementsAre());
}

TEST_F(Mounts, WritingUnderAReadOnlyMount) {
    layers.write("content/both", "content");
    layers.makeDir("content/only/here");
    files.write("both", "config");
    mount("content", "/", VFO_MOUNT_READONLY | VFO_PLACE_FIRST);

    // The read-only mount in front owns the name, so the writable file behind it cannot be reached
    // for writing.
    EXPECT_EQ(OpenFailure(root, "both", kCreate), EPERM);
    EXPECT_EQ(OpenFailure(root, "only", kCreate), EISDIR);
    EXPECT_EQ(OpenFailure(root, "nowhere/new", kCreate), ENOENT);
    EXPECT_EQ(OpenFailure(root, "only/new", {.write = true}), ENOENT);
    // The parent exists only in the read-only mount, so the folders are made in the writable one
    // together with the file.
    EXPECT_EQ(OpenFailure(root, "only/here/new", kCreate), 0);
    EXPECT_TRUE(files.exists("only/here/new"));
    EXPECT_EQ(OpenFailure(root, "only/here/new", {.write = true, .create = true, .exclusive = true}), EEXIST);

    // Replacing a file obeys the same rule as opening it for writing.
    EXPECT_FALSE(vfo_replaceFile(root, "both", "new"));
    EXPECT_EQ(errno, EPERM);
    EXPECT_THAT(list(""), ElementsAre("both", "only"));
}

TEST_F(Mounts, AFileOfALaterMountIsCopiedUpToBeWritten) {
    const std::string original(70000, 'o');
    layers.write("under/d/kept", original);
    layers.write("under/d/emptied", original);
    mount("under", "/", VFO_MOUNT_READONLY | VFO_PLACE_LAST);
    {
        // The disk fills up during the copy of 70000 bytes. The open must fail and leave no
        // partial copy, which would otherwise hide the whole file behind it.
        const FullDisk full{1000};
        EXPECT_EQ(OpenFailure(root, "d/kept", {.write = true}), EFBIG);
    }
    EXPECT_FALSE(files.exists("d/kept"));

    EXPECT_EQ(vfo_write(OwnedFile{vfo_open(root, "d/kept", {.write = true})}.get(), "N", 1), 1);
    // Only the first byte differs, so the rest was copied before the write.
    EXPECT_TRUE(read("d/kept") == 'N' + original.substr(1));
    EXPECT_EQ(OpenFailure(root, "d/emptied", {.write = true, .truncate = true}), 0);
    EXPECT_EQ(read("d/emptied"), "");

    // The copy in the writable mount is deleted, but the read-only one remains. The call reports
    // EROFS and the path shows the old contents again.
    EXPECT_EQ(FailureCode(vfo_unlink(root, "d/kept")), EROFS);
    EXPECT_TRUE(read("d/kept") == original);
}

TEST_F(Mounts, UnlinkDeletesFromEveryWritableMount) {
    files.write("d/f", "1");
    layers.write("second/d/f", "2");
    mount("second", "/", VFO_PLACE_LAST);
    const OwnedDir sub{vfo_openSubDir(root, "d")};
    // A leading slash starts at the root even from a subdirectory, so this names the directory d
    // itself.
    EXPECT_EQ(FailureCode(vfo_unlink(sub.get(), "/d")), EISDIR);
    EXPECT_EQ(vfo_unlink(sub.get(), "f"), 0);
    EXPECT_FALSE(files.exists("d/f") || layers.exists("second/d/f"));
    EXPECT_EQ(FailureCode(vfo_unlink(root, "d/f")), ENOENT);
}

TEST_F(Mounts, RenameStaysWithinOneWritableMount) {
    files.write("a", "A");
    files.write("d/b", "B");
    layers.write("fixed/f", "F");
    mount("fixed", "fixed", VFO_MOUNT_READONLY | VFO_PLACE_FIRST);
    mount("other", "other", VFO_PLACE_FIRST);
    // A file of a read-only mount cannot be moved away, and a move between two mounts is refused
    // with EXDEV rather than done by copying.
    EXPECT_EQ(FailureCode(vfo_rename(root, "fixed/f", "g")), EROFS);
    EXPECT_EQ(FailureCode(vfo_rename(root, "a", "other/a")), EXDEV);
    EXPECT_EQ(vfo_rename(root, "a", "d/b"), 0);
    EXPECT_EQ(read("d/b"), "A");
    // The failing unlink shows that the old name is gone.
    EXPECT_EQ(FailureCode(vfo_unlink(root, "a")), ENOENT);
}

TEST_F(Mounts, StatDescribesFilesDirectoriesAndMountPoints) {
    files.write("d/f", "12345");
    mount("addons", "addons", VFO_PLACE_LAST);
    FileStatus status;
    ASSERT_EQ(vfo_stat(root, "d/f", status), 0);
    EXPECT_TRUE(status.isRegularFile());
    EXPECT_EQ(status.size, 5);
    // The folder addons is not in the writable mount; being a mount point is enough to make it a
    // directory.
    for (const char* path : {"d", "addons", "/"})
        EXPECT_TRUE(vfo_stat(root, path, status) == 0 && status.isDirectory()) << path;
    EXPECT_EQ(FailureCode(vfo_stat(root, "d/F", status)), ENOENT);
}

TEST_F(Mounts, ListingsAreMergedSortedAndFiltered) {
    for (const char* name : {"x.rmp", "x.rmp.bak", "\xC3\xA9"})
        files.write(name, "");
    for (const char* name : {"more/x.rmp", "more/Y.RMP", "more/xrmp"})
        layers.write(name, "");
    mount("more", "/", VFO_PLACE_LAST);

    using enum vfo_MatchType;
    // The name x.rmp is in both mounts but appears once. The order goes by unsigned bytes:
    // capitals come before small letters, and 0xC3 comes last. Matching respects case, so the
    // suffix "rmp" finds xrmp but not Y.RMP.
    const struct {
        const char* pattern;
        vfo_MatchType type;
        Names names;
    } cases[] = {
        {"", Prefix, {"Y.RMP", "x.rmp", "x.rmp.bak", "xrmp", "\xC3\xA9"}},
        {"x.", Prefix, {"x.rmp", "x.rmp.bak"}},
        {"x.rmp", Literal, {"x.rmp"}},
        {"rmp", Suffix, {"x.rmp", "xrmp"}},
        {"p.b", Substring, {"x.rmp.bak"}},
        {"\\.[rR][mM][pP]$", Regex, {"Y.RMP", "x.rmp"}},
        {"(", Regex, {"<failed>"}},
        {"", vfo_MatchType{5}, {"<failed>"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list("", c.pattern, c.type), c.names) << c.pattern;
    // A missing directory lists as empty and not as a failure.
    EXPECT_THAT(list("missing"), ElementsAre());
}

TEST_F(Mounts, TheHostFileSystemForgetsADirectoryItRemoves) {
    files.makeDir("d");
    const vfo_FsHandle top = vfo_findDirInMounts(root, "")->front().handle;
    // Opening the directory first lets the file system remember it, without which the last check
    // would prove little. The removal goes straight to the file system's own operations.
    EXPECT_EQ(openDirFailure("d"), 0);
    EXPECT_EQ(top.ops().access(top, "d", 0), 0);
    EXPECT_EQ(top.ops().rmdir(top, "d"), 0);
    EXPECT_EQ(openDirFailure("d"), ENOENT);
}

TEST(FileSystemTypes, RegistrationChecksNumbersAndOperations) {
    vfo_FileSystemOps ops = vfo_hostFileSystemOps;
    // Number 0 asks for a free one, and these start at 16. Asking for a number in use gives 0,
    // while other refusals give -1.
    EXPECT_EQ(vfo_addFileSystemType(0, "one", ops), 16);
    EXPECT_EQ(vfo_addFileSystemType(0, "two", ops), 17);
    EXPECT_EQ(vfo_addFileSystemType(16, "taken", ops), 0);
    // Both types are removed again, so the table is left as it was found.
    EXPECT_EQ(vfo_removeFileSystemType(16), 0);
    EXPECT_EQ(vfo_removeFileSystemType(17), 0);
    EXPECT_EQ(FailureCode(vfo_removeFileSystemType(16)), EINVAL);
    // A type's own hook can refuse the registration by returning -1.
    ops.onRegister = [] { return -1; };
    EXPECT_EQ(vfo_addFileSystemType(0, "refusing", ops), -1);
    ops.read = nullptr;
    EXPECT_EQ(FailureCode(vfo_addFileSystemType(0, "incomplete", ops)), EINVAL);
}

} // namespace
