// How widgets look, and how much room they take.

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/widgets/widget.h"
#include "support/utf8.h"

namespace {

constexpr Color kYellow{255, 255, 0};
constexpr Color kLavender{198, 198, 255};

constexpr int kCentreX = ScreenWidth / 2;
constexpr int kBoxBorder = 2;
constexpr int kScreenMargin = 10;
constexpr int kChildGap = 8;
constexpr int kOptionsPerRow = 3;

Font* WidgetFont = nullptr;

struct BoxColors {
    Color fill;
    Color topLeft;
    Color bottomRight;
};

BoxColors PopupColors{kLavender, {66, 66, 132}, {132, 132, 198}};

/// For a scope, drawing goes into one batch with the widget font and no font effect; then all is as it was.
class WidgetPen {
public:
    // The members below are initialised before this body runs, so oldFont already holds the
    // caller's font.
    WidgetPen() {
        if (WidgetFont != nullptr)
            Context_SetFont(WidgetFont);
    }

    ~WidgetPen() {
        Context_SetFont(oldFont);
        Context_SetFontEffect(oldEffect);
        Context_SetFgColor(oldColor);
    }

    WidgetPen(const WidgetPen&) = delete;
    WidgetPen& operator=(const WidgetPen&) = delete;

private:
    // Declared first, so it is destroyed last, after the destructor's body has put the drawing
    // state back.
    DrawBatch batch;
    Font* oldFont = Context_GetFont();
    // The setters return the previous value, so these two initialisers save the old state and
    // replace it at once. Pens therefore nest: help lines drawn within a widget give that widget
    // its colour back.
    Frame* oldEffect = Context_SetFontEffect(nullptr);
    Color oldColor = Context_SetFgColor(kWhite);
};

// Leaves the foreground colour changed; callers restore it themselves or hold a WidgetPen.
void Fill(const Rect& rect, Color color) {
    Context_SetFgColor(color);
    Draw_FilledRect(rect);
}

// Without text the foreground colour is left alone too.
void Write(const char* text, Point baseline, TextAlign align, Color color) {
    if (text == nullptr)
        return;
    Context_SetFgColor(color);
    Font_DrawText({.baseline = baseline, .text = text, .align = align});
}

// A null line still takes up its height, so it can serve as a blank line.
void WriteCentredLines(std::span<const char* const> lines, Point baseline, Color color) {
    for (const char* line : lines) {
        Write(line, baseline, TextAlign::Center, color);
        baseline += {0, kWidgetLineHeight};
    }
}

int HeightOfLines(std::size_t count) {
    return kWidgetLineHeight * static_cast<int>(count);
}

bool HasFocus(const Widget& widget) {
    return FocusedWidget == &widget;
}

Color FocusColor(const Widget& widget, Color unfocused) {
    return HasFocus(widget) ? kYellow : unfocused;
}

void WriteLabel(const Widget& widget, const char* label, int x, int y) {
    Write(label, {x, y}, TextAlign::Left, FocusColor(widget, kWhite));
}

Rect WithBorder(const Rect& box) {
    return {box.corner - Point{kBoxBorder, kBoxBorder},
            {box.extent.width + 2 * kBoxBorder, box.extent.height + 2 * kBoxBorder}};
}

struct CursorSpan {
    int offset; ///< From the start of the text.
    int width;
};

// Sums the advances of the characters before the cursor. With three characters of 6 pixels each, a
// block cursor on the second gives offset 5 and width 7, and on the last offset 11 and width 8.
// The extra pixels let the block stand out on the left of the character and, on the last one, on
// the right as well.
CursorSpan MeasureCursor(const TextEntryWidget& entry) {
    std::array<std::uint8_t, kTextEntrySize> advances{};
    TextRecord text{.baseline = {}, .text = entry.value.data()};
    Rect bounds;
    Font_TextRect(text, bounds, advances);

    // A negative count is taken as an empty text, which keeps the bounds of the clamp in order.
    const int length = std::max<int>(text.count, 0);
    const int cursor = std::clamp(entry.cursor, 0, length);
    const int offset = std::accumulate(advances.begin(), advances.begin() + cursor, 0);
    // Behind the last character there is nothing to cover, so even a block cursor becomes a line
    // of one pixel.
    if (cursor == length)
        return {offset, 1};
    const int blockWidth = advances[cursor] + (cursor == length - 1 ? 2 : 1);
    return {offset - 1, entry.blockCursor ? blockWidth : 1};
}

} // namespace

void Widget_SetColors(Color fill, Color topLeft, Color bottomRight) {
    PopupColors = {fill, topLeft, bottomRight};
}

Font* Widget_SetFont(Font* font) {
    return std::exchange(WidgetFont, font);
}

// Paints from the outside in, each step covering part of the one before. The whole bordered area
// gets the first tone, a rectangle from the box's own corner to the outer edge gets the second,
// and the inside is filled last. The rect is the inside only; the border lies around it.
void DrawTwoToneBox(const Rect& rect, Color fill, Color topLeft, Color bottomRight) {
    const DrawBatch batch;
    // This call serves to learn the old colour, since each Fill sets its own.
    const Color oldColor = Context_SetFgColor(topLeft);
    const auto [x, y] = rect.corner;
    const auto [width, height] = rect.extent;
    Fill(WithBorder(rect), topLeft);
    Fill({rect.corner, {width + kBoxBorder, height + kBoxBorder}}, bottomRight);
    // Where the two tones meet, they are mitred.
    Fill({{x - 1, y + height + 1}, {width + kBoxBorder, 1}}, bottomRight);
    // The outermost row at the bottom begins one pixel further left and the outermost column on
    // the right one pixel higher, which makes both joints diagonal.
    Fill({{x + width + 1, y - 1}, {1, 1}}, bottomRight);
    Fill(rect, fill);
    Context_SetFgColor(oldColor);
}

// The width is reckoned at 6 pixels a character and not measured in the font. Two lines, the
// longer of 20 characters, give a box of 136 by 32 pixels with the standard height callback.
void DrawTextPopup(const LabelWidget& label, Rect* covered) {
    constexpr int kCharacterWidth = 6;
    constexpr int kPadding = 16;
    int longest = 0;
    for (const char* line : label.lines)
        longest = std::max(longest, line != nullptr ? static_cast<int>(Utf8_Length(line)) : 0);
    const Extent size{kCharacterWidth * longest + kPadding, label.height(label) + kPadding};
    const Rect box{{(ScreenWidth - size.width) / 2, (ScreenHeight - size.height) / 2}, size};

    const WidgetPen pen;
    DrawTwoToneBox(box, PopupColors.fill, PopupColors.topLeft, PopupColors.bottomRight);
    // The y is a baseline, so the full padding goes above it. With lines of 8 pixels, the last
    // baseline ends up 8 pixels above the bottom of the box.
    WriteCentredLines(label.lines, box.corner + Point{size.width / 2, kPadding}, kBlack);
    if (covered != nullptr)
        *covered = WithBorder(box);
}

void DrawBottomHelpLines(std::span<const char* const> lines) {
    const WidgetPen pen;
    // Null lines count as well, so three help lines always start 34 pixels above the bottom of the
    // screen, however many of them have text.
    WriteCentredLines(lines, {kCentreX, ScreenHeight - kScreenMargin - HeightOfLines(lines.size())}, kWhite);
}

int Widget_LineHeight(const Widget& /*widget*/) {
    return kWidgetLineHeight;
}

int Widget_ScreenHeight(const Widget& /*widget*/) {
    return ScreenHeight;
}

int Widget_ScreenWidth(const Widget& /*widget*/) {
    return ScreenWidth;
}

// Rounds up to whole rows: 3 options take one row, 4 take two, and none take no height.
int ChoiceWidget_Height(const Widget& widget) {
    return HeightOfLines((static_cast<const ChoiceWidget&>(widget).options.size() + kOptionsPerRow - 1) /
                         kOptionsPerRow);
}

int LabelWidget_Height(const Widget& widget) {
    return HeightOfLines(static_cast<const LabelWidget&>(widget).lines.size());
}

// Ignores the position, as a menu lays itself out over the whole screen. Each child needs a draw
// callback, which the plain Widget record leaves null.
void MenuWidget_Draw(Widget& widget, int /*x*/, int /*y*/) {
    const auto& menu = static_cast<MenuWidget&>(widget);
    const WidgetPen pen;
    if (menu.background.frame != nullptr)
        Draw_Stamp(menu.background);
    WriteCentredLines(std::array{menu.title, menu.subtitle}, {kCentreX, kScreenMargin}, kWhite);

    int total = 0;
    for (const Widget* child : menu.children)
        total += child->height(*child) + kChildGap;
    // The total counts a gap after every child, and the one after the last is taken off again. Two
    // children of 8 pixels make a total of 32, but 24 are centred.
    int childY = (ScreenHeight - total + kChildGap) / 2;
    for (Widget* child : menu.children) {
        child->draw(*child, 0, childY);
        childY += child->height(*child) + kChildGap;
    }
}

void ChoiceWidget_Draw(Widget& widget, int x, int y) {
    const auto& choice = static_cast<ChoiceWidget&>(widget);
    const WidgetPen pen;
    WriteLabel(choice, choice.label, x, y);

    // Options are spaced ScreenWidth / (columns + 1) apart, and the first is centred one and a
    // half spaces in, which leaves room for the label. With 3 columns and x at 0, the centres lie
    // at 3/8, 5/8 and 7/8 of the width.
    const int firstX = x + 3 * ScreenWidth / (2 * choice.columns + 2);
    for (int index = 0; index < std::ssize(choice.options); ++index) {
        const ChoiceOption& option = choice.options[index];
        // Multiplying before dividing keeps rounding errors from adding up across the row.
        const Point baseline{firstX + index % kOptionsPerRow * ScreenWidth / (choice.columns + 1),
                             y + kWidgetLineHeight * (index / kOptionsPerRow)};
        // The highlight is where the cursor stands and the selection is the value in force. Where
        // both fall on one option, the highlight's colour wins while the widget has the focus.
        const bool highlighted = HasFocus(choice) && index == choice.highlighted;
        const Color resting = index == choice.selected ? kWhite : kLavender;
        Write(option.name, baseline, TextAlign::Center, highlighted ? kYellow : resting);
        if (highlighted)
            DrawBottomHelpLines(option.help);
    }
}

void ButtonWidget_Draw(Widget& widget, int /*x*/, int y) {
    const auto& button = static_cast<ButtonWidget&>(widget);
    const WidgetPen pen;
    Write(button.label, {kCentreX, y}, TextAlign::Center, FocusColor(button, kLavender));
    if (HasFocus(button))
        DrawBottomHelpLines(button.help);
}

void LabelWidget_Draw(Widget& widget, int /*x*/, int y) {
    const WidgetPen pen;
    WriteCentredLines(static_cast<LabelWidget&>(widget).lines, {kCentreX, y}, kWhite);
}

void SliderWidget_Draw(Widget& widget, int x, int y) {
    // The row is divided into eighths: three for the label, three for the bar, and the value centred in the last two.
    constexpr Point kBarOffset{0, -4};
    constexpr int kBarHeight = 2;
    // Three pixels wide and starting one to the left, so its middle column marks the value.
    constexpr Rect kKnob{{-1, -7}, {3, 8}};
    auto& slider = static_cast<SliderWidget&>(widget);
    const int unit = (ScreenWidth - x) / 8;
    const Point barStart{x + 3 * unit, y};
    const int barLength = 3 * unit;
    // Scales the value to the bar: 5 between 0 and 10 on a bar of 120 pixels gives 60. Without a
    // range the knob rests at the left end, which also avoids a division by zero.
    const int travel =
        slider.max > slider.min ? barLength * (slider.value - slider.min) / (slider.max - slider.min) : 0;

    const WidgetPen pen;
    WriteLabel(slider, slider.label, x, y);
    const Color color = FocusColor(slider, kWhite);
    Fill({barStart + kBarOffset, {barLength, kBarHeight}}, color);
    Fill({barStart + kKnob.corner + Point{travel, 0}, kKnob.extent}, color);
    // Seven eighths along the row, the middle of the last two. The callback starts with the bar's
    // colour in force.
    slider.drawValue(slider, barStart.x + barLength + unit, y);
    if (HasFocus(slider))
        DrawBottomHelpLines(slider.help);
}

// Sets no colour of its own, so the value is written in whatever its caller used last.
void SliderWidget_DrawValue(Widget& widget, int x, int y) {
    const std::string value = std::to_string(static_cast<SliderWidget&>(widget).value);
    Font_DrawText({.baseline = {x, y}, .text = value, .align = TextAlign::Center});
}

// Uses no WidgetPen, so the owner's font stays in force and the leading is read from it. With a
// leading of 8 and y at 100, the field covers rows 94 to 103 and the cursor 95 to 102, which
// leaves one row of field above and below. The text is written last so that a block cursor does
// not hide it.
void TextEntryWidget_DrawField(const TextEntryWidget& entry, int y, const EditFieldStyle& style) {
    int leading = 0;
    Context_GetFontLeading(leading);
    const int top = y - leading + 2;
    const int textX = style.left + 1;
    const CursorSpan cursor = MeasureCursor(entry);

    const Color oldColor = Context_SetFgColor(style.field);
    Fill({{style.left, top}, {style.right - style.left, leading + 2}}, style.field);
    Fill({{textX + cursor.offset, top + 1}, {cursor.width, leading}}, style.cursor);
    Write(entry.value.data(), {textX, y}, TextAlign::Left, style.text);
    Context_SetFgColor(oldColor);
}

void TextEntryWidget_Draw(Widget& widget, int x, int y) {
    // The text must be legible both on the field and on a block cursor.
    constexpr Color kInk{66, 66, 255};
    // The field's left edge is fixed on the screen and does not follow x.
    constexpr EditFieldStyle kField{
        .left = 89, .right = ScreenWidth - kScreenMargin, .field = kYellow, .cursor = kBlack, .text = kInk};
    auto& entry = static_cast<TextEntryWidget&>(widget);
    // Owners write into this array directly; ending it here keeps the reads below, and the
    // advances in MeasureCursor, within their 50 entries.
    entry.value.back() = '\0';

    const WidgetPen pen;
    WriteLabel(entry, entry.label, x, y);
    if (entry.editing)
        TextEntryWidget_DrawField(entry, y, kField);
    else
        Write(entry.value.data(), {kCentreX, y}, TextAlign::Center, FocusColor(entry, kLavender));
}

void ControlEntryWidget_Draw(Widget& widget, int x, int y) {
    constexpr int kColumnSpacing = ScreenWidth / 3;
    auto& entry = static_cast<ControlEntryWidget&>(widget);
    const WidgetPen pen;
    WriteLabel(entry, entry.label, x, y);
    for (int column = 0; column < std::ssize(entry.bindingNames); ++column) {
        auto& name = entry.bindingNames[column];
        // Ends the name within its array before it is read as a string.
        name.back() = '\0';
        // The columns are centred a half and five sixths of the screen's width from x. An empty
        // name shows as dashes, so an unbound column can still be seen and highlighted.
        Write(name.front() != '\0' ? name.data() : "---", {x + kCentreX + column * kColumnSpacing, y},
              TextAlign::Center, column == entry.highlighted ? FocusColor(entry, kWhite) : kWhite);
    }
}
