// The groups of a system as the system view flies them, with the real content. With VANTREL_PICTURES naming a folder,
// the view is also written there as PNG files, for a person to look at.

#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <string>

#include "support/options.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/battle/engine/element.h"
#include "vtl/starsystem/system_exploration.h"
#include "vtl/starsystem/system_ships.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/starsystem/view_geometry.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr int kHomeStar = 82;
constexpr int kHomeWorld = 2;
constexpr std::uint8_t kDrone = 23;

void WritePicture(const std::string& name) {
    const char* folder = std::getenv("VANTREL_PICTURES");
    if (folder == nullptr)
        return;
    const std::vector<Color> pixels = ScreenPixels(kWholeScreen);
    std::vector<png_byte> rgb;
    for (const Color color : pixels)
        rgb.insert(rgb.end(), {color.r, color.g, color.b});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = ScreenWidth;
    image.height = ScreenHeight;
    image.format = PNG_FORMAT_RGB;
    const std::string path = std::string{folder} + "/" + name + ".png";
    EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr), 0) << path;
}

const Element* ShownGroupElement() {
    for (const Element& element : ElementQueue)
        if (element.elem_collision == GroupElementCollision && element.prim().kind == PrimKind::Stamp)
            return &element;
    return nullptr;
}

/// A new game that has just arrived in the home system.
class HomeSystemGroups : public ScreenTest {
protected:
    HomeSystemGroups() {
        InitNewGameState();
        CreateCalendar();
        opt_textmenu = PresentationStyle::Pc;
        CurrentStar = &StarCatalogue()[kHomeStar];
        ActivityWord = Activity{ActivityCode::SolarSystem};
    }
    ~HomeSystemGroups() override {
        UnloadSystemGraphics();
        CurrentStar = nullptr;
        DestroyCalendar();
        FreeGameQueues();
        PendingEngagement = 0;
    }

    static SystemGroup* Warden() {
        SystemGroup* group = GameState.global.systemGroupQueue.head;
        return group && group->race == kDrone ? group : nullptr;
    }
};

TEST_F(HomeSystemGroups, TheWardenDroneIsSeenOnlyInTheHomeWorldsViewAndComesForTheFlagshipThere) {
    Point dronePosition{};
    std::uint8_t droneSlot = 0;
    player.wait(300).then([&] {
        ASSERT_NE(Warden(), nullptr);
        EXPECT_EQ(Warden()->view, kHomeWorld + 1) << "it keeps to the home world";
        EXPECT_EQ(ShownGroupElement(), nullptr) << "and is not drawn in the outer view";
        droneSlot = Warden()->slot;
        WritePicture("home-outer-view");
        // The grace after a battle holds the touch off, so that the drone is seen to come first.
        SetState(State::TouchGraceFrames, 90);
        GameState.global.location.systemPosition = PlanetOrbitPoint(kHomeWorld);
    });
    // The view zooms in on the way, and then the planet is touched.
    player.wait(1500).then([&] {
        EXPECT_EQ(InnerViewPlanet(), kHomeWorld + 1);
        ASSERT_NE(Warden(), nullptr);
        EXPECT_NE(ShownGroupElement(), nullptr) << "the drone shows in the home world's view";
        EXPECT_EQ(Warden()->target, 0) << "it has seen the flagship and hunts it";
        dronePosition = {Warden()->x, Warden()->y};
        WritePicture("home-world-drone");
    });
    player.wait(500).then([&] {
        ASSERT_NE(Warden(), nullptr);
        EXPECT_NE(Point(Warden()->x, Warden()->y), dronePosition) << "it moves";
        WritePicture("home-world-drone-closer");
    });
    player.wait(30000).then([] { ActivityWord.set(ActivityFlag::Abort); });
    ExploreSolarSys();

    EXPECT_FALSE(ActivityWord.has(ActivityFlag::Abort)) << "the drone reached the flagship first";
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::StartEncounter));
    EXPECT_EQ(PendingEngagement, droneSlot);
    ASSERT_FALSE(GameState.global.encounterQueue.empty()) << "the drone's ships are met";
    EXPECT_EQ(static_cast<int>(GameState.global.encounterQueue.head->race), kDrone);
}

} // namespace
