/*
 * Connects the widgets to the game's menu input, style and sounds. Menu keys are turned into
 * widget events, while editing text hands control to RunTextEntry, which works directly on the
 * widget's value until the edit ends. During that time the two callbacks find their WidgetEdit
 * through the state's owner pointer: one rejects refused characters, the other mirrors the cursor
 * into the widget, redraws and paces the frame.
 */
#include "vtl/menus/widget_screen.h"

#include <utility>

#include "graphics/widgets/widget.h"
#include "support/utf8.h"
#include "vtl/core_content.h"
#include "vtl/input_loop.h"
#include "vtl/menus/text_entry.h"

namespace {

using KeyEvent = std::pair<MenuKey, WidgetEvent>;
constexpr KeyEvent kMoveEvents[] = {{MenuKey::Up, WidgetEvent::Up},
                                    {MenuKey::Down, WidgetEvent::Down},
                                    {MenuKey::Left, WidgetEvent::Left},
                                    {MenuKey::Right, WidgetEvent::Right}};
constexpr KeyEvent kActionEvents[] = {{MenuKey::Select, WidgetEvent::Select},
                                      {MenuKey::Cancel, WidgetEvent::Cancel},
                                      {MenuKey::Delete, WidgetEvent::Delete}};

struct WidgetEdit {
    TextEntryWidget& entry;
    void (*redraw)();
    std::string_view refused;
    Ticks nextFrameTime;
};

WidgetEdit& EditOf(const TextEntryState& state) {
    // Valid because EditWidgetText points owner at a local that outlives the whole entry.
    return *static_cast<WidgetEdit*>(state.owner);
}

bool TextIsAllowed(TextEntryState& state) {
    // An empty refused set matches nothing, so any text passes.
    return std::string_view{state.buffer.data()}.find_first_of(EditOf(state).refused) == std::string_view::npos;
}

bool ShowEdit(TextEntryState& state) {
    WidgetEdit& edit = EditOf(state);
    edit.entry.cursor = state.cursor;
    edit.entry.blockCursor = state.joystickMode;
    edit.redraw();
    Thread_SleepUntil(edit.nextFrameTime);
    // Counted from now, not from the previous deadline, so a slow redraw is not followed by a
    // burst of short frames.
    edit.nextFrameTime = Time_Now() + kWidgetFrameTicks;
    return true;
}

} // namespace

void UseGameWidgetStyle() {
    Widget_SetFont(ZarnithFont);
    Widget_SetColors(kBoxFill, kBoxShadow, kBoxHighlight);
}

void UseWidgetClickSounds() {
    SetMenuClickSounds(kArrowKeys, ClickKey::Select);
}

void DispatchMenuKeys() {
    // At most one move is sent per pass, the first in table order: Up and Left together send only
    // Up. The actions below do not exclude one another.
    for (const auto& [key, event] : kMoveEvents) {
        if (MenuKeys[key]) {
            Widget_DispatchEvent(event);
            break;
        }
    }
    for (const auto& [key, event] : kActionEvents)
        if (MenuKeys[key])
            Widget_DispatchEvent(event);
}

void EditWidgetText(TextEntryWidget& entry, void (*redraw)(), std::string_view refused) {
    // The edit overwrites the value in place, so this copy is what an abandoned edit gets back.
    const auto textBefore = entry.value;
    entry.cursor = static_cast<int>(Utf8_Length(entry.value.data()));
    entry.editing = true;
    redraw();

    WidgetEdit edit{entry, redraw, refused, Time_Now() + kWidgetFrameTicks};
    // Limiting the span to maxLength bytes, NUL included, is what limits the text; maxLength must
    // not exceed the size of the value.
    TextEntryState state{.buffer = std::span{entry.value}.first(static_cast<std::size_t>(entry.maxLength)),
                         .cursor = entry.cursor,
                         .onChange = TextIsAllowed,
                         .onFrame = ShowEdit,
                         .owner = &edit};
    // The arrow keys move the cursor or step letters during the edit, so they lose their click
    // until it ends.
    SetMenuClickSounds({}, ClickKey::Select);
    // What is typed in the frame that ends the entry has not been checked yet.
    const bool accepted = RunTextEntry(state) && TextIsAllowed(state);
    UseWidgetClickSounds();

    if (!accepted)
        entry.value = textBefore;
    else if (entry.onChange)
        entry.onChange(entry);
    // Cleared before the last redraw, which would otherwise still show the widget as being edited.
    entry.editing = entry.blockCursor = false;
    redraw();
}
