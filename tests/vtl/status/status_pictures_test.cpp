// Draws the status column and the frame around it in each of its looks. With VANTREL_PICTURES naming a folder, each
// screen is also written there as a PNG file, for a person to look at.

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/frame.h"
#include "support/options.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/vtl/status/status_fixture.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/outfit_gauges.h"
#include "vtl/status/screen_frame.h"
#include "vtl/status/status_line.h"
#include "vtl/status/status_titles.h"

namespace {

using enum FlagshipModule;

// Does nothing unless the environment names a folder, so an ordinary run writes no files. The
// folder must exist already, since only the file is created; a write that fails also fails the
// test and shows the path.
void WritePicture(const std::string& name) {
    const char* folder = std::getenv("VANTREL_PICTURES");
    if (folder == nullptr)
        return;
    const std::vector<Color> pixels = ScreenPixels(kWholeScreen);
    std::vector<png_byte> rgb;
    for (const Color color : pixels)
        rgb.insert(rgb.end(), {color.r, color.g, color.b});
    // The pixels are packed as three bytes each with no padding between rows. The row stride of 0
    // in the call below lets libpng work out the row length from the width and the format, and a
    // result of 0 means failure.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = ScreenWidth;
    image.height = ScreenHeight;
    image.format = PNG_FORMAT_RGB;
    const std::string path = std::string{folder} + "/" + name + ".png";
    EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr), 0) << path;
}

/// A flagship well into the game: many modules, a full escort, some cargo and landers.
void FitOutFlagship() {
    auto& flagship = GameState.flagship;
    constexpr std::array<FlagshipModule, 16> kModules{StorageBay,    FuelTank,       CrewPodModule,   CrewPodModule,
                                                      LargeFuelTank, StorageBay,     RechargerModule, GeneratorModule,
                                                      StorageBay,    TrackingModule, DefenceModule,   FuelTank,
                                                      CrewPodModule, GunModule3,     GunModule2,      GunModule1};
    flagship.moduleSlots = kModules;
    std::ranges::fill(flagship.driveSlots, DriveUnit);
    std::ranges::fill(flagship.jetSlots, JetUnit);
    flagship.crew = 137;
    flagship.fuel = 17350;
    flagship.cargoTotal = 1180;
    flagship.landers = 7;
    flagship.resourceUnits = 48210;
    // The remainder walks through race numbers 0 to 13 and starts again at 0 if there is room for
    // more escorts. The ships stay in the escort queue until the test empties it.
    for (int race = 0; race < kMaxEscorts; ++race)
        CloneRaceShip(static_cast<Race>(race % 14), GameState.global.escortQueue);
}

class StatusPictures : public StatusTest {
protected:
    /// Draws the screen and checks that this look differs from the one before.
    void Show(const std::string& name, const std::function<void()>& more = {}) {
        // The common parts are drawn first and the extra drawing last, so whatever a look adds
        // lies on top and is part of both the picture and the comparison.
        DrawScreenFrame();
        DrawStarCoordinates({1752, 1450});
        DrawFlagshipMessage(nullptr);
        if (more)
            more();
        // Written before the check, so that a look that fails the comparison can still be seen in
        // the folder.
        WritePicture(name);
        std::vector<Color> shown = ScreenPixels(kWholeScreen);
        // Each look is compared only with the one just before it, so the order of the Show calls
        // matters: two equal looks with another between them would pass.
        EXPECT_NE(shown, previous) << name;
        previous = std::move(shown);
    }

    // Empty before the first Show, so the first screen differs from it as soon as it has a pixel.
    std::vector<Color> previous;
};

// Each step changes a few settings and shows the screen again. State carries over from one look to
// the next: the fitted-out flagship, for example, stays in all the later pictures.
TEST_F(StatusPictures, EveryLookOfTheColumnIsDrawn) {
    // These two options are globals that outlive the fixture, so they are put back further down,
    // before the last look is drawn.
    const PresentationStyle lettering = opt_textgradients;
    const PresentationStyle menus = opt_textmenu;
    EXPECT_EQ(Frame_Count(FlagshipStatusFrame), 23);
    EXPECT_EQ(Frame_Count(FontGradientFrame), 6);
    ActivityWord = Activity{ActivityCode::Hyperspace};
    Show("new-game-date");
    FitOutFlagship();
    Show("fitted-out-date");
    SetStatusLineMode(StatusLineMode::ResourceUnits);
    Show("fitted-out-units", [] { DrawFlagshipName(false); });
    SetState(State::FlagshipRefit, kRefitUnderWay);
    Show("refit-text-menus");
    opt_textmenu = PresentationStyle::ThreeDo;
    Show("refit-icon-menus");
    // The refit has to end here, or its text could still take the place of the credit in the next
    // look.
    SetState(State::FlagshipRefit, 0);
    SetStatusLineMode(StatusLineMode::TradeCredit);
    // Put together as a high and a low byte, the two values make 0x3039, which is 12345: five
    // different digits to look at.
    SetState(State::CreditLow, 0x39);
    SetState(State::CreditHigh, 0x30);
    Show("trade-credit");
    opt_textgradients = PresentationStyle::ThreeDo;
    SetStatusLineMode(StatusLineMode::Date);
    Show("plain-lettering", [] { DrawFlagshipName(false); });
    // From here on the last look is drawn with the options that the test began with.
    opt_textgradients = lettering;
    opt_textmenu = menus;
    Show("outfit-statistics", [] {
        DrawFlagshipStatistics();
        DrawFlagshipMessageAt(GameText(GameString::OutOfFuel), -1, -1, {});
    });
    // Gives back the escorts that FitOutFlagship queued.
    ResetLinkPool(GameState.global.escortQueue);
    // The drawing calls may switch contexts while they work, but must leave the space context
    // current when they are done.
    EXPECT_EQ(CurrentContext, SpaceContext);
}

// Measures the longest texts with the font they are drawn in, without drawing them. The numbers
// are filled up to their widest, such as 65535 for a 16-bit credit, so that shorter values fit as
// well.
TEST_F(StatusPictures, EveryTextFitsItsBox) {
    const struct {
        std::string text;
        Font* font;
        // The width of the box, in the same unit as TextWidth. A text exactly as wide as its box
        // still passes.
        int room;
    } cases[] = {
        {"COMMANDER", TinyFont, 58},
        {GameText(GameString::FuelLabel), TinyFont, 26},
        {GameText(GameString::CrewLabel), TinyFont, 26},
        {GameText(GameString::StatusColumnTitle), TinyFont, 58},
        {GameText(GameString::DefaultShipName), ZarnithFont, 60},
        {GameText(GameString::DefaultCommanderName), TinyFont, 58},
        {"999999 " + std::string{GameText(GameString::ResourceUnitsUnit)}, TinyFont, 60},
        {"65535 " + std::string{GameText(GameString::TradeCreditUnit)}, TinyFont, 60},
        {std::string{GameText(GameString::RefitUnderWay)} + " " + GameText(GameString::ResourceUnitsUnit), TinyFont,
         60},
        {"\u221E " + std::string{GameText(GameString::ResourceUnitsUnit)}, TinyFont, 60},
        {"999.9 : 999.9", TinyFont, 55},
        {GameText(GameString::StarbaseTitle), TinyFont, 55},
        {GameText(GameString::HyperspaceName), TinyFont, ScreenWidth - 149 - 5},
        {GameText(GameString::QuasispaceName), TinyFont, ScreenWidth - 149 - 5},
        {GameText(GameString::OutOfFuel), TinyFont, ScreenWidth - 149 - 5},
        {GameText(GameString::AutopilotEngaged), TinyFont, ScreenWidth - 149 - 5},
    };
    for (const auto& c : cases)
        EXPECT_LE(TextWidth(c.text, c.font), c.room) << c.text;

    std::array<char, 64> date{};
    // Month names differ in width, so all twelve are tried, with a day of two digits.
    for (int month = 1; month <= 12; ++month) {
        FormatGameDate(date, month, 28, 2155);
        EXPECT_LE(TextWidth(date.data(), TinyFont), 60) << date.data();
        // Question marks in the result would mean that the month found no name.
        EXPECT_EQ(std::string_view{date.data()}.find("??"), std::string_view::npos);
    }
    for (int label = 0; label < 4; ++label) {
        // Six slots share the width that is left after 78, and the division rounds down, so the
        // limit is never too generous.
        EXPECT_LE(TextWidth(GameText(GameString::FirstWeaponSlotLabel, label), ZarnithFont), (ScreenWidth - 78) / 6);
        EXPECT_LE(TextWidth(GameText(GameString::FirstShipStatisticLabel, label), ZarnithFont), 90);
    }
    // Here the limit is a count of bytes, at most seven, and not a drawn width.
    for (int name = 0; name < 5; ++name)
        EXPECT_LE(std::string_view{GameText(GameString::FirstWeaponName, name)}.size(), 7U);
}

} // namespace
