// Runs make_content on small source folders.

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

#include "tests/vfs/fixtures/temp_mount.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Builds small sources in a temporary folder by running make_content through the shell, then
// compares what it wrote or logged with what is expected. Each test starts from the fixture's one
// drawing and one art file, adds or overwrites sources, and builds, often more than once. The
// output and the cache stay in the folder between the builds of a test, so a later build sees what
// an earlier one left. The text of the last run's log is what the checks on messages read.
constexpr const char* kPackage = "out/packages/vtl-0.7.0-content.vtl";

class ContentBuilder : public testing::Test {
protected:
    // The drawing leaves its width and paint as variables with defaults, 4 and #f00, so a test can
    // change the shape or the colour from the art file alone.
    ContentBuilder() {
        dir.write("src/dot.svg", "<svg xmlns='http://www.w3.org/2000/svg'>\n"
                                 "<rect id='dot' x='2' y='-3' width='${width:4}' height='2' fill='${paint:#f00}'/>\n"
                                 "</svg>");
        dir.write("src/dot.art", "frames dot sizes\n  dot facings\n");
    }

    /// Whether the build succeeded. What it said is in `log`.
    bool build() {
        // The `cd` lets the build use relative paths and puts the log in the test's own folder.
        // Only the error stream goes to the log, and `>` empties it first, so no message of an
        // earlier build remains.
        const std::string command =
            "cd '" + dir.path() + "' && '" VANTREL_CONTENT_DIR "/../make_content' build src out cache 2>log";
        const bool succeeded = std::system(command.c_str()) == 0;
        // Read after a success too, since a build that succeeds can still have warned.
        log = dir.read("log");
        return succeeded;
    }

    TempDir dir;
    std::string log;
};

// Three builds: the first fills the cache, the second follows an edit, the third repeats it
// without a cache. The check that the second differs from the first matters, since a package that
// was never rewritten would equal itself at the end.
TEST_F(ContentBuilder, AnIncrementalBuildGivesTheBytesOfAFreshOne) {
    // A second user of the same drawing, which stays as it is while dot.art changes.
    dir.write("src/other.art", "frames other from=dot.svg\n  dot\n");
    ASSERT_TRUE(build()) << log;
    const std::string before = dir.read(kPackage);

    dir.write("src/dot.art", "frames dot sizes\n  dot facings $paint=#0f0\n");
    ASSERT_TRUE(build()) << log;
    const std::string incremental = dir.read(kPackage);
    EXPECT_NE(incremental, before);

    // Removes just the cache; the output folder keeps the incremental package until the build
    // replaces it.
    std::filesystem::remove_all(dir.path("cache"));
    ASSERT_TRUE(build()) << log;
    EXPECT_EQ(dir.read(kPackage), incremental);
}

// The rectangle starts at 2,-3, so at 0,0 the origin lies at -2,3 seen from the trimmed frame's
// corner. Three steps from 0,0 to -10,10 are 5 apart: the second puts the corner at -3,2 and the
// hot spot at 3,-2, the third gives 8,-7.
TEST_F(ContentBuilder, TheOriginOfADrawingIsTheHotSpotOfItsTrimmedFrame) {
    // The leading slash finds the drawing from the root of the sources, not beside mine.art.
    dir.write("src/addons/mine/mine.art", "frames mine from=/dot.svg\n  dot at=0,0..-10,10 count=3\n");
    ASSERT_TRUE(build()) << log;
    EXPECT_EQ(dir.read("out/addons/mine/index.rmp"), "mine = GFXRES:addons/mine/mine/frames.ani\n");
    EXPECT_EQ(dir.read("out/addons/mine/mine/frames.ani"), "0.png -1 -1 -2 3\n1.png -1 -1 3 -2\n2.png -1 -1 8 -7\n");
}

TEST_F(ContentBuilder, TheDigestNoticesShapesButNotColours) {
    ASSERT_TRUE(build()) << log;
    // The digest of the first build becomes the reference that the later builds are compared with.
    dir.write("src/battle.digest", dir.read("cache/battle.digest"));

    dir.write("src/dot.art", "frames dot sizes\n  dot facings $paint=#00f\n");
    ASSERT_TRUE(build()) << log;
    EXPECT_THAT(log, Not(HasSubstr("warning")));

    // Widening the rectangle from 4 to 6 changes its outline. The build must still succeed, as a
    // difference is a warning and not an error.
    dir.write("src/dot.art", "frames dot sizes\n  dot facings $width=6\n");
    ASSERT_TRUE(build()) << log;
    EXPECT_THAT(log, HasSubstr("differ from battle.digest, the first being dot"));
}

TEST_F(ContentBuilder, AMistakeStopsTheBuildAndNamesItsPlace) {
    // Messages give file and line where one line is at fault. The clash over 'dot.small' needs the
    // fixture's dot.art, whose `sizes` makes that key too.
    const struct {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"a.art", "frames a\n  dot.svg#dit\n", "a.art:2: dot.svg: no element has the id 'dit'"},
        {"a.art", "frames a\n\n  dot.svg#dot size=2\n", "a.art:3: there is no option 'size'"},
        {"a.art", "frames a\n  dot.svg#dot turn=left\n", "a.art:2: dot.svg: 'left' is not a number"},
        {"a.art", "frames a\n  dot\n", "a.art:2: there is no file 'a.svg'"},
        {"a.art", "frames ${name}\n", "a.art:1: the variable 'name' has no value"},
        {"a.art", "use a.art\n", "a.art:1: the template uses itself"},
        {"a.rmp", "dot.small = STRING:x\n", "the key 'dot.small' is already defined at a.rmp:1"},
        {"a.rmp", "a = STRTAB:./a.txt\n", "a.rmp:1: no source makes 'a.txt'"},
        {"a.strings", "#(5)\n#(2)\n", "a.strings: the entry #(2) is out of order"},
        {"a.font", "glyphs 2 A\n@.\n@\n", "a.font:3: '@' is no row of the glyph U+41"},
        {"a.planets", "world a solid 90..40\n", "a.planets:1: the levels of the ground run from 0 to 255"},
        {"a.planets", "world a giant\n  cold #000 #111\n", "a.planets:2: a giant's band has four band colours"},
        {"a.planets", "world a solid 0..9\n  cold #000 #fff\n  hot #000 #fff\n", "a.planets:3: expected 'world'"},
        {"a.planets", "world a solid 0..9\n  cold #000 #fff\n", "a.planets:1: the world 'a' needs its cold"},
        {"a.palette", "#000..#fff\nslot 3\n", "a.palette:2: 'slot N' comes once, before the maps"},
        {"a.palette", "0:#000 4-2:#fff\n", "a.palette:1: '4-2:#fff' names no run of indexes within 0-255"},
        {"a.palette", "0:#000\n", "a.palette: the first map gives no colour beside index 0, which is clear"},
        {"a.art", "frames a palette=none.palette\n  dot.svg#dot\n", "a.art:1: there is no file 'none.palette'"},
        {"a.bmp", "", "a.bmp: this is no known kind of source"},
    };
    for (const auto& c : cases) {
        const std::string file = std::string{"src/"} + c.file;
        dir.write(file, c.text);
        EXPECT_FALSE(build()) << c.message;
        EXPECT_THAT(log, HasSubstr(c.message));
        // Left in place, the faulty file would also break the next case's build.
        std::filesystem::remove(dir.path(file));
    }
}

} // namespace

namespace {

// The good source shows the rewriting: the clip moves out of the brackets, the comment line goes,
// and an entry without text keeps its place.
TEST_F(ContentBuilder, ADialogueWritesItsClipsAndRefusesWhatWouldLoseSubtitles) {
    dir.write("src/addons/talk/talk.dialogue", "# the greeting\n#(hello hello.ogg)\nGood day.\nAnd welcome.\n"
                                               "#(empty bye.ogg)\n#(last last.wav)\nFarewell.\n");
    // The index names the built talk.txt, not the .dialogue source.
    dir.write("src/addons/talk/talk.rmp", "comm.test.dialogue = CONVERSATION:./talk.txt:voice/talk/\n");
    ASSERT_TRUE(build()) << log;
    EXPECT_THAT(dir.read("out/addons/talk/talk.txt"),
                "#(hello) hello.ogg\nGood day.\nAnd welcome.\n#(empty) bye.ogg\n#(last) last.wav\nFarewell.\n");

    // The first four have an empty index, so only the dialogue can be at fault; the last has a
    // good dialogue and a clip folder without its slash.
    const struct {
        const char* source;
        const char* index;
        const char* complaint;
    } faults[] = {
        {"#(hello hello.ogg\nHi.\n", "", "has no ')'"},
        {"#(hello hello.OGG)\nHi.\n", "", "needs a name and a clip"},
        {"#(hello)\nHi.\n", "", "needs a name and a clip"},
        {"#(hello hello.ogg)\n#Hi.\n", "", "begins with '#'"},
        {"#(hello hello.ogg)\nHi.\n", "comm.test.dialogue = CONVERSATION:./talk.txt:voice/talk\n", "must end in '/'"},
    };
    for (const auto& fault : faults) {
        dir.write("src/addons/talk/talk.dialogue", fault.source);
        dir.write("src/addons/talk/talk.rmp", fault.index);
        EXPECT_FALSE(build()) << fault.source;
        EXPECT_THAT(log, HasSubstr(fault.complaint)) << fault.source;
    }
}

} // namespace
