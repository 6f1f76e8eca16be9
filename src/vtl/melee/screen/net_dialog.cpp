/*
 * Asks whether to listen or connect, and with what host, port and delay. RunNetConnectionDialog
 * fills the widgets from netplaySettings and loops over NetDialogFrame, which passes keys to the
 * focused widget and draws the whole box again. A button ends the loop by setting the dialog's
 * choice, and only then does StoreChoice write the settings back. The widget callbacks reach the
 * dialog through openDialog, so it must be set for as long as the loop runs.
 */
#include "vtl/melee/screen/net_dialog.h"

#include <algorithm>
#include <optional>
#include <string>

#include "graphics/gfx_resources.h"
#include "graphics/graphics_lock.h"
#include "graphics/widgets/widget.h"
#include "support/owned.h"
#include "support/utf8.h"
#include "vtl/battle/panel/panel_drawing.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/melee/netplay/netplay_settings.h"
#include "vtl/menus/widget_screen.h"
#include "vtl/screen/word_wrap.h"
#include "vtl/state/activity.h"

namespace {

constexpr Rect kDialogBox = CenteredOnScreen({260, 110});
constexpr int kMargin = 10;
constexpr int kChildGap = 8;
constexpr int kFieldOffset = 90;
// An x on the screen, whereas kFieldOffset counts from the left of the row.
constexpr int kFieldRight = 250;
constexpr int kLongestDelay = 9;

constexpr Color kFocusedColor{255, 255, 0};
constexpr Color kPlainColor{49, 49, 49};

enum class Choice { Listen, Connect, Cancel };

// The children's order is both the order of drawing and the order given to the menu. They point
// into this same object, so a dialog must not be copied or moved once it is built.
struct NetDialog {
    bool (*inputFunc)(NetDialog&);
    Owned<Font, Font_Destroy> font{LoadFontResource("font.player")};
    std::optional<Choice> choice{};

    ButtonWidget listen{};
    TextEntryWidget host{};
    ButtonWidget connect{};
    SliderWidget delay{};
    TextEntryWidget port{};
    ButtonWidget cancel{};
    std::array<Widget*, 6> children{&listen, &host, &connect, &delay, &port, &cancel};
    MenuWidget menu{};
};

/// For the widgets' callbacks.
NetDialog* openDialog = nullptr;

Color ColorOf(const Widget& widget) {
    return FocusedWidget == &widget ? kFocusedColor : kPlainColor;
}

void DrawButton(Widget& widget, int /*x*/, int y) {
    const char* label = static_cast<ButtonWidget&>(widget).label;
    DrawPlainText({{ScreenWidth / 2, y}, label, TextAlign::Center}, ZarnithFont, ColorOf(widget));
}

/// The entry with as much of its text as fits that width, scrolled to show the cursor.
TextEntryWidget VisiblePart(const TextEntryWidget& entry, int width) {
    TextEntryWidget part = entry;
    // Drops characters from the front until the cursor falls within what fits, lowering the cursor
    // by one for each. With room for 10 characters of equal width and the cursor at 12, two are
    // dropped and the cursor becomes 10. At cursor 0 the test always holds, so the loop ends. An
    // entry that is not being edited shows its beginning.
    for (const char* text = entry.value.data();; text = Utf8_Skip(text, 1), --part.cursor) {
        const std::string_view visible = CutTextToWidth(text, width);
        if (!entry.editing || Utf8_Skip(text, static_cast<std::size_t>(part.cursor)) <= text + visible.size()) {
            Utf8_Copy(part.value, visible);
            return part;
        }
    }
}

void DrawTextEntry(Widget& widget, int x, int y) {
    const int textX = x + kFieldOffset;
    const TextEntryWidget entry = VisiblePart(static_cast<TextEntryWidget&>(widget), kFieldRight - textX - 1);
    DrawPlainText({{x, y}, entry.label}, Context_GetFont(), ColorOf(widget));
    if (entry.editing)
        TextEntryWidget_DrawField(
            entry, y,
            {.left = textX - 1, .right = kFieldRight, .field = kFocusedColor, .cursor = kWhite, .text = kPlainColor});
    else
        DrawPlainText({{textX, y}, entry.value.data()}, Context_GetFont(), ColorOf(widget));
}

void DrawSlider(Widget& widget, int x, int y) {
    constexpr Rect kBar{{96, -4}, {96, 2}};
    constexpr Rect kKnob{{95, -7}, {3, 8}};
    constexpr int kValueOffset = 224;
    // The bar is 96 wide, so a delay of 3 out of 9 moves the knob by 32. Multiplying first
    // matters, as 3 / 9 alone would be 0. A delay of 12 leaves the knob at the end, but the number
    // still reads 12.
    const auto& slider = static_cast<SliderWidget&>(widget);
    // The command line may have set a longer delay than the slider offers.
    const int travel = kBar.extent.width * std::min(slider.value, slider.max) / slider.max;
    const Color color = ColorOf(widget);

    DrawPlainText({{x, y}, slider.label}, Context_GetFont(), color);
    FillRect({kBar.corner + Point{x, y}, kBar.extent}, color);
    FillRect({kKnob.corner + Point{x + travel, y}, kKnob.extent}, color);
    DrawPlainText({{x + kValueOffset, y}, std::to_string(slider.value), TextAlign::Center}, Context_GetFont(), color);
}

// Also serves EditWidgetText as its drawing function, so it takes the lock and context for itself.
void DrawNetDialog() {
    const MutexGuard graphics{GraphicsMutex};
    const ContextScope screen{ScreenContext};
    const DrawBatch batch;
    Font* const oldFont = Context_SetFont(openDialog->font ? openDialog->font.get() : ZarnithFont);
    DrawTwoToneBox(kDialogBox, kBoxFill, kBoxShadow, kBoxHighlight);
    int y = kDialogBox.corner.y + kMargin + kChildGap;
    // Each child reports its own height, so the rows follow one another without fixed positions.
    for (Widget* child : openDialog->children) {
        child->draw(*child, kDialogBox.corner.x + kMargin, y);
        y += child->height(*child) + kChildGap;
    }
    // The dialog's font is destroyed when the dialog closes, so the context must not keep it.
    Context_SetFont(oldFont);
}

// The handler is a lambda without captures, so the choice comes in as a template argument. Only
// Select counts as handled.
template <Choice Chosen>
void SetUpButton(ButtonWidget& button, GameString label) {
    button.label = GameText(label);
    button.draw = DrawButton;
    button.handleEvent = [](Widget& /*widget*/, WidgetEvent event) {
        if (event == WidgetEvent::Select)
            openDialog->choice = Chosen;
        return event == WidgetEvent::Select;
    };
}

void SetUpTextEntry(TextEntryWidget& entry, GameString label, std::string_view text) {
    entry.label = GameText(label);
    entry.draw = DrawTextEntry;
    entry.maxLength = kTextEntrySize;
    Utf8_Copy(entry.value, text);
    entry.onEdit = [](TextEntryWidget& edited) {
        EditWidgetText(edited, DrawNetDialog);
        return true;
    };
}

// A longer delay from the settings is kept until the slider handles an event, which then limits it
// to 9. Left alone, it is stored again unchanged.
void SetUpSlider(SliderWidget& slider) {
    slider.label = GameText(GameString::NetDelayLabel);
    slider.draw = DrawSlider;
    slider.max = kLongestDelay;
    slider.value = static_cast<int>(netplaySettings.inputDelay);
    slider.handleEvent = [](Widget& widget, WidgetEvent event) {
        if (!SliderWidget_HandleEvent(widget, event))
            return false;
        int& value = static_cast<SliderWidget&>(widget).value;
        value = std::min(value, kLongestDelay);
        return true;
    };
}

void BuildNetDialogWidgets(NetDialog& dialog, const PeerOptions& options) {
    SetUpButton<Choice::Listen>(dialog.listen, GameString::NetListenButton);
    SetUpButton<Choice::Connect>(dialog.connect, GameString::NetConnectButton);
    SetUpButton<Choice::Cancel>(dialog.cancel, GameString::NetCancelButton);
    SetUpTextEntry(dialog.host, GameString::NetHostLabel, options.host);
    SetUpTextEntry(dialog.port, GameString::NetPortLabel, options.port);
    SetUpSlider(dialog.delay);
    dialog.menu.children = dialog.children;
    // Needs the children in place, as the focus passes to one of them.
    MenuWidget_TakeFocus(dialog.menu, WidgetEvent::Down);
}

// Ends the loop once a button has chosen or an abort is requested. Requests to pause are dropped
// while the dialog is open. The sleep counts from the start of the frame, so time spent drawing
// does not lengthen it.
bool NetDialogFrame(NetDialog& dialog) {
    const Ticks start = Time_Now();
    PauseRequested = false;
    DispatchMenuKeys();
    DrawNetDialog();
    Thread_SleepUntil(start + kWidgetFrameTicks);
    return !dialog.choice && !AbortRequested();
}

void StoreChoice(const NetDialog& dialog, PeerOptions& options) {
    options.isServer = dialog.choice == Choice::Listen;
    options.port = dialog.port.value.data();
    // When listening, the host field is ignored and the earlier host stays for the next time.
    if (!options.isServer)
        options.host = dialog.host.value.data();
    netplaySettings.inputDelay = static_cast<std::uint32_t>(dialog.delay.value);
}

} // namespace

bool RunNetConnectionDialog(int side) {
    PeerOptions& options = netplaySettings.peer.at(side);
    NetDialog dialog{NetDialogFrame};
    openDialog = &dialog;
    BuildNetDialogWidgets(dialog, options);
    DefaultKeyRepeatTimes();
    UseWidgetClickSounds();
    RunInputLoop(dialog, PendingInput::Discard);
    // Both pointers lead into the local dialog and would dangle after the return.
    FocusedWidget = nullptr;
    openDialog = nullptr;

    const MutexGuard graphics{GraphicsMutex};
    // Freed here, under the lock. Left to the destructor it would go after the lock is released,
    // since locals are destroyed in reverse order.
    dialog.font.reset();
    // No choice means that an abort ended the loop, which counts as Cancel.
    if (dialog.choice.value_or(Choice::Cancel) == Choice::Cancel)
        return false;
    StoreChoice(dialog, options);
    return true;
}
