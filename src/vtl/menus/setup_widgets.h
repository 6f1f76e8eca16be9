#pragma once

// The widgets of the setup menu. The enumerators follow the order of "text.setupmenu".

#include <array>
#include <cstddef>
#include <vector>

#include "graphics/widgets/widget.h"
#include "input/input_vector.h"
#include "vtl/menus/setup_options.h"
#include "vtl/menus/text_lines.h"

enum class SetupPage { Main, Graphics, Sound, Styles, Resources, Controls, Advanced, Keys, Count };

enum class SetupChoice {
    Resolution,
    AlwaysOpenGl,
    Scaler,
    ScanLines,
    MenuStyle,
    FontStyle,
    ScanStyle,
    ScrollStyle,
    Subtitles,
    Music3do,
    FullScreen,
    MovieStyle,
    ShowFps,
    BattleZoom,
    PositionalSound,
    AudioDriver,
    AudioQuality,
    ShieldStyle,
    Player1Template,
    Player2Template,
    EditedTemplate,
    MusicRemix,
    Reticles,
    RetreatRule,
    Count
};

enum class SetupSlider { MusicVolume, EffectsVolume, SpeechVolume, RetreatWait, Count };
enum class SetupButton {
    Done,
    Back,
    Graphics,
    Styles,
    Sound,
    Resources,
    Controls,
    Advanced,
    Keys,
    BackToControls,
    Count
};
enum class SetupLabel { Resources, Controls, Keys, PressAKey, Count };

/// One record for each enumerator.
template <class Id, class Record>
struct ArrayOf : std::array<Record, static_cast<std::size_t>(Id::Count)> {
    constexpr Record& operator[](Id id) { return this->at(static_cast<std::size_t>(id)); }
    constexpr const Record& operator[](Id id) const { return this->at(static_cast<std::size_t>(id)); }
};

/// The widgets point at each other and into the storage below them, so this is never copied or moved.
struct SetupWidgets {
    ArrayOf<SetupPage, MenuWidget> pages;
    ArrayOf<SetupChoice, ChoiceWidget> choices;
    ArrayOf<SetupSlider, SliderWidget> sliders;
    ArrayOf<SetupButton, ButtonWidget> buttons;
    ArrayOf<SetupLabel, LabelWidget> labels;
    TextEntryWidget templateName;
    std::array<ControlEntryWidget, kFlightKeyCount> controls;

    OwnedStringPool texts{StringPool_Create()};
    Owned<FrameSet, FrameSet_Delete> backgrounds;
    ArrayOf<SetupPage, std::vector<Widget*>> children;
    ArrayOf<SetupChoice, std::vector<ChoiceOption>> options;
    ArrayOf<SetupLabel, std::vector<const char*>> labelLines;

    SetupWidgets() = default;
    SetupWidgets(const SetupWidgets&) = delete;
    SetupWidgets& operator=(const SetupWidgets&) = delete;
};

/// Gives the widgets their texts, backgrounds and places. A text table that is missing or does not have the expected
/// layout ends the process.
void BuildSetupMenu(SetupWidgets& widgets);

void OptionsToWidgets(const SetupOptions& options, SetupWidgets& widgets);
SetupOptions WidgetsToOptions(const SetupWidgets& widgets);
