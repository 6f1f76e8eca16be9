/*
 * These tests play generated WAV files through the mixer without a sound card and compare the
 * exact levels that come out. Playing advances the sound by a number of milliseconds, and the
 * stream state, volume and log are then checked. At full volume a sample is heard at three
 * quarters of its value, so a file of level 1000 gives 750. Music and speech are separate streams
 * whose levels add up.
 */
#include "sound/music.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "sound/oscilloscope.h"
#include "sound/sound_resources.h"
#include "sound/speech/speech_track.h"
#include "sound/streams/decoder_task.h"
#include "support/options.h"
#include "support/quit_request.h"
#include "tests/sound/fixtures/sound_scene.h"

namespace {

using testing::Each;

class MusicStream : public testing::Test, protected SoundScene {
protected:
    // The music volume is global, so a fade in one test would otherwise change the levels expected
    // in the next.
    MusicStream() { SetMusicVolume(kMaxVolume); }
};

TEST_F(MusicStream, AFileLongerThanTheBuffersIsHeardWholeAndEnds) {
    const Samples tone = Tone(440, 4000, 44100);
    content.write("theme.wav", WaveFile(tone, 44100));
    RegisterAudioResourceTypes();
    Res_define("music.theme", "MUSICRES:theme.wav");
    const OwnedMusic music{GetMusicResource("music.theme")};

    PlayMusic(music.get(), false, 1);
    // The ranges must also agree in length, so a lost or repeated buffer fails here as surely as a
    // wrong sample.
    EXPECT_TRUE(std::ranges::equal(play(4000), tone, [](int heard, int sample) { return heard == sample * 3 / 4; }));
    EXPECT_TRUE(MusicPlaying(music.get()));
    play(20);
    EXPECT_FALSE(MusicPlaying(kAnyMusic));
    EXPECT_FALSE(log.contains("underrun"));
}

TEST_F(MusicStream, OnlyTheCurrentMusicOrAnyIsControlled) {
    const auto looping = loadMusic("a.wav", LevelFile(1000, 100));
    auto other = loadMusic("b.wav", LevelFile(2000, 100));
    PlayMusic(looping.get(), true, 1);
    StopMusic(other.get());
    PauseMusic(nullptr);
    EXPECT_THAT(play(7000), Each(750));
    EXPECT_FALSE(MusicPlaying(other.get()));

    PauseMusic(kAnyMusic);
    EXPECT_EQ(levelAfter(10), 0);
    ResumeMusic(looping.get());
    EXPECT_EQ(levelAfter(10), 750);

    PlayMusic(other.get(), true, 1);
    // The same music object can serve as speech while another one is the music, and both are
    // heard: 2000 and 1000 give 1500 + 750.
    PlaySpeechRef(looping.get());
    EXPECT_EQ(levelAfter(10), 1500 + 750);
    // Destroying the music that is playing has to stop it first, or the mixer would go on reading
    // a freed stream.
    other.reset();
    StopSpeechRef();
    EXPECT_EQ(levelAfter(10), 0);
    EXPECT_FALSE(MusicPlaying(kAnyMusic));
}

TEST_F(MusicStream, ASeekIsHeardAtOnce) {
    // One second at 400, then one at 800. Seeking to 1500 ms leaves 500 ms of the louder half,
    // heard as 600; 490 + 30 ms runs past the end.
    Samples steps(8000, 400);
    steps.resize(16000, 800);
    const auto music = loadMusic("a.wav", WaveFile(steps, 8000));
    PlayMusic(music.get(), false, 1);
    SeekMusic(music.get(), 1500);
    EXPECT_THAT(play(490), Each(600));
    EXPECT_EQ(levelAfter(30), 0);
}

TEST_F(MusicStream, AStreamThatRanDryGoesOn) {
    const auto music = loadMusic("a.wav", LevelFile(1000, 8000));
    PlayMusic(music.get(), false, 1);
    // Mixes seven seconds of four-byte frames without giving the decoder a turn, so the queued
    // buffers run out.
    mixer_MixFake(nullptr, nullptr, 7 * HeadlessSound::kFrequency * 4);
    RunStreamDecoderTurn();
    EXPECT_TRUE(log.contains("buffer underrun playing a.wav"));
    EXPECT_THAT(play(2000), Each(750));
    play(100);
    EXPECT_FALSE(MusicPlaying(kAnyMusic));
}

TEST_F(MusicStream, AFadeMovesTheVolumeEvenlyUnlessTheGameIsQuitting) {
    const auto music = loadMusic("a.wav", LevelFile(2040, 100));
    PlayMusic(music.get(), true, 1);
    // Full volume is 255, so halfway to 55 it is 155. At the end, 2040 * 3 / 4 = 1530 scaled by 55
    // / 255 gives 330, or 55 * 6.
    EXPECT_EQ(FadeMusic(55, kTicksPerSecond), Time_Now() + 841);
    play(500);
    EXPECT_EQ(musicVolume, 155);
    EXPECT_NEAR(levelAfter(1000), 55 * 6, 1);

    FadeMusic(0, kTicksPerSecond);
    QuitRequested = true;
    EXPECT_EQ(FadeMusic(100, kTicksPerSecond), Time_Now());
    QuitRequested = false;
    // Long enough to show that the unfinished fade to 0 no longer pulls the volume down.
    play(500);
    EXPECT_EQ(musicVolume, 100);
}

TEST_F(MusicStream, MissingAndDamagedFilesGiveNull) {
    EXPECT_EQ(LoadMusicFile("gone.ogg"), nullptr);
    EXPECT_TRUE(log.contains("Requested track 'gone.ogg' not found."));
    EXPECT_EQ(loadMusic("empty.ogg", ""), nullptr);
    EXPECT_TRUE(log.contains("couldn't load empty.ogg"));
}

TEST_F(MusicStream, TheOscilloscopeShowsSpeechOrElseMusic) {
    // Gives the height of the last column, or -1 when nothing was drawn. Silence lies at 20 of 40;
    // 28000 moves the line by 10 and 14000 by 5.
    const auto trace = [](int height = 40) {
        std::uint8_t columns[50]{};
        return GraphForegroundStream(columns, 50, height) ? int{columns[49]} : -1;
    };
    const auto music = loadMusic("a.wav", LevelFile(14000, 100));
    PlayMusic(music.get(), true, 1);
    EXPECT_EQ(trace(), -1);

    Samples speech(11025, -28000);
    speech.resize(11025 * 4, 28000);
    content.write("clip.wav", WaveFile(speech, 11025));
    SpliceTrack("clip.wav", "Hello.", nullptr, nullptr);
    PlayTrack();
    play(950);
    EXPECT_EQ(trace(), 10);
    play(60);
    EXPECT_EQ(trace(), 30);
    EXPECT_EQ(trace(3), -1);

    speechVolumeScale = 0;
    EXPECT_EQ(trace(), 25);
    // The scale is a global, so it is put back for the clip below and for later tests.
    speechVolumeScale = 1;
    StopTrack();

    SpliceTrack("unrecorded.ogg", "Hello.", nullptr, nullptr);
    PlayTrack();
    EXPECT_EQ(trace(), 25);
    StopTrack();
}

} // namespace
