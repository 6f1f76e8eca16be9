// Loads the built content as the game does, and checks what the code relies on.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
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

constexpr int kFacings = 16;

class DefaultContent : public testing::Test {
protected:
    HeadlessGame game;
};

/// Every key of the base package and of the required add-on.
std::vector<std::string> AllKeys() {
    std::vector<std::string> keys;
    for (const char* index : {"vtl.rmp", "addons/trevasse/index.rmp"}) {
        std::istringstream lines{vfo_readTextFile(ContentDirHandle, index).value()};
        for (std::string line; std::getline(lines, line);)
            keys.push_back(line.substr(0, line.find(' ')));
    }
    return keys;
}

/// A loaded frame set. The test stands in for the renderer, which is the one to delete its images.
class Frames {
public:
    explicit Frames(const std::string& key) : set{LoadFrameSetResource(key.c_str())} {}
    ~Frames() {
        FrameSet_Delete(set);
        PGX_DrainDrawQueue();
    }
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;

    int count() const { return Frame_Count(FrameSet_FirstFrame(set)); }
    const Frame& operator[](int index) const { return set->frames.at(static_cast<size_t>(index)); }

private:
    FrameSet* set;
};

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
    const std::string type = Res_isDefined(key.c_str()) ? Res_typeName(key.c_str()) : "";
    if (type == "GFXRES")
        return Frames{key}.count();
    if (type == "STRTAB" || type == "BINTAB" || type == "SNDRES" || type == "CONVERSATION") {
        const bool bank = type == "SNDRES";
        StringTable* table = bank ? GetSoundBankResource(key.c_str()) : GetStringTableResource(key.c_str());
        const int count = StringEntry_TableCount(StringTable_First(table));
        bank ? FreeSoundBank(table) : StringTable_Destroy(table);
        return count;
    }
    if (type == "FONTRES")
        return Font_Delete(LoadFontResource(key.c_str())) ? 1 : 0;
    if (type == "MUSICRES")
        return FreeMusic(GetMusicResource(key.c_str())) ? 1 : 0;
    return type == "SHIP" && Res_acquire(key.c_str()) ? 1 : 0;
}

std::string ShipKey(int id, const std::string& rest) {
    return std::string{"ship."} + ShipRaceWord(static_cast<ShipId>(id)) + "." + rest;
}

TEST_F(DefaultContent, EveryKeyLoadsWholeAndItsThreeSizesMatch) {
    LogCapture log;
    std::map<std::string, int> lengths;
    for (const std::string& key : AllKeys()) {
        lengths[key] = LengthOf(key);
        EXPECT_GT(lengths[key], 0) << key;
    }
    for (const char* complaint : {"Unable to load", "couldn't load", "Warning"})
        EXPECT_THAT(log.text(), Not(HasSubstr(complaint)));

    for (const auto& [key, length] : lengths) {
        if (!key.ends_with(".medium"))
            continue;
        const std::string stem = key.substr(0, key.rfind('.'));
        EXPECT_EQ(lengths.at(stem + ".large"), length) << stem;
        EXPECT_EQ(lengths.at(stem + ".small"), length) << stem;
    }
    for (int type = 0; type < kPlanetTypeCount; ++type)
        EXPECT_TRUE(lengths.contains(std::string{"planet."} + PlanetTypeName(type) + ".medium")) << type;
}

TEST_F(DefaultContent, EveryDialogueHasATextAndAClipForEachPhraseOfItsScript) {
    // The highest phrase number that each script speaks or offers.
    const std::map<std::string, int> highestPhrase = {
        {"comm.commander.dialogue", 101},     {"comm.starbase.dialogue", 301},   {"comm.kapreth.dialogue", 106},
        {"comm.nexari.dialogue", 76},        {"comm.pembrik.dialogue", 97},     {"comm.reshpa.dialogue", 109},
        {"comm.syllox.dialogue", 78},        {"comm.tabrisk.dialogue", 285},    {"comm.yib.dialogue", 116},
        {"comm.zuvenne.dialogue", 108},      {"comm.wellibo.dialogue", 182},    {"comm.corrask.dialogue", 75},
        {"comm.corrask.rebel.dialogue", 34}, {"comm.vaspeen.dialogue", 116},    {"comm.probe.dialogue", 86},
        {"comm.velgor.dialogue", 76},        {"comm.himbalo.dialogue", 338},    {"comm.dabrone.dialogue", 97},
        {"comm.brannoc.dialogue", 117},      {"comm.safeones.dialogue", 145},   {"comm.krellim.dialogue", 134},
        {"comm.olvasti.dialogue", 131},      {"comm.talkingpet.dialogue", 113}, {"comm.emrokai.dialogue", 154},
        {"comm.jeel.dialogue", 102},         {"comm.garnuk.dialogue", 95},      {"comm.tizzek.dialogue", 87},
    };
    int dialogues = 0;
    for (const std::string& key : AllKeys()) {
        if (!Res_isDefined(key.c_str()) || std::string_view{Res_typeName(key.c_str())} != "CONVERSATION")
            continue;
        ++dialogues;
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
            const std::string clip = StringEntry_Clip(entry) != nullptr ? StringEntry_Clip(entry) : "";
            EXPECT_TRUE(clip.ends_with(".ogg") || clip.ends_with(".wav")) << key << " phrase " << i + 1;
        }
    }
    EXPECT_EQ(dialogues, static_cast<int>(highestPhrase.size()));
}

TEST_F(DefaultContent, EveryReplyThatAScriptOffersHasAText) {
    // An entry without text counts as asked, so its reply would never show.
    const auto range = [](std::vector<int> phrases, int first, int last) {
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
                                  60, 62, 64, 66, 67, 68, 70, 71, 72, 74, 78, 81, 83, 85, 87, 92}},
        {"comm.tizzek.dialogue", {28, 29, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56,
                                  58, 60, 62, 64, 66, 68, 70, 72, 76, 78, 80, 82, 84, 85, 86}},
    };
    for (const auto& [key, phrases] : replies) {
        Owned<StringTable, StringTable_Destroy> table{GetStringTableResource(key)};
        const StringEntry* first = StringTable_First(table.get());
        ASSERT_NE(first, nullptr) << key;
        for (const int phrase : phrases) {
            const char* text = StringEntry_Text(StringEntry_AtIndex(first, phrase - 1));
            EXPECT_TRUE(text != nullptr && text[0] != '\0') << key << " reply " << phrase;
        }
    }
}

TEST_F(DefaultContent, EveryTableNamesTheAllianceInTheCommandersWords) {
    constexpr int kNames = 5;
    const std::pair<const char*, int> tables[] = {{"comm.tabrisk.dialogue", 247}, {"comm.himbalo.dialogue", 319}};
    Owned<StringTable, StringTable_Destroy> commander{GetStringTableResource("comm.commander.dialogue")};
    ASSERT_NE(StringTable_First(commander.get()), nullptr);
    for (const auto& [key, first] : tables) {
        Owned<StringTable, StringTable_Destroy> table{GetStringTableResource(key)};
        ASSERT_NE(StringTable_First(table.get()), nullptr) << key;
        for (int i = 0; i < kNames; ++i)
            EXPECT_STREQ(StringEntry_Text(StringEntry_AtIndex(StringTable_First(table.get()), first - 1 + i)),
                         StringEntry_Text(StringEntry_AtIndex(StringTable_First(commander.get()), 84 - 1 + i)))
                << key << " phrase " << first + i;
    }
}

TEST_F(DefaultContent, WhatTheCodeReadsByPositionHasItsLength) {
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
    for (const auto& [key, length] : cases)
        EXPECT_EQ(LengthOf(key), length) << key;
}

TEST_F(DefaultContent, EveryPlanetTypeHasColoursForItsThreeTemperatures) {
    constexpr int kBands = 3;
    constexpr size_t kTranslateLength = 6 + 256;
    constexpr uint8_t kMostComponent = 63;
    for (int type = 0; type < kPlanetTypeCount; ++type) {
        const std::string stem = std::string{"planet."} + PlanetTypeName(type);
        StringTable* colours = GetStringTableResource((stem + ".colortable").c_str());
        StringTable* translations = GetStringTableResource((stem + ".translatetable").c_str());
        ASSERT_TRUE(colours != nullptr && translations != nullptr) << stem;
        ASSERT_EQ(colours->entries.size(), kBands) << stem;
        ASSERT_EQ(translations->entries.size(), kBands) << stem;
        for (int band = 0; band < kBands; ++band) {
            const auto map = StringEntry_Bytes(&colours->entries[band]);
            const auto levels = StringEntry_Bytes(&translations->entries[band]);
            ASSERT_GE(map.size(), 2U) << stem << " " << band;
            const int first = map[0];
            const int last = map[1];
            ASSERT_LE(first, last) << stem << " " << band;
            EXPECT_EQ(map.size(), 2 + 3 * static_cast<size_t>(last - first + 1)) << stem << " " << band;
            EXPECT_TRUE(std::ranges::all_of(map.subspan(2), [](uint8_t v) { return v <= kMostComponent; })) << stem;
            ASSERT_EQ(levels.size(), kTranslateLength) << stem << " " << band;
            EXPECT_TRUE(std::ranges::all_of(levels.first(6), [](uint8_t v) { return v == 0; })) << stem;
            EXPECT_TRUE(std::ranges::all_of(levels.subspan(6), [&](uint8_t v) { return v >= first && v <= last; }))
                << stem << " " << band;
        }
        StringTable_Destroy(colours);
        StringTable_Destroy(translations);
    }
}

TEST_F(DefaultContent, EveryShipLoadsForBattle) {
    for (int id = 1; id <= kShipTypeCount; ++id) {
        SCOPED_TRACE(ShipKey(id, "code"));
        const auto shipId = static_cast<ShipId>(id);
        const bool fights = shipId != ShipId::Drone;
        ShipDescriptor* ship = ShipDescriptorLoad(shipId, fights ? ShipLoad::ForBattle : ShipLoad::InfoOnly);
        ASSERT_NE(ship, nullptr);
        if (id <= kSkirvaneShipCount) {
            EXPECT_EQ(Frame_Count(ship->shipFrames.large), kFacings);
            EXPECT_GE(Frame_Count(ship->captainFrame), 15);
            EXPECT_EQ(ship->captainFrame->size, (Extent{55, 30}));
            // The Krellim's texts end with the name of their exile, Pibbet, whom no new ship draws.
            EXPECT_EQ(StringEntry_TableCount(ship->info.strings), shipId == ShipId::Krellim ? 22 : 21);
            EXPECT_GE(StringEntry_TableCount(ship->sounds), 2);
            EXPECT_EQ(ship->info.icons->size, (Extent{16, 16}));
            EXPECT_EQ(ship->info.skirvaneIcon->size, (Extent{32, 32}));
        }
        ShipDescriptorFree(ship, ShipFree::Everything);
        PGX_DrainDrawQueue();
    }
}

// Team files and packets hold these positions.
TEST_F(DefaultContent, TheShipsKeepTheirOrderAndEachHasItsSlides) {
    std::istringstream order{"brannoc corrask dabrone earthling emrokai garnuk himbalo jeel kapreth krellim lorvath "
                             "nexari olvasti oxtevi pembrik quelvin reshpa syllox tabrisk tizzek vaspeen velgor "
                             "wellibo yib zuvenne"};
    for (int position = 0; position < kSkirvaneShipCount; ++position) {
        std::string race;
        order >> race;
        ASSERT_NE(MasterListAt(position), nullptr);
        EXPECT_EQ(ShipRaceWord(MasterListAt(position)->shipId), race);

        const std::string key = (position < 10 ? "slides.spins.0" : "slides.spins.") + std::to_string(position);
        StringTable* script = GetStringTableResource(key.c_str());
        ASSERT_NE(script, nullptr) << key;
        const std::string pictures = "ANI ships/" + race + "/ship." + race + ".slides/frames.ani";
        EXPECT_TRUE(std::ranges::any_of(script->entries, [&](auto& line) { return line.data.starts_with(pictures); }))
            << key;
        StringTable_Destroy(script);
    }
}

TEST_F(DefaultContent, ShapesThatOnlyServeToCollideAreSolid) {
    const Frames stars{"graphics.stars"};
    const Frame& speck = stars[stars.count() - 1];
    EXPECT_EQ(speck.size, (Extent{1, 1}));
    EXPECT_EQ(SolidPixels(speck), 1);
    for (int id = 1; id <= kSkirvaneShipCount; ++id)
        EXPECT_GT(SolidPixels(Frames{ShipKey(id, "icons")}[1]), 0) << ShipKey(id, "icons");
}

// The flagship is a few pixels long in a star system, so its heading must show in its outline: the point that
// sticks out farthest is its nose, and it lies on the facing of its frame.
TEST_F(DefaultContent, TheFlagshipInASystemPointsWhereItFlies) {
    const Frames flagship{"graphics.flagship"};
    ASSERT_EQ(flagship.count(), kFacings);
    constexpr double kStep = 360.0 / kFacings;
    for (int facing = 0; facing < kFacings; ++facing) {
        const Frame& frame = flagship[facing];
        double farthest = -1;
        double nose = 0;
        for (int y = 0; y < frame.size.height; ++y)
            for (int x = 0; x < frame.size.width; ++x) {
                const double dx = x + 0.5 - frame.hotSpot.x;
                const double dy = y + 0.5 - frame.hotSpot.y;
                if (IsSolid(frame, {x, y}) && dx * dx + dy * dy > farthest) {
                    farthest = dx * dx + dy * dy;
                    nose = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
                }
            }
        const double off = std::remainder(nose - facing * kStep, 360.0);
        EXPECT_LE(std::abs(off), kStep / 2) << "facing " << facing << " points at " << nose << " degrees";
    }
}

bool SamePicture(const Frame& a, const Frame& b) {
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
    ASSERT_GE(pictures.count(), kFirstDevicePicture + kDeviceCount);
    for (int id = 0; id < kDeviceCount; ++id) {
        const Frame& picture = pictures[kFirstDevicePicture + id];
        EXPECT_GT(SolidPixels(picture), 0) << "device " << id;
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
        const FontPage& page = font->pages.at(0);
        for (char32_t code = U' '; code <= U'ÿ'; ++code) {
            const bool control = code > U'~' && code < U'\u00A0';
            EXPECT_EQ(page.glyphs.at(code - page.first).data.empty(), control) << static_cast<int>(code);
        }
        Font_Delete(font);
    }
}

} // namespace
