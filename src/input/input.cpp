/*
 * Passes SDL events on to the control bindings and to typed text, and starts and stops the input
 * layer. PGX_SetInputVectors has to come before InitInput, because initKeyConfig treats
 * unregistered vectors as fatal. After that, ProcessInputEvent acts on events until UninitInput. A
 * key event can go both ways, except that a keypad key typing into a text skips the bindings.
 */
#include "input/input.h"

#include "input/bindings.h"
#include "input/key_config.h"
#include "input/typed_text.h"
#include "support/log.h"

#include <SDL_events.h>

std::atomic<bool> mouseButtonDown = false;

namespace {

std::span<InputState> registeredMenuVector;
std::span<InputState> registeredFlightVector;
int registeredKeysPerTemplate = 0;

std::atomic<bool> InputReady = false;
std::atomic<bool> TextInputActive = false;

std::span<InputState> VectorOrEmpty(InputState* states, std::size_t size) {
    return {states, states != nullptr ? size : 0};
}

/// Whether a keypad key is typing its digit or sign into a text, and so must not act as the key it is bound to.
bool TypesOnKeypad(const SDL_keysym& key) {
    // SDLK_KP_ENTER lies past SDLK_KP_PLUS, so keypad Enter keeps acting as its bound key during
    // text input.
    return TextInputActive && key.sym >= SDLK_KP0 && key.sym <= SDLK_KP_PLUS && (key.mod & KMOD_NUM) != 0 &&
           key.unicode != 0;
}

void ProcessKeyEvent(const SDL_Event& event) {
    const SDL_keysym& key = event.key.keysym;
    if (!TypesOnKeypad(key))
        VControl_HandleEvent(event);
    if (event.type == SDL_KEYUP)
        TypedText_KeyUp(key.sym);
    else if (key.unicode != 0)
        TypedText_KeyDown(key.sym, key.unicode);
}

} // namespace

void PGX_SetInputVectors(InputState* menuVector, int menuSize, InputState* flightVector, int templateCount,
                         int keysPerTemplate) {
    // Checked before the conversions below, which would turn -1 into a huge size.
    if (menuSize < 0 || templateCount < 0 || keysPerTemplate < 0)
        LogFatal("PGX_SetInputVectors(): invalid vector size");
    registeredMenuVector = VectorOrEmpty(menuVector, menuSize);
    registeredFlightVector = VectorOrEmpty(flightVector, static_cast<std::size_t>(templateCount) * keysPerTemplate);
    registeredKeysPerTemplate = keysPerTemplate;
    // The last place is taken to be MenuKey::HeldCharacters, so the menu vector should have
    // kMenuVectorSize places.
    SetHeldCharacterCounter(registeredMenuVector.empty() ? nullptr : &registeredMenuVector.back());
}

int InitInput() {
    // Without this SDL leaves the unicode field at 0, and no text would be typed.
    SDL_EnableUNICODE(1);
    // VControl_Init counts the joysticks, so the subsystem has to be up by then.
    StartSdlJoysticks();
    TextInputActive = false;
    VControl_Init();
    initKeyConfig(registeredMenuVector, registeredFlightVector, registeredKeysPerTemplate);
    ResetInputState();
    InputReady = true;
    return 0;
}

void UninitInput() {
    InputReady = false;
    VControl_Uninit();
}

bool JoysticksAttached() {
    return kSdlJoysticks.count() > 0;
}

void ProcessInputEvent(const SDL_Event& event) {
    if (!InputReady)
        return;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouseButtonDown = event.type == SDL_MOUSEBUTTONDOWN;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ProcessKeyEvent(event);
        break;
    default:
        VControl_HandleEvent(event);
        break;
    }
}

void ResetInputState() {
    VControl_ResetTargets();
    TypedText_ReleaseKeys();
    TypedText_Clear();
}

void ClearInputLatches() {
    VControl_ClearLatches();
}

int TakeInputState(InputState& state) {
    return state.fetch_and(kInputHeldMask);
}

void BeginTextInput() {
    TypedText_Clear();
    // Set before the reset: in the other order, a keypad press that came between the two would
    // still reach a binding and leave its state pressed.
    TextInputActive = true;
    VControl_ResetTargets();
}

void EndTextInput() {
    VControl_ResetTargets();
    TextInputActive = false;
    TypedText_Clear();
}
