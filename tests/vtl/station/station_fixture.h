#pragma once

#include <cstdlib>
#include <string>

#include "support/options.h"
#include "tests/graphics/fixtures/png_file.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/input_loop.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/station/station_menu.h"

/// A new game docked at the starbase, with menus as text lines. With VANTREL_PICTURES naming a folder, the screens
/// that a test names are written there as PNG files.
class StationTest : public ScreenTest {
protected:
    StationTest() {
        InitNewGameState();
        opt_textmenu = PresentationStyle::Pc;
        ActivityWord = Activity{ActivityCode::SolarSystem}.with(ActivityFlag::StartEncounter);
        SetState(State::TalkSite, kStarbaseSite);
    }
    ~StationTest() override {
        FreeGameQueues();
        FreeStatusGraphics();
        ActivityWord = Activity{};
        PendingActivity = Activity{};
    }

    static void WritePicture(const std::string& name) {
        if (const char* folder = std::getenv("VANTREL_PICTURES")) {
            EXPECT_TRUE(WritePngFile(std::string{folder} + "/" + name + ".png", Picture(), ScreenWidth, 2));
        }
    }

    /// Runs one of the station's screens as the starbase menu does, on a game thread.
    void RunScreen(bool (*screen)(StationMenuState&)) {
        PlayOnGameThread([screen] {
            StationMenuState state{.inputFunc = screen};
            RunInputLoop(state, PendingInput::Discard);
            if (state.music != nullptr)
                FreeMusic(state.music);
        });
    }
};
