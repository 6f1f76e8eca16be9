/*
 * Runs reports against a scripted player and reads the map window's pixels to see what was typed,
 * skipped and restored. The steps are queued before the report starts and take effect while it
 * types and waits for keys, so the callbacks see the screen midway. Pure green pixels stand for
 * letters, and the queue is drained before each reading so that pending drawing is counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/core_content.h"
#include "vtl/planets/orbit/orbit_layout.h"
#include "vtl/planets/scan/planet_report.h"
#include "vtl/planets/scan/scan_context.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"

namespace {

class ReportScreen : public ScreenTest {
protected:
    ReportScreen() { LoadSystemGraphics(); }
    ~ReportScreen() override {
        // The type helper leaves the scan context alive after its text ends, so it is freed here.
        FreeScanContext();
        UnloadSystemGraphics();
    }

    /// Types the text in the map window, in the tiny font, with the player's keys meanwhile.
    void type(const std::string& text) {
        MutexGuard graphics{GraphicsMutex};
        ContextScope context{GetScanContext()};
        Context_SetFont(TinyFont);
        // The length passed is the byte count, which equals the number of characters only because
        // the text is plain ASCII.
        TypeReport(text, static_cast<int>(text.size()), nullptr);
    }

    static std::vector<Color> MapWindow() { return ScreenPixels(kMapWindowClip); }
    static int Count(const std::vector<Color>& pixels, Color color) {
        return static_cast<int>(std::ranges::count(pixels, color));
    }
};

TEST_F(ReportScreen, AKeyShowsTheRestOfThePageAtOnceAndTheNextKeyEndsIt) {
    const std::string text = "Beneath the ice lie the halls of a people long gone. Their doors stand open.";
    int lettersWhenSkipped = 0;
    player.wait(1000).then([&] {
        PGX_DrainDrawQueue();
        lettersWhenSkipped = Count(MapWindow(), {0, 255, 0});
    });
    player.tap(SDLK_RETURN).wait(500).then([&] {
        PGX_DrainDrawQueue();
        const auto pixels = MapWindow();
        EXPECT_GT(lettersWhenSkipped, 0) << "typing had begun";
        // The second reading comes after half the first wait again, so a steady pace would give
        // roughly one and a half times the pixels. More than double means the key filled in the
        // page.
        EXPECT_GT(Count(pixels, {0, 255, 0}), 2 * lettersWhenSkipped) << "the rest came at once";
        EXPECT_GT(Count(pixels, kBlack), 0);
    });
    player.wait(500).tap(SDLK_RETURN);
    const Ticks took = TicksOf([&] { type(text); });
    EXPECT_LT(took, 3 * kTicksPerSecond) << "the page ended on the second key";
}

TEST_F(ReportScreen, AShownReportLeavesTheMapWindowAsItWas) {
    SystemVisit visit;
    // ShowReport gets its font and text through the current visit, so both are placed there first.
    visit.reportFont = TinyFont;
    CurrentSystem = &visit;
    const std::string text = "A vault lies open here.";
    StringTable* table = StringTable_Alloc(1);
    // The extra byte keeps the terminating null in the entry.
    StringEntry_Set(table, 0, text.size() + 1, text.c_str());
    visit.report = StringTable_First(table);
    // A colour used by neither the letters nor the black behind them, so that each restored pixel
    // can be counted.
    const Color ground{40, 60, 90};
    {
        MutexGuard graphics{GraphicsMutex};
        ContextScope context{GetScanContext()};
        ClearToColor(ground);
    }
    // With no context left, ShowReport has to make its own, which the check at the end expects to
    // be gone again.
    FreeScanContext();
    PGX_DrainDrawQueue();
    bool typed = false;
    player.wait(300).then([&] {
        PGX_DrainDrawQueue();
        typed = std::ranges::count(MapWindow(), Color{0, 255, 0}) > 0;
    });
    // The first key completes the page and the second ends it; with only one, the report would go
    // on waiting.
    player.tap(SDLK_RETURN).wait(300).tap(SDLK_RETURN);
    {
        MutexGuard graphics{GraphicsMutex};
        ShowReport(nullptr);
    }
    PGX_DrainDrawQueue();
    EXPECT_TRUE(typed);
    const auto after = MapWindow();
    EXPECT_EQ(std::ranges::count(after, ground), static_cast<long>(after.size())) << "what the report covered is back";
    bool made = false;
    GetScanContext(&made);
    // The flag is true only when the call had to create the context.
    EXPECT_TRUE(made) << "the context that the report made for itself is gone";
    StringTable_Free(table);
    // The visit is local and dies with this body, before the fixture's destructor runs, so the
    // global must not keep pointing to it.
    CurrentSystem = nullptr;
}

} // namespace
