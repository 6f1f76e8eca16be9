/*
 * Sets up and takes down a new game for the status tests and gives them helpers that read pixels
 * back and measure text. The graphics lock is taken as the last step of the constructor and held
 * through the test body; the destructor lets it go before it frees the status pictures.
 */
#include "tests/vtl/status/status_fixture.h"

#include <algorithm>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/graphics_lock.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "vtl/core_content.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/game_state.h"
#include "vtl/status/status_line.h"

StatusTest::StatusTest() {
    InitNewGameState();
    GameState.global.clock = {.day = 17, .month = 2, .year = 2155};
    SetStatusLineMode(StatusLineMode::Date);
    Mutex_Lock(GraphicsMutex);
}

StatusTest::~StatusTest() {
    Mutex_Unlock(GraphicsMutex);
    FreeStatusGraphics();
}

std::vector<Color> StatusTest::ColumnPixels(const Rect& area) {
    return ScreenPixels({area.corner + Point{ScreenWidth - kStatusStripWidth, 0}, area.extent});
}

bool StatusTest::Shows(const std::vector<Color>& pixels, Color color) {
    return std::ranges::find(pixels, color) != pixels.end();
}

// The font that was set before comes back before the return, so measuring a text leaves the screen
// context's font as it was.
int StatusTest::TextWidth(std::string_view text, Font* font) {
    const ContextScope screen{ScreenContext};
    Font* const old = Context_SetFont(font);
    TextRecord record{{}, text};
    Rect bounds{};
    Font_TextRect(record, bounds);
    Context_SetFont(old);
    return bounds.extent.width;
}
