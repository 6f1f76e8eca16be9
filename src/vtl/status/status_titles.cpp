/*
 * Draws the small texts around the space window: the title box, the star coordinates, the names of
 * commander and flagship, and the gauge labels. A routine selects its context for its own scope,
 * paints the text's box in one colour so that the old text is gone, and then draws centred text
 * over it. Coordinates take the same path as any other title. The option opt_textgradients decides
 * whether the flagship's name gets a gradient and whether the gauge labels are drawn at all.
 */
#include "vtl/status/status_titles.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "support/options.h"
#include "support/utf8.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/game_state.h"

namespace {

constexpr Color kTitleBlue{0, 0, 165};
constexpr Color kTitleText{222, 0, 222};
constexpr Rect kTitleBox{{ScreenWidth - 127, 2}, {55, 7}};
// Counted from the corner of kTitleBox, while the other centres here are positions in their
// context: the text lands at y 2 + 6 = 8, the box's last row.
constexpr Point kTitleCentre{27, 6};

constexpr Rect kCommanderBox{{3, 10}, {58, 7}};
constexpr Point kCommanderCentre{31, 16};
constexpr Color kCommanderText{181, 90, 255};

constexpr Rect kColumnNameBox{{2, 20}, {60, 7}};
constexpr Rect kWindowNameBox{{0, 1}, {ScreenWidth - 78, 7}};
constexpr Color kPlainNameColor{165, 82, 0};

// The values are frame indices into FontGradientFrame, so they must follow the order of its
// frames.
enum GradientFrame { ColumnName = 0, FuelLabel = 1, CrewLabel = 2, WindowName = 3 };

constexpr Rect kFuelLabelBox{{19, 32}, {26, 5}};
constexpr Point kFuelLabelCentre{32, 37};
constexpr Rect kCrewLabelBox{{19, 111}, {26, 5}};
constexpr Point kCrewLabelCentre{32, 116};
constexpr Rect kColumnTitleBox{{3, 3}, {58, 7}};
constexpr Point kColumnTitleCentre{32, 9};
constexpr Color kColumnTitleText{16, 33, 247};

/// Room for "%s %s" of a prefix and a name in capitals.
constexpr int kNameTextSize = 64;

bool GradientLettering() {
    return opt_textgradients == PresentationStyle::Pc;
}

// Without a FontGradientFrame the effect is null; callers hand it on with a plain colour beside
// it.
Frame* Gradient(GradientFrame index) {
    return FontGradientFrame ? Frame_AtIndex(FontGradientFrame, index) : nullptr;
}

// Paints in the current context, so the caller selects that first, and leaves the context's
// foreground at this colour.
void FillBox(const Rect& box, Color color) {
    Context_SetFgColor(color);
    Draw_FilledRect(box);
}

// Needs a buffer of at least one byte, since the terminator is written even for an empty text.
void ToUpper(std::span<char> buffer, const char* text) {
    std::size_t used = 0;
    for (const char* cursor = text; *cursor != '\0';) {
        std::array<char, 8> encoded{};
        // Decoding moves the cursor on. The capital is encoded apart because it may take a
        // different number of bytes from the small letter.
        const int length = Utf8_EncodeChar(encoded.data(), encoded.size(), CharToUpper(Utf8_DecodeChar(cursor)));
        // Stops before a character that would not fit whole beside the terminator: 64 bytes hold
        // at most 63 of text, and no character is cut in half.
        if (length <= 0 || used + static_cast<std::size_t>(length) >= buffer.size())
            break;
        std::copy_n(encoded.data(), length, buffer.data() + used);
        used += static_cast<std::size_t>(length);
    }
    buffer[used] = '\0';
}

} // namespace

void DrawStatusTitleText(const char* text) {
    const ContextScope screen{ScreenContext};
    const DrawBatch batch;
    // The clip must stand before the clear, which is given no box of its own.
    const AreaClip box{kTitleBox};
    ClearToColor(kTitleBlue);
    DrawPlainText({kTitleBox.corner + kTitleCentre, text, TextAlign::Center}, TinyFont, kTitleText);
}

void DrawStarCoordinates(Point tenths) {
    std::array<char, 32> text{};
    // The 16-bit unsigned step bounds each number at 65535, so the longest text is "6553.5 :
    // 6553.5" and fits. 1234 gives 123 and 4, shown as "123.4"; 567 is padded to "056.7".
    const auto x = static_cast<unsigned>(static_cast<std::uint16_t>(tenths.x));
    const auto y = static_cast<unsigned>(static_cast<std::uint16_t>(tenths.y));
    std::snprintf(text.data(), text.size(), "%03u.%01u : %03u.%01u", x / 10, x % 10, y / 10, y % 10);
    DrawStatusTitleText(text.data());
}

void DrawCommanderName() {
    const ContextScope status{StatusContext};
    FillBox(kCommanderBox, kTitleBlue);
    DrawPlainText({kCommanderCentre, GameState.flagship.commanderName.data(), TextAlign::Center}, TinyFont,
                  kCommanderText);
}

void DrawFlagshipName(bool inStatusColumn) {
    std::array<char, kNameTextSize> text{};
    const ContextScope context{inStatusColumn ? StatusContext : SpaceContext};
    const Rect box = inStatusColumn ? kColumnNameBox : kWindowNameBox;
    if (inStatusColumn) {
        Utf8_Copy(text, GameState.flagship.shipName.data());
    } else {
        std::array<char, kNameTextSize> mixed{};
        std::snprintf(mixed.data(), mixed.size(), "%s %s", GameText(GameString::FlagshipNamePrefix),
                      GameState.flagship.shipName.data());
        ToUpper(text, mixed.data());
    }
    FillBox(box, kBlack);
    // In the column this is x 2 + 30 = 32 and y 20 + 7 - 1 = 26; in the window y is 1 + 7 = 8, one
    // row lower against its box.
    const Point centre{box.corner.x + box.extent.width / 2, box.corner.y + 7 - (inStatusColumn ? 1 : 0)};
    Frame* const effect = GradientLettering() ? Gradient(inStatusColumn ? ColumnName : WindowName) : nullptr;
    DrawEffectText({centre, text.data(), TextAlign::Center}, inStatusColumn ? ZarnithFont : MicroFont, effect,
                   kPlainNameColor);
}

void DrawGaugeLabels() {
    if (!GradientLettering())
        return;
    const ContextScope status{StatusContext};
    FillBox(kFuelLabelBox, kBlack);
    DrawEffectText({kFuelLabelCentre, GameText(GameString::FuelLabel), TextAlign::Center}, TinyFont,
                   Gradient(FuelLabel), kPlainNameColor);
    FillBox(kCrewLabelBox, kBlack);
    DrawEffectText({kCrewLabelCentre, GameText(GameString::CrewLabel), TextAlign::Center}, TinyFont,
                   Gradient(CrewLabel), kPlainNameColor);
    FillBox(kColumnTitleBox, kTitleBlue);
    DrawPlainText({kColumnTitleCentre, GameText(GameString::StatusColumnTitle), TextAlign::Center}, TinyFont,
                  kColumnTitleText);
}
