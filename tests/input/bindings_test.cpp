/*
 * Checks the text form of gestures and their bindings to input states, using fake joysticks. A
 * gesture is parsed and bound to the fixture's states, then SDL events go to VControl_HandleEvent
 * and the states are read back. A state holds a count of held controls, under kInputHeldMask, and
 * a latch that outlasts the release until it is cleared.
 */
#include "input/bindings.h"
#include "input/key_names.h"
#include "tests/input/events.h"
#include "tests/support/fixtures/log_capture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class Bindings : public testing::Test {
protected:
    Bindings() { VControl_Init(kTestJoysticks); }
    ~Bindings() override { VControl_Uninit(); }

    static bool Bind(const char* gesture, InputState& state) {
        return VControl_AddGestureBinding(VControl_ParseGesture(gesture), state);
    }

    /// The held counts of the two states after an event, as two digits.
    int HeldAfter(const SDL_Event& event) {
        VControl_HandleEvent(event);
        return 10 * (first & kInputHeldMask) + (second & kInputHeldMask);
    }

    InputState first = 0;
    InputState second = 0;
};

} // namespace

// Words after a complete gesture are dropped. In a label the buttons count from 1, so button 0
// gives B1, while joysticks, axes and hats keep their numbers. A hat's direction is shown as SDL's
// bit for it, 8 for left.
TEST(GestureText, IsReadInAnyCaseAndWrittenBack) {
    const struct {
        const char* text;
        const char* written;
        const char* label;
    } cases[] = {
        {"  KEY   hASH ignored", "key Hash", "Hash"},
        {"key W", "key w", "w"},
        {"key keypad-=", "key Keypad-=", "Keypad-="},
        {"Joystick 1 axis 2 NEGATIVE", "joystick 1 axis 2 negative", "[J1 A2 -]"},
        {"joystick 0 axis 0 positive", "joystick 0 axis 0 positive", "[J0 A0 +]"},
        {"joystick 0 button 0", "joystick 0 button 0", "[J0 B1]"},
        {"joystick 3 hat 1 left", "joystick 3 hat 1 left", "[J3 H1 8]"},
    };
    for (const auto& c : cases) {
        const Gesture gesture = VControl_ParseGesture(c.text);
        EXPECT_EQ(VControl_GestureText(gesture), c.written);
        EXPECT_EQ(GestureLabel(gesture), c.label);
    }
}

TEST(GestureText, MistakesAreLoggedAndGiveNoGesture) {
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        {"", "Expected 'key' or 'joystick'"},
        {"key %", "Illegal key name '%'"},
        {"key Unknown", "Illegal key name 'Unknown'"},
        {"joystick 1x button 0", "Expected integer"},
        {"joystick 0 button", "Expected integer"},
        {"joystick 0 wheel 0", "Expected 'axis', 'button', or 'hat'"},
        {"joystick 0 axis 0 up", "Expected 'positive' or 'negative'"},
        {"joystick 0 hat 0", "Expected 'left', 'right', 'up' or 'down'"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(VControl_ParseGesture(c.text), Gesture{}) << c.text;
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
}

TEST(GestureText, EveryKeyNameLeadsBackToItsKey) {
    int named = 0;
    for (int code = 0; code < SDLK_LAST; ++code) {
        if (KeyName(code) != "Unknown") {
            EXPECT_EQ(KeyCode(KeyName(code)), code);
            ++named;
        }
    }
    EXPECT_EQ(named, 132);
}

TEST_F(Bindings, KeysAreCountedAndATapIsLatched) {
    Bind("key a", first);
    Bind("key a", first);
    Bind("key b", first);
    Bind("key b", second);
    // Key a is bound twice to the same state but counts once. Key b adds one to both states, which
    // gives 21. Its second release, with no press before it, takes the count of first down to 0
    // and leaves second at 0, not below.
    EXPECT_EQ(HeldAfter(KeyDown(SDLK_a)), 10);
    EXPECT_EQ(HeldAfter(KeyDown(SDLK_b)), 21);
    EXPECT_EQ(HeldAfter(KeyUp(SDLK_b)), 10);
    EXPECT_EQ(HeldAfter(KeyUp(SDLK_b)), 0);
    EXPECT_EQ(second, kInputLatch);
    VControl_ClearLatches();
    EXPECT_EQ(second, 0);

    VControl_UnbindKey(SDLK_b, first);
    EXPECT_EQ(HeldAfter(KeyDown(SDLK_b)), 1);
}

TEST_F(Bindings, AnAxisPressesOneSideBeyondItsDeadZone) {
    Bind("joystick 0 axis 1 negative", first);
    Bind("joystick 0 axis 1 positive", second);
    EXPECT_EQ(HeldAfter(AxisAt(1, 10000)), 0);
    EXPECT_EQ(HeldAfter(AxisAt(1, 15000)), 1);
    // A deflection of 15000 presses the binding but is too small to be noted as the last gesture.
    EXPECT_FALSE(VControl_TakeLastGesture());
    EXPECT_EQ(HeldAfter(AxisAt(1, 20000)), 1);
    // A jump from one side to the other releases the first side within the same event.
    EXPECT_EQ(HeldAfter(AxisAt(1, -32768)), 10);
    EXPECT_EQ(HeldAfter(AxisAt(1, -10000)), 0);
    EXPECT_EQ(VControl_TakeLastGesture(), VControl_ParseGesture("joystick 0 axis 1 negative"));
}

TEST_F(Bindings, HatsAndButtonsPressAndRelease) {
    Bind("joystick 0 hat 0 up", first);
    Bind("joystick 0 hat 0 right", second);
    Bind("joystick 0 button 1", second);
    EXPECT_EQ(HeldAfter(HatAt(SDL_HAT_RIGHTUP)), 11);
    EXPECT_EQ(HeldAfter(HatAt(SDL_HAT_RIGHT)), 1);
    EXPECT_EQ(HeldAfter(Button(1, true)), 2);
    EXPECT_EQ(HeldAfter(HatAt(SDL_HAT_CENTERED)), 1);
    EXPECT_EQ(HeldAfter(Button(9, false)), 1);
    EXPECT_EQ(HeldAfter(Button(1, false)), 0);
}

// Joystick 1 is counted but does not open, and joystick 2 is beyond the count. An axis needs a
// side, so a direction of 0 is refused, and a hat binding takes a single direction, not a
// diagonal.
TEST_F(Bindings, ControlsThatDoNotExistAreRefused) {
    for (const char* gesture : {"joystick -1 button 0", "joystick 1 button 0", "joystick 2 button 0",
                                "joystick 0 button -1", "joystick 0 axis 2 positive", "joystick 0 hat 1 up", "junk"})
        EXPECT_FALSE(Bind(gesture, first)) << gesture;
    EXPECT_FALSE(VControl_BindKey(-1, first));
    EXPECT_FALSE(VControl_BindKey(SDLK_LAST, first));
    EXPECT_FALSE(VControl_BindAxis(0, 0, 0, first));
    EXPECT_FALSE(VControl_BindHat(0, 0, SDL_HAT_RIGHTUP, first));
}

// The poller clears latches and rebinds the same key while events arrive. If one thread overwrote
// the other's change to the count, a release could be lost and the count would stay above zero.
// The jthread stops and joins before the states go, even after a failed assertion.
TEST_F(Bindings, NoKeySticksWhileAnotherThreadPollsAndRebinds) {
    Bind("key a", first);
    std::jthread poller{[&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            first &= kInputHeldMask;
            VControl_ClearLatches();
            VControl_BindKey(SDLK_a, second);
            VControl_UnbindKey(SDLK_a, second);
        }
    }};
    for (int i = 0; i < 5000; ++i) {
        VControl_HandleEvent(KeyDown(SDLK_a));
        VControl_HandleEvent(KeyUp(SDLK_a));
        ASSERT_EQ(first & kInputHeldMask, 0);
    }
}
