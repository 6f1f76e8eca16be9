#include <gmock/gmock.h>

#include "resources/resource_index.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_recorder.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/conversation.h"
#include "vtl/menus/credits.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

namespace {

// With VANTREL_PICTURES naming a folder, the first talk of the parade is written there over the credits.

/// The parade after a won game: the game's queues are already freed, so every talk meets empty fleets and ends
/// without a battle, and each people says its last words.
class CreditsParade : public ScreenTest {
protected:
    CreditsParade() {
        InitNewGameState();
        FreeGameQueues();
        ActivityWord = Activity{ActivityCode::GameWon};
        // The screens wait for their sounds to end, which they never do here.
        GameState.global.options.set(GameOption::MusicOff);
        GameState.global.options.set(GameOption::SoundOff);
        // A short text, so that the credits come to rest soon after the parade.
        game.config.write("credits.txt", "#()\n13 C One\n");
        Res_define("credits.credits", "STRTAB:credits.txt");
    }
    ~CreditsParade() override { ActivityWord = Activity{}; }
};

TEST_F(CreditsParade, EveryPeopleSpeaksOverTheCreditsAndNoneFights) {
    const int before = BattlesFought;
    for (const ConversationId id :
         {CONV_HIMBALO, CONV_TALKINGPET, CONV_YIB, CONV_BRANNOC, CONV_EMROKAI, CONV_DABRONE, CONV_OLVASTI, CONV_GARNUK,
          CONV_WELLIBO, CONV_CORRASK, CONV_KAPRETH, CONV_VELGOR, CONV_JEEL, CONV_NEXARI, CONV_PEMBRIK}) {
        SCOPED_TRACE(id);
        TalkRecorder talk;
        PlayOnGameThread([id] { OpenConversation(id); });
        EXPECT_FALSE(talk.lines().empty());
        EXPECT_TRUE(talk.menus.empty());
    }
    TalkRecorder parade;
    // The first talk stands in the middle at the top, with the credits around it.
    player.wait(1500).then([] {
        const Rect picture = CommPictureRect();
        EXPECT_EQ(picture.corner, (Point{(ScreenWidth - picture.extent.width) / 2, 5}));
        EXPECT_GT(picture.extent.height, 0);
        KeepScreenPicture("credits_parade");
    });
    player.wait(60'000).tap(SDLK_RETURN);
    PlayOnGameThread([] { RunCredits(CreditsOccasion::GameWon); });
    EXPECT_TRUE(player.finished());
    EXPECT_GE(parade.lines().size(), 15U);
    EXPECT_TRUE(parade.menus.empty());
    EXPECT_EQ(BattlesFought, before);
    EXPECT_EQ(ActivityWord.code(), ActivityCode::GameWon);
    EXPECT_FALSE(log.contains("AllocLink")) << log.text();
}

} // namespace
