/*
 * Runs the setup menu: the options are copied into widgets, the player edits the widgets, and they
 * are turned back into options when the menu ends. Each frame draws the current page and then
 * dispatches the keys, which reach the callbacks below through the widgets. The callbacks find the
 * visit's state through the pointer `menu`, and they change page or leave by setting
 * `currentPage`. Key bindings are the exception: they are changed at once through the input calls,
 * and the widgets just show them.
 */
#include "vtl/menus/setup_menu.h"

#include "graphics/draw_queue.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "input/key_config.h"
#include "support/utf8.h"
#include "vtl/input_loop.h"
#include "vtl/menus/setup_widgets.h"
#include "vtl/menus/widget_screen.h"
#include "vtl/state/activity.h"

namespace {

/// It would begin a comment in the key file.
constexpr std::string_view kRefusedInNames = "#";

struct SetupMenuState {
    bool (*inputFunc)(SetupMenuState&);
    SetupWidgets widgets{};
    MenuWidget* currentPage = nullptr; ///< Null ends the menu.
    MenuWidget* shownPage = nullptr;
    Ticks frameStart = 0;
};

/// The visit in progress, for the widgets' callbacks.
SetupMenuState* menu = nullptr;

// Also serves as the redraw callback of the text editor, so it must work in the middle of a frame.
// It needs a page in `currentPage`.
void RedrawSetupPage() {
    MutexGuard graphics{GraphicsMutex};
    // True on the first frame too, as `shownPage` starts null, so the menu itself fades in. The
    // old picture must be copied before the new page covers it.
    const bool turning = menu->currentPage != menu->shownPage;
    if (turning)
        Screen_CopyToTransition(nullptr);
    DrawBatch batch;
    menu->currentPage->draw(*menu->currentPage, 0, 0);
    if (turning)
        Screen_StartTransition(kCrossFade, nullptr);
    menu->shownPage = menu->currentPage;
}

// The key page

int& EditedTemplate() {
    return menu->widgets.choices[SetupChoice::EditedTemplate].selected;
}

auto& EditedTemplateName() {
    return keyTemplateNames.at(static_cast<std::size_t>(EditedTemplate()));
}

// Refreshes the key page from the edited template. It has to follow each change of template or
// binding, because the widgets hold copies of the names.
void LoadKeyTemplateNames() {
    Utf8_Copy(menu->widgets.templateName.value, EditedTemplateName().data());
    for (ControlEntryWidget& control : menu->widgets.controls) {
        // The position in bindingNames is the number of the alternative, the same number that
        // `highlighted` gives when a binding is changed or removed.
        int alternative = 0;
        for (auto& name : control.bindingNames)
            InterrogateInputState(EditedTemplate(), control.controlIndex, alternative++, name.data(), name.size());
    }
}

void TemplateChoiceChanged(ChoiceWidget& /*choice*/, int /*oldSelected*/) {
    LoadKeyTemplateNames();
}

bool EditTemplateName(TextEntryWidget& entry) {
    EditWidgetText(entry, RedrawSetupPage, kRefusedInNames);
    return true;
}

// The names are read back after storing, so the entry shows the name as the template holds it.
void StoreTemplateName(TextEntryWidget& entry) {
    Utf8_Copy(EditedTemplateName(), entry.value.data());
    LoadKeyTemplateNames();
}

void RebindControl(ControlEntryWidget& control) {
    // Without this, the key press that opened the prompt could be taken for the new binding. The
    // second discard keeps the newly bound key from acting on the menu.
    DiscardPendingInput();
    {
        MutexGuard graphics{GraphicsMutex};
        DrawTextPopup(menu->widgets.labels[SetupLabel::PressAKey], nullptr);
    }
    // Called without GraphicsMutex. The popup is not taken down here; the next frame's page is
    // drawn over it.
    RebindInputState(EditedTemplate(), control.controlIndex, control.highlighted);
    LoadKeyTemplateNames();
    DiscardPendingInput();
}

void UnbindControl(ControlEntryWidget& control) {
    RemoveInputState(EditedTemplate(), control.controlIndex, control.highlighted);
    LoadKeyTemplateNames();
}

// Buttons

/// Focus that arrives with Down goes to the page's first widget; with Select it stays where it was.
void OpenPage(SetupPage page, WidgetEvent focusEvent) {
    menu->currentPage = &menu->widgets.pages[page];
    menu->currentPage->receiveFocus(*menu->currentPage, focusEvent);
}

template <SetupPage Page>
bool SetupButton_Page(Widget& /*button*/, WidgetEvent event) {
    if (event != WidgetEvent::Select)
        return false;
    // Setting the choice directly does not call its onChange, so the names for template 0 are
    // loaded here.
    if (Page == SetupPage::Keys) {
        EditedTemplate() = 0;
        LoadKeyTemplateNames();
    }
    // Going back to the main page keeps its focus on the button that was used; other pages start
    // at their first widget.
    OpenPage(Page, Page == SetupPage::Main ? WidgetEvent::Select : WidgetEvent::Down);
    return true;
}

bool SetupButton_Done(Widget& /*button*/, WidgetEvent event) {
    // The null page makes SetupMenuFrame return false in this same frame, before anything would
    // draw it.
    if (event == WidgetEvent::Select)
        menu->currentPage = nullptr;
    return event == WidgetEvent::Select;
}

constexpr std::pair<SetupButton, Widget::EventHandler> SetupButtonHandlers[] = {
    {SetupButton::Done, SetupButton_Done},
    {SetupButton::Back, SetupButton_Page<SetupPage::Main>},
    {SetupButton::Graphics, SetupButton_Page<SetupPage::Graphics>},
    {SetupButton::Styles, SetupButton_Page<SetupPage::Styles>},
    {SetupButton::Sound, SetupButton_Page<SetupPage::Sound>},
    {SetupButton::Resources, SetupButton_Page<SetupPage::Resources>},
    {SetupButton::Controls, SetupButton_Page<SetupPage::Controls>},
    {SetupButton::Advanced, SetupButton_Page<SetupPage::Advanced>},
    {SetupButton::Keys, SetupButton_Page<SetupPage::Keys>},
    {SetupButton::BackToControls, SetupButton_Page<SetupPage::Controls>},
};

void ConnectCallbacks(SetupWidgets& widgets) {
    for (const auto& [button, handler] : SetupButtonHandlers)
        widgets.buttons[button].handleEvent = handler;
    widgets.choices[SetupChoice::EditedTemplate].onChange = TemplateChoiceChanged;
    widgets.templateName.onEdit = EditTemplateName;
    widgets.templateName.onChange = StoreTemplateName;
    for (ControlEntryWidget& control : widgets.controls) {
        control.onChange = RebindControl;
        control.onDelete = UnbindControl;
    }
}

bool SetupMenuFrame(SetupMenuState& state) {
    // Drops a pause request made during the menu, so that it does not take effect later.
    PauseRequested = false;
    RedrawSetupPage();
    DispatchMenuKeys();
    Thread_SleepUntil(state.frameStart + kWidgetFrameTicks);
    // Taken after the sleep, so a slow frame is not made up for by shorter ones.
    state.frameStart = Time_Now();
    return state.currentPage && !AbortRequested();
}

} // namespace

void SetupMenu() {
    SetupMenuState state{SetupMenuFrame};
    // Set before OpenPage and the loop, which both reach the state through it.
    menu = &state;
    BuildSetupMenu(state.widgets);
    ConnectCallbacks(state.widgets);
    OptionsToWidgets(ReadCurrentOptions(), state.widgets);

    UseGameWidgetStyle();
    UseWidgetClickSounds();
    DefaultKeyRepeatTimes();
    OpenPage(SetupPage::Main, WidgetEvent::Down);
    state.frameStart = Time_Now();
    RunInputLoop(state, PendingInput::Discard);
    // Both pointers lead into `state`, which ends with this function, so neither may outlive it.
    FocusedWidget = nullptr;
    menu = nullptr;

    ActivityWord.clear(ActivityFlag::Abort);
    ApplyAndSaveOptions(WidgetsToOptions(state.widgets));
}
