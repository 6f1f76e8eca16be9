/*
 * Wraps the comm screen's text with FitTextWidth and draws it line by line. Replies and the
 * player's line go straight into the current context, in its font. A subtitle is drawn once into a
 * layer of its own, and later calls just stamp that layer until another text arrives or
 * ForgetSubtitleLayer is called. DrawLines serves both ways.
 */
#include "vtl/conversations/comm_text.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "support/utf8.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen_state.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/word_wrap.h"

namespace {

constexpr int kReplyWrap = ScreenWidth - 90;
constexpr int kLowestReplyBaseline = ScreenHeight - 13;
constexpr int kBulletGap = 8;
constexpr const char* kBullet = "•";
constexpr int kNoCharLimit = std::numeric_limits<int>::max();

int Leading() {
    int leading = 0;
    Context_GetFontLeading(leading);
    return leading;
}

int CountLines(std::string_view text, int width) {
    int lines = 0;
    TextRecord line{.text = text};
    for (;;) {
        std::string_view next;
        const bool ended = FitTextWidth(line, next, width);
        ++lines;
        if (ended || next.empty())
            return lines;
        line.text = next;
    }
}

/// Draws the lines from `baseline` on, one leading apart, and returns the last baseline.
template <class DrawLine>
int DrawLines(TextRecord line, int width, int budget, int leading, bool advanceFirst, DrawLine draw) {
    bool first = true;
    for (;;) {
        // With advanceFirst the given baseline lies one line above the text: from 100 with a
        // leading of 10, three lines stand at 110, 120 and 130, otherwise at 100, 110 and 120.
        if (!first || advanceFirst)
            line.baseline.y = static_cast<std::int16_t>(line.baseline.y + leading);
        first = false;
        std::string_view next;
        const bool ended = FitTextWidth(line, next, width, budget == kWholeText ? kNoCharLimit : budget);
        draw(line);
        if (budget != kWholeText) {
            // The extra one is for the space at which the line was broken: a budget of 40 less a
            // line of 25 leaves 14.
            budget = std::max(budget - line.count - 1, 0);
            if (budget == 0)
                return line.baseline.y;
        }
        if (ended || next.empty())
            return line.baseline.y;
        line.text = next;
    }
}

int DrawSubtitle(const TextRecord& text) {
    CommSubtitle& subtitle = CommScreen.subtitle;
    // The null test matters because an empty subtitle and a forgotten layer both hold null, and
    // the old contents of the layer must not pass for the empty text.
    if (subtitle.layerText == text.text.data() && subtitle.layerText != nullptr) {
        Draw_Stamp({{0, 0}, subtitle.layer});
        return subtitle.layerEnd;
    }
    {
        // This scope must close before the stamp below, which belongs in the comm window and not
        // in the layer itself.
        FrameDrawing into{subtitle.layer};
        Context_SetFont(ActiveConversation.font);
        ClearToColor(kSubtitleKeyColor);
        subtitle.layerText = text.text.data();
        const int leading = Leading();
        TextRecord first = text;
        const int width = ActiveConversation.textWidth;
        if (ActiveConversation.textValign != SubtitleRise::None) {
            const int height = CountLines(text.text, width) * leading;
            const int rise = ActiveConversation.textValign == SubtitleRise::Whole ? height : height / 2;
            // The text is lifted by its full or half height, but not above 0. Three lines at a
            // leading of 10 rise by 30 or 15, so an anchor of 100 becomes 70 or 85.
            first.baseline.y = static_cast<std::int16_t>(std::max(first.baseline.y - rise, 0));
        }
        subtitle.layerEnd = DrawLines(first, width, kWholeText, leading, true, [](const TextRecord& line) {
            Font_DrawShadowedText(line, ActiveConversation.textFg, ActiveConversation.textBg);
        });
    }
    Draw_Stamp({{0, 0}, subtitle.layer});
    return subtitle.layerEnd;
}

} // namespace

int DrawCommText(const TextRecord& text, CommTextMode mode) {
    if (mode == CommTextMode::Subtitle)
        return DrawSubtitle(text);
    const int leading = Leading();
    const bool reply = mode != CommTextMode::PlayerLine;
    if (mode == CommTextMode::SelectedReply)
        Context_SetFgColor(kSelectedReplyColor);
    else if (mode == CommTextMode::Reply)
        Context_SetFgColor(kReplyColor);
    if (reply) {
        Font_DrawText({.baseline = {text.baseline.x - kBulletGap, text.baseline.y}, .text = kBullet});
    }
    const int budget = reply ? text.count : kWholeText;
    return DrawLines(text, kReplyWrap, budget, leading, !reply, [](const TextRecord& line) {
        // Lines at or below the limit are not drawn but still move the baseline, so the result
        // tells how far down the text would reach.
        if (line.baseline.y < kLowestReplyBaseline)
            Font_DrawText(line);
    });
}

void ForgetSubtitleLayer() {
    CommScreen.subtitle.layerText = nullptr;
}
