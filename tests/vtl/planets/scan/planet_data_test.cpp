/*
 * Checks how a planet's surface data turn into text, both as the labelled lines of the text layout
 * and as the shorter figures that go with icons, and how a planet type becomes a title. The
 * fixture holds one SurfaceInfo that tests alter between readings. The text is made afresh from it
 * at each reading, so a changed field shows at once.
 */
#include "vtl/planets/scan/planet_data.h"

#include <gtest/gtest.h>

#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/starsystem/system_visit.h"

namespace {

TEST(PlanetData, HundredthsKeepTwoPlacesBelowTenAndOneFromTenOn) {
    // Further digits are cut, not rounded: 123456 hundredths are 1234.56 and show as 1234.5.
    const struct {
        long value;
        const char* text;
    } cases[] = {{0, "0.00u"}, {1, "0.01u"}, {999, "9.99u"}, {1000, "10.0u"}, {70733, "707.3u"}, {123456, "1234.5u"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatHundredths("u", c.value), c.text) << c.value;
}

/// The data as the text layout shows them, with the content's labels and units.
class PlanetDataLines : public testing::Test {
protected:
    // The leading :: reaches the function, since inside this class the bare name means the class
    // itself.
    std::string value(int figure) const { return ::PlanetDataLines(info)[static_cast<std::size_t>(figure)].value; }

    HeadlessGame game;
    // Chosen so that several figures come out as exactly one unit: 512 of orbit distance, 50 of
    // atmosphere, 240 of day length, and 100 each of density and radius.
    SurfaceInfo info{.axialTilt = -23,
                     .tectonics = 2,
                     .weather = 0,
                     .density = 100,
                     .radius = 100,
                     .gravity = 0,
                     .temperature = -40,
                     .dayLength = 240,
                     .atmosphere = 50,
                     .orbitDistance = 512};
};

// Follows the order of the labelled lines and is unscoped, so its names serve directly as indexes.
enum Figure { Orbit, Atmosphere, Temperature, Weather, Tectonics, Mass, Radius, Gravity, Day, Tilt };

TEST_F(PlanetDataLines, ReadAsTheWorldIs) {
    EXPECT_EQ(value(Orbit), "1.00AU");
    EXPECT_EQ(value(Atmosphere), "1.00atm");
    EXPECT_EQ(value(Temperature), "-40\u00B0 c");
    // Weather and tectonics are stored from zero and shown from one.
    EXPECT_EQ(value(Weather), "Class 1");
    EXPECT_EQ(value(Tectonics), "Class 3");
    EXPECT_EQ(value(Mass), "1.00e");
    EXPECT_EQ(value(Radius), "1.00e");
    EXPECT_EQ(value(Gravity), "0.01g"); // never shown as nothing at all
    EXPECT_EQ(value(Day), "1.00days");
    EXPECT_EQ(value(Tilt), "23\u00B0");
}

TEST_F(PlanetDataLines, LargeWorldsKeepTheirMassAndAirlessOnesTheirCalm) {
    info.density = 21;
    // Mass in hundredths is density times the radius cubed, over a million: 21 * 3368254499 /
    // 1000000 gives 70733, shown as 707.3.
    info.radius = 1499; // whose cube does not fit 31 bits
    info.atmosphere = 0;
    EXPECT_EQ(value(Mass), "707.3e");
    EXPECT_EQ(value(Atmosphere), "Vacuum");
    // The stored weather is still 0, which reads "Class 1" under air; the missing atmosphere
    // overrides it.
    EXPECT_EQ(value(Weather), "None");
    info.density = 600; // a dense giant overflows 32 bits
    EXPECT_EQ(value(Mass), "20209.5e");
    info.radius = 1;
    // The division now gives 0, and the text shows the smallest figure, 0.01, instead.
    info.density = 1;
    EXPECT_EQ(value(Mass), "0.01e");
}

TEST_F(PlanetDataLines, GasGiantsHaveCrushingAirAndNoTectonics) {
    // The highest 16-bit value marks a gas giant, and it also hides the stored tectonics of 2.
    info.atmosphere = 65535;
    EXPECT_EQ(value(Atmosphere), "Crushing");
    EXPECT_EQ(value(Tectonics), "None");
    const auto figures = PlanetDataFigures(info);
    EXPECT_EQ(figures[Atmosphere], "\u221E");
    EXPECT_EQ(figures[Tectonics], "0");
    EXPECT_EQ(figures[Weather], "<1>");
    EXPECT_EQ(figures[Orbit], "1.00\u2641");
    EXPECT_EQ(figures[8], "23\u00B0"); // the icons show tilt before day
    EXPECT_EQ(figures[9], "1.00\u2641");
}

TEST_F(PlanetDataLines, TitlesNameTheKindOfWorld) {
    PlanetRecord body{.type = 17};
    EXPECT_EQ(PlanetDataTitle(body), "Noble World");
    body.type = 0x80 | 17; // shielded
    EXPECT_EQ(PlanetDataTitle(body), "Noble World");
    body.type = 52;
    EXPECT_EQ(PlanetDataTitle(body), "Gas Giant");
}

} // namespace
