/*
 * Draws one line of text in the box above the space window, either centred or left-aligned with a
 * cursor and a bright first part. DrawFlagshipMessageAt sets up MessageContext with the box as its
 * clip rectangle, picks the text and colour, and passes left-aligned text to DrawLeftAligned,
 * which measures it before touching the screen. Font, font effect and clip rectangle are put back
 * on every path, whether or not the text fitted.
 */
#include "vtl/status/flagship_message.h"

#include <array>
#include <cstdint>
#include <numeric>
#include <span>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "support/utf8.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/activity.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr Rect kMessageBox{{8, 2}, {ScreenWidth - 149, 7}};
constexpr int kTextLeft = 3;
constexpr int kBaseline = 6;
constexpr int kRightMargin = 2;
constexpr Color kMessageBlue{0, 0, 165};
constexpr Color kBright{222, 0, 222};
constexpr Color kDim{148, 0, 148};

/// Where the flagship is, for a message box without a text of its own. A star's name is built in `starName`.
const char* LocationText(std::span<char> starName) {
    switch (ActivityWord.code()) {
    case ActivityCode::FinalBattle:
    case ActivityCode::SolarSystem:
        if (!CurrentStar)
            return "";
        BuildStarName(*CurrentStar, starName);
        return starName.data();
    case ActivityCode::Hyperspace:
        return GameText(GetState(State::SpaceLayer) <= 1 ? GameString::HyperspaceName : GameString::QuasispaceName);
    default:
        return "";
    }
}

int Advance(std::span<const std::uint8_t> advances, int from, int to) {
    return std::accumulate(advances.begin() + from, advances.begin() + to, 0);
}

// With three characters 4 wide, cursor 1 starts at 3 + 4 - 1 = 6, and the wide form covers 5
// pixels. Behind the last character it stands at 15, always 1 wide.
void DrawCursor(std::span<const std::uint8_t> advances, int length, int cursor, bool wide) {
    const bool inside = cursor < length;
    int width = 1;
    if (wide && inside)
        width = advances[static_cast<std::size_t>(cursor)] + (cursor == length - 1 ? 2 : 1);
    const int x = kTextLeft + Advance(advances, 0, cursor) - (inside ? 1 : 0);
    Context_SetFgColor(kBlack);
    Draw_FilledRect({{x, 0}, {width, kMessageBox.extent.height}});
}

/// Draws the text from the left with a cursor and a bright part; false when it does not fit.
bool DrawLeftAligned(const char* text, int cursor, int brightLength, Flags<MessageFlag> flags, Color bright) {
    std::array<std::uint8_t, kMostMessageCharacters> advances{};
    TextRecord whole{{kTextLeft, kBaseline}, text};
    Rect bounds{};
    Font_TextRect(whole, bounds, advances);
    const int length = whole.count;
    // `advances` holds one width per character, so sums over it give the x of any character.
    const int width = Advance(advances, 0, length);
    // Tested before the box is cleared, so a text that is too wide leaves the old message
    // standing.
    if (kTextLeft + width + kRightMargin >= kMessageBox.extent.width)
        return false;

    Context_Clear();
    // Drawn before the text, so that the character under a wide cursor is painted over the black
    // and stays visible.
    if (cursor >= 0 && cursor <= length)
        DrawCursor(advances, length, cursor, flags.has(MessageFlag::WideCursor));
    if (brightLength < 0 || brightLength >= length) {
        Context_SetFgColor(bright);
        Font_DrawText(whole);
        return true;
    }
    Context_SetFgColor(bright);
    Font_DrawText({whole.baseline, text, TextAlign::Left, static_cast<std::int16_t>(brightLength)});
    Context_SetFgColor(kDim);
    // The dim part starts where the bright one ends: after two characters 4 wide, at 3 + 8 = 11.
    // Utf8_Skip is needed because brightLength counts characters, not bytes.
    Font_DrawText({{kTextLeft + Advance(advances, 0, brightLength), kBaseline},
                   Utf8_Skip(text, static_cast<std::size_t>(brightLength)),
                   TextAlign::Left,
                   static_cast<std::int16_t>(length - brightLength)});
    return true;
}

} // namespace

bool DrawFlagshipMessageAt(const char* text, int cursor, int brightLength, Flags<MessageFlag> flags) {
    // Read before the scope below switches contexts; afterwards the caller's colour would no
    // longer be the current one.
    const Color callerColor = CurrentContext != nullptr ? CurrentContext->fg : kBright;
    const ContextScope offScreen{MessageContext};
    Context_SetFrame(ScreenFrame);
    // From here on coordinates count from the box's corner, which is why the centre is half its
    // width and the flash rectangle starts at 0, 0.
    Context_SetClipRect(&kMessageBox);
    const DrawBatch batch;
    Context_SetBgColor(kMessageBlue);
    std::array<char, kStarNameSize> starName{};
    if (text == nullptr)
        text = LocationText(starName);
    const Color bright = flags.has(MessageFlag::KeepColor) ? callerColor : kBright;
    Font* const oldFont = Context_SetFont(TinyFont);
    Frame* const oldEffect = Context_SetFontEffect(nullptr);
    // This ends the old flash even when the text then proves too wide.
    if (flags.has(MessageFlag::StopFlash))
        SetFlashRectangle(nullptr);

    bool shown = true;
    if (cursor < 0 && brightLength < 0) {
        Context_Clear();
        Context_SetFgColor(bright);
        Font_DrawText({{kMessageBox.extent.width / 2, kBaseline}, text, TextAlign::Center});
    } else {
        shown = DrawLeftAligned(text, cursor, brightLength, flags, bright);
    }
    // No flash starts for a text that was not drawn.
    if (shown && flags.has(MessageFlag::FlashBox)) {
        const Rect box{{}, kMessageBox.extent};
        SetFlashRectangle(&box);
    }
    Context_SetFontEffect(oldEffect);
    Context_SetFont(oldFont);
    Context_SetClipRect(nullptr);
    return shown;
}

void DrawFlagshipMessage(const char* text) {
    DrawFlagshipMessageAt(text, -1, -1, {});
}
