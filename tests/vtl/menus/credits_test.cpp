/*
 * Checks the scrolling credits: their speed, typesetting, handling of entries without output,
 * ending, and the talks that follow a won game. Each test writes its own credits text and
 * publishes it as a resource, which is then either given to a scroller stepped by hand or found by
 * a full run of the credits. Talks are replaced by a callback, so a run only reports which ones it
 * asked for.
 */
#include "vtl/menus/credits.h"

#include <gmock/gmock.h>

#include "resources/resource_index.h"
#include "resources/string_table.h"
#include "support/options.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/conversations/comm_scope.h"
#include "vtl/conversations/conversation.h"
#include "vtl/menus/credits_scroller.h"
#include "vtl/state/activity.h"

namespace {

class Credits : public ScreenTest {
protected:
    // The parade's talks have tests of their own; here they are only asked for.
    Credits() {
        SetConversationOverride([](ConversationId /*id*/) {});
    }
    ~Credits() override { SetConversationOverride(nullptr); }

    // Gives the first entry of a freshly loaded table. The fixture owns the table and the next
    // call replaces it, so a scroller should be run out before this is called again.
    const StringEntry* use(const std::string& text) {
        game.config.write("credits.txt", text);
        Res_define("credits.credits", "STRTAB:credits.txt");
        table.reset(GetStringTableResource("credits.credits"));
        return StringTable_First(table.get());
    }

    /// Steps until the text stands still, and gives the ticks that this took.
    static Ticks RunOut(CreditsScroller& scroller) {
        Ticks ticks = 0;
        // The limit makes a scroller that never comes to rest fail the check below instead of
        // hanging the test.
        for (int step = 0; step < 5000 && scroller.pixelsPerSecond() != 0; ++step)
            ticks += scroller.step();
        EXPECT_EQ(scroller.pixelsPerSecond(), 0);
        return ticks;
    }

    Owned<StringTable, StringTable_Free> table;
};

TEST_F(Credits, TheSpeedChangesByAFifthAndBrakesAtTheBeginning) {
    // A \"#()\" line opens an entry; the text below it starts with a font size and an alignment.
    CreditsScroller scroller{use("#()\n13 C One\n")};
    std::vector<int> speeds;
    for (int press = 0; press < 3; ++press) {
        scroller.changeSpeed(1);
        speeds.push_back(scroller.pixelsPerSecond());
    }
    // The values fit a rise of a fifth that is rounded up: 11 gives 13.2 and so 14, and 14 gives
    // 16.8 and so 17.
    EXPECT_THAT(speeds, testing::ElementsAre(11, 14, 17));
    // Far more presses than are needed, to show that the speed backwards stops at 130.
    for (int press = 0; press < 99; ++press)
        scroller.changeSpeed(-1);
    EXPECT_EQ(scroller.pixelsPerSecond(), -130);
    RunOut(scroller);
    // Coming to rest at the beginning does not end the credits, unlike coming to rest after the
    // last line.
    EXPECT_TRUE(scroller.running());
}

TEST_F(Credits, ColumnsStandAtTheirTabStops) {
    // The tab stops are a right-aligned one at 100 and a left-aligned one at 200, so the ink must
    // end at the first, start at the second and leave the gap between them empty.
    const CreditsTypesetter::Block block = CreditsTypesetter{}.render("13 R/100,L/200 left\tright\nagain");
    const Frame* frame = FrameSet_FirstFrame(block.get());
    ASSERT_NE(frame, nullptr);
    // Looks at all rows, from the left column up to but not including the right one.
    const auto inked = [&](int left, int right) {
        for (int y = 0; y < frame->size.height; ++y)
            for (int x = left; x < right; ++x)
                if (Frame_GetPixel(frame, {x, y}).r != 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(90, 100));
    EXPECT_FALSE(inked(101, 199));
    EXPECT_TRUE(inked(200, 210));
}

TEST_F(Credits, EntriesThatShowNothingArePassedOver) {
    // Without this font the entry of size 17 has nothing to be drawn with, like those of size 0
    // and 99 and the one with no size. Equal ticks prove that such entries cost no scrolling time.
    Res_removeKey("credits.font.pt17");
    CreditsScroller plain{use("#()\n13 C One\n#()\n13 C Two\n")};
    const Ticks plainTicks = RunOut(plain);
    CreditsScroller odd{
        use("#()\n13 C One\n#()\n#()\n0 C x\n#()\n17 C x\n#()\n13 C/,,,,,,Q Two\n#()\n99 C x\n#()\nx\n")};
    EXPECT_EQ(RunOut(odd), plainTicks);
    EXPECT_FALSE(odd.running());
}

TEST_F(Credits, IdleCreditsEndFiveSecondsAfterTheLastLineHasComeToRest) {
    CreditsScroller scroller{use("#()\n13 C One\n")};
    const Ticks scrolling = RunOut(scroller);
    // The last step's own delay does not pass, and the fade out does.
    EXPECT_NEAR(TicksOf([] { RunCredits(CreditsOccasion::Idle); }), scrolling - 840 + 4200 + 420, 0.1 * scrolling);
}

TEST_F(Credits, AfterAWonGameKeysCountOnlyOnceTheTextRests) {
    use("#()\n13 C One\n");
    // If Escape ended the credits while the text still moved, Return would be left in the script
    // and the player would not be finished.
    player.tap(SDLK_ESCAPE).wait(60'000).tap(SDLK_RETURN);
    RunCredits(CreditsOccasion::GameWon);
    EXPECT_TRUE(player.finished());
}

/// The talks that the parade asked for, and whether each found subtitles on and the scope and slider hidden.
struct ParadeLog {
    static void Record(ConversationId id) {
        heard.push_back(id);
        EXPECT_TRUE(opt_subtitles && CommScopeHidden != 0 && CommSliderHidden != 0) << "talk " << id;
        // The list is never empty at this point, so a limit of 0 means that no abort is raised.
        if (heard.size() == abortAfter)
            ActivityWord.set(ActivityFlag::Abort);
    }
    static inline std::vector<int> heard;
    static inline std::size_t abortAfter = 0;
};

TEST_F(Credits, AfterAWonGameOldFriendsAndFoesSpeakInTurnUntilAnAbort) {
    const std::vector<int> parade{19, 22, 3, 9, 8, 7, 20, 5, 4, 11, 13, 18, 10, 21, 0};
    const struct {
        CreditsOccasion occasion;
        std::size_t abortAfter;
        std::vector<int> heard;
    } cases[] = {
        {CreditsOccasion::GameWon, 0, parade},
        {CreditsOccasion::GameWon, 3, {19, 22, 3}},
        {CreditsOccasion::Idle, 0, {}},
    };
    use("#()\n13 C One\n");
    SetConversationOverride(ParadeLog::Record);
    for (const auto& test : cases) {
        ParadeLog::heard.clear();
        ParadeLog::abortAfter = test.abortAfter;
        // The cases share global state, and an abort or hidden slider from the previous one would
        // spoil the next.
        ActivityWord = Activity{ActivityCode::GameWon};
        opt_subtitles = false;
        CommScopeHidden = 0;
        CommSliderHidden = 0;
        // Only the full parade needs a key to end it; the other two end through the abort or by
        // being idle.
        if (test.occasion == CreditsOccasion::GameWon && test.abortAfter == 0)
            player.wait(60'000).tap(SDLK_RETURN);
        RunCredits(test.occasion);
        EXPECT_EQ(ParadeLog::heard, test.heard);
        EXPECT_FALSE(opt_subtitles);
        EXPECT_EQ(CommScopeHidden, 0);
        EXPECT_EQ(CommSliderHidden, 0);
    }
    EXPECT_TRUE(player.finished());
    ActivityWord = Activity{};
    opt_subtitles = true;
}

} // namespace
