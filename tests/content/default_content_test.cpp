// Loads the built content as the game does, and checks what the code relies on.

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/draw_queue.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/gfx_resources.h"
#include "resources/directories.h"
#include "resources/resource_index.h"
#include "resources/string_table.h"
#include "sound/music.h"
#include "sound/sound_bank.h"
#include "support/owned.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vfs/whole_file.h"
#include "vtl/battle/ship/master_list.h"
#include "vtl/devices/devices.h"
#include "vtl/game_strings.h"
#include "vtl/planets/planet_types.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Loads the built packages through the game's own resource functions and holds them against the
// counts, positions, sizes and texts that the game code depends on. Small helpers list the keys,
// load and free a resource of whatever type, and join dialogue phrases as the scripts do; the
// tests loop over keys, ships, planets or phrases with them. Phrases are numbered from 1 while
// table entries are indexed from 0, hence the many `- 1`. What a test loads it frees again, and
// where frames are involved it drains the draw queue afterwards.
constexpr int kFacings = 16;

// The tests never name `game`; they need it alive, and gtest makes a new one before each test and
// destroys it afterwards.
class DefaultContent : public testing::Test {
protected:
    HeadlessGame game;
};

/// Every key of the base package and of the required add-on.
std::vector<std::string> AllKeys() {
    std::vector<std::string> keys;
    for (const char* index : {"vtl.rmp", "addons/trevasse/index.rmp"}) {
        // `value()` throws when an index cannot be read, so a missing package fails the test
        // instead of giving an empty list of keys.
        std::istringstream lines{vfo_readTextFile(ContentDirHandle, index).value()};
        // Cuts each line at its first blank: "mine = GFXRES:x" gives "mine". A line without a
        // blank is taken whole.
        for (std::string line; std::getline(lines, line);)
            keys.push_back(line.substr(0, line.find(' ')));
    }
    return keys;
}

/// A loaded frame set. The test stands in for the renderer, which is the one to delete its images.
class Frames {
public:
    explicit Frames(const std::string& key) : set{LoadFrameSetResource(key.c_str())} {}
    // The order matters: the delete comes first, and the drain then works off what it has put in
    // the queue.
    ~Frames() {
        FrameSet_Delete(set);
        PGX_DrainDrawQueue();
    }
    // Two copies would delete the same set twice.
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;

    int count() const { return Frame_Count(FrameSet_FirstFrame(set)); }
    // `at` throws for an index past the end, and a negative one becomes a huge `size_t` and throws
    // too. The reference holds only as long as this object lives.
    const Frame& operator[](int index) const { return set->frames.at(static_cast<size_t>(index)); }

private:
    FrameSet* set;
};

// Any alpha above 0 counts as solid, however faint.
bool IsSolid(const Frame& frame, Point point) {
    return Frame_GetPixel(&frame, point).a != 0;
}

int SolidPixels(const Frame& frame) {
    int count = 0;
    for (int y = 0; y < frame.size.height; ++y)
        for (int x = 0; x < frame.size.width; ++x)
            count += IsSolid(frame, {x, y}) ? 1 : 0;
    return count;
}

/// Loads and frees a resource. Gives the number of its frames, entries or sounds, 1 for other kinds, 0 on failure.
int LengthOf(const std::string& key) {
    // An undefined key gets an empty type, which matches no branch below and so ends as 0.
    const std::string type = Res_isDefined(key.c_str()) ? Res_typeName(key.c_str()) : "";
    if (type == "GFXRES")
        return Frames{key}.count();
    // These four types all load as a StringTable; a sound bank differs just in the functions that
    // load and free it.
    if (type == "STRTAB" || type == "BINTAB" || type == "SNDRES" || type == "CONVERSATION") {
        const bool bank = type == "SNDRES";
        StringTable* table = bank ? GetSoundBankResource(key.c_str()) : GetStringTableResource(key.c_str());
        // Counted before the table is freed in the next step.
        const int count = StringEntry_TableCount(StringTable_First(table));
        bank ? FreeSoundBank(table) : StringTable_Destroy(table);
        return count;
    }
    // Load and free share one expression, and the result of the free decides between 1 and 0.
    // Music below works the same way.
    if (type == "FONTRES")
        return Font_Delete(LoadFontResource(key.c_str())) ? 1 : 0;
    if (type == "MUSICRES")
        return FreeMusic(GetMusicResource(key.c_str())) ? 1 : 0;
    // A type that none of the branches knows also gives 0, so a new kind of resource in an index
    // fails the test of all keys until it is handled here.
    return type == "SHIP" && Res_acquire(key.c_str()) ? 1 : 0;
}

// With "icons" the Garnuk's id gives "ship.garnuk.icons".
std::string ShipKey(int id, const std::string& rest) {
    return std::string{"ship."} + ShipRaceWord(static_cast<ShipId>(id)) + "." + rest;
}

TEST_F(DefaultContent, EveryKeyLoadsWholeAndItsThreeSizesMatch) {
    // Has to exist before the first load, since it is searched for complaints once all keys have
    // been loaded. A resource that loads with a part missing may still have a length above 0.
    LogCapture log;
    std::map<std::string, int> lengths;
    for (const std::string& key : AllKeys()) {
        lengths[key] = LengthOf(key);
        EXPECT_GT(lengths[key], 0) << key;
    }
    for (const char* complaint : {"Unable to load", "couldn't load", "Warning"})
        EXPECT_THAT(log.text(), Not(HasSubstr(complaint)));

    // Starts from the medium size and looks up its siblings: "graphics.boom.medium" has the stem
    // "graphics.boom". `at` throws when a sibling is not in the index, which fails the test as
    // well.
    for (const auto& [key, length] : lengths) {
        if (!key.ends_with(".medium"))
            continue;
        const std::string stem = key.substr(0, key.rfind('.'));
        EXPECT_EQ(lengths.at(stem + ".large"), length) << stem;
        EXPECT_EQ(lengths.at(stem + ".small"), length) << stem;
    }
    // Asking for the medium size is enough, because the loop above has already required a large
    // and a small one beside it.
    for (int type = 0; type < kPlanetTypeCount; ++type)
        EXPECT_TRUE(lengths.contains(std::string{"planet."} + PlanetTypeName(type) + ".medium")) << type;
}

// A table may be longer than its script needs but not shorter. A dialogue that is not listed must
// have at least one phrase, and the count at the end then shows that the list and the indexes no
// longer agree.
TEST_F(DefaultContent, EveryDialogueHasATextAndAClipForEachPhraseOfItsScript) {
    // The highest phrase number that each script speaks or offers.
    const std::map<std::string, int> highestPhrase = {
        {"comm.commander.dialogue", 101},    {"comm.starbase.dialogue", 302},   {"comm.kapreth.dialogue", 106},
        {"comm.nexari.dialogue", 76},        {"comm.pembrik.dialogue", 97},     {"comm.reshpa.dialogue", 109},
        {"comm.syllox.dialogue", 78},        {"comm.tabrisk.dialogue", 285},    {"comm.yib.dialogue", 116},
        {"comm.zuvenne.dialogue", 108},      {"comm.wellibo.dialogue", 182},    {"comm.corrask.dialogue", 75},
        {"comm.corrask.rebel.dialogue", 35}, {"comm.vaspeen.dialogue", 116},    {"comm.probe.dialogue", 86},
        {"comm.velgor.dialogue", 76},        {"comm.himbalo.dialogue", 338},    {"comm.dabrone.dialogue", 97},
        {"comm.brannoc.dialogue", 117},      {"comm.safeones.dialogue", 145},   {"comm.krellim.dialogue", 134},
        {"comm.olvasti.dialogue", 131},      {"comm.talkingpet.dialogue", 113}, {"comm.emrokai.dialogue", 165},
        {"comm.jeel.dialogue", 102},         {"comm.garnuk.dialogue", 96},      {"comm.tizzek.dialogue", 87},
    };
    int dialogues = 0;
    for (const std::string& key : AllKeys()) {
        // The view makes this a comparison of characters; two plain pointers would be compared by
        // address.
        if (!Res_isDefined(key.c_str()) || std::string_view{Res_typeName(key.c_str())} != "CONVERSATION")
            continue;
        ++dialogues;
        // Owned frees the table at the end of each round, also when an ASSERT leaves the test
        // early.
        Owned<StringTable, StringTable_Destroy> table{GetStringTableResource(key.c_str())};
        const StringEntry* first = StringTable_First(table.get());
        ASSERT_NE(first, nullptr) << key;
        EXPECT_GE(StringEntry_TableCount(first), highestPhrase.contains(key) ? highestPhrase.at(key) : 1) << key;
        for (int i = 0; i < StringEntry_TableCount(first); ++i) {
            const StringEntry* entry = StringEntry_AtIndex(first, i);
            EXPECT_NE(StringEntry_Text(entry), nullptr) << key << " phrase " << i + 1;
            // An empty text would count as asked, and a reply with it would never be offered.
            if (StringEntry_Text(entry) != nullptr) {
                EXPECT_STRNE(StringEntry_Text(entry), "") << key << " phrase " << i + 1;
            }
            // A string must not be built from a null pointer, so a missing clip becomes empty
            // text, which has neither ending and is reported with its phrase.
            const std::string clip = StringEntry_Clip(entry) != nullptr ? StringEntry_Clip(entry) : "";
            EXPECT_TRUE(clip.ends_with(".ogg") || clip.ends_with(".wav")) << key << " phrase " << i + 1;
        }
    }
    // Catches a dialogue that was added or dropped without a change to the list above.
    EXPECT_EQ(dialogues, static_cast<int>(highestPhrase.size()));
}

// The lists hold the phrase numbers that are offered as replies. Their order does not matter,
// since each number is looked up by itself.
TEST_F(DefaultContent, EveryReplyThatAScriptOffersHasAText) {
    // An entry without text counts as asked, so its reply would never show.
    const auto range = [](std::vector<int> phrases, int first, int last) {
        // Appends first to last, both included, to its own copy of the list and returns it, so
        // that calls can nest: range({53}, 9, 12) gives 53, 9, 10, 11, 12.
        for (int phrase = first; phrase <= last; ++phrase)
            phrases.push_back(phrase);
        return phrases;
    };
    const std::pair<const char*, std::vector<int>> replies[] = {
        {"comm.emrokai.dialogue",
         {9,  10, 15, 17, 19, 21,  23,  33,  35,  37,  39,  41,  43,  45,  47,  49,  51,  53,  55, 57,
          59, 88, 90, 92, 94, 100, 102, 104, 107, 109, 118, 123, 125, 127, 129, 135, 137, 139, 140}},
        {"comm.jeel.dialogue", {7,  9,  11, 13, 15, 17, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 50, 51, 52, 53,
                                55, 57, 59, 61, 64, 66, 68, 70, 72, 74, 76, 78, 80, 82, 84, 89, 91, 93, 95, 97}},
        {"comm.pembrik.dialogue", {2,  4,  6,  16, 17, 22, 24, 26, 28, 30, 34, 39, 41, 43, 45, 47, 49, 51,
                                   53, 55, 57, 59, 61, 63, 64, 68, 70, 72, 74, 76, 78, 80, 83, 91, 93, 95}},
        {"comm.reshpa.dialogue",
         range(range(range(range({53, 62, 82, 94, 96, 98, 99, 101}, 35, 51), 54, 61), 79, 81), 87, 90)},
        {"comm.yib.dialogue", range({2,  4,  14, 19, 24, 26, 28, 30, 32, 34, 44, 46,  48,  49,  50,  52, 54,
                                     56, 58, 60, 62, 64, 70, 73, 87, 93, 96, 99, 102, 105, 107, 109, 110},
                                    75, 82)},
        {"comm.wellibo.dialogue",
         range(range(range(range(range({31, 61, 63, 67, 68, 70, 74, 86, 109, 152, 154, 159, 161, 163, 173}, 36, 42), 76,
                                 84),
                           90, 104),
                     113, 128),
               134, 148)},
        {"comm.corrask.dialogue",
         range({3, 6, 7, 8, 9, 11, 13, 15, 18, 32, 33, 34, 35, 37, 39, 41, 46, 49, 50, 53, 54, 57, 63, 66, 68}, 24,
               30)},
        {"comm.corrask.rebel.dialogue", {5, 10, 15, 17, 19, 21, 23, 25, 27, 29, 32}},
        {"comm.vaspeen.dialogue", {6,  10, 12, 14, 16, 18, 20, 22, 24, 26, 28,  30,  32,  34,  36,  38,  40,  42,
                                   44, 46, 48, 50, 52, 54, 56, 58, 61, 63, 65,  67,  69,  71,  73,  75,  77,  79,
                                   81, 83, 85, 87, 89, 91, 93, 95, 97, 99, 101, 103, 105, 107, 109, 111, 113, 115}},
        {"comm.probe.dialogue", range(range(range(range(range({53}, 9, 12), 17, 20), 25, 28), 35, 38), 43, 46)},
        {"comm.velgor.dialogue", {4,  6,  8,  10, 12, 14, 15, 17, 19, 21, 23, 24, 26, 28, 30, 33,
                                  35, 37, 42, 44, 46, 48, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74}},
        {"comm.himbalo.dialogue", range({17,  26,  35,  44,  59,  66,  79,  86,  91,  96,  101, 108, 119,
                                         126, 177, 180, 211, 256, 267, 270, 272, 287, 296, 309, 316},
                                        319, 323)},
        {"comm.dabrone.dialogue", {11, 14, 17, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44,
                                   46, 48, 57, 60, 62, 64, 67, 69, 71, 72, 76, 79, 82, 88, 90}},
        {"comm.brannoc.dialogue", {15, 17, 19, 21, 23, 25, 27, 30, 32, 36, 40, 42, 44, 46, 48, 50, 52,
                                   54, 56, 58, 62, 72, 75, 77, 79, 82, 84, 86, 88, 92, 95, 97, 99, 112}},
        {"comm.safeones.dialogue",
         range(range(range(range(range({14, 31, 34, 36, 38, 41, 43, 45, 47,  61,  63,  67,  69, 71,
                                        84, 86, 89, 91, 92, 94, 95, 99, 102, 103, 106, 138, 144},
                                       1, 11),
                                 20, 28),
                           49, 54),
                     73, 81),
               114, 133)},
        {"comm.krellim.dialogue", range(range({2,  4,  6,  7,  8,  10, 12, 13, 15, 18, 20, 22, 24, 27,
                                               38, 41, 43, 45, 47, 48, 50, 52, 54, 56, 59, 61, 68, 69},
                                              29, 37),
                                        80, 132)},
        {"comm.talkingpet.dialogue", {2,  4,  6,  8,  10, 11, 13, 15, 24, 26, 28, 30, 32, 34,  36,  38,  40,  42, 43,
                                      44, 46, 72, 74, 76, 78, 80, 89, 91, 93, 95, 97, 99, 101, 103, 105, 107, 109}},
        {"comm.olvasti.dialogue",
         {5,  7,  9,  10, 11, 15,  18,  20,  22,  24,  26,  28,  30,  32,  34,  36,  38,  40,
          42, 44, 46, 48, 50, 52,  54,  57,  59,  61,  64,  65,  66,  71,  73,  79,  81,  83,
          88, 92, 95, 97, 99, 102, 104, 106, 109, 111, 113, 115, 117, 119, 121, 123, 125, 127}},
        {"comm.garnuk.dialogue", {20, 22, 24, 26, 28, 31, 33, 38, 40, 42, 44, 48, 49, 54, 55, 56, 58,
                                  60, 62, 64, 66, 67, 68, 70, 71, 72, 74, 78, 81, 83, 85, 87, 92, 96}},
        {"comm.tizzek.dialogue", {28, 29, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56,
                                  58, 60, 62, 64, 66, 68, 70, 72, 76, 78, 80, 82, 84, 85, 86}},
    };
    for (const auto& [key, phrases] : replies) {
        Owned<StringTable, StringTable_Destroy> table{GetStringTableResource(key)};
        const StringEntry* first = StringTable_First(table.get());
        ASSERT_NE(first, nullptr) << key;
        for (const int phrase : phrases) {
            // Phrase 53 is entry 52. A null text and an empty one both fail.
            const char* text = StringEntry_Text(StringEntry_AtIndex(first, phrase - 1));
            EXPECT_TRUE(text != nullptr && text[0] != '\0') << key << " reply " << phrase;
        }
    }
}

// The five names stand in three tables and must agree word for word: the commander's phrases 84 to
// 88, the Tabrisk's 247 to 251 and the Himbalo's 319 to 323. A name changed in one has to be
// changed in the others.
TEST_F(DefaultContent, EveryTableNamesTheAllianceInTheCommandersWords) {
    constexpr int kNames = 5;
    const std::pair<const char*, int> tables[] = {{"comm.tabrisk.dialogue", 247}, {"comm.himbalo.dialogue", 319}};
    Owned<StringTable, StringTable_Destroy> commander{GetStringTableResource("comm.commander.dialogue")};
    ASSERT_NE(StringTable_First(commander.get()), nullptr);
    for (const auto& [key, first] : tables) {
        Owned<StringTable, StringTable_Destroy> table{GetStringTableResource(key)};
        ASSERT_NE(StringTable_First(table.get()), nullptr) << key;
        // For the Tabrisk the entries 246 to 250 are compared with the commander's 83 to 87.
        for (int i = 0; i < kNames; ++i)
            EXPECT_STREQ(StringEntry_Text(StringEntry_AtIndex(StringTable_First(table.get()), first - 1 + i)),
                         StringEntry_Text(StringEntry_AtIndex(StringTable_First(commander.get()), 84 - 1 + i)))
                << key << " phrase " << first + i;
    }
}

/// A piece of a text that a script joins: a phrase, only the first or last line of one (where the speech track
/// goes on with a page, or a page ends), what the script puts between them, or an alliance name with the commander's
/// name in it, read from its table's names from that phrase on.
struct JoinedPiece {
    enum class Kind : std::uint8_t { Phrase, FirstLine, LastLine, Text, Alliance } kind;
    // Numbered from 1, so the 0 of a piece of plain text names no phrase.
    int phrase = 0;
    // Set for plain text alone; the other kinds find theirs in the table.
    const char* text = nullptr;
};

constexpr JoinedPiece P(int phrase) {
    return {JoinedPiece::Kind::Phrase, phrase};
}
constexpr JoinedPiece First(int phrase) {
    return {JoinedPiece::Kind::FirstLine, phrase};
}
constexpr JoinedPiece Last(int phrase) {
    return {JoinedPiece::Kind::LastLine, phrase};
}
constexpr JoinedPiece Said(const char* text) {
    return {JoinedPiece::Kind::Text, 0, text};
}
// Takes the number of the first of the five names, though Join uses just the fourth and fifth.
constexpr JoinedPiece Alliance(int firstName) {
    return {JoinedPiece::Kind::Alliance, firstName};
}
constexpr JoinedPiece kName = Said("Imre Solvay");
constexpr JoinedPiece kShip = Said("Far Lantern");
constexpr JoinedPiece kNumber = Said("12");

/// The joined text, and what is wrong at its joins: words or a number run together, a space doubled or before a
/// stop, a text that does not end as a sentence does.
struct JoinedText {
    std::string text;
    // Empty when the joins are right. One join can add more than one fault.
    std::vector<std::string> faults;
};

// Digits count as letters here, so a number that touches a word is found too. The cast is needed
// because `isalnum` is undefined for a negative `char`.
bool Letter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool OneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// Works in two passes. The pieces first become plain strings, then these are joined one by one,
// with the characters on both sides of each join compared. An alliance name gives three strings,
// so the joins around the commander's name inside it are checked like the others.
JoinedText Join(const StringEntry* table, const std::vector<JoinedPiece>& pieces, bool sentence) {
    // A phrase of a single line comes back whole either way: `find` gives npos, which takes
    // everything, and `rfind` gives npos, to which 1 is added to reach 0.
    const auto line = [&](int phrase, bool first) {
        const std::string text = StringEntry_Text(StringEntry_AtIndex(table, phrase - 1));
        return first ? text.substr(0, text.find('\n')) : text.substr(text.rfind('\n') + 1);
    };
    std::vector<std::string> parts;
    for (const JoinedPiece& piece : pieces) {
        switch (piece.kind) {
        case JoinedPiece::Kind::Phrase:
            parts.emplace_back(StringEntry_Text(StringEntry_AtIndex(table, piece.phrase - 1)));
            break;
        case JoinedPiece::Kind::FirstLine:
        case JoinedPiece::Kind::LastLine:
            parts.push_back(line(piece.phrase, piece.kind == JoinedPiece::Kind::FirstLine));
            break;
        case JoinedPiece::Kind::Text:
            parts.emplace_back(piece.text);
            break;
        case JoinedPiece::Kind::Alliance:
            // The index counts from 0, so `phrase + 2` is the fourth name and `phrase + 3` the
            // fifth. For Alliance(84) these are the phrases 87 and 88, with the commander's name
            // between them.
            parts.emplace_back(StringEntry_Text(StringEntry_AtIndex(table, piece.phrase + 2)));
            parts.emplace_back(kName.text);
            parts.emplace_back(StringEntry_Text(StringEntry_AtIndex(table, piece.phrase + 3)));
            break;
        }
    }
    JoinedText joined;
    for (const std::string& part : parts) {
        // An empty string has no first or last character to look at. An empty part is passed over,
        // and the next one is compared with the text before it.
        if (!joined.text.empty() && !part.empty()) {
            const char before = joined.text.back();
            const char after = part.front();
            // Shows up to 12 characters from each side, with a bar at the join. The `min` keeps
            // the subtraction from going below 0 while the text is still short.
            const std::string where =
                "'" + joined.text.substr(joined.text.size() - std::min<std::size_t>(joined.text.size(), 12)) + "|" +
                part.substr(0, 12) + "'";
            // A digit may follow a full stop directly, as in 3.5, but a letter may not.
            const bool stopThenLetter = before == '.' && std::isalpha(static_cast<unsigned char>(after)) != 0;
            // "ship" and "12" run together, and so do "Well," and "12". A part that begins with a
            // blank or a stop never counts here.
            if (Letter(after) && (Letter(before) || stopThenLetter || OneOf(before, ",;:!?")))
                joined.faults.push_back("runs together at " + where);
            // Covers a blank before a stop, as in "ship " and ".", and a blank on both sides of
            // the join.
            if (before == ' ' && OneOf(after, " .,;:!?"))
                joined.faults.push_back("a space too many at " + where);
        }
        joined.text += part;
    }
    // Looks through the whole text, so it also finds a double blank inside a phrase. One that
    // arises at a join is reported twice.
    if (joined.text.find("  ") != std::string::npos)
        joined.faults.emplace_back("a double space");
    // The very last character must be the stop; a blank after it counts as a fault.
    if (sentence && (joined.text.empty() || !OneOf(joined.text.back(), ".!?")))
        joined.faults.emplace_back("no stop at the end");
    return joined;
}

// Every text that a script builds from pieces, joined with a name and a number as the game joins them: replies
// joined around the player's names, pages that a name, a number or an appended phrase continues, and lists.
TEST_F(DefaultContent, JoinedPhrasesKeepTheirWordsApartAndEndAsSentences) {
    struct JoinedCase {
        const char* key;
        std::vector<JoinedPiece> pieces;
        bool sentence = true; ///< False for an alliance's name offered as a reply.
    };
    // Pieces stand in the order in which they are spoken, so the phrase numbers may jump back and
    // forth. Where a script has variants, such as with and without the ship's name, each is a case
    // of its own. A vector, because the loops below add more.
    std::vector<JoinedCase> cases{
        {"comm.brannoc.dialogue", {P(36), kName, P(37), Alliance(65), P(38)}},
        {"comm.commander.dialogue", {P(64), kName, P(65), kShip, P(66)}},
        {"comm.commander.dialogue", {P(58), kShip, P(59)}},
        {"comm.commander.dialogue", {Alliance(84)}, false},
        {"comm.commander.dialogue", {P(16), kName, P(17), First(99)}},
        {"comm.corrask.dialogue", {P(6), kName, P(7), Alliance(70), P(8), kShip, P(9)}},
        {"comm.corrask.dialogue", {P(32), kName, P(33), kShip, P(34), Alliance(70), P(35)}},
        {"comm.dabrone.dialogue", {P(11), kName, P(12)}},
        {"comm.dabrone.dialogue", {P(14), kShip, P(15)}},
        {"comm.dabrone.dialogue", {P(17), Alliance(92), P(18)}},
        {"comm.emrokai.dialogue", {P(139), kName, P(140)}},
        {"comm.garnuk.dialogue", {P(44), kName, P(45), Alliance(1), P(46), kShip, P(47)}},
        {"comm.himbalo.dialogue", {P(26), Alliance(319), P(27), kShip, P(28)}},
        {"comm.kapreth.dialogue", {P(98), kNumber, P(99), First(100)}},
        {"comm.kapreth.dialogue", {P(98), Said("1"), P(106), First(104)}},
        {"comm.safeones.dialogue", {P(20), kName, P(21), kShip, P(22)}},
        {"comm.olvasti.dialogue", {Last(12), kName, P(13), kShip, First(14)}},
        {"comm.olvasti.dialogue", {P(9), kName, P(10), kShip, P(11)}},
        {"comm.starbase.dialogue", {P(296), kShip, P(85), First(86)}},
        {"comm.starbase.dialogue", {P(298), P(85), First(86)}},
        {"comm.starbase.dialogue", {P(296), kShip, P(95), First(301)}},
        {"comm.starbase.dialogue", {P(299), P(95), First(301)}},
        {"comm.starbase.dialogue", {P(244), kShip, P(245)}},
        {"comm.starbase.dialogue", {P(246), kShip, P(247)}},
        {"comm.syllox.dialogue", {P(31), kName, P(32), kShip, P(33)}},
        {"comm.tabrisk.dialogue", {P(118), kNumber, P(119), kNumber, First(120)}},
        {"comm.tabrisk.dialogue", {P(122), kNumber, P(123), kNumber, P(124)}},
        {"comm.tabrisk.dialogue", {P(146), kNumber, P(147)}},
        {"comm.tabrisk.dialogue", {P(70), P(253), P(235), P(283), P(252), P(236), P(268), P(254), P(237), P(284)}},
        {"comm.tabrisk.dialogue", {Last(71), P(252), P(246), P(284)}},
        {"comm.tabrisk.dialogue", {P(233), Alliance(247), P(285)}},
        {"comm.talkingpet.dialogue", {P(10), kShip, P(11)}},
        {"comm.tizzek.dialogue", {P(72), kName, P(73), kShip, P(74)}},
        {"comm.vaspeen.dialogue", {P(6), kName, P(7), kShip, P(8)}},
        {"comm.probe.dialogue",
         {Last(32), P(54), Said("012"), P(56), Said("5"), P(33), P(55), Said("004"), P(56), Said("0"), First(34)}},
        {"comm.wellibo.dialogue", {P(86), kName, P(87), kShip, P(88)}},
        {"comm.yib.dialogue", {P(48), kName, P(49), kShip, P(50)}},
    };
    // The ruler's title between the pieces of each reply that addresses the Garnuk.
    for (const int title : {6, 7})
        for (const auto& [start, end] : {std::pair{28, 29}, std::pair{74, 75}, std::pair{78, 79}, std::pair{92, 93}})
            cases.push_back({"comm.garnuk.dialogue", {P(start), P(title), P(end)}});
    // Without a voice, each greeting of the station's pairs has the commander's name between its halves.
    for (int first = 8; first < 24; first += 2)
        cases.push_back({"comm.starbase.dialogue", {P(300), kName, P(302), First(first + 1)}});

    // The loops above have added 16 cases: two titles in four replies, and eight greetings, from
    // the phrases 300, 302 and 9 up to 300, 302 and 23.
    for (const JoinedCase& c : cases) {
        Owned<StringTable, StringTable_Destroy> table{GetStringTableResource(c.key)};
        // Join reads entries without checking the table, so a table that failed to load has to
        // stop the test here.
        ASSERT_NE(StringTable_First(table.get()), nullptr) << c.key;
        const JoinedText joined = Join(StringTable_First(table.get()), c.pieces, c.sentence);
        EXPECT_THAT(joined.faults, testing::IsEmpty()) << c.key << ": " << joined.text;
    }
}

TEST_F(DefaultContent, WhatTheCodeReadsByPositionHasItsLength) {
    // Each length is a number of frames, entries or sounds, as LengthOf counts them. For sets in
    // three sizes the large one is enough, since another test holds the sizes equal. The length of
    // text.zarnith follows from the enum: positions start at 0, so the table needs one entry more
    // than that value.
    const std::pair<const char*, int> cases[] = {
        {"graphics.title", 1},
        {"comm.nexari.graphics", 42},
        {"comm.syllox.graphics", 85},
        {"comm.pembrik.graphics", 163},
        {"comm.safeones.graphics", 59},
        {"comm.krellim.graphics", 44},
        {"graphics.newgame", 6},
        {"graphics.activity", 10},
        {"graphics.status", 6},
        {"graphics.retreat_reticle", 6},
        {"graphics.setupmenu", 4},
        {"graphics.meleemenu", 39},
        {"graphics.meleepickship", 2},
        {"graphics.stars", 3},
        {"graphics.boom.large", 9},
        {"graphics.blast.large", 8},
        {"graphics.asteroid.large", 21},
        {"graphics.reticle.large", 2},
        {"credits.background", 1},
        {"sounds.menu", 4},
        {"sounds.battle", 6},
        {"text.setupmenu", 121},
        {"text.joyalpha", 3},
        {"text.zarnith", static_cast<int>(GameString::NetComputerAgainstRemote) + 1},
        {"text.trevasse_strings", 1},
        {"comm.kapreth.graphics", 48},
        {"comm.garnuk.graphics", 69},
        {"comm.tizzek.graphics", 50},
        {"comm.zuvenne.graphics", 27},
        {"comm.wellibo.graphics", 14},
        {"comm.corrask.graphics", 52},
        {"comm.vaspeen.graphics", 75},
        {"comm.probe.graphics", 51},
        {"comm.vaspeen.colortable", 5},
        {"comm.velgor.graphics", 44},
        {"comm.himbalo.graphics", 31},
        {"comm.dabrone.graphics", 42},
        {"comm.brannoc.graphics", 45},
        {"comm.olvasti.graphics", 51},
        {"comm.talkingpet.graphics", 54},
        {"comm.emrokai.graphics", 56},
        {"comm.jeel.graphics", 103},
        {"ship.pembrik.graphics.warp.large", 3},
        {"ship.quelvin.graphics.blazer.large", 16},
        {"ship.nexari.graphics.buzzsaw.large", 8},
        {"ship.nexari.graphics.gas.large", 8},
        {"ship.lorvath.graphics.spark.large", 10},
        {"ship.lorvath.graphics.doggy.large", 14},
        {"ship.syllox.graphics.satellite.large", 12},
        {"ship.syllox.graphics.muzzle.large", 41},
        {"ship.zuvenne.graphics.fire.large", 8},
        {"ship.tabrisk.graphics.pumpup.large", 29},
        {"ship.tabrisk.graphics.confuse.large", 16},
        {"ship.ovenduul.graphics.sentinel.large", 30},
        {"ship.ovenduul.graphics.generator.large", 22},
        {"ship.oxtevi.graphics.ywing.large", 16},
        {"ship.reshpa.graphics.plasma.large", 19},
        {"ship.yib.graphics.turret.large", 32},
        {"ship.garnuk.graphics.destruct.large", 8},
        {"ship.garnuk.graphics.captain", 20},
        {"ship.flagship.graphics.blaster.large", 27},
        {"ship.emrokai.graphics.napalm.large", 8},
        {"ship.velgor.graphics.special.large", 18},
        {"ship.corrask.graphics.shield.large", 16},
        {"ship.himbalo.graphics.spit.large", 4},
        {"ship.zuvenne.sounds", 3},
        {"ship.oxtevi.sounds", 3},
        {"ship.brannoc.sounds", 3},
        {"ship.tabrisk.sounds", 4},
        {"ship.jeel.sounds", 4},
        {"ship.lorvath.sounds", 5},
        {"ship.yib.sounds", 5},
        {"ship.velgor.sounds", 5},
    };
    // The match is exact: an entry too many fails like one too few.
    for (const auto& [key, length] : cases)
        EXPECT_EQ(LengthOf(key), length) << key;
}

TEST_F(DefaultContent, EveryPlanetTypeHasColoursForItsThreeTemperatures) {
    constexpr int kBands = 3;
    // Six leading bytes and then one byte for each of 256 levels, 262 in all.
    constexpr size_t kTranslateLength = 6 + 256;
    // Colour components have six bits, so they run from 0 to 63 and not to 255.
    constexpr uint8_t kMostComponent = 63;
    for (int type = 0; type < kPlanetTypeCount; ++type) {
        const std::string stem = std::string{"planet."} + PlanetTypeName(type);
        StringTable* colours = GetStringTableResource((stem + ".colortable").c_str());
        StringTable* translations = GetStringTableResource((stem + ".translatetable").c_str());
        ASSERT_TRUE(colours != nullptr && translations != nullptr) << stem;
        // Must hold before the loop, which indexes both tables by band.
        ASSERT_EQ(colours->entries.size(), kBands) << stem;
        ASSERT_EQ(translations->entries.size(), kBands) << stem;
        for (int band = 0; band < kBands; ++band) {
            // A colour map begins with the first and last palette index that it sets, followed by
            // three bytes for each index between them, both ends included. From 128 to 255 that
            // makes 2 + 3 * 128 = 386 bytes.
            const auto map = StringEntry_Bytes(&colours->entries[band]);
            const auto levels = StringEntry_Bytes(&translations->entries[band]);
            // The two index bytes are read next, so they have to be there.
            ASSERT_GE(map.size(), 2U) << stem << " " << band;
            const int first = map[0];
            const int last = map[1];
            // With the ends swapped the count below could fall under 0 and turn into a huge size
            // in the cast.
            ASSERT_LE(first, last) << stem << " " << band;
            EXPECT_EQ(map.size(), 2 + 3 * static_cast<size_t>(last - first + 1)) << stem << " " << band;
            EXPECT_TRUE(std::ranges::all_of(map.subspan(2), [](uint8_t v) { return v <= kMostComponent; })) << stem;
            // Checked before `first(6)` and `subspan(6)`, which are undefined on a span that is
            // too short.
            ASSERT_EQ(levels.size(), kTranslateLength) << stem << " " << band;
            EXPECT_TRUE(std::ranges::all_of(levels.first(6), [](uint8_t v) { return v == 0; })) << stem;
            // Every level must lead to an index that this band's colour map sets; any other would
            // show a colour that the map does not define.
            EXPECT_TRUE(std::ranges::all_of(levels.subspan(6), [&](uint8_t v) { return v >= first && v <= last; }))
                << stem << " " << band;
        }
        StringTable_Destroy(colours);
        StringTable_Destroy(translations);
    }
}

TEST_F(DefaultContent, EveryShipLoadsForBattle) {
    // Ship ids start at 1, unlike the positions in the master list.
    for (int id = 1; id <= kShipTypeCount; ++id) {
        SCOPED_TRACE(ShipKey(id, "code"));
        const auto shipId = static_cast<ShipId>(id);
        // The drone is loaded for its information alone, all others with what a battle needs.
        const bool fights = shipId != ShipId::Drone;
        ShipDescriptor* ship = ShipDescriptorLoad(shipId, fights ? ShipLoad::ForBattle : ShipLoad::InfoOnly);
        ASSERT_NE(ship, nullptr);
        // Ships with higher ids must load, but the details below are not asked of them.
        if (id <= kSkirvaneShipCount) {
            // One frame for each facing.
            EXPECT_EQ(Frame_Count(ship->shipFrames.large), kFacings);
            // A lower bound, because some captains have more frames: the Garnuk's has 20.
            EXPECT_GE(Frame_Count(ship->captainFrame), 15);
            EXPECT_EQ(ship->captainFrame->size, (Extent{55, 30}));
            // The Krellim's texts end with the name of their exile, Pibbet, whom no new ship draws.
            EXPECT_EQ(StringEntry_TableCount(ship->info.strings), shipId == ShipId::Krellim ? 22 : 21);
            EXPECT_GE(StringEntry_TableCount(ship->sounds), 2);
            EXPECT_EQ(ship->info.icons->size, (Extent{16, 16}));
            EXPECT_EQ(ship->info.skirvaneIcon->size, (Extent{32, 32}));
        }
        // The drain belongs to each round, so that the next ship starts with what this one queued
        // already worked off.
        ShipDescriptorFree(ship, ShipFree::Everything);
        PGX_DrainDrawQueue();
    }
}

// Team files and packets hold these positions.
TEST_F(DefaultContent, TheShipsKeepTheirOrderAndEachHasItsSlides) {
    // The race words are in alphabetical order, and a word's place in the list is the position
    // that is stored. A race put in the middle would shift all that follow.
    std::istringstream order{"brannoc corrask dabrone earthling emrokai garnuk himbalo jeel kapreth krellim lorvath "
                             "nexari olvasti oxtevi pembrik quelvin reshpa syllox tabrisk tizzek vaspeen velgor "
                             "wellibo yib zuvenne"};
    for (int position = 0; position < kSkirvaneShipCount; ++position) {
        // Declared inside the loop on purpose: if the list runs out of words, this stays empty and
        // the comparison fails, rather than repeating the last race.
        std::string race;
        order >> race;
        ASSERT_NE(MasterListAt(position), nullptr);
        EXPECT_EQ(ShipRaceWord(MasterListAt(position)->shipId), race);

        // Numbers have two digits, so position 7 reads "slides.spins.07" and position 12
        // "slides.spins.12".
        const std::string key = (position < 10 ? "slides.spins.0" : "slides.spins.") + std::to_string(position);
        StringTable* script = GetStringTableResource(key.c_str());
        ASSERT_NE(script, nullptr) << key;
        const std::string pictures = "ANI ships/" + race + "/ship." + race + ".slides/frames.ani";
        // The line may stand anywhere in the script and may go on after the file name.
        EXPECT_TRUE(std::ranges::any_of(script->entries, [&](auto& line) { return line.data.starts_with(pictures); }))
            << key;
        StringTable_Destroy(script);
    }
}

TEST_F(DefaultContent, ShapesThatOnlyServeToCollideAreSolid) {
    const Frames stars{"graphics.stars"};
    // The last frame of the set, found by its count, must be a single solid pixel. An empty one
    // would have no shape to collide with.
    const Frame& speck = stars[stars.count() - 1];
    EXPECT_EQ(speck.size, (Extent{1, 1}));
    EXPECT_EQ(SolidPixels(speck), 1);
    // Looks at the second frame of each ship's icons. The temporary Frames lives to the end of the
    // full expression, so the reference into it stays valid while the pixels are counted.
    for (int id = 1; id <= kSkirvaneShipCount; ++id)
        EXPECT_GT(SolidPixels(Frames{ShipKey(id, "icons")}[1]), 0) << ShipKey(id, "icons");
}

// The flagship is a few pixels long in a star system, so its heading must show in its outline: the point that
// sticks out farthest is its nose, and it lies on the facing of its frame.
TEST_F(DefaultContent, TheFlagshipInASystemPointsWhereItFlies) {
    const Frames flagship{"graphics.flagship"};
    ASSERT_EQ(flagship.count(), kFacings);
    // 22.5 degrees from one facing to the next.
    constexpr double kStep = 360.0 / kFacings;
    for (int facing = 0; facing < kFacings; ++facing) {
        const Frame& frame = flagship[facing];
        // Below any squared distance, so the first solid pixel is taken even if it lies right at
        // the hot spot.
        double farthest = -1;
        double nose = 0;
        for (int y = 0; y < frame.size.height; ++y)
            for (int x = 0; x < frame.size.width; ++x) {
                // Measured from the middle of the pixel, hence the half; from its corner the
                // angles of so small a picture would be skewed.
                const double dx = x + 0.5 - frame.hotSpot.x;
                const double dy = y + 0.5 - frame.hotSpot.y;
                // Squared distances are enough for a comparison. Of pixels equally far away the
                // first in reading order stays.
                if (IsSolid(frame, {x, y}) && dx * dx + dy * dy > farthest) {
                    farthest = dx * dx + dy * dy;
                    // Degrees clockwise from straight up: y grows downward, so it is negated, and
                    // x comes first. A nose due right gives 90, which is facing 4.
                    nose = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
                }
            }
        // Brings the difference into -180 to 180. At facing 15, which is 337.5 degrees, a nose at
        // -20 gives -357.5 and so 2.5, not almost a full turn.
        const double off = std::remainder(nose - facing * kStep, 360.0);
        // Within 11.25 degrees no other facing is nearer to the nose than the frame's own.
        EXPECT_LE(std::abs(off), kStep / 2) << "facing " << facing << " points at " << nose << " degrees";
    }
}

bool SamePicture(const Frame& a, const Frame& b) {
    // Comes first, so that the loops read only pixels that both frames have. Hot spots are not
    // compared.
    if (a.size != b.size)
        return false;
    for (int y = 0; y < a.size.height; ++y)
        for (int x = 0; x < a.size.width; ++x)
            if (Frame_GetPixel(&a, {x, y}) != Frame_GetPixel(&b, {x, y}))
                return false;
    return true;
}

TEST_F(DefaultContent, EveryDeviceHasAPictureOfItsOwn) {
    const Frames pictures{"graphics.miscdata"};
    // Device pictures follow one another from kFirstDevicePicture in the order of their ids; too
    // few of them would make the indexing below throw.
    ASSERT_GE(pictures.count(), kFirstDevicePicture + kDeviceCount);
    for (int id = 0; id < kDeviceCount; ++id) {
        const Frame& picture = pictures[kFirstDevicePicture + id];
        EXPECT_GT(SolidPixels(picture), 0) << "device " << id;
        // Going only up to `id` compares each pair once and never a picture with itself.
        for (int other = 0; other < id; ++other)
            EXPECT_FALSE(SamePicture(picture, pictures[kFirstDevicePicture + other]))
                << "devices " << other << " and " << id << " look alike";
    }
}

TEST_F(DefaultContent, FontsCoverLatin1AndFitTheWidgetsCells) {
    for (const char* key : {"font.zarnith", "font.tiny", "font.micro", "font.player"}) {
        SCOPED_TRACE(key);
        Font* font = LoadFontResource(key);
        ASSERT_NE(font, nullptr);
        EXPECT_LE(font->maxWidth, 6);
        EXPECT_LE(font->leading, 11); // three lines in Skirvane's status box
        // The whole range is looked up in the first page, so that page must hold all of Latin-1
        // from the blank on.
        const FontPage& page = font->pages.at(0);
        for (char32_t code = U' '; code <= U'ÿ'; ++code) {
            // True from U+7F to U+9F, the control characters between ASCII and the upper half of
            // Latin-1.
            const bool control = code > U'~' && code < U'\u00A0';
            // Works both ways: control characters must have no glyph data, and all others must
            // have some, the blank and the no-break space included. `at` throws if the page ends
            // too early.
            EXPECT_EQ(page.glyphs.at(code - page.first).data.empty(), control) << static_cast<int>(code);
        }
        Font_Delete(font);
    }
}

} // namespace
