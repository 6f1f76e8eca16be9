// How widgets take the focus and answer events.

#include <algorithm>

#include "graphics/widgets/widget.h"

Widget* FocusedWidget = nullptr;

namespace {

/// -1 and 1 for the two events of an axis, 0 for any other.
int Direction(WidgetEvent event, WidgetEvent back, WidgetEvent forward) {
    return static_cast<int>(event == forward) - static_cast<int>(event == back);
}

// The remainder of a negative number is negative in C++, hence the second step: -1 of 5 becomes 4,
// and 5 of 5 becomes 0. The count must be positive.
int Wrap(int index, int count) {
    return (index % count + count) % count;
}

/// Offers the focus to so many children, from the one after `start` on in the event's direction.
bool OfferFocus(MenuWidget& menu, WidgetEvent event, int start, int offers) {
    const int direction = Direction(event, WidgetEvent::Up, WidgetEvent::Down);
    for (int distance = 1; distance <= offers; ++distance) {
        // The count cannot be 0 here, because both callers make no offers for an empty menu.
        const int index = Wrap(start + direction * distance, static_cast<int>(menu.children.size()));
        Widget& child = *menu.children[index];
        // The child moves FocusedWidget itself when it accepts. The highlight follows only then,
        // so a round of refusals leaves the menu unchanged.
        if (child.receiveFocus(child, event)) {
            menu.highlighted = index;
            return true;
        }
    }
    return false;
}

// The result tells whether there was a callback, so that an event without one goes on to the
// parents.
bool CallIfSet(void (*callback)(ControlEntryWidget&), ControlEntryWidget& entry) {
    if (callback != nullptr)
        callback(entry);
    return callback != nullptr;
}

} // namespace

// Climbs through the parent links, which are only as fresh as the last time each menu took the
// focus.
bool Widget_DispatchEvent(WidgetEvent event) {
    for (Widget* widget = FocusedWidget; widget != nullptr; widget = widget->parent) {
        if (widget->handleEvent(*widget, event))
            return true;
    }
    return false;
}

bool Widget_IgnoreEvent(Widget& /*widget*/, WidgetEvent /*event*/) {
    return false;
}

bool Widget_TakeFocus(Widget& widget, WidgetEvent /*event*/) {
    FocusedWidget = &widget;
    return true;
}

bool Widget_RefuseFocus(Widget& /*widget*/, WidgetEvent /*event*/) {
    return false;
}

bool MenuWidget_TakeFocus(Widget& widget, WidgetEvent event) {
    auto& menu = static_cast<MenuWidget&>(widget);
    const int count = static_cast<int>(menu.children.size());
    // Linked anew each time, so an owner may exchange the children before the menu next takes the
    // focus.
    for (Widget* child : menu.children)
        child->parent = &menu;

    // Starting one place outside the list makes the first offer go to child 0 on the way down and
    // to the last child on the way up. If all refuse, the result is false and an enclosing menu
    // tries its next child.
    if (event == WidgetEvent::Down)
        return OfferFocus(menu, event, -1, count);
    if (event == WidgetEvent::Up)
        return OfferFocus(menu, event, count, count);
    if (menu.highlighted < count) {
        Widget& child = *menu.children[menu.highlighted];
        child.receiveFocus(child, event);
    }
    return true;
}

bool MenuWidget_HandleEvent(Widget& widget, WidgetEvent event) {
    auto& menu = static_cast<MenuWidget&>(widget);
    const int last = static_cast<int>(menu.children.size()) - 1;
    // One offer fewer than there are children, so the current one is not asked again. With four
    // children and the last highlighted, down tries 0, 1 and 2.
    if (event == WidgetEvent::Up || event == WidgetEvent::Down)
        return OfferFocus(menu, event, menu.highlighted, last);
    if (event != WidgetEvent::Cancel || menu.children.empty())
        return false;

    // Cancel acts as a press of the last child, so owners must place there what leaves the menu.
    // The focus moves before the call, which lets the handler move it elsewhere.
    Widget& exit = *menu.children.back();
    menu.highlighted = last;
    FocusedWidget = &exit;
    return exit.handleEvent(exit, WidgetEvent::Select);
}

bool ChoiceWidget_TakeFocus(Widget& widget, WidgetEvent event) {
    auto& choice = static_cast<ChoiceWidget&>(widget);
    // Drops a highlight that was moved earlier but not selected.
    choice.highlighted = choice.selected;
    return Widget_TakeFocus(widget, event);
}

bool ChoiceWidget_HandleEvent(Widget& widget, WidgetEvent event) {
    auto& choice = static_cast<ChoiceWidget&>(widget);
    if (event == WidgetEvent::Select) {
        const int oldSelected = choice.selected;
        // Updated before the callback, which finds the new value in the record and gets the old
        // one as its argument. It is called even if the two are equal.
        choice.selected = choice.highlighted;
        if (choice.onChange != nullptr)
            choice.onChange(choice, oldSelected);
        return true;
    }
    const int direction = Direction(event, WidgetEvent::Left, WidgetEvent::Right);
    // Wrap would divide by zero without options.
    if (direction != 0 && !choice.options.empty())
        choice.highlighted = Wrap(choice.highlighted + direction, static_cast<int>(choice.options.size()));
    return direction != 0;
}

// A last step is cut short at the limit: 9 plus 5 with a maximum of 10 gives 10. At the limit the
// event still counts as handled.
bool SliderWidget_HandleEvent(Widget& widget, WidgetEvent event) {
    auto& slider = static_cast<SliderWidget&>(widget);
    if (event == WidgetEvent::Left)
        slider.value = std::max(slider.value - slider.step, slider.min);
    else if (event == WidgetEvent::Right)
        slider.value = std::min(slider.value + slider.step, slider.max);
    else
        return false;
    return true;
}

bool TextEntryWidget_HandleEvent(Widget& widget, WidgetEvent event) {
    auto& entry = static_cast<TextEntryWidget&>(widget);
    return event == WidgetEvent::Select && entry.onEdit != nullptr && entry.onEdit(entry);
}

bool ControlEntryWidget_TakeFocus(Widget& widget, WidgetEvent event) {
    // Must be read before Widget_TakeFocus overwrites FocusedWidget. The check of the kind is what
    // makes the cast below valid.
    const bool fromControlEntry = FocusedWidget != nullptr && FocusedWidget->kind == WidgetKind::ControlEntry;
    static_cast<ControlEntryWidget&>(widget).highlighted =
        fromControlEntry ? static_cast<ControlEntryWidget*>(FocusedWidget)->highlighted : 0;
    return Widget_TakeFocus(widget, event);
}

bool ControlEntryWidget_HandleEvent(Widget& widget, WidgetEvent event) {
    auto& entry = static_cast<ControlEntryWidget&>(widget);
    switch (event) {
    case WidgetEvent::Left:
    case WidgetEvent::Right:
        // With two bindings, left and right both switch to the other one.
        entry.highlighted = 1 - entry.highlighted;
        return true;
    case WidgetEvent::Select:
        return CallIfSet(entry.onChange, entry);
    case WidgetEvent::Delete:
        return CallIfSet(entry.onDelete, entry);
    default:
        return false;
    }
}
