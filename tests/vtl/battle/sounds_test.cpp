/*
 * Checks how the battle sounds queued in a frame are spread over the effect channels, and what the
 * sound and music switches stop. Queue() ties a request to one of the fixture's elements,
 * FlushBattleSounds() hands the waiting requests to channels, and Channels() reads back which
 * element each channel follows.
 */
#include "tests/vtl/battle/battle_test.h"
#include "vtl/battle/battle_sounds.h"
#include "vtl/game_sound.h"

namespace {

class Sounds : public BattleTest {
protected:
    void Queue(int entry, int source) {
        QueueBattleSound(SharedBattleSound(static_cast<BattleSound>(entry)), &sources[source]);
    }

    /// Which source each battle channel follows; -1 for none.
    std::vector<int> Channels() {
        std::vector<int> followed;
        for (int channel = 1; channel < kEffectChannelCount; ++channel) {
            const auto* source = static_cast<const Element*>(GetChannelObject(channel));
            followed.push_back(source ? static_cast<int>(source - sources.data()) : -1);
        }
        return followed;
    }

    Sounds() {
        for (Element& source : sources)
            source.primIndex = 0;
    }

    std::array<Element, 9> sources;
};

TEST_F(Sounds, ASoundTakesItsOwnChannelThenAnIdleOneThenTheOldest) {
    // Sound 0 comes back from source 2 and retakes channel 1, which leaves sound 1 on channel 2 as
    // the oldest. Sound 4 finds no idle channel and replaces it, so source 5 ends up there.
    const int entries[] = {0, 1, 0, 2, 3, 4};
    for (int i = 0; i < std::ssize(entries); ++i)
        Queue(entries[i], i);
    FlushBattleSounds();
    EXPECT_EQ(Channels(), (std::vector{2, 5, 3, 4}));
}

TEST_F(Sounds, AFrameTakesEightRequestsAndNoneOnceMuted) {
    // One sound keeps to one channel, so the last request accepted shows there: source 7, the
    // eighth. The ninth is dropped.
    for (int i = 0; i < 9; ++i)
        Queue(0, i);
    FlushBattleSounds();
    Queue(1, 0);
    MuteBattleSoundQueue();
    Queue(2, 0);
    FlushBattleSounds();
    ToggleSoundSwitch();
    Queue(3, 0);
    FlushBattleSounds();
    EXPECT_EQ(Channels(), (std::vector{7, -1, -1, -1}));
}

TEST_F(Sounds, TheMusicSwitchStopsAndRestartsOnlyBackgroundMusic) {
    const MusicRef music = GetMusicResource("music.battle");
    for (const int priority : {kBackgroundPriority, kUrgentPriority}) {
        StartGameMusic(music, true, priority);
        ToggleMusicSwitch();
        EXPECT_EQ(MusicPlaying(music), priority == kUrgentPriority);
        // The second toggle also puts the switch back for the next priority.
        ToggleMusicSwitch();
        EXPECT_TRUE(MusicPlaying(music));
        HaltGameMusic();
        EXPECT_FALSE(MusicPlaying(music));
    }
    FreeMusic(music);
}

} // namespace
