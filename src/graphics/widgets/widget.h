#pragma once

// A small toolkit for text menus. Owners build trees of widget records and hand them events; the toolkit moves the
// focus, changes values and draws. A new record of each kind has its standard callbacks, and its owner may replace any.
// Game thread only; whoever draws holds GraphicsMutex. Records own none of the texts and arrays they point at.

#include <array>
#include <cstdint>
#include <span>

#include "graphics/color.h"
#include "graphics/frame.h"
#include "graphics/geometry.h"

struct Font;

enum class WidgetKind : std::uint8_t { Menu, Choice, Button, Label, Slider, TextEntry, ControlEntry };
enum class WidgetEvent : std::uint8_t { Up, Down, Left, Right, Select, Cancel, Delete };

inline constexpr int kWidgetLineHeight = 8;

/// Shown at the bottom of the screen while their widget has the focus. Null shows nothing, as with any widget text.
using HelpLines = std::array<const char*, 3>;

struct Widget;

bool Widget_IgnoreEvent(Widget& widget, WidgetEvent event);
bool Widget_TakeFocus(Widget& widget, WidgetEvent event);
bool Widget_RefuseFocus(Widget& widget, WidgetEvent event);
int Widget_LineHeight(const Widget& widget);
int Widget_ScreenHeight(const Widget& widget);
int Widget_ScreenWidth(const Widget& widget);

/// What every kind of widget begins with. A callback reaches its own record with a static_cast.
struct Widget {
    using EventHandler = bool (*)(Widget& widget, WidgetEvent event);
    using Painter = void (*)(Widget& widget, int x, int y);
    using Measure = int (*)(const Widget& widget);

    WidgetKind kind;
    Widget* parent = nullptr;                      ///< Set by the enclosing menu when it takes the focus.
    EventHandler handleEvent = Widget_IgnoreEvent; ///< True when the event was handled.
    EventHandler receiveFocus = Widget_TakeFocus;  ///< True when the widget accepts the focus.
    Painter draw = nullptr;                        ///< y is the baseline of the first line.
    Measure height = Widget_LineHeight;
    Measure width = Widget_ScreenWidth;
};

/// Gets events first; may be null.
extern Widget* FocusedWidget;

/// Offers the event to the focused widget and then to each of its parents. True when one of them handled it.
bool Widget_DispatchEvent(WidgetEvent event);

/// Down and up focus the first and the last child that accepts; any other event goes to the highlighted child.
bool MenuWidget_TakeFocus(Widget& widget, WidgetEvent event);
/// Up and down move the focus, wrapping; cancel selects the last child.
bool MenuWidget_HandleEvent(Widget& widget, WidgetEvent event);
void MenuWidget_Draw(Widget& widget, int x, int y);

struct MenuWidget : Widget {
    MenuWidget()
        : Widget{.kind = WidgetKind::Menu,
                 .handleEvent = MenuWidget_HandleEvent,
                 .receiveFocus = MenuWidget_TakeFocus,
                 .draw = MenuWidget_Draw,
                 .height = Widget_ScreenHeight} {}

    const char* title = nullptr;
    const char* subtitle = nullptr;
    Stamp background{};
    std::span<Widget* const> children;
    int highlighted = 0;
};

bool ChoiceWidget_TakeFocus(Widget& widget, WidgetEvent event);
bool ChoiceWidget_HandleEvent(Widget& widget, WidgetEvent event);
void ChoiceWidget_Draw(Widget& widget, int x, int y);
int ChoiceWidget_Height(const Widget& widget);

struct ChoiceOption {
    const char* name = nullptr;
    HelpLines help{};
};

struct ChoiceWidget : Widget {
    ChoiceWidget()
        : Widget{.kind = WidgetKind::Choice,
                 .handleEvent = ChoiceWidget_HandleEvent,
                 .receiveFocus = ChoiceWidget_TakeFocus,
                 .draw = ChoiceWidget_Draw,
                 .height = ChoiceWidget_Height} {}

    const char* label = nullptr;
    int columns = 3; ///< Sets the spacing only; a row always holds three options.
    std::span<const ChoiceOption> options;
    int selected = 0;
    int highlighted = 0;
    void (*onChange)(ChoiceWidget& choice, int oldSelected) = nullptr;
};

void ButtonWidget_Draw(Widget& widget, int x, int y);

/// Its owner supplies handleEvent.
struct ButtonWidget : Widget {
    ButtonWidget() : Widget{.kind = WidgetKind::Button, .draw = ButtonWidget_Draw} {}

    const char* label = nullptr;
    HelpLines help{};
};

void LabelWidget_Draw(Widget& widget, int x, int y);
int LabelWidget_Height(const Widget& widget);

struct LabelWidget : Widget {
    LabelWidget()
        : Widget{.kind = WidgetKind::Label,
                 .receiveFocus = Widget_RefuseFocus,
                 .draw = LabelWidget_Draw,
                 .height = LabelWidget_Height} {}

    std::span<const char* const> lines;
};

bool SliderWidget_HandleEvent(Widget& widget, WidgetEvent event);
void SliderWidget_Draw(Widget& widget, int x, int y);
void SliderWidget_DrawValue(Widget& widget, int x, int y);

struct SliderWidget : Widget {
    SliderWidget()
        : Widget{.kind = WidgetKind::Slider, .handleEvent = SliderWidget_HandleEvent, .draw = SliderWidget_Draw} {}

    Painter drawValue = SliderWidget_DrawValue;
    int min = 0;
    int max = 0;
    int step = 1;
    int value = 0;
    const char* label = nullptr;
    HelpLines help{};
};

bool TextEntryWidget_HandleEvent(Widget& widget, WidgetEvent event);
void TextEntryWidget_Draw(Widget& widget, int x, int y);

inline constexpr int kTextEntrySize = 50;

struct TextEntryWidget : Widget {
    TextEntryWidget()
        : Widget{.kind = WidgetKind::TextEntry,
                 .handleEvent = TextEntryWidget_HandleEvent,
                 .draw = TextEntryWidget_Draw} {}

    bool (*onEdit)(TextEntryWidget& entry) = nullptr;   ///< Called on select; runs the whole edit.
    void (*onChange)(TextEntryWidget& entry) = nullptr; ///< For onEdit to call when the edit is accepted.
    const char* label = nullptr;
    std::array<char, kTextEntrySize> value{};
    int maxLength = kTextEntrySize - 1;
    bool editing = false;
    bool blockCursor = false; ///< The cursor covers a character, as it does with the joystick alphabet.
    int cursor = 0;           ///< In characters.
};

/// The field behind a text being edited, the cursor in it and the text, for owners that lay an entry out themselves.
struct EditFieldStyle {
    int left;  ///< Of the field; the text begins one pixel further in.
    int right; ///< The first column beyond the field.
    Color field;
    Color cursor;
    Color text;
};

/// Draws in the current font, on the baseline y.
void TextEntryWidget_DrawField(const TextEntryWidget& entry, int y, const EditFieldStyle& style);

/// Keeps the column of the control entry that had the focus before.
bool ControlEntryWidget_TakeFocus(Widget& widget, WidgetEvent event);
bool ControlEntryWidget_HandleEvent(Widget& widget, WidgetEvent event);
void ControlEntryWidget_Draw(Widget& widget, int x, int y);

inline constexpr int kBindingNameSize = 16;

struct ControlEntryWidget : Widget {
    ControlEntryWidget()
        : Widget{.kind = WidgetKind::ControlEntry,
                 .handleEvent = ControlEntryWidget_HandleEvent,
                 .receiveFocus = ControlEntryWidget_TakeFocus,
                 .draw = ControlEntryWidget_Draw} {}

    void (*onChange)(ControlEntryWidget& entry) = nullptr;
    void (*onDelete)(ControlEntryWidget& entry) = nullptr;
    const char* label = nullptr;
    int controlIndex = 0; ///< For the owner.
    int highlighted = 0;  ///< Which of the two bindings.
    std::array<std::array<char, kBindingNameSize>, 2> bindingNames{};
};

/// The colours of popups.
void Widget_SetColors(Color fill, Color topLeft, Color bottomRight);

/// Returns the old font. While there is none, widgets are drawn in the current font.
Font* Widget_SetFont(Font* font);

/// Fills the rect and puts a border of two pixels around it.
void DrawTwoToneBox(const Rect& rect, Color fill, Color topLeft, Color bottomRight);

/// Shows the label's lines in a box in the middle of the screen. `covered`, unless null, gets the box with its border.
void DrawTextPopup(const LabelWidget& label, Rect* covered);

void DrawBottomHelpLines(std::span<const char* const> lines);
