/*
 * Builds whole surfaces from a planet type row and compares the elevation, the map images and the
 * sphere that come out, then tests the steps of table choice, painting and table loading by
 * themselves. OrbitedBody frees the last surface before it builds the next, so results are copied
 * out before they are compared. Painting skips the build and gives the painter small colour and
 * translate tables made in memory. The builds draw from the shared random generator, which is why
 * some tests seed it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "graphics/draw_queue.h"
#include "graphics/frame.h"
#include "resources/resource_index.h"
#include "resources/string_table.h"
#include "support/options.h"
#include "support/random.h"
#include "tests/graphics/fixtures/png_file.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/surface/planet_sphere.h"
#include "vtl/planets/surface/planet_surface.h"
#include "vtl/planets/surface/surface_expansion.h"
#include "vtl/starsystem/system_visit.h"

namespace {

// Rows as the planet type table has them: kind bits, then the topography parameters.
constexpr PlanetTypeRow kOolite{.kind = 1 << 2, .topography = {230, 2, 200, 150}};
constexpr PlanetTypeRow kQuasidegenerate{.kind = 0, .topography = {500, 1, 0, 160}};
// The shift binds tighter than the or, so the kind is 2 | 8 = 10.
constexpr PlanetTypeRow kGasGiant{.kind = 2 | 2 << 2, .topography = {10, 2, 8, 29}};

// Copies the pixels out row by row, so (x, y) is at y * width + x and the copy outlives the frame.
std::vector<Color> Pixels(const Frame* frame) {
    std::vector<Color> pixels(static_cast<std::size_t>(frame->size.width * frame->size.height));
    Frame_ReadColors(frame, pixels, frame->size.width, frame->size.height);
    return pixels;
}

/// A planet of the star, of one type, in orbit.
class OrbitedBody : public testing::Test {
protected:
    void SetUp() override {
        planet.parent = &visit.star;
        CurrentSystem = &visit;
    }
    // Also runs after tests that have freed the surface themselves, so freeing twice has to be
    // harmless.
    void TearDown() override {
        FreeOrbitSurface(visit);
        PGX_DrainDrawQueue();
        CurrentSystem = nullptr;
    }

    // Frees the surface of the build before, which on the first call of a test means a visit with
    // nothing built. Pointers into visit.orbit from an earlier build must not be used after this.
    void Build(const PlanetTypeRow& row, std::uint8_t type, int temperature, FrameSet* prepared = nullptr) {
        FreeOrbitSurface(visit);
        type_ = row;
        // The surface holds a pointer to its row, so it is given the member, which lives as long
        // as the fixture, and not the parameter.
        visit.surface.typeRow = &type_;
        visit.surface.temperature = static_cast<std::int16_t>(temperature);
        visit.surface.axialTilt = 23;
        // 65535 is the value that gas giants get from ComputePlanetCharacteristics; the other
        // worlds get a thin 100.
        visit.surface.atmosphere = TopographyOf(row) == Topography::Bands ? 65535 : 100;
        planet.type = type;
        BuildPlanetSurface(visit, planet, prepared);
    }

    // Returns a copy, because the next Build frees the array it is read from.
    [[nodiscard]] std::vector<std::int8_t> Elevation() const {
        return {visit.orbit.elevation, visit.orbit.elevation + kSurfaceMapCells};
    }

    // Declared first, so it is constructed before the visit and destroyed after it.
    HeadlessGame game;
    SystemVisit visit;
    PlanetRecord planet{.seed = 0x00A100B3, .x = -1200, .y = 300};
    PlanetTypeRow type_;
};

TEST_F(OrbitedBody, TwoBuildsOfOneBodyAreTheSameAndTheCallersDrawsGoOn) {
    for (const auto& [row, type] : {std::pair{kOolite, 0}, {kQuasidegenerate, 2}, {kGasGiant, 50}}) {
        Random_seed(555);
        Build(row, static_cast<std::uint8_t>(type), 20);
        // Both builds start from seed 555, so an equal draw here means that they left the
        // generator in the same state.
        const std::uint32_t next = Random_next();
        const auto elevation = Elevation();
        const auto map = Pixels(visit.orbit.mapImage);
        Random_seed(555);
        Build(row, static_cast<std::uint8_t>(type), 20);
        EXPECT_EQ(Random_next(), next) << type;
        EXPECT_EQ(Elevation(), elevation) << type;
        EXPECT_TRUE(Pixels(visit.orbit.mapImage) == map) << type;
        // Looks at each four-byte pixel as one number, so that the set counts the distinct
        // colours; more than eight are wanted.
        EXPECT_GT(std::set<std::uint32_t>({reinterpret_cast<const std::uint32_t*>(map.data()),
                                           reinterpret_cast<const std::uint32_t*>(map.data() + map.size())})
                      .size(),
                  8U)
            << "the map is painted in many colours";
    }
}

TEST_F(OrbitedBody, AGasGiantHasNoReliefAndNoLargeMap) {
    Build(kGasGiant, 50, 20);
    EXPECT_TRUE(std::ranges::all_of(Elevation(), [](std::int8_t v) { return v == 0; }));
    EXPECT_EQ(visit.orbit.largeMapImage, nullptr);
    EXPECT_NE(visit.orbit.mapImage, nullptr);
}

TEST_F(OrbitedBody, ASolidWorldHasReliefAndALargeMapOfTheSameShape) {
    Build(kOolite, 0, 20);
    ASSERT_NE(visit.orbit.largeMapImage, nullptr);
    EXPECT_EQ(visit.orbit.largeMapImage->size, (Extent{kLargeMapWidth, kLargeMapHeight}));
    const auto elevation = Elevation();
    EXPECT_TRUE(std::ranges::any_of(elevation, [](std::int8_t v) { return v != 0; }));
    const auto first = Pixels(visit.orbit.largeMapImage);
    // The generator is not seeded again between the two builds, so the detail of the large map is
    // drawn from another place in the sequence.
    Build(kOolite, 0, 20);
    const auto again = Pixels(visit.orbit.largeMapImage);
    // The fine detail differs from visit to visit; the ground is mostly the same.
    int same = 0;
    for (std::size_t i = 0; i < again.size(); ++i)
        same += again[i] == first[i] ? 1 : 0;
    // At least one pixel has to differ, yet more than a quarter must be equal.
    EXPECT_LT(same, static_cast<int>(again.size()));
    EXPECT_GT(same, static_cast<int>(again.size()) / 4);
}

TEST_F(OrbitedBody, AShieldedBodyIsRedWithAGlowAndNoLargeMap) {
    Build(kOolite, 0, 20);
    // Copied before the second Build frees the map. The comparison rests on two builds of one body
    // painting the same map.
    const auto plain = Pixels(visit.orbit.mapImage);
    Build(kOolite, 0 | kShieldedBody, 20);
    EXPECT_EQ(visit.orbit.largeMapImage, nullptr);
    ASSERT_NE(visit.orbit.shieldGlow, nullptr);
    const auto tinted = Pixels(visit.orbit.mapImage);
    // Samples every 97th pixel: the shield sets red to 255 and leaves green as the plain map had
    // it.
    for (std::size_t i = 0; i < tinted.size(); i += 97) {
        EXPECT_EQ(tinted[i].r, 255);
        EXPECT_EQ(tinted[i].g, plain[i].g);
    }
}

TEST_F(OrbitedBody, APreparedSurfaceOfOneFrameIsFlat) {
    // The prepared picture is blank and has another size than the map, so the build has to bring
    // it to the map's size. With only one frame the elevation stays at zero.
    FrameSet* prepared = FrameSet_New({FrameSetFlag::Pixmap}, 100, 40, 1);
    Build(kQuasidegenerate, 2, 20, prepared);
    EXPECT_EQ(visit.orbit.mapImage->size, (Extent{kSurfaceMapWidth, kSurfaceMapHeight}));
    EXPECT_TRUE(std::ranges::all_of(Elevation(), [](std::int8_t v) { return v == 0; }));
}

// The upper bounds are inclusive: -40 still takes entry 0 and 100 still takes entry 1, one degree
// more takes the next.
TEST(SurfaceTables, TemperaturesChooseTheirEntries) {
    const struct {
        int temperature;
        int entry;
    } cases[] = {{-41, 0}, {-40, 0}, {-39, 1}, {100, 1}, {101, 2}, {900, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(SurfaceTableEntry(c.temperature), c.entry) << c.temperature;
}

/// A visit with tables of its own making.
struct Painting {
    // The colour bytes begin with the first and the last colour index, followed by three six-bit
    // components for each colour. {10, 12, ...} with nine more bytes therefore holds colours 10,
    // 11 and 12.
    explicit Painting(std::vector<std::uint8_t> colours, std::vector<std::uint8_t> translate,
                      const PlanetTypeRow& row = kOolite)
        : row(row) {
        colourTable = StringTable_Alloc(1);
        StringEntry_Set(colourTable, 0, colours.size(), colours.data());
        visit.colorEntry = StringTable_First(colourTable);
        // The parameter hides the member of the same name, so this-> is needed to point at the
        // copy that lives as long as the painting.
        visit.surface.typeRow = &this->row;
        levels = std::move(translate);
        // Six bytes come before the 256 levels, so a usable table has at least 262. A shorter one
        // leaves the pointer null. The levels are moved into the member first, because the pointer
        // goes into that vector.
        visit.translateData = levels.size() >= 262 ? levels.data() + 6 : nullptr;
        frame = FrameSet_New({FrameSetFlag::Pixmap}, 4, 1, 1);
    }
    ~Painting() {
        StringTable_Destroy(colourTable);
        FrameSet_Destroy(frame);
        PGX_DrainDrawQueue();
    }
    // Needs four cells, one for each pixel of the 4 by 1 frame. Pixels that the painter skips keep
    // what the frame held before.
    std::vector<Color> Paint(std::vector<std::int8_t> cells) {
        PaintTopography(visit, FrameSet_FirstFrame(frame), {cells, 4, 1});
        return Pixels(FrameSet_FirstFrame(frame));
    }
    PlanetTypeRow row;
    StringTable* colourTable;
    std::vector<std::uint8_t> levels;
    SystemVisit visit;
    FrameSet* frame;
};

// Makes a table of full length: six zero bytes, then 256 levels of one value.
std::vector<std::uint8_t> Levels(std::uint8_t fill) {
    std::vector<std::uint8_t> levels(262, fill);
    std::fill_n(levels.begin(), 6, 0);
    return levels;
}

TEST(PaintTopography, SixBitComponentsWidenAndLevelsTakeTheTypesOffset) {
    const HeadlessGraphics graphics;
    auto levels = Levels(10);
    levels[6 + 150] = 11; // elevation 0 of oolite
    levels[6 + 255] = 12;
    levels[6 + 0] = 10;
    Painting painting{{10, 12, 0, 0, 0, 32, 32, 32, 63, 63, 63}, levels};
    // Elevation 0 reads level 150, which is 11, the grey. 127 gives 277, clamped to 255, which is
    // 12, white. -128 gives 22, which is 10, black. 105 reaches 255 without the clamp.
    const auto pixels = painting.Paint({0, 127, -128, 105});
    // A component of 32 widens to 132, not to the 128 of a plain shift by two, and 63 reaches the
    // full 255.
    EXPECT_EQ(pixels[0], (Color{132, 132, 132}));
    EXPECT_EQ(pixels[1], (Color{255, 255, 255})) << "127 + 150 is clamped to 255";
    EXPECT_EQ(pixels[2], (Color{0, 0, 0})) << "-128 + 150";
    EXPECT_EQ(pixels[3], (Color{255, 255, 255}));
}

TEST(PaintTopography, AGasGiantReadsItsCellsUnsigned) {
    const HeadlessGraphics graphics;
    auto levels = Levels(10);
    // The cell -32 is 224 as an unsigned byte and is used as the index directly, without the
    // offset a solid world adds. Level 11 is the second colour, red.
    levels[6 + 224] = 11;
    Painting painting{{10, 11, 0, 0, 0, 63, 0, 0}, levels, kGasGiant};
    EXPECT_EQ(painting.Paint({-32, 0, 0, 0})[0], (Color{255, 0, 0}));
}

TEST(PaintTopography, ShortTablesAndStrayIndexesLeaveCellsUnpainted) {
    const HeadlessGraphics graphics;
    auto levels = Levels(10);
    levels[6 + 150] = 40; // beyond the colour entry
    Painting stray{{10, 10, 63, 63, 63}, levels};
    const auto pixels = stray.Paint({0, 1, 1, 1});
    EXPECT_EQ(pixels[0], (Color{0, 0, 0}));
    EXPECT_EQ(pixels[1], (Color{255, 255, 255}));
    // 100 bytes are fewer than 262, so translateData is null and nothing is painted.
    Painting shortTable{{10, 10, 63, 63, 63}, std::vector<std::uint8_t>(100, 10)};
    EXPECT_EQ(shortTable.Paint({1, 1, 1, 1})[1], (Color{0, 0, 0}));
    // Level 15 lies inside the claimed range of 10 to 20 but past the bytes that are there, so a
    // check of the range alone would read beyond the entry.
    Painting shortColours{{10, 20, 63, 63, 63}, Levels(15)}; // claims 11 colours, holds one
    EXPECT_EQ(shortColours.Paint({1, 1, 1, 1})[1], (Color{0, 0, 0}));
}

/// A binary table file of these records.
std::string BinaryTable(const std::vector<std::string>& records) {
    std::string bytes;
    // Appends four bytes, the highest first, whatever the byte order of the machine.
    const auto word = [&bytes](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(value >> shift);
    };
    // Three words lead, the second being the number of records. Then come the lengths of all
    // records and after them their bytes, unpadded. One record of one byte makes 4 * 4 + 1 = 17
    // bytes.
    word(0xFFFFFFFF);
    word(static_cast<std::uint32_t>(records.size()));
    word(0);
    for (const std::string& record : records)
        word(static_cast<std::uint32_t>(record.size()));
    for (const std::string& record : records)
        bytes += record;
    return bytes;
}

TEST_F(OrbitedBody, TablesThatCannotBePaintedCountAsMissing) {
    const std::string levels(262, '\x05');
    const std::string shortLevels(261, '\x05');
    // Colour 5 alone, in white; the level tables hold nothing but 5, so the whole entries fit
    // together.
    const std::string colours = "\x05\x05\x3F\x3F\x3F";
    const struct {
        const char* what;
        std::string colourFile;
        std::string levelFile;
        int temperature;
        int entry; ///< The entry of both tables that is used, or -1 for none.
    } cases[] = {
        {"whole tables", BinaryTable({"a", colours, "c"}), BinaryTable({"a", levels, "c"}), 20, 1},
        {"one entry for every temperature", BinaryTable({colours}), BinaryTable({levels}), 200, 0},
        {"a translate entry one level short", BinaryTable({colours}), BinaryTable({shortLevels}), 20, -1},
        {"an empty translate entry", BinaryTable({colours}), BinaryTable({""}), -50, -1},
        {"damaged files", "junk", std::string(3, '\xFF'), 20, -1},
    };
    // This test calls LoadSurfaceTables without Build, so it has to set the row itself. The planet
    // keeps type 0, for which the oolite resource names are defined.
    type_ = kOolite;
    visit.surface.typeRow = &type_;
    Res_define("planet.oolite.colortable", "BINTAB:colours.bin");
    Res_define("planet.oolite.translatetable", "BINTAB:levels.bin");
    // 20 degrees choose entry 1 of three. 200 degrees would choose entry 2, but a table with a
    // single entry falls back to entry 0. An unusable translate entry must leave translateData
    // null.
    for (const auto& c : cases) {
        game.config.write("colours.bin", c.colourFile);
        game.config.write("levels.bin", c.levelFile);
        visit.surface.temperature = static_cast<std::int16_t>(c.temperature);
        LoadSurfaceTables(visit, planet);
        EXPECT_EQ(visit.translateData != nullptr, c.entry >= 0) << c.what;
        if (c.entry >= 0 && visit.translateData != nullptr) {
            EXPECT_EQ(visit.translateData, StringEntry_Bytes(visit.translateEntry).data() + 6) << c.what;
            EXPECT_EQ(StringEntry_Index(visit.translateEntry), c.entry) << c.what;
            EXPECT_EQ(StringEntry_Index(visit.colorEntry), c.entry) << c.what;
        }
        // Releases the tables of this case before the next one overwrites both files.
        FreeOrbitSurface(visit);
    }
}

/// Writes the surfaces and spheres of a few worlds as pictures, when asked where to.
TEST_F(OrbitedBody, PicturesOfSurfacesAndSpheres) {
    // Without the variable the worlds are still built and their spheres checked; only the writing
    // is skipped.
    const char* folder = std::getenv("VANTREL_PICTURE_DIR");
    const struct {
        const char* name;
        PlanetTypeRow row;
        std::uint8_t type;
    } worlds[] = {{"quasidegenerate", kQuasidegenerate, 2},
                  {"oolite", kOolite, 0},
                  {"bluegas", kGasGiant, 50},
                  {"oolite_shielded", kOolite, kShieldedBody}};
    for (const auto& world : worlds) {
        for (const int temperature : {-100, 20, 300}) {
            Build(world.row, world.type, temperature);
            const auto map = Pixels(visit.orbit.mapImage);
            const auto sphere = Pixels(Frame_AtIndex(visit.orbit.sphereFrames, Spin.currentFrame));
            EXPECT_EQ(sphere[0].a, 0) << "the corner is off the disc";
            // Row 37, column 37 is in the middle of the sphere, which must be opaque.
            EXPECT_EQ(sphere[37 * kSphereSize + 37].a, 255);
            if (folder == nullptr)
                continue;
            const std::string stem = std::string{folder} + "/" + world.name + "_" + std::to_string(temperature);
            EXPECT_TRUE(WritePngFile(stem + "_map.png", map, kSurfaceMapWidth, 2));
            EXPECT_TRUE(WritePngFile(stem + "_sphere.png", sphere, kSphereSize, 4));
            // Gas giants and shielded worlds have no large map, and only the shielded one has a
            // glow, so both pointers are tested before use.
            if (visit.orbit.largeMapImage != nullptr) {
                EXPECT_TRUE(WritePngFile(stem + "_large.png", Pixels(visit.orbit.largeMapImage), kLargeMapWidth));
            }
            if (visit.orbit.shieldGlow != nullptr) {
                EXPECT_TRUE(WritePngFile(stem + "_glow.png", Pixels(visit.orbit.shieldGlow), kGlowSize, 4));
            }
        }
    }
}

} // namespace
