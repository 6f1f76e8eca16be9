/*
 * Checks where the program finds its configuration, saves, teams and content, and which copy wins
 * when several places hold a file of the same name. A test writes a small tree through `host`,
 * calls the Setup functions, and then looks either at the files on the host or through the mounted
 * directory handles. The mounts, the resource index, the environment and the working directory
 * belong to the whole process, so the fixture resets what one test could pass on to the next.
 */
#include "resources/addons.h"
#include "resources/directories.h"
#include "resources/host_paths.h"
#include "resources/resource_index.h"
#include "support/log.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vfs/fixtures/temp_mount.h"
#include "vfs/whole_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

/// Works in an empty directory, without any of the variables that name the player's directories.
class Directories : public testing::Test {
protected:
    Directories() {
        // Variables set by an earlier test or by the user's shell would otherwise decide where the
        // directories go.
        for (const char* name : {"VTL_CONFIG_DIR", "VTL_SAVE_DIR", "VTL_MELEE_DIR", "XDG_CONFIG_HOME", "HOME"})
            unsetenv(name);
        std::filesystem::current_path(host.path());
        MountContentRoot();
    }

    ~Directories() override {
        Res_freeIndex();
        UnmountContentRoot();
        std::filesystem::current_path(previousDir);
    }

    /// Makes an archive whose files all hold `contents`.
    void Package(const std::string& archive, std::initializer_list<std::string> names, const std::string& contents) {
        // The sources lie under the archive's own name, for example
        // unpacked/content/packages/a.zip/1, so two archives never mix their files.
        const std::string folder = "unpacked/" + archive + '/';
        for (const std::string& name : names)
            host.write(folder + name, contents);
        // The archive's path must contain a slash. Without one, `substr` keeps the whole name and
        // a directory is made where the archive should go.
        host.makeDir(archive.substr(0, archive.rfind('/')));
        host.zip("packed.zip", folder);
        std::filesystem::rename(host.path("packed.zip"), host.path(archive));
    }

    // A file that can't be read gives "-", which keeps it apart from an empty one.
    static std::string Content(const char* name) { return vfo_readTextFile(ContentDirHandle, name).value_or("-"); }

    static void Save(vfo_Dir* dir, const char* name) { EXPECT_TRUE(vfo_replaceFile(dir, name, std::string_view{"x"})); }

    // Initialized before the constructor's body changes the directory, so it holds the one to
    // return to.
    const std::filesystem::path previousDir = std::filesystem::current_path();
    TempDir host;
    LogCapture log;
};

} // namespace

TEST_F(Directories, PathsAreExpanded) {
    setenv("HOME", "/home/me", 1);
    // The value itself holds a percent sign, which shows that text put in for a variable is not
    // expanded again.
    setenv("PLACE", "100%", 1);
    const std::string here = std::filesystem::current_path();
    // An unset variable becomes nothing and the doubled slash that remains is merged. A backslash
    // and "..." are ordinary. Climbing above the root, a percent sign without a partner and "~me"
    // are errors.
    const struct {
        std::string path;
        std::string expanded;
        int error = 0;
    } cases[] = {
        {"a/./b/../c", here + "/a/c"},
        {"", here + "/"},
        {"~/cfg//vtl/", "/home/me/cfg/vtl/"},
        {"/%PLACE%/%UNSET%/x%PLACE%", "/100%/x100%"},
        {"/a//../b/..", "/"},
        {"/a\\b/...", "/a\\b/..."},
        {"/a/../..", "", EINVAL},
        {"/50%", "", EINVAL},
        {"~me/cfg", "", EINVAL},
        {std::string(5000, 'x'), "", ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        // `errno` is read only after a failure, because a success need not clear it.
        const auto expanded = ExpandPath(c.path, kExpandAll);
        EXPECT_EQ(expanded ? 0 : errno, c.error) << c.path;
        EXPECT_EQ(expanded.value_or(""), c.expanded);
    }
}

TEST_F(Directories, TheConfigDirIsTheFirstThatIsNamed) {
    // Mounting the root again drops the directory of the last case. VTL_CONFIG_DIR is cleared too,
    // which is why it is set twice below.
    const auto expectCreated = [&](const char* option, const char* file) {
        SetupConfigDir(option);
        Save(ConfigDirHandle, "file");
        EXPECT_TRUE(host.exists(file)) << file;
        UnmountContentRoot();
        MountContentRoot();
        unsetenv("VTL_CONFIG_DIR");
    };
    // Each case adds a source that outranks those before it: nothing, HOME, XDG_CONFIG_HOME,
    // VTL_CONFIG_DIR, and last the option.
    expectCreated(nullptr, "userdata/vtl/file");
    setenv("HOME", host.path("50%").c_str(), 1);
    expectCreated(nullptr, "50%/.config/vtl/file");
    setenv("XDG_CONFIG_HOME", host.path("xdg").c_str(), 1);
    expectCreated(nullptr, "xdg/vtl/file");
    setenv("VTL_CONFIG_DIR", "~/chosen", 1);
    expectCreated(nullptr, "50%/chosen/file");
    setenv("VTL_CONFIG_DIR", "~/chosen", 1);
    expectCreated("given/deep", "given/deep/file");
}

TEST_F(Directories, SavesAndTeamsGoWhereTheirVariablesSay) {
    host.write("config/save/old", "x");
    // A relative path counts from the working directory, not from the configuration.
    setenv("VTL_SAVE_DIR", "my/saves", 1);
    SetupConfigDir("config");
    SetupTeamsDir();
    SetupSaveDir();
    Save(TeamsDirHandle, "team");
    Save(SaveDirHandle, "game");
    EXPECT_TRUE(host.exists("config/teams/team"));
    EXPECT_TRUE(host.exists("my/saves/game"));
    EXPECT_FALSE(FileExistsInDir(SaveDirHandle, "old"));
}

TEST_F(Directories, ASaveThatACrashCutOffLeavesNoTemporaryFile) {
    host.write("config/save/zarnith2.03", "old game");
    // The name of the save, a number and ".tmp" mark a leftover. "notes.tmp" has no number and
    // must stay.
    host.write("config/save/zarnith2.03.4242.tmp", "half a game");
    host.write("config/save/notes.tmp", "the player's own");
    SetupConfigDir("config");
    SetupSaveDir();
    EXPECT_FALSE(host.exists("config/save/zarnith2.03.4242.tmp"));
    EXPECT_EQ(host.read("config/save/zarnith2.03"), "old game");
    EXPECT_TRUE(host.exists("config/save/notes.tmp")) << "only the names that saving makes";
}

TEST_F(Directories, WhatCannotBeProvidedEndsTheProcess) {
    const auto failed = testing::ExitedWithCode(1);
    // EXPECT_EXIT runs each statement in a child process and matches what that writes to stderr,
    // so the log has to go there.
    LogSetOutput(stderr);
    host.write("file", "");
    // HOME is unset here, so "~" can't be expanded.
    EXPECT_EXIT(SetupConfigDir("~/cfg"), failed, "Invalid path to config files");
    EXPECT_EXIT(SetupConfigDir("file/cfg"), failed, "Can't stat");
    EXPECT_EXIT(SetupConfigDir("file"), failed, "Could not mount config dir");
    EXPECT_EXIT(SetupContentDir("nowhere", nullptr), failed, "Could not find content");
}

TEST_F(Directories, ContentIsFoundInTheUsualPlaces) {
    host.write("content/version", "above");
    host.write("bin/version", "here");
    // From here the content lies in ../content, and it must win over the version file in the
    // working directory itself.
    std::filesystem::current_path("bin");
    SetupContentDir(nullptr, nullptr);
    EXPECT_EQ(Content("version"), "above");
}

// File 1 is in every layer, and each higher number is missing from one more of them, so reading 1
// to 5 uncovers the layers from the top down. File 2 must read "loose", since the addon "unused"
// is not asked for.
TEST_F(Directories, ShadowsCoverLooseFilesWhichCoverPackagesWhichCoverTheConfiguration) {
    for (const std::string name : {"1", "2", "3", "4", "5"})
        host.write("config/" + name, "config");
    Package("content/packages/a.zip", {"1", "2", "3", "4"}, "earlier");
    Package("content/packages/b.VTL", {"1", "2", "3"}, "later");
    host.write("content/packages/c.zip", "no archive");
    for (const std::string name : {"1", "2", "version"})
        host.write("content/" + name, "loose");
    Package("content/addons/dark/shadow-content/s.zip", {"1"}, "shadow");
    Package("content/addons/unused/shadow-content/s.zip", {"2"}, "unused");

    SetupConfigDir("config");
    SetupContentDir("content", nullptr);
    MountShadowContent(std::vector<std::string>{"missing", "dark"});

    EXPECT_EQ(Content("1") + ' ' + Content("2") + ' ' + Content("3") + ' ' + Content("4") + ' ' + Content("5"),
              "shadow loose later earlier config");
    EXPECT_TRUE(log.contains("Could not mount 'c.zip'"));
}

TEST_F(Directories, AddonsLoadInOrderUpToTheFirstWithoutAnIndex) {
    host.write("content/version", "");
    host.write("content/addons/loose/a.rmp", "winner = STRING:a\nloose = BOOLEAN:true");
    host.write("content/addons/loose/b.RMP", "winner = STRING:b");
    Package("extra/packed.zip", {"packed/p.rmp"}, "packed = BOOLEAN:true");
    Package("extra/inner/files.zip", {"i.rmp"}, "inner = BOOLEAN:true");
    host.write("extra/bare/readme.txt", "");
    host.write("extra/late/l.rmp", "late = BOOLEAN:true");
    host.write("extra/.hidden/h.rmp", "");

    SetupContentDir("content", "extra");
    // "bare" has no index file, so activation stops there and "late" is never loaded. The hidden
    // directory is not among the 5 addons counted.
    ActivateAddonList(std::vector<std::string>{"loose", "packed", "inner", "bare", "late"});

    EXPECT_TRUE(log.contains("5 available addon packs."));
    EXPECT_STREQ(Res_stringValue("winner"), "b");
    EXPECT_TRUE(Res_booleanValue("loose") && Res_booleanValue("packed") && Res_booleanValue("inner"));
    EXPECT_FALSE(Res_isDefined("late"));
    EXPECT_FALSE(ActivateAddon("missing"));
    EXPECT_TRUE(log.contains("Addon 'missing' not found"));
}
