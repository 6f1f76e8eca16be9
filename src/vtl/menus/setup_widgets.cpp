/*
 * Builds the widgets of the setup menu from a string table and carries the settings into them and
 * back. One SetupText walks the table from front to back, so the Read functions must run in the
 * order of its sections, and each entry is matched to a widget purely by position. PlaceWidgets
 * then lists the widgets of each page. The constant tables link choices and sliders to fields of
 * SetupOptions and serve both directions of the copy. OptionsToWidgets needs the options that
 * BuildSetupMenu made, so building comes first.
 */
#include "vtl/menus/setup_widgets.h"

#include "graphics/gfx_resources.h"
#include "input/key_config.h"
#include "resources/string_table.h"
#include "support/log.h"
#include "support/utf8.h"
#include "vtl/content_handles.h"

namespace {

using Lines = std::vector<const char*>;
using Field = int SetupOptions::*;

constexpr std::size_t kMaxLinesPerEntry = 100;
constexpr int kIndexEntries = 3;

// optionCount must equal the number of names in the text table, or ReadChoices ends the process.
// The same number is how many help entries it reads after them.
struct ChoiceLayout {
    int optionCount;
    int columns;
    Field field; ///< Null for the choice that is no setting.
};

// Matched to SetupChoice by position alone, so the rows must keep the order of the enumerators.
// Swapping two rows with equal counts would still compile and load, but each choice would then
// change the other's setting.
constexpr ArrayOf<SetupChoice, ChoiceLayout> kChoices{{{
    {kOtherResolution + 1, 3, &SetupOptions::resolution},
    {2, 2, &SetupOptions::alwaysOpenGl},
    {6, 3, &SetupOptions::scaler},
    {2, 3, &SetupOptions::scanLines},
    {2, 2, &SetupOptions::menuStyle},
    {2, 2, &SetupOptions::fontStyle},
    {2, 2, &SetupOptions::scanStyle},
    {2, 2, &SetupOptions::scrollStyle},
    {2, 2, &SetupOptions::subtitles},
    {2, 2, &SetupOptions::music3do},
    {2, 2, &SetupOptions::fullScreen},
    {2, 2, &SetupOptions::movieStyle},
    {2, 3, &SetupOptions::showFps},
    {2, 2, &SetupOptions::smoothZoom},
    {2, 2, &SetupOptions::positionalSound},
    {3, 3, &SetupOptions::audioDriver},
    {3, 3, &SetupOptions::audioQuality},
    {2, 2, &SetupOptions::shieldStyle},
    {kKeyTemplateCount, 3, &SetupOptions::player1Template},
    {kKeyTemplateCount, 3, &SetupOptions::player2Template},
    {kKeyTemplateCount, 3, nullptr},
    {2, 2, &SetupOptions::musicRemix},
    {2, 2, &SetupOptions::reticles},
    {3, 3, &SetupOptions::retreatRule},
}}};

// In the order of SetupSlider. The last one is in seconds, not percent, yet shares the maximum and
// step of the volumes.
constexpr ArrayOf<SetupSlider, Field> kSliderFields{{{&SetupOptions::musicVolume, &SetupOptions::effectsVolume,
                                                      &SetupOptions::speechVolume, &SetupOptions::retreatSeconds}}};

// In the order of SetupPage. Frames are shared: Graphics, Sound, Controls and Keys use frame 1,
// Styles and Advanced use frame 2.
constexpr ArrayOf<SetupPage, int> kBackgroundFrames{{{0, 1, 1, 2, 3, 1, 2, 1}}};

/// Calls `visit` with every enumerator in turn.
template <class Id, class Visit>
void ForEach(Visit visit) {
    // Relies on enumerators that count up from 0 without gaps and end with Count, which is not
    // visited itself.
    for (int i = 0; i < static_cast<int>(Id::Count); ++i)
        visit(static_cast<Id>(i));
}

/// Reads the entries of the text table in order.
class SetupText {
public:
    SetupText(const StringEntry* entries, StringPool* store) : table(entries), pool(store) {}

    /// Names what is being read, for the message when the table ends too soon.
    void beginSection(const char* name) { section = name; }
    int entriesLeft() const { return StringEntry_TableCount(table) - position; }

    Lines lines() {
        if (entriesLeft() == 0)
            LogFatal("PANIC: String table cut short while reading %s", section);
        // Each call uses up one entry. The lines are made with the pool of the SetupWidgets, which
        // lasts as long as the widgets that keep the pointers, whereas BuildSetupMenu frees the
        // string table when it returns.
        return SplitIntoLines(TextAt(table, position++), kMaxLinesPerEntry, pool);
    }

    // A wrong count would shift every later name to the wrong widget, so it ends the process
    // instead of being padded or cut.
    Lines exactly(std::size_t count, const char* what) {
        Lines result = lines();
        if (result.size() != count)
            LogFatal("PANIC: Incorrect number of %s", what);
        return result;
    }

    HelpLines help() {
        HelpLines result;
        Lines read = lines();
        // Unlike the names, help may have any number of lines: missing ones become empty and
        // surplus ones are dropped, which also keeps the copy within the fixed-size result.
        read.resize(result.size(), "");
        std::ranges::copy(read, result.begin());
        return result;
    }

    /// Reads an entry that has one line for each of the widgets.
    template <class Widgets>
    void label(Widgets& widgets, const char* what) {
        const Lines labels = exactly(widgets.size(), what);
        for (std::size_t i = 0; i < labels.size(); ++i)
            widgets.at(i).label = labels[i];
    }

private:
    const StringEntry* table;
    StringPool* pool;
    int position = 0;
    const char* section = "";
};

void ReadPages(SetupText& text, SetupWidgets& widgets) {
    // All pages share this one title. Their subtitles come from the next entry, one line for each
    // page.
    const char* title = text.lines().front();
    const Lines subtitles = text.exactly(widgets.pages.size(), "Menu Subtitles");
    ForEach<SetupPage>([&](SetupPage id) {
        MenuWidget& page = widgets.pages[id];
        page.title = title;
        page.subtitle = subtitles[static_cast<std::size_t>(id)];
        page.background.frame = Frame_AtIndex(FrameSet_FirstFrame(widgets.backgrounds.get()), kBackgroundFrames[id]);
    });
}

void ReadChoices(SetupText& text, SetupWidgets& widgets) {
    text.beginSection("choices");
    text.label(widgets.choices, "Choice Options");
    // Each choice takes one entry for its names and then one of help for each name. Resolution has
    // 5 names and so uses 6 entries. The names are read once, before the first help text, as the
    // loop evaluates its range only once.
    ForEach<SetupChoice>([&](SetupChoice id) {
        for (const char* name : text.exactly(static_cast<std::size_t>(kChoices[id].optionCount), "Choice Options"))
            widgets.options[id].push_back({name, text.help()});
        // The widget only views the vector, so this waits until all options are in: a later
        // push_back could move them and leave the view pointing at freed memory.
        widgets.choices[id].options = widgets.options[id];
        widgets.choices[id].columns = kChoices[id].columns;
    });
    // These show the names themselves, so that a renamed template changes everywhere at once.
    for (const auto id : {SetupChoice::Player1Template, SetupChoice::Player2Template, SetupChoice::EditedTemplate})
        for (std::size_t i = 0; i < keyTemplateNames.size(); ++i)
            widgets.options[id][i].name = keyTemplateNames[i].data();
}

void ReadSlidersAndButtons(SetupText& text, SetupWidgets& widgets) {
    text.beginSection("sliders");
    text.label(widgets.sliders, "Slider Options");
    for (SliderWidget& slider : widgets.sliders) {
        slider.help = text.help();
        slider.max = kSetupSliderMax;
        slider.step = kSetupSliderStep;
    }
    text.beginSection("buttons");
    text.label(widgets.buttons, "Button Options");
    for (ButtonWidget& button : widgets.buttons)
        button.help = text.help();
}

void ReadLabelsAndEntries(SetupText& text, SetupWidgets& widgets) {
    text.beginSection("labels");
    // Only the count of this entry is checked and its lines are dropped. The texts that are shown
    // follow as one entry for each label.
    text.exactly(widgets.labels.size(), "Label Options");
    // The lines are stored in labelLines first, and the label is set from there and not from the
    // temporary that lines() returns.
    ForEach<SetupLabel>([&](SetupLabel id) { widgets.labels[id].lines = widgets.labelLines[id] = text.lines(); });

    text.beginSection("text entries");
    // Two entries of one line each: the label, then the text that the field starts with.
    widgets.templateName.label = text.exactly(1, "Text Entries").front();
    Utf8_Copy(widgets.templateName.value, text.exactly(1, "Text Entries").front());

    text.beginSection("control entries");
    text.label(widgets.controls, "Control Entries");
    // The index is the position in the array, which is also the order of the labels read just
    // before.
    int index = 0;
    for (ControlEntryWidget& control : widgets.controls)
        control.controlIndex = index++;
}

// These overloads let PlaceWidgets name widgets of different kinds in one call. The addresses stay
// good because SetupWidgets can be neither copied nor moved.
Widget* Find(SetupWidgets& widgets, SetupChoice id) {
    return &widgets.choices[id];
}
Widget* Find(SetupWidgets& widgets, SetupSlider id) {
    return &widgets.sliders[id];
}
Widget* Find(SetupWidgets& widgets, SetupButton id) {
    return &widgets.buttons[id];
}
Widget* Find(SetupWidgets& widgets, SetupLabel id) {
    return &widgets.labels[id];
}

void PlaceWidgets(SetupWidgets& widgets) {
    using Page = SetupPage;
    using Choice = SetupChoice;
    using Slider = SetupSlider;
    using Button = SetupButton;
    // Appends the widgets in the order they are written, which becomes the order of the page's
    // children. As it only appends, a second build of the same SetupWidgets would list everything
    // twice. One widget may be on several pages, as Back is.
    const auto add = [&](Page page, auto... ids) { (widgets.children[page].push_back(Find(widgets, ids)), ...); };

    add(Page::Main, Button::Graphics, Button::Styles, Button::Sound, Button::Resources, Button::Controls,
        Button::Advanced, Button::Done);
    add(Page::Graphics, Choice::Resolution, Choice::FullScreen, Choice::Scaler, Choice::ScanLines, Button::Back);
    add(Page::Sound, Slider::MusicVolume, Slider::EffectsVolume, Slider::SpeechVolume, Choice::PositionalSound,
        Choice::Music3do, Choice::MusicRemix, Button::Back);
    add(Page::Styles, Choice::MenuStyle, Choice::FontStyle, Choice::ScanStyle, Choice::ScrollStyle, Choice::Subtitles,
        Choice::BattleZoom, Choice::MovieStyle, Choice::ShieldStyle, Choice::Reticles, Button::Back);
    add(Page::Resources, SetupLabel::Resources, Button::Back);
    add(Page::Controls, Choice::Player1Template, Choice::Player2Template, SetupLabel::Controls, Button::Keys,
        Button::Back);
    add(Page::Advanced, Choice::AlwaysOpenGl, Choice::ShowFps, Choice::AudioDriver, Choice::AudioQuality,
        Choice::RetreatRule, Slider::RetreatWait, Button::Back);

    // The name field and the control entries have no enumerators, so this page is put together in
    // steps. BackToControls goes in last to come after all controls.
    add(Page::Keys, Choice::EditedTemplate, SetupLabel::Keys);
    widgets.children[Page::Keys].push_back(&widgets.templateName);
    for (ControlEntryWidget& control : widgets.controls)
        widgets.children[Page::Keys].push_back(&control);
    add(Page::Keys, Button::BackToControls);

    // Done once every list is complete, since a page's view would not follow a vector that grows.
    ForEach<Page>([&](Page page) { widgets.pages[page].children = widgets.children[page]; });
}

} // namespace

void BuildSetupMenu(SetupWidgets& widgets) {
    const Owned<StringTable, StringTable_Free> table{GetStringTableResource("text.setupmenu")};
    if (!table)
        LogFatal("PANIC: Could not find strings for the setup menu!");
    widgets.backgrounds.reset(LoadFrameSetResource("graphics.setupmenu"));

    SetupText text{StringTable_First(table.get()), widgets.texts.get()};
    // An early check for the title, the subtitles and the labels of the choices. Every later read
    // checks for itself.
    if (text.entriesLeft() < kIndexEntries)
        LogFatal("PANIC: Setup string table too short to even hold all indices!");
    ReadPages(text, widgets);
    ReadChoices(text, widgets);
    ReadSlidersAndButtons(text, widgets);
    ReadLabelsAndEntries(text, widgets);
    // Surplus entries do no harm to what was read before them, so they only cause a warning.
    if (text.entriesLeft() > 0)
        LogPrint(LogLevel::Warning, "WARNING: Setup strings had %d garbage entries at the end.", text.entriesLeft());
    PlaceWidgets(widgets);
}

void OptionsToWidgets(const SetupOptions& options, SetupWidgets& widgets) {
    ForEach<SetupChoice>([&](SetupChoice id) {
        // EditedTemplate has no field, and its selection is left as it is.
        if (kChoices[id].field)
            widgets.choices[id].selected = options.*kChoices[id].field;
    });
    ForEach<SetupSlider>([&](SetupSlider id) { widgets.sliders[id].value = options.*kSliderFields[id]; });
    // The last option stands for a mode that is not on offer, so it is shown only while such a
    // mode is in force. This shortens the view to the first four options, and the vector behind it
    // keeps all five.
    if (options.resolution != kOtherResolution) {
        ChoiceWidget& resolution = widgets.choices[SetupChoice::Resolution];
        resolution.options = resolution.options.first(kOtherResolution);
    }
}

SetupOptions WidgetsToOptions(const SetupWidgets& widgets) {
    // Starts from the defaults, so a setting that neither table names would come back as 0 and be
    // saved that way.
    SetupOptions options;
    ForEach<SetupChoice>([&](SetupChoice id) {
        if (kChoices[id].field)
            options.*kChoices[id].field = widgets.choices[id].selected;
    });
    ForEach<SetupSlider>([&](SetupSlider id) { options.*kSliderFields[id] = widgets.sliders[id].value; });
    return options;
}
