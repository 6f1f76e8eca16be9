/*
 * Runs the text entry loop on scripted keys and compares the text left in its buffer. Each test
 * queues its keys and then calls edit(), which adds the closing Return, runs the entry to its end
 * and hands back the result, so keys queued after edit() belong to the next call.
 */
#include "vtl/menus/text_entry.h"

#include "resources/resource_index.h"
#include "support/utf8.h"
#include "tests/vtl/fixtures/screen_test.h"

namespace {

class TextEntry : public ScreenTest {
protected:
    /// Edits the text, with the cursor at its end, by the keys scripted so far and then Return.
    std::string edit(const char* text, std::size_t bufferSize = 16) {
        std::vector<char> buffer(bufferSize);
        Utf8_Copy(buffer, text);
        // 99 lies past the end of the texts used here, and editing still starts right behind the
        // last character.
        TextEntryState state{.buffer = buffer, .cursor = 99};
        // Refuses a change that would leave the text starting with an exclamation mark.
        state.onChange = [](TextEntryState& changed) { return changed.buffer[0] != '!'; };
        player.tap(SDLK_RETURN);
        EXPECT_TRUE(RunTextEntry(state));
        Thread_Sleep(kTicksPerSecond);
        return buffer.data();
    }
};

TEST_F(TextEntry, TakesWholeCharactersForAsLongAsTheyFit) {
    player.type(u"abcd");
    EXPECT_EQ(edit("", 4), "abc");
    // Four bytes hold three and the terminator. The é takes two, the ñ would need two more and is
    // dropped whole, and the z still fits in the last one.
    player.type(u"éñz");
    EXPECT_EQ(edit("", 4), "éz");
}

TEST_F(TextEntry, EditingKeysCountCharactersAndStopAtTheEnds) {
    // Right and Delete do nothing at the end; Left and Backspace then remove the ñ, and ö takes
    // its place. On the next line, Delete at the start removes the three-byte € in one go.
    player.tap(SDLK_RIGHT).tap(SDLK_DELETE).tap(SDLK_LEFT).tap(SDLK_BACKSPACE).type(u"ö");
    player.tap(SDLK_HOME).tap(SDLK_BACKSPACE).tap(SDLK_LEFT).tap(SDLK_DELETE).tap(SDLK_END).type(u".");
    EXPECT_EQ(edit("€uñb"), "uöb.");
}

TEST_F(TextEntry, ARefusedChangeIsUndoneWithItsCursor) {
    // The first ! is refused and the cursor goes back to 0, so x lands in front of the a. The
    // second ! follows the x and is accepted.
    player.tap(SDLK_HOME).type(u"!x!");
    EXPECT_EQ(edit("ab"), "x!ab");
}

TEST_F(TextEntry, AHeldCharacterRepeatsButOverlappingKeysDoNot) {
    player.wait(100).press(SDLK_x, 'x').wait(1100).release(SDLK_x);
    EXPECT_EQ(edit(""), "xxx");

    player.wait(100).press(SDLK_a, 'a');
    // Each key goes down before the last one is released, so some key is held for 750 ms on end,
    // yet no letter comes twice.
    for (const SDLKey key : {SDLK_b, SDLK_c, SDLK_d, SDLK_e, SDLK_f})
        player.wait(150).press(key, key).release(static_cast<SDLKey>(key - 1));
    player.release(SDLK_f);
    EXPECT_EQ(edit(""), "abcdef");
}

TEST_F(TextEntry, AJoystickSpellsWithUpDownAndThePageKeys) {
    game.config.write("letters.txt", "#()\n_ABC\n#()\nABC\n#()\nabc\n");
    Res_define("text.joyalpha", "STRTAB:letters.txt");
    player.tap(SDLK_DOWN).tap(SDLK_RIGHT).tap(SDLK_PAGEUP).tap(SDLK_UP).tap(SDLK_UP).tap(SDLK_RIGHT);
    player.tap(SDLK_DOWN).tap(SDLK_PAGEDOWN);
    EXPECT_EQ(edit(""), "AbA");

    // Without the letter table, Down leaves the text as it was.
    Res_removeKey("text.joyalpha");
    player.tap(SDLK_DOWN);
    EXPECT_EQ(edit("x"), "x");
}

} // namespace
