/*
 * Formats and draws the one-line status box: the date, the trade credit or the resource units, as
 * statusLineMode selects, or a text from the caller. Changing the mode draws nothing; the new
 * choice shows when DrawStatusLine next builds its own text.
 */
#include "vtl/status/status_line.h"

#include <array>
#include <cstdio>
#include <utility>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/font.h"
#include "support/options.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

constexpr Rect kStatusLineBox{{2, 130}, {60, 7}};
constexpr Point kTextCentre{30, 6};
constexpr Color kStatusLineGreen{0, 66, 0};
constexpr Color kStatusLineText{0, 132, 0};
constexpr const char* kInfinity = "\u221E";
/// Status texts are built into this much.
constexpr int kStatusTextSize = 128;

StatusLineMode statusLineMode = StatusLineMode::Date;

std::uint32_t TradeCredit() {
    // Two state values form one number: high 3 and low 20 give 3 * 256 + 20 = 788.
    return GetState(State::CreditHigh) * 256U + GetState(State::CreditLow);
}

} // namespace

// Returns the mode it replaces, so a caller can set it back later.
StatusLineMode SetStatusLineMode(StatusLineMode mode) {
    return std::exchange(statusLineMode, mode);
}

Rect StatusMessageRect() {
    return kStatusLineBox;
}

void FormatGameDate(std::span<char> buffer, int month, int day, int year) {
    // snprintf cuts a text that is too long and still ends it with a zero, provided the buffer has
    // room for at least that.
    std::snprintf(buffer.data(), buffer.size(), "%s %02d\u00B7%04d", GameText(GameString::MonthNames, month), day,
                  year);
}

void FormatStatusLine(std::span<char> buffer) {
    const auto& clock = GameState.global.clock;
    switch (statusLineMode) {
    case StatusLineMode::TradeCredit:
        std::snprintf(buffer.data(), buffer.size(), "%u %s", TradeCredit(), GameText(GameString::TradeCreditUnit));
        break;
    case StatusLineMode::ResourceUnits:
        // From kRefitUnderWay on, the amount gives way to words in the Pc menu style and to the
        // infinity sign otherwise.
        if (GetState(State::FlagshipRefit) < kRefitUnderWay) {
            std::snprintf(buffer.data(), buffer.size(), "%u %s", GameState.flagship.resourceUnits,
                          GameText(GameString::ResourceUnitsUnit));
        } else {
            const bool textMenus = opt_textmenu == PresentationStyle::Pc;
            std::snprintf(buffer.data(), buffer.size(), "%s %s",
                          textMenus ? GameText(GameString::RefitUnderWay) : kInfinity,
                          GameText(GameString::ResourceUnitsUnit));
        }
        break;
    default:
        FormatGameDate(buffer, clock.month, clock.day, clock.year);
        break;
    }
}

void DrawStatusLine(const char* text) {
    std::array<char, kStatusTextSize> buffer{};
    if (text == nullptr) {
        FormatStatusLine(buffer);
        text = buffer.data();
    }
    const ContextScope status{StatusContext};
    const DrawBatch batch;
    // The clip confines the clearing to the box. The text position stays in column coordinates: (2
    // + 30, 130 + 6) = (32, 136).
    const AreaClip box{kStatusLineBox};
    ClearToColor(kStatusLineGreen);
    DrawPlainText({kStatusLineBox.corner + kTextCentre, text, TextAlign::Center}, TinyFont, kStatusLineText);
}
