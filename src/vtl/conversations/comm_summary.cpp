/*
 * Copies the turn's speech pages into wrapped lines, then shows them a screen at a time until the
 * player leaves the last one. The lines are gathered once, before the input loop starts; from then
 * on SummaryFrame draws the first screen and answers key presses, and the count of lines already
 * shown decides between a further screen and the end. On the way out the subtitle is marked as
 * changed, so that the picture is painted again.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/graphics_lock.h"
#include "sound/speech/speech_track.h"
#include "support/clock.h"
#include "support/utf8.h"
#include "vtl/controls.h"
#include "vtl/conversations/comm_screen_state.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/word_wrap.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

// A pager over all that the alien said in this turn, in small print over the picture.

namespace {

constexpr int kLineHeight = 8;
constexpr int kSummaryWrap = ScreenWidth - 82;
// One row is held back for the notice that more follows, which stands just under the text. A
// ScreenHeight of 240, for example, would give 105 / 8 - 1 = 12 lines, with the notice at 104 in
// an area 107 high.
constexpr int kSummaryLines = (ScreenHeight - 135) / kLineHeight - 1;
constexpr Rect kSummaryArea{{0, 0}, {kPictureWidth, ScreenHeight - 133}};
constexpr Ticks kPagerWait = 42;
constexpr std::size_t kMoreLineSize = 80;

/// Every line of the turn's pages, wrapped as they will show.
std::vector<std::string> SummaryLines() {
    std::vector<std::string> lines;
    MutexGuard graphics{GraphicsMutex};
    ContextScope comm{CommScreen.commContext};
    Context_SetFont(TinyFont);
    for (const TrackChunk* page = GetFirstTrackPage(); page != nullptr; page = GetNextTrackPage(page)) {
        const char* text = GetTrackPageText(page);
        if (text == nullptr)
            continue;
        TextRecord line{.text = text};
        for (;;) {
            std::string_view next;
            const bool ended = FitTextWidth(line, next, kSummaryWrap);
            // The count is in characters, not bytes, so the end is found by stepping through the
            // UTF-8 text; a negative count is taken as zero.
            const char* end = Utf8_Skip(line.text.data(), static_cast<std::size_t>(std::max<int>(line.count, 0)));
            lines.emplace_back(line.text.data(), end);
            // An empty rest ends the page as well, so no blank line follows its last words.
            if (ended || next.empty())
                break;
            line.text = next;
        }
    }
    return lines;
}

struct Pager {
    bool (*inputFunc)(Pager& pager);
    std::vector<std::string> lines;
    std::size_t shown = 0; ///< Lines on earlier screens.
    bool drawn = false;
};

void DrawSummaryScreen(Pager& pager) {
    MutexGuard graphics{GraphicsMutex};
    ContextScope comm{CommScreen.commContext};
    DrawBatch batch;
    Context_SetFgColor(kSummaryBackColor);
    Draw_FilledRect(kSummaryArea);
    Context_SetFont(TinyFont);
    Context_SetFgColor(kSummaryTextColor);
    int y = kLineHeight;
    int count = 0;
    for (; pager.shown < pager.lines.size() && count < kSummaryLines; ++pager.shown, ++count, y += kLineHeight)
        Font_DrawText({.baseline = {2, y}, .text = pager.lines[pager.shown]});
    if (pager.shown < pager.lines.size()) {
        std::array<char, kMoreLineSize> more{};
        std::snprintf(more.data(), more.size(), "%s%s%s", "·", GameText(GameString::CommSummaryMore), "·");
        Context_SetFgColor(kSummaryMoreColor);
        Font_DrawText({.baseline = {kPictureWidth / 2, y}, .text = more.data(), .align = TextAlign::Center});
    }
}

bool SummaryFrame(Pager& pager) {
    if (ActivityWord.has(ActivityFlag::Abort))
        return false;
    if (!pager.drawn) {
        pager.drawn = true;
        DrawSummaryScreen(pager);
        return true;
    }
    if (MenuKeys.any(MenuKey::Select, MenuKey::Cancel, MenuKey::Right)) {
        // Drawing has already moved the position past the lines on screen, so reaching the size
        // means that the last screen is up. With 30 lines at 12 a screen it goes 12, 24, 30, and
        // the third press leaves.
        if (pager.shown >= pager.lines.size())
            return false;
        DrawSummaryScreen(pager);
        return true;
    }
    Thread_Sleep(kPagerWait);
    return true;
}

} // namespace

void ShowConversationSummary() {
    Pager pager{.inputFunc = SummaryFrame, .lines = SummaryLines()};
    RunInputLoop(pager, PendingInput::Discard);
    // The picture comes back with the next step of the animations.
    CommScreen.subtitle.changed = true;
}
