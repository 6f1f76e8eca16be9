// The player's replies under the picture: the choice goes round the list, and the list scrolls so that the chosen
// reply shows whole.

#include <gtest/gtest.h>

#include <string>

#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/gfx_resources.h"
#include "graphics/graphics_lock.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/controls.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/comm_screen_state.h"
#include "vtl/conversations/comm_text.h"

namespace {

// Two lines each at the width of the replies, so that eight of them cannot all show.
const std::string kLongReply = "We have come a very long way to ask you this, and we would like to hear it all";

class ReplyMenu : public ScreenTest {
protected:
    ReplyMenu() {
        ActiveConversation = ConversationDescriptor{};
        CommScreen.playerFont = LoadFontResource("font.player");
        for (int i = 0; i < kMaxReplies; ++i) {
            ReplyEntry& entry = list.entries[static_cast<std::size_t>(i)];
            entry.phrase = static_cast<std::uint16_t>(i + 1);
            entry.text = {.text = kLongReply};
        }
        list.count = kMaxReplies;
        list.firstShown = kMenuNotDrawn;
    }
    ~ReplyMenu() override {
        MenuKeys = {};
        Font_Destroy(CommScreen.playerFont);
        CommScreen.playerFont = nullptr;
    }

    /// One pass of the menu with the key pressed.
    void press(MenuKey key) {
        MenuKeys = {};
        MenuKeys.down[static_cast<std::size_t>(key)] = true;
        ReplyMenuFrame(list);
        MenuKeys = {};
    }

    /// How many of the replies show whole from the top of the area, by the lines one of them takes.
    static int RepliesThatFit() {
        const MutexGuard graphics{GraphicsMutex};
        Font* const previous = Context_SetFont(CommScreen.playerFont);
        int leading = 0;
        Context_GetFontLeading(leading);
        const int firstBaseline = kFirstReplyY + leading;
        const int lastBaseline =
            DrawCommText({.baseline = {9, firstBaseline}, .text = kLongReply}, CommTextMode::Reply);
        Context_SetFont(previous);
        // The next reply's first line lies one leading below the last line of the one before.
        const int pitch = lastBaseline - firstBaseline + leading;
        int fit = 0;
        for (int end = lastBaseline; end < kLastReplyBaseline; end += pitch)
            ++fit;
        return fit;
    }

    ReplyList list;
};

TEST_F(ReplyMenu, TheChoiceGoesRoundAndTheListScrollsToShowItWhole) {
    const int fit = RepliesThatFit();
    ASSERT_GT(fit, 1);
    ASSERT_LT(fit, kMaxReplies);
    ReplyMenuFrame(list);
    EXPECT_EQ(list.firstShown, 0) << "drawn from the top";
    for (int i = 1; i < fit; ++i)
        press(MenuKey::Down);
    EXPECT_EQ(list.selected, fit - 1);
    EXPECT_EQ(list.firstShown, 0) << "the last that shows whole";
    press(MenuKey::Down);
    EXPECT_EQ(list.selected, fit);
    EXPECT_EQ(list.firstShown, fit) << "the next one comes to the top";
    press(MenuKey::Up);
    EXPECT_EQ(list.firstShown, 0) << "going back above the top shows the list from its start";

    list.selected = 0;
    press(MenuKey::Up);
    EXPECT_EQ(list.selected, kMaxReplies - 1) << "up from the first goes round to the last";
    EXPECT_EQ(list.firstShown, kMaxReplies - 1);
    press(MenuKey::Down);
    EXPECT_EQ(list.selected, 0) << "and down from the last to the first";
    EXPECT_EQ(list.firstShown, 0);
}

} // namespace
