/*
 * Drives a menu of seven widgets by sending events to Widget_DispatchEvent and then reading
 * FocusedWidget, the widgets' fields and pixels of the screen. The base fixture gives the menu the
 * focus, so a test starts on the choice, the first child that takes it. The second fixture adds a
 * font and a headless screen for the tests that draw. The callbacks capture nothing, so what they
 * record goes into static variables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/widgets/widget.h"
#include "tests/graphics/fixtures/headless_graphics.h"

namespace {

using enum WidgetEvent;

constexpr Color kYellow{255, 255, 0};

/// A menu with one widget of each kind.
class Widgets : public testing::Test {
protected:
    void SetUp() override {
        calls = 0;
        choice.options = options;
        slider.max = 12;
        slider.step = 5;
        exit.handleEvent = [](Widget&, WidgetEvent event) { return event == Select && ++calls > 0; };
        menu.children = children;
        ASSERT_TRUE(menu.receiveFocus(menu, Down));
    }

    static void Send(std::initializer_list<WidgetEvent> events) {
        for (const WidgetEvent event : events)
            EXPECT_TRUE(Widget_DispatchEvent(event));
    }

    static inline int calls = 0;
    std::array<ChoiceOption, 7> options{};
    LabelWidget label;
    ChoiceWidget choice;
    SliderWidget slider;
    TextEntryWidget entry;
    std::array<ControlEntryWidget, 2> controls;
    ButtonWidget exit;
    std::array<Widget*, 7> children{&label, &choice, &slider, &entry, &controls[0], &controls[1], &exit};
    MenuWidget menu;
};

TEST_F(Widgets, TheFocusWrapsAndSkipsLabels) {
    EXPECT_EQ(FocusedWidget, &choice);
    Send({Up});
    EXPECT_EQ(FocusedWidget, &exit);
    Send({Down, Down});
    EXPECT_EQ(FocusedWidget, &slider);
    EXPECT_FALSE(Widget_DispatchEvent(Delete));

    FocusedWidget = nullptr;
    EXPECT_FALSE(Widget_DispatchEvent(Down));
    menu.receiveFocus(menu, Select);
    EXPECT_EQ(FocusedWidget, &slider) << "a menu remembers its highlighted child";
    menu.receiveFocus(menu, Up);
    EXPECT_EQ(FocusedWidget, &exit);

    menu.children = menu.children.first(1);
    EXPECT_FALSE(menu.receiveFocus(menu, Down));
}

TEST_F(Widgets, CancelSelectsTheLastChild) {
    Send({Cancel});
    EXPECT_EQ(FocusedWidget, &exit);
    EXPECT_EQ(calls, 1);
}

TEST_F(Widgets, AChoiceChangesOnlyOnSelect) {
    static std::vector<std::pair<int, int>> changes;
    choice.onChange = [](ChoiceWidget& changed, int old) { changes.emplace_back(old, changed.selected); };
    // Left wraps the highlight from 0 to 6, and Select makes that the choice. The two Rights move
    // the highlight on to 0 and 1 without a change, and leaving the widget drops it, so Up finds 6
    // highlighted again.
    Send({Left, Select, Right, Right, Down, Up});
    EXPECT_EQ(changes, (decltype(changes){{0, 6}}));
    EXPECT_EQ(choice.highlighted, 6);
    EXPECT_EQ(choice.height(choice), 24);
}

TEST_F(Widgets, ASliderStopsAtItsEnds) {
    // On the way up the values are 5, 10 and 12, on the way down 7, 2 and 0.
    Send({Down, Right, Right, Right});
    EXPECT_EQ(slider.value, 12);
    Send({Left, Left, Left});
    EXPECT_EQ(slider.value, 0);
}

TEST_F(Widgets, EntriesCallTheirOwnerAndControlEntriesShareAColumn) {
    Send({Down, Down});
    EXPECT_FALSE(Widget_DispatchEvent(Select));
    entry.onEdit = [](TextEntryWidget&) { return ++calls > 0; };
    controls[1].onChange = [](ControlEntryWidget&) { calls += 10; };
    controls[1].onDelete = [](ControlEntryWidget&) { calls += 100; };
    // Select on the text entry adds 1. Right moves to column 1 in the first control entry, and
    // Down carries that column into the second, where Select adds 10 and Delete adds 100.
    Send({Select, Down, Right, Down, Select, Delete});
    EXPECT_EQ(calls, 111);
    EXPECT_EQ(controls[1].highlighted, 1);
    // Coming from the button and not from a control entry, the focus starts in column 0.
    Send({Down, Up});
    EXPECT_EQ(controls[1].highlighted, 0);
}

/// Draws on the screen in a font of one solid letter 'a', four pixels square.
class WidgetDrawing : public Widgets {
protected:
    void SetUp() override {
        Widgets::SetUp();
        Widget_SetFont(&font);
    }

    Font font{
        .leading = 6, .maxWidth = 5, .pages = {{0, 'a', {{{4, 4}, {5, 5}, {0, 4}, std::vector<uint8_t>(16, 255), 4}}}}};
    HeadlessGraphics graphics;
};

TEST_F(WidgetDrawing, AMenuStacksItsChildrenAroundTheMiddleAndRestoresThePen) {
    slider.value = slider.max;
    Send({Down});
    Context_SetFgColor({1, 2, 3});
    menu.draw(menu, 0, 0);

    // 120 pixels of children and gaps begin at 64, and the slider is the third.
    constexpr int kSliderY = 64 + 8 + 32;
    EXPECT_EQ(ScreenPixel(120, kSliderY - 4), kYellow);
    EXPECT_EQ(ScreenPixel(239, kSliderY - 7), kYellow);
    EXPECT_EQ(ScreenPixel(238, kSliderY - 7), kBlack);
    // The menu draws with the font of the widgets, so the caller's colour and the context's null
    // font must both be put back.
    EXPECT_EQ(CurrentContext->fg, (Color{1, 2, 3}));
    EXPECT_EQ(Context_GetFont(), nullptr);
}

TEST_F(WidgetDrawing, TheCursorOfAnEntryStandsBeforeItsCharacter) {
    entry.value = {"aaa"};
    entry.editing = true;
    // The letters are 5 pixels apart, so the cursor begins at 89 + 5 * cursor, which is 94 for 1.
    // A block is 6 wide over a letter but 1 wide at the end of the text. A cursor of 40 is drawn
    // as if it were 3, the length of the text.
    const struct {
        int cursor;
        bool block;
        int left, width;
    } cases[] = {{1, false, 94, 1}, {3, true, 104, 1}, {0, true, 89, 6}, {2, true, 99, 6}, {40, false, 104, 1}};
    for (const auto& c : cases) {
        entry.cursor = c.cursor;
        entry.blockCursor = c.block;
        entry.draw(entry, 0, 100);
        for (int x = 89; x < 120; ++x)
            EXPECT_EQ(ScreenPixel(x, 101), x >= c.left && x < c.left + c.width ? kBlack : kYellow)
                << c.cursor << " at " << x;
    }
}

TEST_F(WidgetDrawing, APopupFitsItsLongestLine) {
    // The second line is the longer by characters, six to four; in UTF-8 it takes twelve bytes.
    const std::array lines{"aaaa", "ääääää"};
    label.lines = lines;
    Widget_SetColors(kWhite, {1, 1, 1}, {2, 2, 2});
    Rect covered;
    DrawTextPopup(label, &covered);
    EXPECT_EQ(covered, (Rect{{132, 102}, {56, 36}}));
    EXPECT_EQ(ScreenPixel(132, 102), (Color{1, 1, 1}));
    EXPECT_EQ(ScreenPixel(covered.right(), covered.bottom()), (Color{2, 2, 2}));
    EXPECT_EQ(ScreenPixel(134, 104), kWhite);
    EXPECT_EQ(ScreenPixel(152, 118), kBlack);
}

} // namespace
