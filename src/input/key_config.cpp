/*
 * Loads the menu and flight key bindings from the resource index, and shows, removes and replaces
 * flight bindings. FlightGestures remembers which gesture stands in each place, so that a later
 * change knows what to unbind; menu bindings leave no such record. A change therefore touches
 * three things together: the binding in VControl, the gesture in FlightGestures and the entry in
 * the resource index. initKeyConfig has to run first, as it fills in the state pointers that
 * FindBinding demands.
 */
#include "input/key_config.h"

#include "input/bindings.h"
#include "resources/directories.h"
#include "resources/resource_index.h"
#include "support/clock.h"
#include "support/log.h"
#include "support/quit_request.h"
#include "support/utf8.h"

#include <algorithm>
#include <utility>

std::array<std::array<char, kKeyTemplateNameSize>, kKeyTemplateCount> keyTemplateNames;

namespace {

constexpr const char* kMenuPrefix = "menu.";
constexpr const char* kFlightPrefix = "keys.";

/// In the order of MenuKey and of FlightKey.
constexpr std::array kMenuKeyNames{"pause",  "exit",    "abort",  "debug",     "fullscreen", "up",       "down", "left",
                                   "right",  "select",  "cancel", "special",   "pageup",     "pagedown", "home", "end",
                                   "zoomin", "zoomout", "delete", "backspace", "editcancel", "search",   "next"};
constexpr std::array kFlightKeyNames{"up", "down", "left", "right", "weapon", "special", "escape"};
// A missing name fails to compile, but names in the wrong order do not.
static_assert(kMenuKeyNames.size() == static_cast<std::size_t>(MenuKey::HeldCharacters));
static_assert(kFlightKeyNames.size() == kFlightKeyCount);

struct FlightControl {
    InputState* state = nullptr; ///< Null when the flight vector has no such place.
    std::array<Gesture, kBindingAlternatives> gestures;
};

std::array<std::array<FlightControl, kFlightKeyCount>, kKeyTemplateCount> FlightGestures;

/// One alternative of one flight key.
struct FlightBinding {
    // These refer into the vector and into FlightGestures, so assigning through even a const
    // FlightBinding changes the table.
    InputState& state;
    Gesture& gesture;
    std::string resourceKey;
};

std::string TemplatePrefix(int keyTemplate) {
    return kFlightPrefix + std::to_string(keyTemplate + 1) + '.';
}

std::string TemplateNameKey(int keyTemplate) {
    return TemplatePrefix(keyTemplate) + "name";
}

// Needs valid indices and a state that is set. Resource keys count from 1: template 0,
// FlightKey::Weapon, alternative 1 gives keys.1.weapon.2.
FlightBinding BindingAt(int keyTemplate, int key, int alternative) {
    FlightControl& control = FlightGestures[keyTemplate][key];
    return {.state = *control.state,
            .gesture = control.gestures[alternative],
            .resourceKey = TemplatePrefix(keyTemplate) + kFlightKeyNames[key] + '.' + std::to_string(alternative + 1)};
}

std::optional<FlightBinding> FindBinding(const char* operation, int keyTemplate, int key, int alternative) {
    const auto within = [](int index, int count) { return index >= 0 && index < count; };
    if (within(keyTemplate, kKeyTemplateCount) && within(key, kFlightKeyCount) &&
        within(alternative, kBindingAlternatives) && FlightGestures[keyTemplate][key].state != nullptr)
        return BindingAt(keyTemplate, key, alternative);
    LogPrint(LogLevel::Warning, "%s(): invalid control index", operation);
    return std::nullopt;
}

/// Binds the gesture that a resource key holds, and returns it.
Gesture BindConfigured(const std::string& resourceKey, InputState& state) {
    if (!Res_holdsString(resourceKey.c_str()))
        return {};
    const Gesture gesture = VControl_ParseGesture(Res_stringValue(resourceKey.c_str()));
    // The result is ignored: a gesture for a joystick that is not plugged in binds nothing, yet it
    // is returned, so a flight key can still show it.
    VControl_AddGestureBinding(gesture, state);
    return gesture;
}

void LoadMenuBindings(std::span<InputState> menuVector) {
    Res_loadIndexFile(ContentDirHandle, "menu.key", kMenuPrefix);
    Res_loadIndexFile(ConfigDirHandle, "override.cfg", kMenuPrefix);
    for (std::size_t i = 0; i < std::min(menuVector.size(), kMenuKeyNames.size()); ++i) {
        for (int number = 1;; ++number) {
            const std::string key = std::string{kMenuPrefix} + kMenuKeyNames[i] + '.' + std::to_string(number);
            // The numbers have to run without a gap: if menu.up.2 is missing, menu.up.3 is not
            // looked at. An entry that fails to parse does not end the loop.
            if (!Res_holdsString(key.c_str()))
                break;
            BindConfigured(key, menuVector[i]);
        }
    }
}

void LoadTemplate(int keyTemplate, std::span<InputState> states) {
    Utf8_Copy(keyTemplateNames[keyTemplate], Res_stringValue(TemplateNameKey(keyTemplate).c_str()));
    // With fewer places than flight keys, the remaining keys keep a null state and FindBinding
    // refuses them.
    for (int key = 0; key < std::min<std::ptrdiff_t>(std::ssize(states), kFlightKeyCount); ++key) {
        FlightGestures[keyTemplate][key].state = &states[key];
        for (int alternative = 0; alternative < kBindingAlternatives; ++alternative) {
            const FlightBinding binding = BindingAt(keyTemplate, key, alternative);
            binding.gesture = BindConfigured(binding.resourceKey, binding.state);
        }
    }
}

void LoadFlightBindings(std::span<InputState> flightVector, std::size_t keysPerTemplate) {
    Res_loadIndexFile(ConfigDirHandle, "flight.cfg", kFlightPrefix);
    // The name of the first template decides whether flight.cfg is enough; without it the file
    // from the content directory is loaded as well.
    if (!Res_isDefined(TemplateNameKey(0).c_str()))
        Res_loadIndexFile(ContentDirHandle, "vtl.key", kFlightPrefix);
    FlightGestures = {};
    // The vector's size has to be a multiple of keysPerTemplate, or first would reach past the
    // end. With 7 keys each, template 2 starts at state 14.
    for (int keyTemplate = 0; keyTemplate < kKeyTemplateCount && !flightVector.empty(); ++keyTemplate) {
        LoadTemplate(keyTemplate, flightVector.first(keysPerTemplate));
        flightVector = flightVector.subspan(keysPerTemplate);
    }
}

/// Takes a binding out of effect, unless the key's other alternative is the same gesture and shares it.
void Unbind(int keyTemplate, int key, const FlightBinding& binding) {
    // Clearing the place first keeps it from matching its own old gesture. If old has type None,
    // the cleared place does match, so no removal is tried.
    const Gesture old = std::exchange(binding.gesture, {});
    if (std::ranges::count(FlightGestures[keyTemplate][key].gestures, old) == 0)
        VControl_RemoveGestureBinding(old, binding.state);
}

/// Binds the next gesture that can be bound, which a centred or diagonal hat cannot. Nothing when the game must quit.
std::optional<Gesture> BindNextGesture(InputState& state) {
    // Drops an earlier key press, such as the one that led here, which would otherwise be taken as
    // the choice.
    VControl_ForgetLastGesture();
    std::optional<Gesture> refused;
    // The loop only reads the last gesture, so events have to reach VControl_HandleEvent from
    // another thread meanwhile.
    while (!QuitRequested) {
        const std::optional<Gesture> gesture = VControl_TakeLastGesture();
        // Comparing with refused keeps the loop from trying one unusable gesture on each pass; a
        // different one, such as a hat moving from up-left to up, gets its turn.
        if (gesture && gesture != refused && VControl_AddGestureBinding(*gesture, state))
            return gesture;
        refused = gesture;
        Thread_Yield();
    }
    return std::nullopt;
}

} // namespace

void initKeyConfig(std::span<InputState> menuVector, std::span<InputState> flightVector, int keysPerTemplate) {
    if (menuVector.data() == nullptr || flightVector.data() == nullptr)
        LogFatal("initKeyConfig(): invalid input vectors");
    LoadMenuBindings(menuVector);
    LoadFlightBindings(flightVector, keysPerTemplate);
}

void InterrogateInputState(int keyTemplate, int key, int alternative, char* buffer, std::size_t size) {
    const auto binding = FindBinding("InterrogateInputState", keyTemplate, key, alternative);
    CopyString(buffer, size, GestureLabel(binding ? binding->gesture : Gesture{}).c_str());
}

void RemoveInputState(int keyTemplate, int key, int alternative) {
    if (const auto binding = FindBinding("RemoveInputState", keyTemplate, key, alternative)) {
        Unbind(keyTemplate, key, *binding);
        Res_removeKey(binding->resourceKey.c_str());
    }
}

void RebindInputState(int keyTemplate, int key, int alternative) {
    const auto binding = FindBinding("RebindInputState", keyTemplate, key, alternative);
    if (!binding)
        return;
    const Gesture old = binding->gesture;
    // Unbinding comes first, so the old gesture does not drive the state during the wait, and
    // choosing the same one again is not undone afterwards.
    Unbind(keyTemplate, key, *binding);
    const std::optional<Gesture> chosen = BindNextGesture(binding->state);
    binding->gesture = chosen.value_or(old);
    // The index changes only once a gesture is chosen; if the game quits instead, the old gesture
    // is bound again and its entry stands.
    if (chosen)
        Res_setString(binding->resourceKey.c_str(), VControl_GestureText(*chosen).c_str());
    else
        VControl_AddGestureBinding(old, binding->state);
}

bool SaveKeyBindings(vfo_Dir* dir, const char* name) {
    return Res_saveIndex(dir, name, kFlightPrefix, true);
}
