// The real back ends, with their threads, writing to a file or to nowhere.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>

#include "resources/string_table.h"
#include "sound/audio.h"
#include "sound/effects.h"
#include "sound/music.h"
#include "sound/oscilloscope.h"
#include "sound/sound_system.h"
#include "sound/speech/speech_track.h"
#include "support/process_exit.h"
#include "support/threads.h"
#include "tests/sound/fixtures/sound_scene.h"
#include "tests/support/fixtures/game_thread.h"

/// OpenAL hands data to its own thread through atomics, which the thread sanitizer cannot see in a system library.
extern "C" const char* __tsan_default_suppressions() {
    // The sanitizer's runtime finds this function by its C name, so the name and the linkage must
    // stay as they are.
    return "called_from_lib:libopenal.so";
}

namespace {

// Tests written with TEST_F share this fixture but have no parameter, so they must not call
// GetParam.
class BackEnd : public testing::TestWithParam<AudioDriverId> {
protected:
    BackEnd() {
        // The libraries read these variables when sound is started, so they have to be set before
        // InitSound. The final 1 replaces a value that is there already, such as the none-such
        // driver that a test below leaves behind.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", content.path("heard.raw").c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "50", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        content.write("tone.wav", WaveFile(Tone(440, 400, 22050), 22050));
        content.write("song.mod", ModuleFile(4));
        musicVolume = kNormalMusicVolume; // As a fresh start finds it, whatever fade the last test ended with.
    }

    static void withSound(AudioDriverId driver, AudioQuality quality, const std::function<void()>& body) {
        RunAsGameThread([&] {
            InitSound(driver, quality);
            body();
        });
        // Sound is shut down after the game thread has ended. The joins then see to it that the
        // named threads are gone before the fixture removes its files.
        UninitSound();
        ThreadLifecycle_Join("audio stream decoder");
        ThreadLifecycle_Join("nosound audio playback");
    }

    TempContent content;
};

TEST_P(BackEnd, MusicEffectsAndSpeechPlayToTheirEnds) {
    withSound(GetParam(), AudioQuality::Medium, [&] {
        EXPECT_EQ(audioDriverTable.id, GetParam());
        const OwnedMusic music{LoadMusicFile("song.mod")};
        PlayMusic(music.get(), true, 1);
        FadeMusic(0, 200);
        const OwnedMusic loadedMeanwhile{LoadMusicFile("song.mod")};

        auto bank = LoadBankOf(content, {LevelFile(1000, 200), LevelFile(1000, 20000)});
        PlayChannel(0, StringTable_First(bank.get()), {}, nullptr, 1);
        PlayChannel(1, &bank->entries[1], {}, nullptr, 1);
        EXPECT_TRUE(ChannelPlaying(1));

        // Static, so that the callback needs no capture, and set back to 0 because the test runs
        // once for each back end.
        static std::atomic<int> pages;
        pages = 0;
        SpliceTrack("tone.wav", "One.\nTwo.", "200", [] { ++pages; });
        PlayTrack();
        EXPECT_TRUE(WaitUntil([] {
            std::uint8_t columns[20];
            GraphForegroundStream(columns, 20, 20);
            return CurrentTrackNumber() == 0 && musicVolume == 0;
        }));
        EXPECT_EQ(pages, 2);
        StopTrack();

        // Music faded to volume 0 still counts as playing until it is stopped.
        EXPECT_TRUE(MusicPlaying(music.get()));
        StopMusic(kAnyMusic);
        WaitForSoundEnd(0);
        EXPECT_FALSE(ChannelPlaying(0));
        // The second sound lasts 20 seconds, so it is still playing here, and it is the freeing of
        // the bank that stops it.
        bank.reset();
        EXPECT_FALSE(ChannelPlaying(1));
        EXPECT_EQ(audio_GetError(), audio_NO_ERROR);
    });
    // withSound has shut sound down already, so this second call must do no harm.
    UninitSound();
}

TEST_P(BackEnd, TheProcessCanEndInTheMiddleOfTheMusic) {
    // EXPECT_EXIT runs this in a child process. EndProcess does not return, so the clean-up in
    // withSound is not reached and the exit has to cope with sound that is still running.
    const auto endWhilePlaying = [] {
        PlayMusic(LoadMusicFile("song.mod"), true, 1);
        EndProcess(3);
    };
    EXPECT_EXIT(withSound(GetParam(), AudioQuality::Medium, endWhilePlaying), testing::ExitedWithCode(3), "");
}

INSTANTIATE_TEST_SUITE_P(Each, BackEnd,
                         testing::Values(AudioDriverId::MixSdl, AudioDriverId::NoSound, AudioDriverId::OpenAl));

TEST_F(BackEnd, TheDeviceHearsAToneAtItsPitchAtEveryQuality) {
    for (const auto& [quality, rate] :
         {std::pair{AudioQuality::Low, 22050}, {AudioQuality::Medium, 44100}, {AudioQuality{5}, 44100}}) {
        withSound(AudioDriverId::MixSdl, quality, [] {
            const OwnedMusic music{LoadMusicFile("tone.wav")};
            PlayMusic(music.get(), false, 1);
            WaitForSoundEnd(kAllChannels);
        });
        // Output at 22050 Hz that is measured as 44100 would seem to hold 880 Hz, so this checks
        // the rate of the device too.
        EXPECT_NEAR(PitchOf(LeftChannel(SamplesOf(content.read("heard.raw"))), rate), 440, 1);
    }
}

TEST_F(BackEnd, OneThatCannotStartEndsTheProcessWithAdvice) {
    setenv("SDL_AUDIODRIVER", "none-such", 1);
    EXPECT_EXIT(InitSound(AudioDriverId::MixSdl, AudioQuality::Medium), testing::ExitedWithCode(1), "--sound=none");
}

} // namespace
