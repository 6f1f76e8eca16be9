/*
 * Plays the queued speech up to a given page and reports whether the talk is finished.
 * PlayAlienTalk runs the transition animation where one is wanted, then hands a TalkState to the
 * input loop, whose passes run TalkFrame: page cue, winding keys or subtitle, one picture step,
 * then the test for the end. The changed flag of the shared subtitle carries news from the earlier
 * steps to the picture step. Afterwards the subtitle is emptied and the talking animation is
 * brought back to rest.
 */
#include "graphics/graphics_lock.h"
#include "sound/speech/speech_track.h"
#include "support/clock.h"
#include "support/options.h"
#include "vtl/controls.h"
#include "vtl/conversations/comm_animation.h"
#include "vtl/conversations/comm_cue.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_scope.h"
#include "vtl/conversations/comm_screen_state.h"
#include "vtl/conversations/comm_text.h"
#include "vtl/input_loop.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

// The alien speaks: the track plays while the mouth moves, the subtitles follow the pages, and the player may wind
// the speech back and forth or skip it.

namespace {

constexpr Ticks kTalkFrameTicks = 14;

struct TalkState {
    bool (*inputFunc)(TalkState& state);
    Ticks nextFrame = 0;
    std::uint16_t endPage = kAllPages;
    bool rewind = false;
    bool seeking = false;
    bool finished = false;
};

bool Aborting() {
    return ActivityWord.has(ActivityFlag::Abort);
}

/// Steps the picture until the condition holds, or the game aborts.
template <class Done>
void StepUntil(Done done) {
    while (!done() && !Aborting()) {
        StepCommPicture(false);
        Thread_Sleep(kAnimationStepTicks);
    }
}

void ShowButton(CommFrame frame) {
    MutexGuard graphics{GraphicsMutex};
    SpeechSliderSetButton(ActivityFrameAt(frame));
}

struct SeekKeys {
    bool forward = false;
    bool back = false;
};

SeekKeys ReadSeekKeys() {
    switch (opt_smoothscroll) {
    case PresentationStyle::Pc:
        return {MenuKeys[MenuKey::Right], MenuKeys[MenuKey::Left]};
    case PresentationStyle::ThreeDo:
        return {HeldKeys.menu[MenuKey::Right], HeldKeys.menu[MenuKey::Left]};
    }
    return {};
}

void FollowSubtitle() {
    const char* page = CurrentSubtitleText();
    CommSubtitle& subtitle = CommScreen.subtitle;
    // Pages are compared by the address of their text. Without a page both sides are null, so
    // silence after silence repaints nothing.
    if (page == subtitle.text.text.data())
        return;
    subtitle.text.baseline = ActiveConversation.textAnchor;
    subtitle.text.align = static_cast<TextAlign>(ActiveConversation.textAlign);
    subtitle.text.text = page != nullptr ? std::string_view{page} : std::string_view{};
    subtitle.text.count = page != nullptr ? kWholeText : 0;
    subtitle.changed = true;
}

/// What a page callback asked to change as its page began: the subtitle is drawn anew where and as the change wants.
void RunPageCue() {
    MutexGuard graphics{GraphicsMutex};
    if (!RunPostedCommCue())
        return;
    // The page's text keeps its address, so without this the layer would pass for current and be
    // stamped with the old place and style.
    ForgetSubtitleLayer();
    CommScreen.subtitle.text.baseline = ActiveConversation.textAnchor;
    CommScreen.subtitle.changed = true;
}

void Seek(const SeekKeys& keys, TalkState& state) {
    const bool pageMode = opt_smoothscroll == PresentationStyle::Pc;
    // Forward wins when both keys are down, and a rewind still waiting is then kept for a later
    // pass.
    if (keys.forward) {
        ShowButton(CommFrame::SliderForward);
        if (pageMode)
            NextTrackPage();
        else
            SeekTrackForward();
    } else if (state.rewind) {
        // A replay starts from the first page, whatever the winding mode.
        state.rewind = false;
        ShowButton(CommFrame::SliderBack);
        PlayTrack();
    } else {
        ShowButton(CommFrame::SliderBack);
        if (pageMode)
            PreviousTrackPage();
        else
            SeekTrackBack();
    }
    // Set for a single page jump too: it keeps the loop going for another pass, and the first pass
    // without a key puts the normal button back.
    state.seeking = true;
}

bool TalkFrame(TalkState& state) {
    if (Aborting()) {
        state.finished = true;
        return false;
    }
    if (MenuKeys[MenuKey::Cancel]) {
        SkipTrackToEnd();
        state.finished = true;
        return false;
    }
    RunPageCue();
    const SeekKeys keys = ReadSeekKeys();
    if (keys.forward || keys.back || state.rewind) {
        Seek(keys, state);
    } else if (state.seeking) {
        state.seeking = false;
        ShowButton(CommFrame::SliderButton);
    } else {
        FollowSubtitle();
    }
    StepCommPicture(state.seeking);

    const std::uint16_t playing = CurrentTrackNumber();
    // Track number 0 means that nothing plays. While the player is winding it does not end the
    // talk, so the speech can still be wound back from its end.
    state.finished = !state.seeking && playing == 0;
    Thread_SleepUntil(state.nextFrame);
    state.nextFrame = Time_Now() + kTalkFrameTicks;
    // With an end page of 3, pages 1 to 3 go on, page 4 stops the loop with finished still false,
    // and 0 stops it with finished true. kAllPages is the highest 16-bit number, so no page passes
    // it.
    return state.seeking || (playing != 0 && playing <= state.endPage);
}

} // namespace

bool PlayAlienTalk(std::uint16_t page) {
    CommAnimation& transition = ActiveConversation.transition;
    CommAnimation& talk = ActiveConversation.talk;
    if (TalkAnimationWanted()) {
        if (transition.frameCount != 0)
            transition.set(CommAnimFlag::OneShot);
        talk.set(CommAnimFlag::RestsForTalk);
        StepUntil([&] { return !transition.has(CommAnimFlag::OneShot); });
    }

    TalkState state{.inputFunc = TalkFrame};
    if (page == 0) {
        state.endPage = kAllPages;
        state.rewind = true;
    } else {
        state.endPage = page;
        // A track already under way is left alone, so a second call with a later page goes on from
        // where the first stopped.
        if (CurrentTrackNumber() == 0)
            PlayTrack();
    }
    SetMenuClickSounds({}, {});
    RunInputLoop(state, PendingInput::Keep);
    // The last page may have begun after the last frame: its change still holds for the picture at rest.
    RunPageCue();
    ClearSubtitle();

    if (state.finished)
        ShowButton(CommFrame::SliderFinished);
    if (talk.has(CommAnimFlag::RestsForTalk)) {
        talk.set(CommAnimFlag::Back);
        StepUntil([&] { return !talk.has(CommAnimFlag::RestsForTalk); });
    }
    return state.finished;
}
