/*
 * Copies the live key state into a snapshot at each poll and derives from it the keys that act
 * now, by running a repeat timer for each key and one for all together. Held keys serve steering
 * in battle, repeated ones menus and cursors. Requests to pause or quit are raised at the end of a
 * poll and served at the start of the next, before its snapshot is taken.
 */
#include "vtl/controls.h"

#include <algorithm>
#include <utility>

#include "input/input.h"
#include "vtl/menus/popups.h"
#include "vtl/pause_screen.h"

namespace {

constexpr std::pair<FlightKey, BattleKey> kBattleKeys[] = {
    {FlightKey::Up, BattleKey::Thrust},     {FlightKey::Down, BattleKey::Down},
    {FlightKey::Left, BattleKey::Left},     {FlightKey::Right, BattleKey::Right},
    {FlightKey::Weapon, BattleKey::Weapon}, {FlightKey::Special, BattleKey::Special},
    {FlightKey::Escape, BattleKey::Escape},
};

KeyRepeatTimes repeatTimes;

/// Decides on which polls a key, or in combined mode all keys together, act.
class RepeatTimer {
public:
    // With the default times a held key acts at 0, then after 420, 350, 280, 210, 140 and 70, and
    // from there on every 70. A release or a new press starts over.
    bool poll(bool down, Ticks now) {
        const bool wasDown = std::exchange(held, down);
        if (!down || !wasDown) {
            restart(now);
            return down;
        }
        if (now - lastTime < interval)
            return false;
        // The inner minimum keeps the subtraction from going below zero when the step is longer
        // than the interval.
        interval = std::max(interval - std::min(interval, repeatTimes.step), repeatTimes.minimum);
        lastTime = now;
        return true;
    }

    void restart(Ticks now) {
        lastTime = now;
        interval = repeatTimes.initialDelay;
    }

    // A key found down at the next poll then counts as a new press and acts at once.
    void forget() { held = false; }

private:
    bool held = false;
    Ticks lastTime = 0;
    Ticks interval = 0;
};

// Indexed in the order of ForEachKey, flight keys first.
std::array<RepeatTimer, kFlightVectorSize + kMenuVectorSize> keyTimers;
RepeatTimer combinedTimer;
std::array<FlightKeyStates, kKeyTemplateCount> BattleKeysRepeated;

/// Calls `visit(down, n)` for every key, counting through the flight vector and then the menu vector.
template <class Visit>
void ForEachKey(KeySnapshot& keys, Visit visit) {
    std::size_t index = 0;
    for (FlightKeyStates& row : keys.flight)
        for (bool& down : row.down)
            visit(down, index++);
    for (bool& down : keys.menu.down)
        visit(down, index++);
}

bool AnyDown(const KeySnapshot& keys) {
    return keys != KeySnapshot{};
}

void TakeSnapshot() {
    ForEachKey(HeldKeys, [](bool& down, std::size_t index) {
        const std::size_t flightKeys = flightInputVector.size();
        down = TakeInputState(index < flightKeys ? flightInputVector[index] : menuInputVector[index - flightKeys]) != 0;
    });
}

void ApplyKeyRepeat(Ticks now) {
    KeySnapshot acting = HeldKeys;
    const bool allAct = combinedTimer.poll(AnyDown(HeldKeys), now);
    ForEachKey(acting, [&](bool& down, std::size_t index) {
        // Each timer is polled even in combined mode, so that it knows which keys are held if the
        // mode changes.
        const bool keyActs = keyTimers[index].poll(down, now);
        // In combined mode a key pressed while another is held waits for the shared timer.
        down = repeatTimes.combined ? down && allAct : keyActs;
    });
    BattleKeysRepeated = acting.flight;
    MenuKeys = acting.menu;
}

// Leaves the keys marked as held, so one that is still down waits out the full initial delay
// instead of acting again at once.
void ResetKeyRepeat() {
    const Ticks now = Time_Now();
    combinedTimer.restart(now);
    for (RepeatTimer& timer : keyTimers)
        timer.restart(now);
}

BattleKeyBits KeysOfSide(const std::array<FlightKeyStates, kKeyTemplateCount>& templates, int side) {
    // The checked access throws for a side other than 0 or 1.
    const auto keyTemplate = static_cast<std::size_t>(SideKeyTemplate.at(static_cast<std::size_t>(side)));
    BattleKeyBits keys;
    for (const auto& [flightKey, battleKey] : kBattleKeys)
        if (templates.at(keyTemplate)[flightKey])
            keys.set(battleKey);
    return keys;
}

} // namespace

BattleKeyBits SideBattleInput(int side) {
    return KeysOfSide(HeldKeys.flight, side);
}

BattleKeyBits SideBattleInputPulsed(int side) {
    return KeysOfSide(BattleKeysRepeated, side);
}

void PollGameControls() {
    if (PauseRequested)
        ShowPauseScreen();
    if (ExitRequested)
        AskQuitConfirmation();

    TakeSnapshot();
    ApplyKeyRepeat(Time_Now());

    if (HeldKeys.menu[MenuKey::Pause])
        PauseRequested = true;
    if (HeldKeys.menu[MenuKey::Exit])
        ExitRequested = true;
}

// As this is a full poll, it can also open the pause screen or the quit box.
bool AnyKeyPressed() {
    PollGameControls();
    return AnyDown(HeldKeys);
}

void DiscardPendingInput() {
    ResetInputState();
    BattleKeysRepeated = {};
    MenuKeys = {};
    combinedTimer.forget();
    for (RepeatTimer& timer : keyTimers)
        timer.forget();
}

void SetKeyRepeatTimes(const KeyRepeatTimes& times) {
    repeatTimes = times;
    // Otherwise a running timer would finish an interval taken from the old times.
    ResetKeyRepeat();
}

void DefaultKeyRepeatTimes() {
    SetKeyRepeatTimes({});
}

bool AskQuitConfirmation() {
    // A copy, because the next call overwrites the times that the calling screen has set.
    const KeyRepeatTimes saved = repeatTimes;
    DefaultKeyRepeatTimes();
    const bool quit = ConfirmQuitDialog();
    SetKeyRepeatTimes(saved);
    return quit;
}
