/*
 * Draws two centred lines of text in one grey after another, forwards through the ramp to fade in
 * and backwards to fade out. FadeReportLines blocks its caller for the whole fade: it tests the
 * keys, draws, then sleeps until the next deadline. A fade out finishes by filling the boxes of
 * both lines with the panel's grey.
 */
#include "vtl/travel/encounter/report_lines.h"

#include <array>
#include <utility>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/font.h"
#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "vtl/battle/panel/panel_drawing.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/screen/screen_drawing.h"

namespace {

/// From the panel's own grey, in which text cannot be seen, to the darkest.
constexpr std::array<Color, 7> kFadeGreys{{
    kPanelGrey,
    {74, 74, 74},
    {66, 66, 66},
    {49, 49, 49},
    {41, 41, 41},
    {33, 33, 33},
    {24, 24, 24},
}};
constexpr int kDarkest = static_cast<int>(kFadeGreys.size()) - 1;
constexpr Ticks kFadeStep = 42;
constexpr Point kFirstLine{100, 45};
constexpr Point kSecondLine{100, 56};

void DrawLines(Point panel, const char* first, const char* second, Color color) {
    const DrawBatch batch;
    DrawPlainText({panel + kFirstLine, first, TextAlign::Center}, MicroFont, color);
    DrawPlainText({panel + kSecondLine, second, TextAlign::Center}, MicroFont, color);
}

/// The panel's grey over the lines' whole boxes: the soft edges of the letters would outlast a text drawn in it.
void EraseLines(Point panel, const char* first, const char* second) {
    Font* previous = Context_SetFont(MicroFont);
    const DrawBatch batch;
    for (const auto& [at, text] : {std::pair{kFirstLine, first}, std::pair{kSecondLine, second}}) {
        TextRecord line{panel + at, text, TextAlign::Center};
        // The negative inset grows the box by one on each side before it is filled; a line for
        // which no box is found is skipped.
        if (Rect box; Font_TextRect(line, box))
            FillRect(InsetRect(box, -1), kPanelGrey);
    }
    Context_SetFont(previous);
}

bool KeyPressed() {
    const MutexRelease testing{GraphicsMutex};
    return AnyKeyPressed();
}

} // namespace

void FadeReportLines(Point panel, const char* first, const char* second, ReportFade fade) {
    DiscardPendingInput();
    const bool in = fade == ReportFade::In;
    const int end = in ? kDarkest : 0;
    const int step = in ? 1 : -1;
    Ticks next = Time_Now();
    for (int grey = in ? 0 : kDarkest;; grey += step) {
        // A key moves on to the end grey, which is still drawn and held for one step before the
        // loop ends.
        if (grey != end && KeyPressed())
            grey = end;
        DrawLines(panel, first, second, kFadeGreys[static_cast<std::size_t>(grey)]);
        // Deadlines add up from the start time, so drawing time does not lengthen the fade: seven
        // greys take 7 * 42 = 294 ticks.
        next += kFadeStep;
        Thread_SleepUntil(next);
        if (grey == end)
            break;
    }
    if (!in)
        EraseLines(panel, first, second);
}
