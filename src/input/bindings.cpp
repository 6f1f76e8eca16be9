/*
 * Routes SDL keyboard and joystick events to the InputState counters bound to them. Binding calls
 * go through Apply, which finds one control's target list with TargetsOf and adds or removes a
 * state there; events go through VControl_HandleEvent, which finds the same lists and hands them
 * to SetPressed. All of it shares one Bindings object behind bindingsMutex. That mutex is not
 * recursive, so a helper that runs under it must not call a VControl_ function. Until
 * VControl_Init has run, the key and joystick tables are empty and lookups find nothing.
 */
#include "input/bindings.h"

#include "support/log.h"

#include <SDL_events.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

/// Up to here an axis counts as centred.
constexpr int kAxisThreshold = 10000;
/// An axis must go further than that to be picked for a binding, so that a drifting stick is not.
constexpr int kAxisGestureThreshold = 15000;

// The position of a direction here is also its index in Hat::directions, so HatTargets and
// SetHatPressed both go through this array.
constexpr std::array kHatDirections{SDL_HAT_LEFT, SDL_HAT_RIGHT, SDL_HAT_UP, SDL_HAT_DOWN};

/// The states that one control drives.
using Targets = std::vector<InputState*>;

struct Axis {
    Targets negative;
    Targets positive;
    // The side whose targets HandleAxis has pressed, or 0 when centred; it tells the next event
    // which side to release.
    int polarity = 0;

    Targets& toward(int sign) { return sign < 0 ? negative : positive; }
};

struct Hat {
    std::array<Targets, kHatDirections.size()> directions;
    int value = SDL_HAT_CENTERED;
};

/// A closed joystick has no controls.
struct JoystickState {
    // Empty until a binding names this joystick and opening it succeeds. Until then events find no
    // control, as the vectors below are still empty.
    std::optional<OpenJoystick> device;
    std::vector<Axis> axes;
    std::vector<Targets> buttons;
    std::vector<Hat> hats;
};

struct Bindings {
    JoystickDriver driver{};
    std::vector<Targets> keys;
    std::vector<JoystickState> joysticks;
    std::vector<InputState*> bound; ///< The target of every binding, once for each.
    std::optional<Gesture> lastGesture;
};

std::mutex bindingsMutex;

/// Never destroyed, as the process may exit while other threads still poll. The caller holds bindingsMutex.
Bindings& State() {
    static auto* const bindings = new Bindings;
    return *bindings;
}

// Turns an index from an event or a key file into a pointer, with null for one that is negative or
// past the end. Resizing the vector invalidates the pointer, so it must not outlive the lock.
template <class T>
T* ElementOrNull(std::vector<T>& elements, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < elements.size() ? &elements[index] : nullptr;
}

// Finds a joystick and opens it on first use. One that fails to open is still returned, but
// without controls, so the caller's lookup of an axis, button or hat then fails; the next binding
// tries to open it again.
JoystickState* JoystickForBinding(int index) {
    JoystickState* joystick = ElementOrNull(State().joysticks, index);
    if (joystick == nullptr || joystick->device)
        return joystick;
    joystick->device = State().driver.open(index);
    if (!joystick->device) {
        LogPrint(LogLevel::Warning, "VControl: Could not initialize joystick #%d", index);
        return joystick;
    }
    const OpenJoystick device = *joystick->device;
    // A negative count would turn into a huge size in resize.
    joystick->axes.resize(std::max(device.axes, 0));
    joystick->buttons.resize(std::max(device.buttons, 0));
    joystick->hats.resize(std::max(device.hats, 0));
    return joystick;
}

enum class Change { Bind, Unbind };

/// Key files name joysticks that need not be plugged in, so binding to a missing control is silent.
Targets* Missing(Change change, const char* what, int number) {
    if (change == Change::Unbind)
        LogPrint(LogLevel::Debug, "VControl: Attempted to unbind from illegal %s %d", what, number);
    return nullptr;
}

Targets* KeyTargets(int code) {
    Targets* targets = ElementOrNull(State().keys, code);
    if (targets == nullptr)
        LogPrint(LogLevel::Warning, "VControl: Illegal key index %d", code);
    return targets;
}

Targets* AxisTargets(JoystickState& joystick, const Gesture& gesture, Change change) {
    Axis* axis = ElementOrNull(joystick.axes, gesture.control);
    if (axis == nullptr)
        return Missing(change, "axis", gesture.control);
    // VControl_BindAxis passes its polarity on unchanged, so 0 can arrive here; for gestures
    // ApplyGesture has already reduced it to -1 or +1.
    if (gesture.direction != 0)
        return &axis->toward(gesture.direction);
    LogPrint(LogLevel::Debug, "VControl: Attempted to %s polarity zero",
             change == Change::Bind ? "bind to" : "unbind from");
    return nullptr;
}

Targets* HatTargets(JoystickState& joystick, const Gesture& gesture, Change change) {
    Hat* hat = ElementOrNull(joystick.hats, gesture.control);
    if (hat == nullptr)
        return Missing(change, "hat", gesture.control);
    // Only a single direction bit matches. Centred (0) or a diagonal such as SDL_HAT_LEFT |
    // SDL_HAT_UP is refused.
    if (const auto* found = std::ranges::find(kHatDirections, gesture.direction); found != kHatDirections.end())
        return &hat->directions[found - kHatDirections.begin()];
    if (change == Change::Unbind)
        LogPrint(LogLevel::Debug, "VControl: Attempted to unbind from illegal direction");
    return nullptr;
}

Targets* TargetsOf(const Gesture& gesture, Change change) {
    if (gesture.type == GestureType::Key)
        return KeyTargets(gesture.control);
    JoystickState* joystick = JoystickForBinding(gesture.joystick);
    if (joystick == nullptr)
        return Missing(change, "port", gesture.joystick);
    if (gesture.type == GestureType::Axis)
        return AxisTargets(*joystick, gesture, change);
    if (gesture.type == GestureType::Hat)
        return HatTargets(*joystick, gesture, change);
    Targets* button = ElementOrNull(joystick->buttons, gesture.control);
    return button != nullptr ? button : Missing(change, "button", gesture.control);
}

// Does one bind or unbind under the lock. The result says whether the control exists, not whether
// anything changed: binding twice, or unbinding what was not bound, also returns true.
bool Apply(Change change, const Gesture& gesture, InputState& target) {
    const std::scoped_lock lock{bindingsMutex};
    Targets* targets = TargetsOf(gesture, change);
    if (targets == nullptr)
        return false;
    std::vector<InputState*>& bound = State().bound;
    const auto existing = std::ranges::find(*targets, &target);
    if (change == Change::Bind && existing == targets->end()) {
        targets->push_back(&target);
        bound.push_back(&target);
    } else if (change == Change::Unbind && existing != targets->end()) {
        targets->erase(existing);
        // A state driven by two controls is listed twice; only one entry goes, so MaskTargets
        // still reaches it for the other binding.
        bound.erase(std::ranges::find(bound, &target));
        target = 0; // The control may be held just now, and its release would no longer arrive here.
    }
    return true;
}

bool ApplyGesture(Change change, Gesture gesture, InputState& target) {
    switch (gesture.type) {
    case GestureType::None:
        return false;
    case GestureType::Axis:
        gesture.direction = gesture.direction < 0 ? -1 : +1;
        [[fallthrough]];
    case GestureType::Key:
    case GestureType::Button:
    case GestureType::Hat:
        return Apply(change, gesture, target);
    }
    LogPrint(LogLevel::Warning, "VControl_%sGestureBinding didn't understand argument gesture",
             change == Change::Bind ? "Add" : "Remove");
    return false;
}

/// The game thread clears latches without the lock, so a state changes in one atomic step.
void SetPressed(const Targets& targets, bool pressed) {
    // The low bits count held controls and the latch records the press. With two keys on one
    // state, pressing both gives 0x10001 and then 0x10002; releasing both gives 0x10001 and then
    // 0x10000, so the latch outlasts the keys.
    const auto updated = [pressed](int state) {
        if (pressed)
            return (state + 1) | kInputLatch;
        // A count of 0 stays 0, because a release can follow a reset that already cleared its
        // press; going lower would borrow from the latch bit.
        return (state & kInputHeldMask) != 0 ? state - 1 : state;
    };
    for (InputState* target : targets) {
        int state = target->load();
        // A failed exchange loads the current value into state, so the next try starts from what
        // another thread just wrote.
        while (!target->compare_exchange_weak(state, updated(state))) {
        }
    }
}

void HandleKey(int code, bool pressed) {
    if (const Targets* targets = ElementOrNull(State().keys, code))
        SetPressed(*targets, pressed);
    else if (pressed)
        LogPrint(LogLevel::Warning, "VControl: Got unknown key index %d", code);
    if (pressed)
        State().lastGesture = Gesture{.type = GestureType::Key, .control = code};
}

template <class Control>
Control* ControlOf(int index, std::vector<Control> JoystickState::*controls, int number) {
    JoystickState* joystick = ElementOrNull(State().joysticks, index);
    return joystick != nullptr ? ElementOrNull(joystick->*controls, number) : nullptr;
}

void HandleAxis(const SDL_JoyAxisEvent& event) {
    Axis* axis = ControlOf(event.which, &JoystickState::axes, event.axis);
    if (axis == nullptr)
        return;
    const int sign = event.value < 0 ? -1 : +1;
    // The value has 16 bits and abs works on int, so -32768 gives 32768 without overflow. Exactly
    // 10000 still counts as centred.
    const int polarity = std::abs(event.value) > kAxisThreshold ? sign : 0;
    // Further motion on the same side changes nothing. A jump from +20000 to -20000 releases the
    // positive targets before it presses the negative ones.
    if (polarity != axis->polarity) {
        if (axis->polarity != 0)
            SetPressed(axis->toward(axis->polarity), false);
        if (polarity != 0)
            SetPressed(axis->toward(polarity), true);
        axis->polarity = polarity;
    }
    if (std::abs(event.value) > kAxisGestureThreshold)
        State().lastGesture = Gesture{GestureType::Axis, event.which, event.axis, sign};
}

void SetHatPressed(const Hat& hat, int directions, bool pressed) {
    for (std::size_t i = 0; i < kHatDirections.size(); ++i) {
        if ((directions & kHatDirections[i]) != 0)
            SetPressed(hat.directions[i], pressed);
    }
}

void HandleHat(const SDL_JoyHatEvent& event) {
    Hat* hat = ControlOf(event.which, &JoystickState::hats, event.hat);
    if (hat == nullptr)
        return;
    // Only changed bits are acted on: from up (1) to right-up (3), 3 & ~1 = 2 presses right, and 1
    // & ~3 = 0 releases nothing. Pressing first keeps the count above 0 when one state is bound to
    // both the old and the new direction.
    SetHatPressed(*hat, event.value & ~hat->value, true);
    SetHatPressed(*hat, hat->value & ~event.value, false);
    hat->value = event.value;
    // The return to centre is stored too, so a reader may find direction 0 here.
    State().lastGesture = Gesture{GestureType::Hat, event.which, event.hat, event.value};
}

void HandleButton(const SDL_JoyButtonEvent& event, bool pressed) {
    const Targets* button = ControlOf(event.which, &JoystickState::buttons, event.button);
    if (button == nullptr)
        return;
    SetPressed(*button, pressed);
    if (pressed)
        State().lastGesture = Gesture{GestureType::Button, event.which, event.button};
}

void MaskTargets(int keptBits) {
    const std::scoped_lock lock{bindingsMutex};
    for (InputState* target : State().bound)
        *target &= keptBits;
}

} // namespace

void VControl_Init(const JoystickDriver& joysticks) {
    const std::scoped_lock lock{bindingsMutex};
    State().driver = joysticks;
    State().keys.resize(SDLK_LAST);
    // The number of joysticks is fixed here; binding to a higher index fails until the next
    // VControl_Init.
    State().joysticks.resize(std::max(joysticks.count(), 0));
}

void VControl_Uninit() {
    const std::scoped_lock lock{bindingsMutex};
    // The handles have to be closed before the assignment below, which drops both them and the
    // driver.
    for (const JoystickState& joystick : State().joysticks) {
        if (joystick.device)
            State().driver.close(joystick.device->handle);
    }
    State() = {};
}

void VControl_HandleEvent(const SDL_Event& event) {
    const std::scoped_lock lock{bindingsMutex};
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event.key.keysym.sym, event.type == SDL_KEYDOWN);
        break;
    case SDL_JOYAXISMOTION:
        HandleAxis(event.jaxis);
        break;
    case SDL_JOYHATMOTION:
        HandleHat(event.jhat);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        HandleButton(event.jbutton, event.type == SDL_JOYBUTTONDOWN);
        break;
    default:
        break;
    }
}

void VControl_ResetTargets() {
    MaskTargets(0);
}

void VControl_ClearLatches() {
    MaskTargets(kInputHeldMask);
}

bool VControl_AddGestureBinding(const Gesture& gesture, InputState& target) {
    return ApplyGesture(Change::Bind, gesture, target);
}

bool VControl_RemoveGestureBinding(const Gesture& gesture, InputState& target) {
    return ApplyGesture(Change::Unbind, gesture, target);
}

bool VControl_BindKey(int code, InputState& target) {
    return Apply(Change::Bind, {.type = GestureType::Key, .control = code}, target);
}

bool VControl_UnbindKey(int code, InputState& target) {
    return Apply(Change::Unbind, {.type = GestureType::Key, .control = code}, target);
}

bool VControl_BindAxis(int joystick, int axis, int polarity, InputState& target) {
    return Apply(Change::Bind, {GestureType::Axis, joystick, axis, polarity}, target);
}

bool VControl_UnbindAxis(int joystick, int axis, int polarity, InputState& target) {
    return Apply(Change::Unbind, {GestureType::Axis, joystick, axis, polarity}, target);
}

bool VControl_BindButton(int joystick, int button, InputState& target) {
    return Apply(Change::Bind, {GestureType::Button, joystick, button}, target);
}

bool VControl_UnbindButton(int joystick, int button, InputState& target) {
    return Apply(Change::Unbind, {GestureType::Button, joystick, button}, target);
}

bool VControl_BindHat(int joystick, int hat, int direction, InputState& target) {
    return Apply(Change::Bind, {GestureType::Hat, joystick, hat, direction}, target);
}

bool VControl_UnbindHat(int joystick, int hat, int direction, InputState& target) {
    return Apply(Change::Unbind, {GestureType::Hat, joystick, hat, direction}, target);
}

void VControl_ForgetLastGesture() {
    const std::scoped_lock lock{bindingsMutex};
    State().lastGesture.reset();
}

// Returns a copy and leaves the gesture stored, so repeated calls give the same one until another
// arrives or VControl_ForgetLastGesture clears it.
std::optional<Gesture> VControl_TakeLastGesture() {
    const std::scoped_lock lock{bindingsMutex};
    return State().lastGesture;
}
