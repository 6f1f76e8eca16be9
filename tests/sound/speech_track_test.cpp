/*
 * These tests cover spoken tracks: how clips and their texts are spliced into pages, and how
 * subtitle, position and sound stay together while a track plays, pauses or is stepped through.
 * Tracks are built by splicing, then played, and time passes only when a test plays some
 * milliseconds. Sound clips come from generated files, so the level heard tells which second of
 * the clip is playing. The track is global state, which the fixture stops after each test.
 */
#include "sound/speech/speech_track.h"

#include <gmock/gmock.h>

#include "sound/speech/subtitle_pages.h"
#include "tests/sound/fixtures/sound_scene.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;

int pagesStarted = 0;

void CountPage() {
    ++pagesStarted;
}

// Makes a missing text visible as "-", so that a page without text can be compared and a null
// pointer never reaches std::string.
std::string Shown(const char* text) {
    return text != nullptr ? text : "-";
}

std::vector<std::string> PageTexts() {
    std::vector<std::string> texts;
    for (const TrackChunk* page = GetFirstTrackPage(); page != nullptr; page = GetNextTrackPage(page))
        texts.push_back(Shown(GetTrackPageText(page)));
    return texts;
}

class Speech : public testing::Test, protected SoundScene {
protected:
    Speech() {
        // Each second of the clip has its own level: 300, 600, 900... once mixed.
        Samples seconds;
        // Growing the vector fills just the new elements, so earlier seconds keep their level.
        // Second 3 is stored as 1200 and heard as 900.
        for (int second = 1; second <= 5; ++second)
            seconds.resize(second * 22050, static_cast<std::int16_t>(second * 400));
        content.write("clip.wav", WaveFile(seconds, 22050));
        pagesStarted = 0;
    }
    // Runs before the SoundScene base is destroyed, so no track is left playing on a scene that is
    // gone.
    ~Speech() override { StopTrack(); }

    std::string subtitleAfter(int milliseconds) {
        play(milliseconds);
        return Shown(CurrentSubtitleText());
    }

    // Tracks are numbered from 1, which leaves 0 to mean that none is playing.
    static bool ended() { return CurrentTrackNumber() == 0; }
};

TEST(SubtitlePages, LinesBecomeTimedPagesWithDotsAroundCutSentences) {
    // A page lasts 80 ms a character but at least a second: 30 characters give 2400, while 11
    // would give 880 and are raised to 1000. The last page has its time negated. Carriage returns
    // and empty lines leave no trace.
    EXPECT_THAT(SplitSubtitlePages("Eleven long\r\n\nthen thirty characters follow.\nNo dots"),
                ElementsAre(FieldsAre("Eleven long...", 1000), FieldsAre("..then thirty characters follow.", 2400),
                            FieldsAre("No dots", -1000)));
    EXPECT_EQ(SplitSubtitlePages("").size(), 0U);

    auto pages = SplitSubtitlePages("One.\nTwo.");
    // The 0 is skipped, so 2500 goes to the second page. A page without text follows for whatever
    // sound remains.
    ApplyTimestamps(pages, "1500,0,2500\r\n");
    EXPECT_THAT(pages, ElementsAre(FieldsAre("One.", 1500), FieldsAre("Two.", 2500), FieldsAre(std::nullopt, -100000)));
}

TEST_F(Speech, PagesAppearAsTheirSoundIsHeard) {
    SpliceTrack("clip.wav", "One.\nTwo.", "1500,2500", CountPage);
    EXPECT_THAT(PageTexts(), ElementsAre("One.", "Two.", "-"));
    PlayTrack();
    // The page turns at 1500 ms: 1480 is just before it, and 40 more is just after. Position 1520
    // of 5000 is 30 percent, rounded down.
    EXPECT_EQ(subtitleAfter(1480), "One.");
    EXPECT_EQ(subtitleAfter(40), "Two.");
    EXPECT_EQ(GetTrackPosition(100), 30);
    EXPECT_EQ(subtitleAfter(2460), "Two.");
    EXPECT_EQ(levelAfter(1000), 1500);
    EXPECT_EQ(CurrentTrackNumber(), 1);
    play(50);
    EXPECT_TRUE(ended());
    // The page without text, from 4000 ms on, is counted as well.
    EXPECT_EQ(pagesStarted, 3);
}

TEST_F(Speech, ShortMissingAndDamagedClipsLoseNoPage) {
    content.write("short.wav", LevelFile(400, 100));
    // Keeps the 44-byte WAV header and drops all samples, so the clip opens but has nothing to
    // play.
    content.write("hollow.wav", LevelFile(400, 100).substr(0, 44));
    const DukFiles damaged = PackDukFrames({{DukAudioPart(std::string(1508, '\0'))}, {"junk"}});
    content.write("damaged.duk", damaged.frames);
    content.write("damaged.frm", damaged.offsets);

    SpliceTrack("hollow.wav", "A.", nullptr, CountPage);
    SpliceTrack("short.wav", "B.\nC.\nD.", nullptr, CountPage);
    SpliceTrack("damaged.duk", "E.", nullptr, CountPage);
    SpliceTrack("missing.ogg", "F.", nullptr, CountPage);
    SpliceTrack("clip.wav", "G.", nullptr, CountPage);
    PlayTrack();
    EXPECT_EQ(subtitleAfter(50), "B.");
    EXPECT_EQ(subtitleAfter(1000), "F.");
    EXPECT_EQ(subtitleAfter(200), "G.");
    EXPECT_EQ(CurrentTrackNumber(), 5);
    play(5000);
    EXPECT_TRUE(ended());
    // All seven pages, A to G, are started, even those whose clip is silent, broken or shorter
    // than its pages.
    EXPECT_EQ(pagesStarted, 7);
    EXPECT_TRUE(log.contains("SoundDecoder_Decode error 1, file damaged.duk"));
}

TEST_F(Speech, WholeClipsAndTextsContinueAPage) {
    const char* const clips[] = {"clip.wav", "missing.ogg", nullptr};
    SpliceTrack("missing.ogg", "We need ", nullptr, nullptr);
    const char* onScreen = GetTrackPageText(GetFirstTrackPage());
    SpliceMultiTrack(clips, "forty ");
    SpliceTrack("missing.ogg", "tons.\nNow,", nullptr, nullptr);
    SpliceTrack(nullptr, " captain.\nPlease.", nullptr, nullptr);
    EXPECT_THAT(PageTexts(), ElementsAre("We need forty tons.", "Now, captain.", "Please."));
    // A text already handed out must stay valid and unchanged when its page grows, since the
    // screen may still be showing it.
    EXPECT_STREQ(onScreen, "We need ");

    PlayTrack();
    // The missing first clip is a second of silence, so 5900 ms falls in the fifth second of the
    // clip after it.
    EXPECT_EQ(levelAfter(5900), 1500);
    EXPECT_EQ(subtitleAfter(1400), "Now, captain.");
    EXPECT_EQ(CurrentTrackNumber(), 1);

    SpliceMultiTrack(clips, "");
    StopTrack();
    SpliceTrack("clip.wav", "Afresh.", nullptr, nullptr);
    EXPECT_THAT(PageTexts(), ElementsAre("Afresh."));
}

TEST_F(Speech, TheTextOfClipsThatCannotBeReadStaysOnThePage) {
    const char* const unreadable[] = {"forty.xyz", nullptr};
    SpliceTrack("missing.ogg", "We need ", nullptr, nullptr);
    SpliceMultiTrack(unreadable, "forty ");
    SpliceTrack(nullptr, "tons.", nullptr, nullptr);
    EXPECT_THAT(PageTexts(), ElementsAre("We need forty tons."));
}

TEST_F(Speech, AClipSplicedWhileTheLastOneDrainsIsStillPlayed) {
    SpliceTrack("missing.ogg", "One.", nullptr, nullptr);
    PlayTrack();
    play(900);
    SpliceTrack("clip.wav", "Two.", nullptr, nullptr);
    // After 900 + 600 ms the silent page has used up 1000, which puts the clip at 500 ms. The
    // position is 1500 of 6000, or 25 percent.
    EXPECT_EQ(levelAfter(600), 300);
    EXPECT_STREQ(CurrentSubtitleText(), "Two.");
    EXPECT_EQ(GetTrackPosition(100), 25);
}

TEST_F(Speech, PagesAreSteppedThroughInBothDirections) {
    SpliceTrack("clip.wav", "One.\nTwo.\nThree.", "1000,2000", nullptr);
    PlayTrack();
    NextTrackPage();
    NextTrackPage();
    // Page three begins at 1000 + 2000 ms, in the fourth second of the clip, heard as 1200.
    EXPECT_EQ(levelAfter(10), 1200);
    PreviousTrackPage();
    EXPECT_EQ(levelAfter(10), 600);
    EXPECT_EQ(GetTrackPosition(5), 1);
    NextTrackPage();
    NextTrackPage();
    EXPECT_TRUE(ended());
    EXPECT_EQ(levelAfter(10), 0);
    // Stepping back from the end lands on the last page, not on the one before it.
    PreviousTrackPage();
    EXPECT_EQ(subtitleAfter(10), "Three.");
}

TEST_F(Speech, SeekingAndPausingKeepSubtitleAndPositionInStep) {
    constexpr int kLengthInTicks = 5 * 840;
    SpliceTrack("clip.wav", "One.\nTwo.\nThree.", "200,200", nullptr);
    PlayTrack();
    SeekTrackForward();
    SeekTrackForward();
    EXPECT_EQ(subtitleAfter(300), "Three.");
    // Two steps of 300 ticks, then 300 ms at 840 ticks a second, which is 252.
    EXPECT_EQ(GetTrackPosition(kLengthInTicks), 600 + 252);

    PauseTrack();
    play(500);
    // Pauses do not add up: one resume is enough after two of them.
    PauseTrack();
    EXPECT_EQ(levelAfter(500), 0);
    ResumeTrack();
    EXPECT_EQ(GetTrackPosition(kLengthInTicks), 600 + 252);

    // Three steps make 900 ticks, more than the 852 played, so the position stops at 0.
    for (int i = 0; i < 3; ++i)
        SeekTrackBack();
    EXPECT_EQ(GetTrackPosition(kLengthInTicks), 0);
    EXPECT_STREQ(CurrentSubtitleText(), "One.");

    SkipTrackToEnd();
    EXPECT_TRUE(ended());
    SeekTrackBack();
    // One step back from the end is 300 ticks, about 357 ms. The sound is still there after 300 ms
    // and over after 400.
    EXPECT_EQ(levelAfter(300), 1500);
    play(100);
    EXPECT_TRUE(ended());
}

} // namespace
