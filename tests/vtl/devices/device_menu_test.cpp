// Plays the device list from a menu. With VANTREL_PICTURES naming a folder, the list is also written there as a PNG
// file, for a person to look at.

#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <string>

#include "graphics/color_map.h"
#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/graphics_lock.h"
#include "support/locks.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/devices/devices.h"
#include "vtl/game_strings.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// Takes the screen as it stands at the moment of the call, so the list must already be drawn. The
// folder has to exist, as libpng does not create it, and a failed write fails the running test.
void WritePicture(const std::string& name) {
    const char* folder = std::getenv("VANTREL_PICTURES");
    if (folder == nullptr)
        return;
    const std::vector<Color> pixels = ScreenPixels(kWholeScreen);
    std::vector<png_byte> rgb;
    for (const Color color : pixels)
        rgb.insert(rgb.end(), {color.r, color.g, color.b});
    png_image image{};
    // libpng refuses an image whose version field is not set to this constant.
    image.version = PNG_IMAGE_VERSION;
    image.width = ScreenWidth;
    image.height = ScreenHeight;
    image.format = PNG_FORMAT_RGB;
    const std::string path = std::string{folder} + "/" + name + ".png";
    // The row stride of 0 makes libpng work it out from width and format, so rgb must hold exactly
    // three bytes a pixel with no padding between rows.
    EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr), 0) << path;
}

/// A new game in hyperspace, with fuel to spare.
class DeviceMenu : public ScreenTest {
protected:
    DeviceMenu() {
        InitNewGameState();
        ActivityWord = Activity{ActivityCode::Hyperspace};
        GameState.flagship.fuel = 5000;
    }
    // CurrentSystem may still hold the address of a visit that lived in a test's body, so it is
    // cleared before another test can follow it.
    ~DeviceMenu() override {
        ActivityWord = PendingActivity = Activity{};
        CurrentSystem = nullptr;
        CurrentStar = nullptr;
        FreeGameQueues();
    }

    // Clears the other keys first, so that DeviceMenuInput sees exactly one key down.
    static void Press(MenuKey key) {
        MenuKeys = {};
        MenuKeys.down[static_cast<std::size_t>(key)] = true;
    }
};

// A device that acts also makes DoDeviceMenu answer false, so the pictures are compared to show
// that no list was drawn here.
TEST_F(DeviceMenu, WithNoDeviceTheListDoesNotOpenAndTheMenuIsNotRedrawn) {
    const std::vector<Color> before = Picture();
    EXPECT_FALSE(DoDeviceMenu());
    EXPECT_EQ(Picture(), before);
}

TEST_F(DeviceMenu, ARefusedDeviceKeepsTheListOpenAndOneThatActsClosesIt) {
    SetState(State::WayspinnerAboard, 1);
    SetState(State::BellOfTermsAboard, 1);
    // The keys are queued before the menu opens. Down moves from the Wayspinner to the bell, which
    // is refused because no Peltrane is aboard, and the list stays open. Up and Return then use
    // the Wayspinner, which takes 1000 of the 5000 fuel.
    player.wait(300).tap(SDLK_DOWN).wait(300).then([] { WritePicture("device-list"); });
    player.tap(SDLK_RETURN).wait(300).tap(SDLK_UP).wait(300).tap(SDLK_RETURN);
    EXPECT_FALSE(DoDeviceMenu()) << "the portal opening ends the flight's menu";
    EXPECT_EQ(GetState(State::OwnPortal), 1);
    EXPECT_EQ(GameState.flagship.fuel, 4000U);
    EXPECT_EQ(GetState(State::BellOfTermsAboard), 1) << "the refused bell stays aboard";
}

TEST_F(DeviceMenu, PagingKeepsTheShownRowsOnMultiplesOfFive) {
    for (const StateField bit :
         {State::WayspinnerAboard, State::TalkingPetAboard, State::BombAboard, State::SunDeviceAboard,
          State::BellOfTermsAboard, State::VandropeAboard, State::SpindleAboard, State::MaidensAboard,
          State::TizzekCasterAboard, State::NaddrinCasterAboard, State::UmbrithDeviceAboard, State::VaultKeyAboard})
        SetState(bit, 1);
    DeviceList list;
    list.count = static_cast<std::uint16_t>(ListOwnedDevices(list.ids));
    ASSERT_EQ(list.count, 12);
    // The state only points at the list, so the input function's changes to top can be read from
    // list directly.
    DeviceMenuState state{.inputFunc = DeviceMenuInput, .list = &list};
    const struct {
        MenuKey key;
        int current;
        int top;
    } steps[] = {
        {MenuKey::PageDown, 5, 5}, {MenuKey::PageDown, 10, 10}, {MenuKey::PageDown, 11, 10},
        {MenuKey::PageUp, 6, 5},   {MenuKey::Up, 5, 5},         {MenuKey::Left, 4, 0},
        {MenuKey::PageUp, 0, 0},   {MenuKey::Up, 0, 0},         {MenuKey::Right, 1, 0},
    };
    // The steps build on one another, each starting from the row the last one left. The top row is
    // the current one rounded down to a multiple of five: PageUp from 11 gives 6, and so top 5.
    // PageDown from 10 stops at 11, the last of the twelve, and Up at row 0 stays there.
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_TRUE(DeviceMenuInput(state));
        EXPECT_EQ(state.current, step.current) << static_cast<int>(step.key);
        EXPECT_EQ(list.top, step.top) << static_cast<int>(step.key);
    }
    WritePicture("device-list-first-page");
    // The key table is global, so the last key pressed must not stay down for the next test.
    MenuKeys = {};
}

TEST_F(DeviceMenu, EveryNameFitsItsRowOnTwoLines) {
    const ContextScope screen{ScreenContext};
    // The width depends on the font set in the context, so the small font is chosen before
    // measuring. The old one is put back at the end because the context outlives this test.
    Font* const old = Context_SetFont(TinyFont);
    for (int id = 0; id < kDeviceCount; ++id) {
        // A name is measured line by line, so the limit of 41 holds for each line and not for the
        // whole name.
        for (const std::string_view line : NameLines(GameText(GameString::FirstDeviceName, id))) {
            TextRecord record{{}, line};
            Rect bounds{};
            Font_TextRect(record, bounds);
            EXPECT_LE(bounds.extent.width, 41) << id << " " << line;
        }
    }
    Context_SetFont(old);
}

TEST_F(DeviceMenu, TheSunDeviceFlashesWhiteOverAnOrdinaryWorldAndNothingElseHappens) {
    SystemVisit visit;
    visit.star.moonCount = 2;
    for (PlanetRecord& planet : visit.planets)
        planet.parent = &visit.star;
    visit.listShown = visit.planets.data();
    // The body's parent is the star, which makes it a planet and not a moon, and the star is
    // simply the first in the catalogue.
    visit.currentBody = &visit.planets[1];
    visit.orbitRequested = 1;
    CurrentSystem = &visit;
    CurrentStar = &StarCatalogue()[0];
    ActivityWord = Activity{ActivityCode::SolarSystem};
    DeviceUse use;
    {
        // The device is used with the graphics lock held, and the inner block gives the lock back
        // before the results are checked.
        const MutexGuard graphics{GraphicsMutex};
        use = UseDevice(static_cast<int>(Device::SunDevice));
    }
    EXPECT_EQ(use, DeviceUse::UsedQuietly);
    EXPECT_EQ(CMap_GetFadeAmount(), kFadeAmountNormal) << "the screen fades back";
    EXPECT_FALSE(ActivityWord.has(ActivityFlag::StartEncounter));
    EXPECT_EQ(GetState(State::SylloxWaking), 0);
}

} // namespace
