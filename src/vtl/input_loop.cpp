/*
 * Runs the shared start of each input pass and the waits for keys to be pressed or released. A
 * pass yields, polls the controls, plays at most one click and then calls the frame hook, so the
 * hook sees fresh input. The public waits all end in one polling loop, with durations first turned
 * into absolute ticks.
 */
#include "vtl/input_loop.h"

#include <utility>

#include "support/quit_request.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/state/activity.h"

namespace {

constexpr Ticks kKeyWaitPollTicks = 21;

constexpr std::pair<MenuKey, ClickKey> kClickKeys[] = {
    {MenuKey::Up, ClickKey::Up},
    {MenuKey::Down, ClickKey::Down},
    {MenuKey::Left, ClickKey::Left},
    {MenuKey::Right, ClickKey::Right},
    {MenuKey::Select, ClickKey::Select},
    {MenuKey::Cancel, ClickKey::Cancel},
    {MenuKey::Special, ClickKey::Special},
    {MenuKey::PageUp, ClickKey::PageUp},
    {MenuKey::PageDown, ClickKey::PageDown},
    {MenuKey::Delete, ClickKey::Delete},
    {MenuKey::Backspace, ClickKey::Delete},
};

MenuClickSounds clickSounds;
InputLoopHook FrameHook = nullptr;
bool keyWaitsAnswered = false;

void PlayClick() {
    MenuKeyBits pressed;
    for (const auto& [menuKey, clickKey] : kClickKeys)
        if (MenuKeys[menuKey])
            pressed.set(clickKey);

    // Select wins when keys of both sets are down, so two clicks never sound together.
    if (pressed.hasAny(clickSounds.select))
        PlayMenuSoundEffect(MenuSound::Select);
    else if (pressed.hasAny(clickSounds.move))
        PlayMenuSoundEffect(MenuSound::Move);
}

/// Polls until some key is held, or none is, as `held` says. False when the wait ended otherwise.
bool WaitForKeys(bool held, WaitLimit until, PendingInput after) {
    // The override answers only waits for a press; waits for release still look at the real keys.
    // A state that already holds succeeds even if the limit has passed.
    bool reached = (held && keyWaitsAnswered) || AnyKeyPressed() == held;
    while (!reached && !(until && Time_Now() >= *until) && !AbortRequested() && !QuitRequested) {
        Thread_Sleep(kKeyWaitPollTicks);
        reached = AnyKeyPressed() == held;
    }
    // Runs on failure too, so a timed-out or aborted wait also drops its input.
    if (after == PendingInput::Discard)
        DiscardPendingInput();
    return reached;
}

WaitLimit FromNow(WaitLimit duration) {
    return duration ? WaitLimit{Time_Now() + *duration} : kNoTimeLimit;
}

} // namespace

void SetKeyWaitsAnswered(bool answered) {
    keyWaitsAnswered = answered;
}

void SetMenuClickSounds(MenuKeyBits move, MenuKeyBits select) {
    clickSounds = {move, select};
}

MenuClickSounds GetMenuClickSounds() {
    return clickSounds;
}

InputLoopHook SetFrameHook(InputLoopHook hook) {
    return std::exchange(FrameHook, hook);
}

void BeginInputPass() {
    Thread_Yield();
    PollGameControls();
    // Without the loaded menu sounds there is nothing to play, yet polling and the hook still run.
    if (MenuSounds)
        PlayClick();
    if (FrameHook)
        FrameHook();
}

bool WaitInputReleasedUntil(WaitLimit until, PendingInput after) {
    return WaitForKeys(false, until, after);
}

bool WaitInputReleased(WaitLimit duration, PendingInput after) {
    return WaitInputReleasedUntil(FromNow(duration), after);
}

bool WaitAnyKeyUntil(HeldKey held, WaitLimit until, PendingInput after) {
    // Both phases share one deadline: with a limit of tick 1000 and release at 400, 600 ticks
    // remain for the press. If release fails, this returns before any discard is done.
    if (held == HeldKey::ReleaseFirst && !WaitInputReleasedUntil(until, PendingInput::Keep))
        return false;
    return WaitForKeys(true, until, after);
}

bool WaitAnyKey(HeldKey held, WaitLimit duration, PendingInput after) {
    return WaitAnyKeyUntil(held, FromNow(duration), after);
}
