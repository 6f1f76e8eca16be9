/*
 * Loads sound files of several formats and compares what the decoders give with known samples. The
 * files are built in memory or made by sox and oggenc, which have to be installed, and go into the
 * scene's temporary directory, where load finds them by name. DecodeRest gathers the output up to
 * the end, so the tests that call it rely on the decoder coming to an end. Seek and Rewind are
 * checked by decoding again from the new position.
 */
#include "sound/decoders/decoder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "tests/sound/fixtures/sound_scene.h"

namespace {

using testing::ElementsAre;

// Overwrites bytes in place, so the file keeps its length and later offsets stay valid as long as
// the patch ends inside the file.
std::string Patched(std::string file, std::size_t offset, const std::string& bytes) {
    return file.replace(offset, bytes.size(), bytes);
}

/// At 44100 Hz, with the COMM chunk at offset 12 and the SSND chunk at 42.
std::string Sdx2File(const std::string& codes, int channels) {
    // The ten bytes of the rate are an 80-bit float: the exponent 0x400E stands for 2^15, which
    // makes the mantissa 0xAC44 come out as 44100. The SSND size counts two leading words as well
    // as the codes.
    const std::string chunks = "COMM" + Be32(22) + Be16(channels) + Be32(codes.size() / channels) + Be16(16) +
                               Be16(0x400E) + Be32(0xAC440000) + Be32(0) + "SDX2" + "SSND" + Be32(8 + codes.size()) +
                               Be32(0) + Be32(0) + codes;
    return "FORM" + Be32(4 + chunks.size()) + "AIFC" + chunks;
}

int Peak(const Samples& samples) {
    // The largest value, not the largest magnitude; std::ranges::max must not be given an empty
    // range.
    return samples.empty() ? 0 : std::ranges::max(samples);
}

class Decoders : public testing::Test, protected SoundScene {
protected:
    // A run time of 0 or less plays to the end of the file. A negative one still gives the length
    // of the silence that stands in for a file that cannot be loaded.
    OwnedSoundDecoder load(const char* name, int startMs = 0, int runMs = 0, int bufferSize = kDecoderBufferSize) {
        return OwnedSoundDecoder{SoundDecoder_Load(content.dir(), name, bufferSize, startMs, runMs)};
    }

    void run(const std::string& command) {
        // ASSERT_EQ leaves just this helper, so after a failed command the test is marked as
        // failed but goes on.
        ASSERT_EQ(std::system(("cd '" + content.path() + "' && " + command).c_str()), 0) << command;
    }

    void writeDuk(const std::vector<DukFrame>& frames) {
        const DukFiles files = PackDukFrames(frames);
        content.write("a.duk", files.frames);
        content.write("a.frm", files.offsets);
    }
};

TEST_F(Decoders, WaveAndAiffGiveTheSamplesThatSoxDoes) {
    const struct {
        const char* name;
        std::string layout;
        const char* encoding;
        AudioEnum format;
        unsigned rate;
    } cases[] = {
        {"a.wav", "-r 22050 -c 1 -b 16", "signed", audio_FORMAT_MONO16, 22050},
        {"a.wav", "-r 11025 -c 2 -b 8", "unsigned", audio_FORMAT_STEREO8, 11025},
        {"a.aif", "-r 44100 -c 2 -b 16", "signed", audio_FORMAT_STEREO16, 44100},
        {"a.aif", "-r 8000 -c 1 -b 8", "unsigned", audio_FORMAT_MONO8, 8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + c.layout);
        // -D turns dithering off, so that the raw file holds the exact samples. AIFF stores
        // big-endian and signed values, yet the decoder has to give little-endian 16-bit and
        // unsigned 8-bit ones.
        run("sox -n " + c.layout + " " + c.name + " synth 0.7371 sine 300 sine 500 vol 0.8 && sox -D " + c.name +
            " -L -e " + c.encoding + " a.raw");
        const auto decoder = load(c.name);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(decoder->format, c.format);
        EXPECT_EQ(decoder->frequency, c.rate);
        EXPECT_TRUE(DecodeRest(*decoder) == content.read("a.raw"));
    }
}

TEST_F(Decoders, OggGivesTheSamplesThatSoxDoesAndSeeks) {
    run("sox -n -r 44100 -c 2 -b 16 a.wav synth 1 sine 300 sine 500 vol 0.5 && oggenc -Q a.wav && "
        "sox -D a.ogg -L -b 16 -e signed a.raw");
    const Samples wanted = SamplesOf(content.read("a.raw"));
    for (const int startMs : {0, 500}) {
        const auto decoder = load("a.ogg", startMs);
        ASSERT_TRUE(decoder);
        const Samples got = SamplesOf(DecodeRest(*decoder));
        // For 500 ms this skips 500 * 2 * 441 / 10 = 44100 values, which is 22050 stereo frames. A
        // difference of 1 is allowed for rounding.
        EXPECT_TRUE(std::ranges::equal(got, std::span{wanted}.subspan(startMs * 2 * 441 / 10),
                                       [](int a, int b) { return std::abs(a - b) <= 1; }));
    }

    const auto beyondTheEnd = load("a.ogg", 2000);
    SoundDecoder_Rewind(beyondTheEnd.get());
    EXPECT_EQ(DecodeRest(*beyondTheEnd), "");
}

TEST_F(Decoders, PartsOfAFileJoinWithoutGapOrOverlap) {
    // Two seconds of samples that hold their own index, so a gap or an overlap shows at once. 500
    // ms is 5512.5 samples, so the end of one part and the start of the next must be rounded
    // alike.
    Samples counting(11025 * 2);
    std::iota(counting.begin(), counting.end(), 0);
    content.write("a.wav", WaveFile(counting, 11025));

    EXPECT_FLOAT_EQ(load("a.wav", 0, 500)->length, 0.5F);
    EXPECT_EQ(SamplesOf(DecodeRest(*load("a.wav", 0, 500)) + DecodeRest(*load("a.wav", 500, 700)) +
                        DecodeRest(*load("a.wav", 1200, -100))),
              counting);
    EXPECT_EQ(DecodeRest(*load("a.wav", 2500, 100)), "");

    const auto decoder = load("a.wav", 1000);
    SoundDecoder_Seek(decoder.get(), 400);
    EXPECT_FLOAT_EQ(SoundDecoder_GetTime(decoder.get()), 0.4F);
    // Seeking counts from the part's own start: 1000 ms is sample 11025, and 400 ms more are 4410.
    EXPECT_EQ(SamplesOf(DecodeRest(*decoder)).front(), 11025 + 4410);
}

TEST_F(Decoders, AMissingOrUnsupportedFileIsSilenceOnlyWithARunTime) {
    content.write("a.WAV", LevelFile(1, 100));
    for (const char* name : {"missing.ogg", "a.WAV"}) {
        EXPECT_FALSE(load(name));
        const auto silence = load(name, 5000, -240);
        ASSERT_TRUE(silence);
        EXPECT_TRUE(silence->isNull);
        // 240 ms at 11025 samples a second are 2646; the start of 5000 ms plays no part.
        EXPECT_EQ(SamplesOf(DecodeRest(*silence)), Samples(2646, 0));
    }
    EXPECT_FALSE(load("nameless", 0, 100));
}

TEST_F(Decoders, LoopingStartsOverUnlessTheFileIsEmpty) {
    const std::string file = WaveFile({1, 2, 3}, 8000);
    content.write("a.wav", file);
    // Cut after the 44 header bytes, so no sample is left and starting over gains nothing. Looping
    // must give up here instead of trying for ever.
    content.write("hollow.wav", file.substr(0, 44));

    // Fourteen bytes hold seven samples, so the buffer takes the three samples twice and begins a
    // third round.
    const auto decoder = load("a.wav", 0, 0, 14);
    decoder->looping = true;
    ASSERT_EQ(SoundDecoder_Decode(decoder.get()), 14U);
    EXPECT_THAT(SamplesOf({decoder->buffer.begin(), decoder->buffer.end()}), ElementsAre(1, 2, 3, 1, 2, 3, 1));
    EXPECT_EQ(decoder->state, DecoderState::Ok);

    const auto hollow = load("hollow.wav");
    hollow->looping = true;
    EXPECT_EQ(DecodeRest(*hollow), "");
}

TEST_F(Decoders, AWhollyDecodedSoundPlaysFromMemory) {
    const Samples tone = Tone(440, 1000, 22050);
    content.write("a.wav", WaveFile(tone, 22050));
    const auto decoder = load("a.wav");
    EXPECT_EQ(SoundDecoder_DecodeAll(decoder.get()), 2 * tone.size());
    EXPECT_STREQ(SoundDecoder_GetName(decoder.get()), "Buffer");
    EXPECT_EQ(DecodeRest(*decoder), "");
    SoundDecoder_Seek(decoder.get(), 500);
    EXPECT_EQ(SamplesOf(DecodeRest(*decoder)), Samples(tone.begin() + 11025, tone.end()));
}

TEST_F(Decoders, Sdx2KeepsAPredictorForEachChannel) {
    content.write("a.aif", Sdx2File("\x05\x81\x05\x81\x05\x04\x04\x7F", 2));
    const auto decoder = load("a.aif");
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->frequency, 44100U);
    for (int pass = 0; pass < 2; ++pass) {
        // A code gives twice its square with its sign, and an odd code adds that to the channel's
        // last value. On the left 5 gives 50, 100 and 150, then the even 4 starts afresh at 32. On
        // the right 0x81 is -127 and gives -32258, then -64516, clipped to -32768. The second pass
        // shows that rewinding clears the predictors, or the left would begin with 82.
        EXPECT_THAT(SamplesOf(DecodeRest(*decoder)), ElementsAre(50, -32258, 100, -32768, 150, 32, 32, 32290));
        SoundDecoder_Rewind(decoder.get());
    }
}

TEST_F(Decoders, BrokenFilesFailToLoad) {
    const std::string wave = LevelFile(1, 10);
    const std::string aiff = Sdx2File("abcd", 1);
    // The junk chunk's size 0xFFFFFFF8 plus its 8 header bytes wraps to 0 in 32 bits, which must
    // not keep the reader on the same chunk for ever.
    const struct {
        const char* name;
        std::string file;
        const char* complaint;
    } cases[] = {
        {"a.wav", "", ""},
        {"a.wav", aiff, "not a wave file"},
        {"a.wav", wave.substr(0, 30), ""},
        {"a.wav", Patched(wave, 16, "\x08"), ""},
        {"a.wav", Patched(wave, 20, "\x02"), "unsupported format 2"},
        {"a.wav", Patched(wave, 22, "\x03"), "number of channels 3"},
        {"a.wav", Patched(wave, 24, Be32(0)), "sampling rate is 0"},
        {"a.wav", Patched(wave, 32, Be16(0)), "block size"},
        {"a.wav", Patched(wave, 36, "junk\xF8\xFF\xFF\xFF"), "no DATA chunk"},
        {"a.aif", wave, "not an aiff file"},
        {"a.aif", Patched(aiff, 8, "AIFF"), "unsupported extension"},
        {"a.aif", Patched(aiff, 16, Be32(17)), ""},
        {"a.aif", Patched(aiff, 22, Be32(0)), "no sound data"},
        {"a.aif", Patched(aiff, 26, Be16(8)), "sample size 8 for SDX2"},
        {"a.aif", Patched(aiff, 28, Be16(0x7FFF)), "sampling rate 2147483647"},
        {"a.aif", Patched(aiff, 38, "ulaw"), "unsupported compression"},
        {"a.aif", Patched(aiff, 42, "junk"), "no SSND"},
        {"a.aif", Patched(aiff, 46, Be32(7)), ""},
        {"a.ogg", wave, "ov_open_callbacks failed"},
        {"a.mod", "", "moda_Open(): could not load"},
        {"a.mod", ModuleFile(4).substr(0, 1200), "moda_Open(): could not load"},
        {"a.duk", wave, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        LogCapture said;
        content.write(c.name, c.file);
        EXPECT_FALSE(load(c.name));
        EXPECT_TRUE(said.contains("decoder could not load") && said.contains(c.complaint)) << said.text();
    }
}

TEST_F(Decoders, AModuleEndsOrLoopsAndKeepsItsVoicesWhenAnotherIsLoaded) {
    content.write("wide.mod", ModuleFile(8));
    content.write("narrow.mod", ModuleFile(4));
    const auto wide = load("wide.mod");
    const auto narrow = load("narrow.mod");
    ASSERT_TRUE(wide && narrow);

    // The narrower module was loaded last, and the wide one must still play as if it were alone.
    const Samples once = SamplesOf(DecodeRest(*wide));
    EXPECT_NEAR(once.size() / (2 * 44100.0), 1.28, 0.06);
    EXPECT_NEAR(PitchOf(LeftChannel(once), 44100), 8363 / 32.0, 5);

    narrow->looping = true;
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(SoundDecoder_Decode(narrow.get()), kDecoderBufferSize);
    EXPECT_GT(Peak(SamplesOf({narrow->buffer.begin(), narrow->buffer.end()})), 500);
}

TEST_F(Decoders, AJumpBeyondAModulesLastPositionEndsItEvenWithABreakOnTheSameRow) {
    constexpr std::size_t kFirstRow = 1084;
    constexpr int kJump = 0x0B00;
    constexpr int kBreak = 0x0D00;
    for (int position = 1; position <= UINT8_MAX; ++position) {
        // Puts the jump in the first channel's cell and the break in the second's. With position 3
        // the first four bytes are 00 00 0B 03.
        content.write("a.mod", Patched(ModuleFile(4), kFirstRow, Be32(kJump + position) + Be32(kBreak + 1)));
        const auto decoder = load("a.mod");
        ASSERT_TRUE(decoder);
        // 44100 bytes are a quarter of a second of 16-bit stereo, far below the 1.28 seconds that
        // an unpatched module may last.
        EXPECT_LT(DecodeRest(*decoder).size(), 44100U) << position;
    }
}

TEST_F(Decoders, LoadingAModuleDoesNotDisturbTheOneThatPlays) {
    content.write("wide.mod", ModuleFile(8));
    content.write("narrow.mod", ModuleFile(4));
    content.write("cut.mod", ModuleFile(4).substr(0, 1200));
    for (const char* playing : {"narrow.mod", "wide.mod"}) {
        const auto restAfter = [&](std::initializer_list<const char*> others) {
            const auto decoder = load(playing);
            // One buffer is decoded first, so that the others are loaded, and freed at once, in
            // the middle of playing.
            SoundDecoder_Decode(decoder.get());
            for (const char* other : others)
                load(other);
            return DecodeRest(*decoder);
        };
        const std::string undisturbed = restAfter({});
        // Two silences would be equal as well, so the sound must be shown to be audible.
        EXPECT_GT(Peak(SamplesOf(undisturbed)), 500);
        EXPECT_TRUE(restAfter({"wide.mod", "cut.mod", "narrow.mod"}) == undisturbed) << playing;
    }
}

TEST_F(Decoders, VideoSoundIsDecodedToItsLastFrame) {
    writeDuk({{DukAudioPart("\x7F\x70")}, {DukAudioPart("\x19", 88)}});
    const auto decoder = load("a.duk", 0, 0, 8);
    ASSERT_TRUE(decoder);
    // Four bits of a code move one channel and four the other, by (2m + 1) * step / 8 with the top
    // bit as the sign. The first step is 7, so 7 and F give 13 and -13; then the step is 16 and 7
    // adds 30. Index 88 has the step 32767, so 1 adds 12287 to 43, which shows that values carry
    // over into the next frame.
    EXPECT_THAT(SamplesOf(DecodeRest(*decoder)), ElementsAre(13, -13, 43, -11, 12330, -12298));

    writeDuk({{DukAudioPart("\x7F")}, {DukAudioPart("")}, {DukAudioPart("\x7F")}});
    // The empty part ends the sound, so the third frame is not heard.
    EXPECT_THAT(SamplesOf(DecodeRest(*load("a.duk"))), ElementsAre(13, -13));
}

TEST_F(Decoders, VideoSoundTellsTheFrameThatItIsIn) {
    writeDuk(std::vector<DukFrame>(20, {DukAudioPart(std::string(1508, '\x11'))}));
    // The 1508 bytes of a frame give 3016 samples or 6032 bytes, so a buffer is half a frame and
    // the number goes up after two decodes.
    const auto decoder = load("a.duk", 0, 0, 1508 * 2);
    SoundDecoder_Seek(decoder.get(), 700);
    for (const unsigned frame : {10, 10, 11, 11}) {
        EXPECT_EQ(SoundDecoder_GetFrame(decoder.get()), frame);
        SoundDecoder_Decode(decoder.get());
    }
}

TEST_F(Decoders, DamagedVideoSoundIsAnError) {
    const std::string good = DukAudioPart("abcd");
    for (const std::string& bad : {Patched(good, 0, "x"), DukAudioPart("abcd", 89), Patched(good, 2, Be16(5)),
                                   DukAudioPart(std::string(7000, 'a')), std::string{}}) {
        writeDuk({{bad}});
        EXPECT_FALSE(load("a.duk"));
        // A bad first frame is found while loading, but a later one shows when decoding reaches
        // it.
        writeDuk({{good}, {bad}});
        const auto decoder = load("a.duk");
        DecodeRest(*decoder);
        EXPECT_EQ(decoder->state, DecoderState::Error);
    }
    writeDuk({{DukAudioPart("")}});
    EXPECT_FALSE(load("a.duk"));
}

} // namespace
