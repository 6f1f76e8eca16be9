/*
 * Feeds small table files, built in memory or written to a temporary directory, to the loaders and
 * compares the entries that come out. Many tests go through Load, which defines a resource from a
 * description such as STRTAB:a.txt and fetches it, and then through Column, which copies the
 * entries into a vector that can be compared whole. The owned handle frees its table at the end of
 * its scope, so pointers taken from entries must not outlive it.
 */
#include "resources/dir_file_names.h"
#include "resources/string_pool.h"
#include "resources/string_table.h"
#include "resources/string_table_formats.h"
#include "tests/resources/fixtures/temp_content.h"
#include "tests/support/fixtures/log_capture.h"

#include <gmock/gmock.h>

using namespace std::string_literals;
using testing::ElementsAre;

namespace {

using OwnedTable = Owned<StringTable, StringTable_Free>;
using Texts = std::vector<std::string>;

/// What `read` gives for each entry, with "-" for null.
Texts Column(const OwnedTable& table, const char* (*read)(const StringEntry*) = StringEntry_Text) {
    Texts texts;
    const StringEntry* first = StringTable_First(table.get());
    for (int i = 0; i < StringEntry_TableCount(first); ++i) {
        const char* text = read(StringEntry_AtIndex(first, i));
        texts.emplace_back(text != nullptr ? text : "-");
    }
    return texts;
}

// Packs the words with the highest byte first, so 0x10 becomes the bytes 00 00 00 10.
std::string Words(std::initializer_list<std::uint32_t> words) {
    std::string bytes;
    for (const std::uint32_t word : words) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(word >> shift);
    }
    return bytes;
}

class StringTables : public testing::Test {
protected:
    static OwnedTable Load(const char* description) {
        Res_define("table", description);
        return OwnedTable{GetStringTableResource("table")};
    }

    TempContent files;
};

} // namespace

TEST_F(StringTables, TextEntriesAreTheLinesUnderTheirHeaders) {
    // The mark starts after 1023 characters, inside the line, so it must be taken for text even by
    // a reader that works through long lines in pieces.
    const std::string longLine = std::string(1023, 'x') + "#(no header)";
    // Text before the first header is dropped, and line ends at the close of an entry are cut
    // while those inside it stay. A header with nothing after it gives null, one followed by blank
    // lines gives an empty text, and a closing #() ends the text before it without adding an
    // entry.
    const struct {
        std::string file;
        Texts entries;
    } cases[] = {
        {"ignored\n#(A)\none\ntwo\n\n#(B)", {"one\ntwo", "-"}},
        {"#(A)\r\none\r\ntwo\r\n", {"one\r\ntwo"}},
        {"#(A)\n\n\n# note\nx\n#()", {"", "x"}},
        {"#(A)\n" + longLine, {longLine}},
        {"no header\n", {}},
    };
    for (const auto& c : cases) {
        files.write("a.txt", c.file);
        EXPECT_EQ(Column(Load("STRTAB:a.txt")), c.entries) << c.file;
        EXPECT_EQ(Column(OwnedTable{StringTable_LoadFile(files.dir(), "a.txt")}), c.entries);
    }
}

TEST_F(StringTables, ReadingStopsAtTheLastHeaderThatFits) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "#(A)\nx\n";
    const Texts entries = Column(OwnedTable{ParseTextTable(text)});
    // The 2048th header still gets an entry, but reading ends there, so its text is null although
    // an x follows it.
    ASSERT_EQ(entries.size(), 2048U);
    EXPECT_EQ(entries[2046], "x");
    EXPECT_EQ(entries[2047], "-");
}

TEST_F(StringTables, StepsWrapAround) {
    const OwnedTable table{ParseTextTable("#0\n\xC3\xA9t\xC3\xA9\n#1\n#2\n#3\n#4\n")};
    const StringEntry* first = StringTable_First(table.get());
    const StringEntry* last = StringEntry_AtOffset(first, -1);
    EXPECT_EQ(StringEntry_Index(last), 4);
    // With five entries, 4 + 7 = 11 wraps to 1, and 4 - 12 = -8 wraps to 2.
    EXPECT_EQ(StringEntry_Index(StringEntry_AtOffset(last, 7)), 1);
    EXPECT_EQ(StringEntry_Index(StringEntry_AtOffset(last, -12)), 2);
    EXPECT_EQ(StringEntry_Index(StringEntry_AtIndex(last, 12)), 2);
    // Just the low 16 bits of the index count: 0x10001 becomes 1, whereas 65537 modulo 5 would be
    // 2.
    EXPECT_EQ(StringEntry_Index(StringEntry_AtIndex(last, 0x10001)), 1);
    // The two accented letters take two bytes each, so five bytes make three characters.
    EXPECT_EQ(StringEntry_CharCount(first), 3);
    EXPECT_EQ(StringEntry_CharCount(last), 0);
    EXPECT_EQ(StringEntry_Clip(first), nullptr);
    EXPECT_EQ(StringEntry_AtOffset(nullptr, 1), nullptr);
}

TEST_F(StringTables, BinaryRecordsKeepTheirBytes) {
    // The lengths 3, 0 and 2 share out the five bytes at the end, and the last word shows up in no
    // entry. The s suffix keeps the zero byte that would otherwise end the literal.
    files.write("a.ct", Words({0xFFFFFFFF, 3, 1, 3, 0, 2, 0xDEADBEEF}) + "a\0bcd"s);
    const OwnedTable table = Load("BINTAB:a.ct");
    EXPECT_THAT(Column(table), ElementsAre("a", "-", "cd"));
    const auto bytes = StringEntry_Bytes(StringTable_First(table.get()));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a\0b"s);
}

TEST_F(StringTables, DamagedBinaryTablesAreRefused) {
    // Several cases aim at 32-bit arithmetic: 0x40000000 words of four bytes come to 2^32 and wrap
    // to 0, and the lengths 0xFFFFFFFF and 2 add up to 1, just the one byte that is there. The
    // last file has room for all its 0x10000 lengths, so the count itself must be refused.
    const struct {
        std::string file;
        const char* logged;
    } cases[] = {
        {Words({0x10, 0, 0}), "LZ-compressed binary data not supported"},
        {"\xFF\xFF", "damaged"},
        {Words({0xFFFFFFFF, 0x40000000, 0}), "damaged"},
        {Words({0xFFFFFFFF, 1, 0x40000000, 1}) + "x", "damaged"},
        {Words({0xFFFFFFFF, 2, 0, 0xFFFFFFFF, 2}) + "x", "damaged"},
        {Words({0xFFFFFFFF, 0x10000, 0}) + std::string(0x40000, '\0'), "damaged"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        files.write("a.ct", c.file);
        EXPECT_EQ(Load("BINTAB:a.ct"), nullptr);
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
}

TEST_F(StringTables, WhatIsNoTableFileGivesNoTable) {
    files.makeDir("dir");
    files.write("empty", "");
    for (const std::string type : {"STRTAB:", "BINTAB:", "CONVERSATION:", "STRING:"}) {
        for (const char* name : {"dir", "empty", "missing"})
            EXPECT_EQ(Load((type + name).c_str()), nullptr) << type << name;
    }
    EXPECT_EQ(StringTable_LoadFile(files.dir(), "dir"), nullptr);
}

TEST_F(StringTables, ConversationsCarryClipsAndTimestamps) {
    files.write("talk.txt", "#(HELLO)\thello.ogg\r\nHello\n#(SILENT)\n...\n#(BYE) bye.ogg\nBye\n");
    // Timestamps are matched to the conversation by order and name. A header without brackets ends
    // the reading and keeps what came before, but a wrong name such as OTHER throws away the 15
    // already read as well.
    const struct {
        const char* file;
        Texts timestamps;
    } cases[] = {
        {"#(HELLO) 15,25\n#(SILENT)\n#(BYE)\t7", {"15,25\n", "-", "7"}},
        {"#(HELLO) 15\n#SILENT", {"15\n", "-", "-"}},
        {"#(HELLO) 15\n#(SILENT)\n#(OTHER) 7\n", {"-", "-", "-"}},
    };
    for (const auto& c : cases) {
        files.write("talk.ts", c.file);
        const OwnedTable table = Load("CONVERSATION:talk.txt:voice/:talk.ts");
        EXPECT_THAT(Column(table), ElementsAre("Hello", "...", "Bye"));
        EXPECT_THAT(Column(table, StringEntry_Clip), ElementsAre("voice/hello.ogg", "-", "voice/bye.ogg"));
        EXPECT_EQ(Column(table, StringEntry_Timestamps), c.timestamps) << c.file;
    }
    EXPECT_THAT(Column(Load("CONVERSATION:talk.txt"), StringEntry_Clip), ElementsAre("hello.ogg", "-", "bye.ogg"));

    // An entry without a clip stays null instead of turning into the bare directory.
    const OwnedTable withoutClips{ParseConversationTable("#(A)\na\n", "voice/", "#(A) 5")};
    EXPECT_THAT(Column(withoutClips, StringEntry_Clip), ElementsAre("-"));
    EXPECT_THAT(Column(withoutClips, StringEntry_Timestamps), ElementsAre("5"));
}

TEST_F(StringTables, ListingsHoldVisibleRegularFiles) {
    // Writing dir.mle/x makes dir.mle a directory, which must be left out despite its suffix. b is
    // written before a, yet the list comes in name order.
    for (const char* name : {"teams/b.mle", "teams/a.mle", "teams/.hidden.mle", "teams/c.txt", "teams/dir.mle/x"})
        files.write(name, "");
    const auto list = [&](const char* dir, const char* suffix) {
        return OwnedTable{ListDirFileNames(files.dir(), dir, suffix, vfo_MatchType::Suffix)};
    };
    EXPECT_THAT(Column(list("teams", ".mle")), ElementsAre("a.mle", "b.mle"));
    EXPECT_EQ(list("teams", ".png"), nullptr);
    EXPECT_EQ(list("missing", ""), nullptr);
}

TEST(StringPool, InternsTextsThatFitABlock) {
    const Owned<StringPool, StringPool_Free> pool{StringPool_Create()};
    const char* first = StringPool_Intern(pool.get(), "first");
    const std::string longest(1015, 'x');
    // Compares contents, since one side is a std::string; the checks against first compare
    // addresses.
    EXPECT_EQ(StringPool_Intern(pool.get(), longest), longest);
    EXPECT_EQ(StringPool_Intern(pool.get(), longest + 'x'), nullptr);
    EXPECT_EQ(StringPool_InternN(pool.get(), "firstly", 5), first);
    EXPECT_NE(StringPool_Add(pool.get(), "first"), first);
}

TEST(StringPool, SplitLeavesTheRestInTheLastPiece) {
    const Owned<StringPool, StringPool_Free> pool{StringPool_Create()};
    const auto split = [&](const char* text, std::size_t maxPieces) {
        std::vector<const char*> pieces(maxPieces);
        const int count = StringPool_Split(text, ',', pieces, pool.get());
        return Texts(pieces.begin(), pieces.begin() + count);
    };
    EXPECT_THAT(split("a,b,c", 2), ElementsAre("a", "b,c"));
    EXPECT_THAT(split("a,,c,", 9), ElementsAre("a", "", "c", ""));
    EXPECT_THAT(split("a", 0), ElementsAre());
}
