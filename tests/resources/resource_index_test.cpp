/*
 * Checks how text is split into keys and values, how the resource index parses, saves and reloads
 * typed values, and who owns the objects it loads. Most tests define keys, act on them, and
 * compare the text of a saved file or the captured log. Loaded objects are counted integers, so
 * one that is leaked or destroyed too early shows up as a wrong `liveCounters`. The last tests
 * cover how long string pointers stay valid and how types return after the index is freed.
 */
#include "resources/property_text.h"
#include "resources/res_file.h"
#include "tests/resources/fixtures/temp_content.h"
#include "tests/support/fixtures/log_capture.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

using namespace std::string_view_literals;

namespace {

class ResourceIndex : public testing::Test {
protected:
    // Only keys that begin with `prefix` are saved, and without it: "t.key" is written as "key"
    // for the prefix "t.". A null prefix saves full names.
    std::string Saved(const char* prefix) {
        EXPECT_TRUE(Res_saveIndex(files.dir(), "saved.cfg", prefix, true));
        return files.read("saved.cfg");
    }

    TempContent files;
    LogCapture log;
};

int liveCounters = 0;

// Comparing with a string_view compares the characters, not the pointers. The text "broken" stands
// for an object that fails to load.
int* LoadCounter(const char* text) {
    return text == "broken"sv ? nullptr : new int{++liveCounters};
}

void DestroyCounter(int* counter) {
    --liveCounters;
    delete counter;
}

} // namespace

TEST(PropertyText, SplitsLinesIntoKeysAndValues) {
    // Only the first equals sign splits a line, and a "#" hides the rest, so "a # = 1" is a key
    // without a value. Blanks are trimmed at the ends but kept inside a key. The last row needs
    // its `sv` suffix, or the view would end at the NUL byte.
    const struct {
        std::string_view text;
        const char* pairs;
        const char* logged;
    } cases[] = {
        {"a = 1\r\n\r\n  b c\t=2 \r\n", "<p.a|1><p.b c|2>", ""},
        {"a = x = y # note\n# c = 3\nd=#", "<p.a|x = y><p.d|>", ""},
        {"a =\nb = 2", "<p.a|><p.b|2>", ""},
        {"= x", "<p.|x>", ""},
        {"lonely\na # = 1\nb = 2", "<p.b|2>", "Warning: Key without value\nWarning: Key without value\n"},
        {"a = 1\nlonely", "<p.a|1>", "Warning: Bare keyword at EOF\n"},
        {"\xE9 = \xA0\0x = 2"sv, "<p.\xE9|\xA0>", "Warning: Text after a NUL byte is ignored\n"},
    };
    for (const auto& c : cases) {
        // A new capture for each row, so that its text holds the messages of this row alone.
        LogCapture log;
        std::string pairs;
        ParsePropertyText(
            c.text, [&](const char* key, const char* value) { pairs = pairs + '<' + key + '|' + value + '>'; }, "p.");
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_EQ(log.text(), c.logged) << c.text;
    }
}

TEST_F(ResourceIndex, ValuesAreParsedAndWrittenBack) {
    // A number ends at the first character that doesn't fit, and one out of range is clipped. The
    // five bits of an rgb15 part are widened by repeating the top ones: 16 becomes 16 * 8 + 16 / 4
    // = 132, or 0x84. Color parts may be decimal, hexadecimal or octal, so 010 is 8.
    const struct {
        const char* description;
        const char* written;
        const char* logged;
    } cases[] = {
        {"STRING:a:b", "STRING:a:b", ""},
        {"INT32: -12px", "INT32:-12", ""},
        {"INT32:none", "INT32:0", ""},
        {"INT32:99999999999", "INT32:2147483647", ""},
        {"BOOLEAN:TRUE", "BOOLEAN:true", ""},
        {"BOOLEAN:yes", "BOOLEAN:false", ""},
        {"COLOR:rgb15(31, 0, 16)", "COLOR:rgb(0xff, 0x00, 0x84)", ""},
        {"COLOR: rgba ( 1,0x2, 010 ,4 ) ", "COLOR:rgba(0x01, 0x02, 0x08, 0x04)", ""},
        {"COLOR:rgb(-1, 300, 7)", "COLOR:rgb(0x00, 0xff, 0x07)", "too large; value clipped"},
        {"COLOR:rgb(1, 2, 3) x", "COLOR:rgb(0x01, 0x02, 0x03)", "Junk after color"},
        {"COLOR:rgb(1, 2, 3", "COLOR:rgba(0x00, 0x00, 0x00, 0x00)", "Invalid color description"},
    };
    for (const auto& c : cases) {
        LogCapture caseLog;
        Res_define("t.key", c.description);
        EXPECT_EQ(Saved("t."), std::string{"key = "} + c.written + "\r\n");
        // An empty `logged` demands that nothing at all was logged.
        EXPECT_TRUE(*c.logged != '\0' ? caseLog.contains(c.logged) : caseLog.text().empty()) << c.description;
    }
}

TEST_F(ResourceIndex, KeysWithoutAKnownTypeKeepTheirTextAndAreNotSaved) {
    // "5" names no type and "FOO:5" an unknown one. Both keep the whole description, prefix
    // included, as their object.
    for (const char* description : {"5", "FOO:5"}) {
        Res_define("t.a", description);
        EXPECT_STREQ(Res_typeName("t.a"), "UNKNOWNRES");
        EXPECT_STREQ(static_cast<const char*>(Res_acquire("t.a")), description);
        EXPECT_STREQ(Res_stringValue("t.a"), "");
        EXPECT_EQ(Saved("t."), "");
    }
    EXPECT_TRUE(log.contains("Could not find type information for resource 't.a'"));
    EXPECT_TRUE(log.contains("Illegal type 'sys.FOO' for resource 't.a'"));
}

TEST_F(ResourceIndex, SettingsSurviveSaveAndLoad) {
    // The integer set next must replace the type as well as the value.
    Res_define("config.width", "STRING:of another type");
    Res_setInteger("config.width", -800);
    Res_setBoolean("config.sound", true);
    Res_setString("config.name", "a name too long to be stored in place");
    // The new text lies inside the old one, so the setter must not free or overwrite the old text
    // before it has taken the new.
    Res_setString("config.name", Res_stringValue("config.name") + 2);
    Res_setInteger("other.width", 1);
    Saved("config.");

    // With the index gone, the values below can only come from the file.
    Res_freeIndex();
    ASSERT_TRUE(Res_loadIndexFile(files.dir(), "saved.cfg", "config."));
    EXPECT_EQ(Res_integerValue("config.width"), -800);
    EXPECT_TRUE(Res_booleanValue("config.sound"));
    EXPECT_STREQ(Res_stringValue("config.name"), "name too long to be stored in place");
    // Had the key outside the prefix been saved, loading would have put "config." before it.
    EXPECT_FALSE(Res_isDefined("config.other.width"));
    // Reading a value as another type gives false or 0, not a conversion.
    EXPECT_FALSE(Res_booleanValue("config.width"));
    EXPECT_EQ(Res_integerValue("config.sound"), 0);
}

TEST_F(ResourceIndex, AFailedSaveIsReportedAndKeepsTheOldFile) {
    files.write("vtl.cfg", "old");
    Res_setString("config.name", "more than fits");

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    const rlimit tiny{.rlim_cur = 4, .rlim_max = usual.rlim_max};
    // Going over the limit raises SIGXFSZ, which would end the process. When it is ignored, the
    // write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    const bool saved = Res_saveIndex(files.dir(), "vtl.cfg", "config.", true);
    // Restored before the checks, so that nothing they write meets the limit.
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.contains("Could not save 'vtl.cfg'"));
    EXPECT_EQ(files.read("vtl.cfg"), "old");
}

// Types are kept in the index under "sys.", so loading, setting, removing and looking up must all
// refuse such keys. That INT32 still parses at the end shows its entry was left alone.
TEST_F(ResourceIndex, TypesCannotBeReachedAsKeys) {
    files.write("evil.rmp", "sys.INT32 = STRING:gone\n");
    Res_loadIndexFile(files.dir(), "evil.rmp", nullptr);
    Res_setInteger("sys.INT32", 1);
    Res_setString("sys.NEW", "x");
    EXPECT_FALSE(Res_removeKey("sys.INT32"));
    EXPECT_FALSE(Res_isDefined("sys.INT32"));
    EXPECT_EQ(Res_typeName("sys.INT32"), nullptr);
    EXPECT_EQ(Res_acquire("sys.INT32"), nullptr);
    EXPECT_TRUE(log.contains("'sys.INT32' is reserved"));

    Res_define("a", "INT32:7");
    EXPECT_EQ(Saved(nullptr), "a = INT32:7\r\n");
}

TEST_F(ResourceIndex, ObjectsBelongToTheIndexUntilTheyAreDetached) {
    // The extra parentheses keep the macro from splitting the template arguments at their commas.
    ASSERT_TRUE((Res_installObjectType<int, LoadCounter, DestroyCounter>("COUNTER")));
    EXPECT_FALSE((Res_installObjectType<int, LoadCounter, DestroyCounter>("COUNTER")));
    Res_define("c", "COUNTER:x");
    // Defining a key only stores its description; the object is loaded on first use.
    EXPECT_EQ(liveCounters, 0);

    // Each take loads a separate object that the caller must destroy.
    const Owned<int, DestroyCounter> first{Res_take<int>("c", {"COUNTER"})};
    const Owned<int, DestroyCounter> second{Res_take<int>("c", {"COUNTER"})};
    EXPECT_EQ(liveCounters, 2);

    // Acquiring loads one object that the index keeps and shares, the third alive. Two references
    // are now out, so it can't be detached.
    void* shared = Res_acquire("c");
    EXPECT_EQ(Res_acquire("c"), shared);
    EXPECT_EQ(Res_detach("c"), nullptr);
    EXPECT_TRUE(log.contains("referenced 2 times"));

    // Replacing the key destroys the shared object, which brings the count from 3 back to 2.
    // `shared` must not be used after this.
    Res_define("c", "COUNTER:broken");
    EXPECT_TRUE(log.contains("Replacing 'c' while it is live"));
    EXPECT_EQ(liveCounters, 2);
    EXPECT_EQ(Res_take<int>("c", {"COUNTER"}), nullptr);
}

TEST_F(ResourceIndex, TakingChecksTheType) {
    Res_define("text", "STRING:no object");
    Res_define("mistyped", "COUNTR:x");
    // The cast gives the null pointer the same type as the other elements, without which the
    // list's type can't be deduced.
    for (const char* key : {"text", "mistyped", "missing", static_cast<const char*>(nullptr)})
        EXPECT_EQ(Res_take<int>(key, {"COUNTER"}), nullptr);
    EXPECT_TRUE(log.contains("'text' has the wrong type STRING"));
}

TEST_F(ResourceIndex, LoadersGetFilesAndDirectoriesButNothingEmpty) {
    files.write("font/a.png", "glyph");
    files.write("empty", "");
    // `CurrentLoadPath` is set only while a loader runs, so it has to be read in here.
    const auto describe = [](ResFile* file, std::size_t length) {
        return CurrentLoadPath + (' ' + std::to_string(length)) + ' ' + ResFile_readAll(file).value_or("-");
    };
    EXPECT_EQ(LoadContentFile("font/a.png", describe), "font/a.png 5 glyph");
    // A directory reaches the loader with length 1 although reading it fails. For an empty or
    // missing file the loader isn't called, and the result is an empty string.
    EXPECT_EQ(LoadContentFile("font", describe), "font 1 -");
    EXPECT_EQ(LoadContentFile("empty", describe), "");
    EXPECT_EQ(LoadContentFile("missing", describe), "");
    EXPECT_EQ(CurrentLoadPath, nullptr);
}

TEST_F(ResourceIndex, TheDirectoryMarkerHasNoContents) {
    files.makeDir("dir");
    // Opening a directory succeeds and gives a marker that must still be closed. Reads and writes
    // on it move 0 items.
    ResFile* marker = ResFile_open(files.dir(), "dir", "rb");
    ASSERT_TRUE(ResFile_isDirectory(marker));
    char byte = 0;
    EXPECT_EQ(ResFile_read(&byte, 1, 1, marker), 0U);
    EXPECT_EQ(ResFile_write(&byte, 1, 1, marker), 0U);
    EXPECT_EQ(ResFile_getc(marker), -1);
    EXPECT_FALSE(ResFile_putNewline(marker));
    EXPECT_EQ(ResFile_seek(marker, 0, SEEK_SET), -1);
    EXPECT_TRUE(ResFile_close(marker));
    EXPECT_FALSE(Res_loadIndexFile(files.dir(), "dir", nullptr));
}

namespace {

TEST_F(ResourceIndex, AShorterTextTakesThePlaceOfTheOldSoThatItsReadersStayValid) {
    Res_define("config.name", "STRING:a name longer than any short string");
    const char* shown = Res_stringValue("config.name");
    Res_setString("config.name", "shorter");
    // The same address, not just the same text: the shorter string was written over the old one.
    EXPECT_EQ(Res_stringValue("config.name"), shown);
    EXPECT_STREQ(shown, "shorter");
    EXPECT_FALSE(log.contains("Reallocating"));

    // These 32 characters would have fitted where the first 35 were, but the room counted is that
    // of the current text, "shorter". The string moves, and `shown` must not be read any more.
    Res_setString("config.name", "a name longer than the short one");
    EXPECT_TRUE(log.contains("Reallocating string space for 'config.name'"));
    EXPECT_STREQ(Res_stringValue("config.name"), "a name longer than the short one");
}

void InstallCounterType() {
    Res_installObjectType<int, LoadCounter, DestroyCounter>("COUNTER");
}

TEST_F(ResourceIndex, AnIndexMadeAgainHasTheTypesOfTheLayersAboveAgain) {
    Res_setTypeRegistrar(InstallCounterType);
    Res_define("c", "COUNTER:x");
    EXPECT_STREQ(Res_typeName("c"), "COUNTER");

    // The next define makes a new index, which gets COUNTER from the registrar without another
    // call here.
    Res_freeIndex();
    Res_define("c", "COUNTER:x");
    EXPECT_STREQ(Res_typeName("c"), "COUNTER");
    // The registrar outlives the index. Left in place, it would install COUNTER ahead of a test
    // that expects its own first installation to succeed.
    Res_setTypeRegistrar(nullptr);
}

} // namespace
