/*
 * Runs the input layer on key files written by the fixture, on SDL events made by hand and on
 * arrays of input states for the menu and the flight keys. The fixture writes the default files
 * and sets the vectors before it starts the layer, which reads the files and binds the keys to the
 * states. Tests change a file or a binding, restart the layer if the change should be read back,
 * and press keys to see which state answers.
 */
#include "input/bindings.h"
#include "input/input.h"
#include "input/key_config.h"
#include "support/quit_request.h"
#include "tests/input/events.h"
#include "tests/resources/fixtures/temp_content.h"
#include "tests/support/fixtures/game_thread.h"
#include "tests/support/fixtures/log_capture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

constexpr int kWeapon = static_cast<int>(FlightKey::Weapon);

class Input : public testing::Test {
protected:
    Input() {
        files.write("menu.key", "up.1 = STRING:key Up\nup.2 = STRING:key Keypad-8\nup.4 = STRING:key u\n"
                                "next.1 = STRING:nonsense\nnext.2 = STRING:key n\n");
        files.write("vtl.key", "1.name = STRING:Arrows, with a name that is far too long\n"
                               "2.name = STRING:Letters\n2.weapon.1 = STRING:key f\n2.weapon.2 = STRING:key g\n");
        PGX_SetInputVectors(menu.data(), kMenuVectorSize, flight.data(), kKeyTemplateCount, kFlightKeyCount);
        InitInput();
    }

    ~Input() override {
        UninitInput();
        SDL_Quit();
    }

    // Freeing the resource index makes InitInput read the files again instead of using the values
    // still in memory.
    static void Restart() {
        UninitInput();
        Res_freeIndex();
        InitInput();
    }

    // The key is already up when the state is read, so the answer rests on the latch that the tap
    // leaves.
    static bool Drives(SDLKey key, InputState& state) {
        ResetInputState();
        ProcessInputEvent(KeyDown(key));
        ProcessInputEvent(KeyUp(key));
        return TakeInputState(state) != 0;
    }

    // The text starts as '?', so an empty result shows that the call wrote to it.
    static std::string Label(int keyTemplate, int key, int alternative) {
        std::array<char, 40> text{'?'};
        InterrogateInputState(keyTemplate, key, alternative, text.data(), text.size());
        return text.data();
    }

    static void RebindWeapon(const std::function<void()>& player) {
        RunAsGameThread([] { RebindInputState(1, kWeapon, 0); }, player);
    }

    InputState& Menu(MenuKey key) { return menu[static_cast<std::size_t>(key)]; }

    TempContent files;
    LogCapture log;
    std::array<InputState, kMenuVectorSize> menu{};
    std::array<InputState, kKeyTemplateCount * kFlightKeyCount> flight{};
    // Template index 1 is number 2 in the files, so this is the state of 2.weapon.
    InputState& weapon = flight[kFlightKeyCount + kWeapon];
};

} // namespace

TEST_F(Input, KeyFilesBindTheVectors) {
    EXPECT_TRUE(Drives(SDLK_UP, Menu(MenuKey::Up)));
    EXPECT_FALSE(Drives(SDLK_u, Menu(MenuKey::Up))) << "numbers end at the first gap";
    EXPECT_TRUE(Drives(SDLK_n, Menu(MenuKey::Next))) << "a bad line spoils no other";
    EXPECT_TRUE(Drives(SDLK_g, weapon));
    EXPECT_STREQ(keyTemplateNames[0].data(), "Arrows, with a name that is f");
    EXPECT_STREQ(keyTemplateNames[2].data(), "");
}

TEST_F(Input, ThePlayersFilesReplaceTheDefaults) {
    files.write("override.cfg", "up.1 = STRING:key w\n");
    files.write("flight.cfg", "2.weapon.1 = STRING:key x\n");
    Restart();
    EXPECT_TRUE(Drives(SDLK_w, Menu(MenuKey::Up)));
    EXPECT_FALSE(Drives(SDLK_UP, Menu(MenuKey::Up)));
    EXPECT_EQ(Label(1, kWeapon, 0), "f") << "a file without the first name does not count";

    // A name for the first template makes the file count. It replaces the defaults whole: g, the
    // second alternative, is gone too.
    files.write("flight.cfg", "1.name = STRING:Mine\n2.weapon.1 = STRING:key x\n");
    Restart();
    EXPECT_EQ(Label(1, kWeapon, 0), "x");
    EXPECT_EQ(Label(1, kWeapon, 1), "");
}

TEST_F(Input, ChangedBindingsSurviveARestart) {
    RebindWeapon([] { ProcessInputEvent(KeyDown(SDLK_HASH)); });
    RemoveInputState(1, kWeapon, 1);
    ASSERT_TRUE(SaveKeyBindings(files.dir(), "flight.cfg"));
    // The first round tests the bindings in memory; the restart at its end makes the second round
    // test the saved file.
    for (const char* when : {"at once", "after the restart"}) {
        EXPECT_TRUE(Drives(SDLK_HASH, weapon)) << when;
        EXPECT_FALSE(Drives(SDLK_f, weapon)) << when;
        EXPECT_FALSE(Drives(SDLK_g, weapon)) << when;
        Restart();
    }
}

TEST_F(Input, RemovingOneOfTwoEqualAlternativesKeepsTheOther) {
    RebindWeapon([] { ProcessInputEvent(KeyDown(SDLK_g)); });
    RemoveInputState(1, kWeapon, 0);
    EXPECT_TRUE(Drives(SDLK_g, weapon));
}

TEST_F(Input, AKeyThatIsUnboundWhileHeldDoesNotStick) {
    ProcessInputEvent(KeyDown(SDLK_f));
    // The release that follows finds no binding, so the removal itself must take back the count
    // that the press added.
    RemoveInputState(1, kWeapon, 0);
    ProcessInputEvent(KeyUp(SDLK_f));
    ClearInputLatches();
    EXPECT_EQ(weapon, 0);
}

TEST_F(Input, RebindingWaitsOutAHatThatCannotBeBound) {
    VControl_Init(kTestJoysticks);
    VControl_BindButton(0, 0, Menu(MenuKey::Select));
    int turn = 0;
    // The first 19 turns give a diagonal, which no binding can hold; only the 20th ends the wait.
    RebindWeapon([&] { ProcessInputEvent(HatAt(++turn < 20 ? SDL_HAT_LEFTUP : SDL_HAT_UP)); });
    EXPECT_STREQ(Res_stringValue("keys.2.weapon.1"), "joystick 0 hat 0 up");
}

TEST_F(Input, ClosingTheWindowEndsARebindingWithTheOldKey) {
    RebindWeapon([] { QuitRequested = true; });
    EXPECT_TRUE(Drives(SDLK_f, weapon));
    EXPECT_STREQ(Res_stringValue("keys.2.weapon.1"), "key f");
    QuitRequested = false;
}

TEST_F(Input, BadIndicesAreRefused) {
    EXPECT_EQ(Label(-1, 0, 0), "");
    RemoveInputState(0, kFlightKeyCount, 0);
    // No player feeds events here, so the index must be refused before the wait for a key begins.
    RebindInputState(0, 0, kBindingAlternatives);
    for (const std::string operation : {"Interrogate", "Remove", "Rebind"})
        EXPECT_TRUE(log.contains(operation + "InputState(): invalid control index"));
}

TEST_F(Input, TypedTextArrivesInOrderUntilTheRingIsFull) {
    constexpr Uint16 kFirst = 0x400;
    for (Uint16 i = 0; i < 256; ++i)
        ProcessInputEvent(KeyDown(SDLK_WORLD_0, kFirst + i));
    // The ring holds 255 characters, so the last of the 256 is dropped and none of the older ones
    // is overwritten.
    EXPECT_EQ(LastTypedChar(), kFirst + 254U);
    for (char32_t i = 0; i < 255; ++i)
        ASSERT_EQ(GetTypedChar(), kFirst + i);
    EXPECT_EQ(GetTypedChar(), 0U);
}

TEST_F(Input, HeldCharacterKeysAreCounted) {
    const InputState& held = Menu(MenuKey::HeldCharacters);
    ProcessInputEvent(KeyDown(SDLK_LSHIFT));
    ProcessInputEvent(KeyDown(SDLK_a, 'A'));
    ProcessInputEvent(KeyDown(SDLK_b, 'B'));
    ProcessInputEvent(KeyUp(SDLK_a));
    EXPECT_EQ(held, 1);
    ProcessInputEvent(KeyUp(SDLK_LSHIFT));
    EXPECT_EQ(held, 0);
}

TEST_F(Input, TheKeypadTypesInsteadOfMovingWhileTextIsEdited) {
    const SDL_Event eight = KeyDown(SDLK_KP8, '8', KMOD_NUM);
    // This is typed before the editing begins, and BeginTextInput must drop it: the first
    // character read afterwards is '8'.
    ProcessInputEvent(KeyDown(SDLK_x, 'x'));
    BeginTextInput();
    ProcessInputEvent(eight);
    EXPECT_EQ(Menu(MenuKey::Up), 0);
    EXPECT_EQ(GetTypedChar(), U'8');
    EndTextInput();
    ProcessInputEvent(eight);
    EXPECT_NE(Menu(MenuKey::Up), 0);
}
