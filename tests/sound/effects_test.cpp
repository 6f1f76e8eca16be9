/*
 * Starts effects on numbered channels and checks the level that is then heard. The fixture's bank
 * holds two constant levels, 400 for 100 ms and 4000 for 300 ms, so a sum shows which channels are
 * playing. Time moves on through play and levelAfter, so the calls in a test form a timeline.
 * Levels come out at three quarters of those in the file, so 400 is heard as 300.
 */
#include "sound/effects.h"

#include <gmock/gmock.h>

#include "resources/string_table.h"
#include "sound/audio.h"
#include "sound/sound_resources.h"
#include "sound/speech/speech_track.h"
#include "tests/sound/fixtures/sound_scene.h"

namespace {

class Effects : public testing::Test, protected SoundScene {
protected:
    void start(int channel, int index, void* object = nullptr) {
        PlayChannel(channel, StringEntry_AtIndex(StringTable_First(bank.get()), index), {}, object, 1);
    }

    OwnedSoundBank bank = LoadBankOf(content, {LevelFile(400, 100), LevelFile(4000, 300)});
};

TEST_F(Effects, ABankLoadsTheFirstWordOfEachLineFromItsOwnDirectory) {
    content.write("ship/a.wav", LevelFile(40, 100));
    content.write("ship/b.wav", LevelFile(80, 100));
    content.write("ship/bank.snd", "a.wav and a remark\r\n\nmissing.wav\n  b.wav");
    content.write("ship/none.snd", "missing.wav\n");
    RegisterAudioResourceTypes();
    Res_define("sounds", "SNDRES:ship/bank.snd");
    Res_define("none", "SNDRES:ship/none.snd");

    EXPECT_EQ(GetSoundBankResource("none"), nullptr);
    bank.reset(GetSoundBankResource("sounds"));
    ASSERT_EQ(StringEntry_TableCount(StringTable_First(bank.get())), 2);
    // The blank line and the missing file leave no entry, so index 1 is b.wav, whose 80 comes out
    // as 60.
    start(0, 1);
    EXPECT_EQ(levelAfter(10), 60);
    EXPECT_TRUE(log.contains("bad line") && log.contains("couldn't load ship/missing.wav"));
}

TEST_F(Effects, ChannelsPlayTogetherRestartAndEnd) {
    int ship = 0;
    start(0, 0, &ship);
    start(1, 1);
    SetChannelVolume(1, 51, 1);
    // A volume of 51 out of 255 is a fifth, so 4000 * 0.75 / 5 = 600.
    EXPECT_EQ(levelAfter(90), 300 + 600);
    EXPECT_EQ(GetChannelObject(0), &ship);

    start(0, 0);
    // The restart at 90 ms lets the first sound last until 190, past its old end at 100. At 210
    // the second is left alone.
    EXPECT_EQ(levelAfter(90), 300 + 600);
    EXPECT_EQ(levelAfter(30), 600);
    EXPECT_FALSE(ChannelPlaying(0));

    StopSoundEffects();
    EXPECT_EQ(levelAfter(10), 0);
}

TEST_F(Effects, ASoundStartsOnASecondChannelOnlyWhileItIsNotBeingMixed) {
    start(0, 0);
    start(1, 0);
    EXPECT_EQ(levelAfter(10), 600);
    start(2, 0);
    EXPECT_EQ(levelAfter(10), 600);

    play(100);
    start(3, 0);
    EXPECT_EQ(levelAfter(10), 300);
}

TEST_F(Effects, FreeingABankSilencesItsChannels) {
    start(0, 0);
    start(4, 0);
    play(10);
    start(2, 1);
    bank.reset();
    EXPECT_EQ(audio_GetError(), audio_NO_ERROR);
    EXPECT_EQ(levelAfter(10), 0);
}

TEST_F(Effects, NoSoundIsPlacedCloserThanHalfAUnit) {
    static AudioVector placed;
    audioDriverTable.sourcefv = [](AudioHandle, AudioDriver::Value, const float* v) { placed = {v[0], v[1], v[2]}; };
    // Positions are divided by 160. One closer than 0.5 is pushed out along its direction, so 0.25
    // becomes 0.5, and the centre, which has no direction, goes to the front.
    const struct {
        SoundPosition position;
        AudioVector place;
    } cases[] = {{{true, 160, -80}, {1, 0, -0.5F}},
                 {{true, 0, 40}, {0, 0, 0.5F}},
                 {{true, 0, 0}, {0, 0, -0.5F}},
                 {{false, 9, 9}, {0, 0, -1}}};
    for (const auto& c : cases) {
        SetChannelPosition(1, c.position);
        EXPECT_EQ(placed, c.place);
    }
}

TEST(SoundNotRunning, NothingPlaysAndNothingWaits) {
    PlayChannel(0, nullptr, {}, nullptr, 1);
    StopSoundEffects();
    StopMusic(kAnyMusic);
    StopTrack();
    // With no sound running this has to return, or the test would hang.
    WaitForSoundEnd(kAllChannels);
    FadeMusic(7, 100);
    EXPECT_EQ(musicVolume, 7);
    EXPECT_FALSE(ChannelPlaying(0));
}

} // namespace
