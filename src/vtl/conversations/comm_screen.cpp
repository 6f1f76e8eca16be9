/*
 * Runs one conversation from loading its content to freeing it. RunCommScreen calls the greeting
 * and then loops over CommInputFrame, which plays queued speech, then offers the replies, and ends
 * the talk when speech is over and no reply is left. A chosen reply's handler queues more speech
 * and replies, which starts the round again. The screen is first shown by the first
 * TalkUntilPhrase, so what the greeting sets before that shapes how it appears. CommScreen and
 * ActiveConversation carry the state between all these steps.
 */
#include "vtl/conversations/comm_screen.h"

#include <cstring>

#include "graphics/color_map.h"
#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/gfx_resources.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "resources/string_table.h"
#include "sound/effects.h"
#include "sound/music.h"
#include "sound/speech/speech_track.h"
#include "support/log.h"
#include "support/options.h"
#include "support/utf8.h"
#include "vtl/conversations/comm_animation.h"
#include "vtl/conversations/comm_cue.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/comm_scope.h"
#include "vtl/conversations/comm_screen_state.h"
#include "vtl/conversations/comm_text.h"
#include "vtl/conversations/phrases.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/screen_frame.h"
#include "vtl/status/status_titles.h"
#include "vtl/travel/flagship_place.h"

CommScreenState CommScreen;

namespace {

constexpr Ticks kAnimationStep = kAnimationStepTicks;
constexpr Ticks kDisplayRefresh = 26;
constexpr Ticks kEndPause = 14;
constexpr int kTalkingMusicVolume = 80;
constexpr int kMusicFadeTicks = 840;
constexpr int kFarewellFadeTicks = 2520;
constexpr int kMusicPriority = 0;
constexpr Rect kSubtitleLayerSize{{0, 0}, {kPictureWidth, ScreenHeight - 133}};

/// Where the screen meets sound and keys; the default ones are the screen's own.
bool PlayOwnTalk(std::uint16_t page) {
    return PlayAlienTalk(page);
}

// The offered list goes unused because the menu reads the entries, with their text records and
// selection, from CommScreen.list itself.
std::uint16_t ChooseOwnReply(std::span<const OfferedReply> /*replies*/) {
    return CommScreen.list != nullptr ? ReplyMenuFrame(*CommScreen.list) : 0;
}

constexpr CommIo kOwnIo{.queue = SpliceSpokenPiece, .play = PlayOwnTalk, .choose = ChooseOwnReply};
const CommIo* currentIo = &kOwnIo;

bool Aborting() {
    return ActivityWord.has(ActivityFlag::Abort);
}

bool AbortingOrLoading() {
    return ActivityWord.hasAny(ActivityFlag::Abort, ActivityFlag::LoadPending);
}

bool Ending() {
    return ActivityWord.code() == ActivityCode::GameWon;
}

// Music is lowered to leave room for the voice; with the speech scale at 0 there is no voice to
// hear, so it stays at normal volume.
int TalkingVolume() {
    return speechVolumeScale != 0.0f ? kTalkingMusicVolume : kNormalMusicVolume;
}

// For content that later code uses without a null check, such as the alien's frames and the fonts;
// the music and the colour maps may be absent and do not pass through here.
template <class T>
T* Required(T* loaded, const char* key) {
    if (loaded == nullptr)
        LogFatal("PANIC: the conversation cannot go on without '%s'", key != nullptr ? key : "(none)");
    return loaded;
}

// The tables as loaded, kept for freeing: ActiveConversation holds only the first entry or frame
// of each.
struct LoadedTables {
    StringTable* phrases = nullptr;
    StringTable* colormaps = nullptr;
    FrameSet* alien = nullptr;
};

LoadedTables LoadConversationContent() {
    ConversationDescriptor& talk = ActiveConversation;
    LoadedTables tables;
    CommScreen.playerFont = Required(LoadFontResource("font.player"), "font.player");
    tables.alien = Required(LoadFrameSetResource(talk.graphicsKey), talk.graphicsKey);
    talk.frames = FrameSet_FirstFrame(tables.alien);
    talk.font = Required(LoadFontResource(talk.fontKey), talk.fontKey);
    tables.colormaps = talk.colormapKey != nullptr ? GetStringTableResource(talk.colormapKey) : nullptr;
    talk.colormaps = StringTable_First(tables.colormaps);
    talk.music = nullptr;
    if ((talk.musicFlags & kPlayAltMusic) != 0 && talk.altMusicKey != nullptr)
        talk.music = GetMusicResource(talk.altMusicKey);
    // Also reached when the alternative music was asked for but could not be loaded, so the
    // ordinary piece stands in for it.
    if (talk.music == nullptr && talk.musicKey != nullptr)
        talk.music = GetMusicResource(talk.musicKey);
    tables.phrases = Required(GetStringTableResource(talk.phrasesKey), talk.phrasesKey);
    talk.phrases = StringTable_First(tables.phrases);
    return tables;
}

// ActiveConversation outlives the talk, so every pointer into the freed content is nulled. The
// phrases key goes as well, so the descriptor has to be filled again before another talk.
void FreeConversationContent(LoadedTables& tables) {
    ConversationDescriptor& talk = ActiveConversation;
    StringTable_Free(tables.phrases);
    FreeMusic(talk.music);
    StringTable_Free(tables.colormaps);
    Font_Destroy(talk.font);
    FrameSet_Destroy(tables.alien);
    Font_Destroy(CommScreen.playerFont);
    talk.phrases = nullptr;
    talk.phrasesKey = nullptr;
    talk.frames = nullptr;
    talk.font = nullptr;
    talk.colormaps = nullptr;
    talk.music = nullptr;
    CommScreen.playerFont = nullptr;
}

void DrawStatusForTalk() {
    DrawScreenFrame();
    // Both must hold: at the starbase before the alliance is founded, the flagship's place is
    // drawn as for any other site.
    if (GetState(State::TalkSite) == kStarbaseSite && GetState(State::AllianceFounded) != 0) {
        DrawFlagshipMessage(GameText(GameString::StarbaseMessage));
        DrawStatusTitleText(GameText(GameString::StarbaseTitle));
    } else {
        DrawFlagshipMessage(nullptr);
        // The place as flight showed it: a planet's name kept from an earlier visit would be wrong in hyperspace.
        DrawFlagshipPlace();
    }
}

// The whole layer starts in the key colour, which is its transparent colour, so only text drawn on
// it later will cover the picture.
void MakeSubtitleLayer() {
    FrameSet* layer =
        FrameSet_New(FrameSetFlag::Pixmap, kSubtitleLayerSize.extent.width, kSubtitleLayerSize.extent.height, 1);
    CommScreen.subtitle.layer = FrameSet_FirstFrame(layer);
    Frame_SetTransparentColor(CommScreen.subtitle.layer, kSubtitleKeyColor);
    FrameDrawing into{CommScreen.subtitle.layer};
    ClearToColor(kSubtitleKeyColor);
}

// Returns the font that the space window's context had before, which RunCommScreen must put back
// before the player's font is destroyed.
Font* SetUpScreen() {
    MutexGuard graphics{GraphicsMutex};
    MakeSubtitleLayer();
    SelectSpaceWindow();
    Font* previousFont = Context_SetFont(CommScreen.playerFont);
    Rect alien;
    Frame_GetRect(ActiveConversation.frames, alien);
    // At the ending the corner is the one PlaceCommPicture chose, and only the size is filled in
    // here; otherwise the corner is fixed at (7, 10).
    if (!Ending())
        CommScreen.picture = {{7, 10}, {kPictureWidth, alien.extent.height}};
    else
        CommScreen.picture.extent = {kPictureWidth, alien.extent.height};
    CommScreen.commContext = NewScreenContext(&CommScreen.picture);
    // Must come before any drawing of the new screen, as the transition starts from the picture
    // kept here.
    Screen_CopyToTransition(nullptr);
    Gfx_Batch(); // ended by the transition, as the screen is first shown
    if (!Ending()) {
        DrawStatusForTalk();
        SelectSpaceWindow();
        ClearReplyArea();
    }
    return previousFont;
}

// Every kind must end the batch that SetUpScreen began. Kinds 0 to 2 leave that to the cross-fade
// of the space window, the picture or the whole screen; the others unbatch themselves, and only
// kind 3 uses the ticks. The kind goes back to 0, so a choice serves one showing.
void ApplyPendingTransition() {
    const int kind = CommScreen.transitionKind;
    const int ticks = CommScreen.transitionTicks;
    CommScreen.transitionKind = 0;
    switch (kind) {
    case 0:
        Screen_StartTransition(kCrossFade, &kSpaceWindow);
        break;
    case 1:
        Screen_StartTransition(kCrossFade, &CommScreen.picture);
        break;
    case 2:
        Screen_StartTransition(kCrossFade, nullptr);
        break;
    case 3:
        Gfx_Unbatch();
        CMap_FadeScreen(FadeKind::ToNormal, ticks);
        break;
    default:
        Gfx_Unbatch();
        break;
    }
}

// Runs once per talk, from the first TalkUntilPhrase. The greeting has by then had its chance to
// change the first colour map, the music or the transition.
void ShowScreenFirst() {
    OscilloscopeInit(ActivityFrameAt(CommFrame::ScopeBackground));
    SpeechSliderInit(kSliderCorner.x, kSliderCorner.y, kPictureWidth, ActivityFrameAt(CommFrame::SliderTrack),
                     ActivityFrameAt(CommFrame::SliderButton));
    {
        MutexGuard graphics{GraphicsMutex};
        if (ActiveConversation.colormaps != nullptr)
            SetColorMap(CMap_DataOf(ActiveConversation.colormaps));
        {
            ContextScope comm{CommScreen.commContext};
            DrawCommBasePicture();
        }
        {
            ContextScope radar{RadarContext};
            OscilloscopeDraw();
        }
        SelectSpaceWindow();
        SpeechSliderDraw();
        // Comes last under the lock: the picture, the scope and the slider must all be in the
        // batch before it is shown.
        ApplyPendingTransition();
    }
    // Keeps later TalkUntilPhrase calls from showing the screen again, and tells RunCommScreen
    // that the batch has been ended.
    CommScreen.list->ready = true;
    StartGameMusic(ActiveConversation.music, true, kMusicPriority);
    SetMusicVolume(TalkingVolume());
    StartCommAnimations();
    // Takes back the bit that RunCommScreen set before the greeting.
    PreviousActivity = Activity::fromBits(PreviousActivity.bits() & ~Activity{ActivityFlag::LoadPending}.bits());
}

void EndScreen() {
    FreeContext(CommScreen.commContext);
    CMap_FinishAll();
    ClearSubtitle();
    HaltGameMusic();
    StopSoundEffects();
    StopTrack();
    ForgetSubtitleLayer();
    // The farewell may have faded the music to 0, so the volume is restored for whatever plays
    // next, after the halt so that the old piece is not heard again.
    const Ticks end = FadeMusic(kNormalMusicVolume, 0);
    Thread_SleepUntil(end + kEndPause);
}

/// Pages of speech no longer wanted: the player has picked a reply or left.
bool IdleCommFrame(Ticks& endTime) {
    // The signed difference stays right when the tick counter wraps: with an end of 0xFFFFFFF0 and
    // a time of 0x10 it is 32, so the end has passed.
    if (Aborting() || static_cast<std::int32_t>(Time_Now() - endTime) > 0)
        return false;
    // At the ending Cancel is ignored, so no summary is shown there; Left still repeats the
    // speech.
    const bool cancel = MenuKeys[MenuKey::Cancel] && !Ending();
    if (cancel || MenuKeys[MenuKey::Left]) {
        if (cancel) {
            FadeMusic(TalkingVolume(), kMusicFadeTicks);
            ShowConversationSummary();
        } else {
            PlayAlienTalk(0);
        }
        // Looking at the summary or hearing the speech again takes time, so the farewell starts
        // afresh with a fade of 1680 ticks and a pause of 14.
        endTime = FadeMusic(0, kMusicFadeTicks * 2) + kEndPause;
    }
    StepCommPicture(false);
    Thread_Sleep(kAnimationStep);
    return true;
}

// Has an inputFunc as ReplyList does, so that RunInputLoop can run the farewell as a loop of its
// own inside the talk's loop.
struct IdleState {
    bool (*inputFunc)(IdleState& state);
    Ticks endTime;
};

void RunIdleFrames() {
    IdleState idle{[](IdleState& state) { return IdleCommFrame(state.endTime); },
                   FadeMusic(0, kFarewellFadeTicks) + kEndPause};
    RunInputLoop(idle, PendingInput::Keep);
}

void SelectReply(ReplyList& list, int index) {
    ReplyEntry& entry = list.entries[static_cast<std::size_t>(index)];
    // Copied because the handler may soon overwrite this entry with a new reply. The copy stops at
    // the first NUL; without one, find gives npos and the whole text is taken.
    Utf8_Copy(list.lastReply, entry.text.text.substr(0, entry.text.text.find('\0')));
    {
        MutexGuard graphics{GraphicsMutex};
        SelectSpaceWindow();
        DrawPlayerLine(list);
    }
    StopTrack();
    ClearSubtitle();
    SpeechSliderSetButton(ActivityFrameAt(CommFrame::SliderButton));
    FadeMusic(TalkingVolume(), kMusicFadeTicks);
    // Handler and phrase are saved and the list emptied before the call, because the handler
    // offers its replies into the same entries, from index 0. talkFinished must be false by then
    // too, or a TalkUntilPhrase in the handler would return without playing.
    const ReplyHandler handler = entry.handler;
    const std::uint16_t phrase = entry.phrase;
    list.count = 0;
    CommScreen.talkFinished = false;
    // Without a handler nothing new is queued or offered, so the following frames find no replies
    // and end the talk.
    if (handler != nullptr)
        handler(phrase);
}

void ChooseReply(ReplyList& list) {
    std::array<OfferedReply, kMaxReplies> offered{};
    for (int i = 0; i < list.count; ++i) {
        const ReplyEntry& entry = list.entries[static_cast<std::size_t>(i)];
        offered[static_cast<std::size_t>(i)] = {entry.phrase, entry.text.text.data()};
    }
    const std::uint16_t chosen = currentIo->choose(std::span{offered}.first(list.count));
    // 0 means that the player has not decided yet, so a reply with phrase number 0 could never be
    // picked.
    if (chosen == 0)
        return;
    // The choice comes back as a phrase number, not an index, so when one phrase is offered twice
    // the first entry's handler runs.
    for (int i = 0; i < list.count; ++i)
        if (list.entries[static_cast<std::size_t>(i)].phrase == chosen)
            return SelectReply(list, i);
    // The list is left as it was, so the next frame asks again.
    LogPrint(LogLevel::Error, "The reply %u was chosen, but not offered", chosen);
}

// Each pass does one stage and returns true to be called again: unfinished speech first, then the
// replies. With neither left it plays the farewell, closes the screen and returns false; an abort
// goes straight to the closing.
bool CommInputFrame(ReplyList& list) {
    SetMenuClickSounds({ClickKey::Up, ClickKey::Down}, ClickKey::Select);
    if (!Aborting() && !CommScreen.talkFinished) {
        // Plays whatever the greeting or a handler queued but did not play itself, so scripts call
        // TalkUntilPhrase only to stop at a page in between.
        TalkUntilPhrase(kAllPages);
        return true;
    }
    if (!Aborting()) {
        if (list.count > 0) {
            ChooseReply(list);
            return true;
        }
        RunIdleFrames();
    }
    EndScreen();
    return false;
}

} // namespace

const CommIo& CurrentCommIo() {
    return *currentIo;
}

void SetCommIo(const CommIo* io) {
    currentIo = io != nullptr ? io : &kOwnIo;
}

Frame* ActivityFrameAt(CommFrame frame) {
    return Frame_AtIndex(ActivityFrame, static_cast<int>(frame));
}

// Takes position and alignment from ActiveConversation, so the descriptor must be filled first.
// Marking the subtitle as changed makes the next step repaint the whole picture, which wipes the
// old text.
void ClearSubtitle() {
    CommScreen.subtitle.text = TextRecord{.baseline = ActiveConversation.textAnchor,
                                          .align = static_cast<TextAlign>(ActiveConversation.textAlign),
                                          .count = 0};
    CommScreen.subtitle.text.text = {};
    ForgetSubtitleLayer();
    CommScreen.subtitle.changed = true;
}

// Picture and side displays run on separate clocks, so this may be called as often as wanted; a
// call before either is due draws nothing.
void StepCommPicture(bool seeking) {
    const Ticks now = Time_Now();
    if (static_cast<std::int32_t>(now - CommScreen.nextAnimation) >= 0) {
        // Counted from now rather than from the missed time, so a late call skips steps instead of
        // running several in a row.
        CommScreen.nextAnimation = now + kAnimationStep;
        MutexGuard graphics{GraphicsMutex};
        ContextScope comm{CommScreen.commContext};
        // Picture and subtitle become visible together; otherwise a repaint would show for a
        // moment without its text.
        DrawBatch batch;
        const bool drawn = StepCommAnimations(CommScreen.subtitle.changed, seeking);
        const TextRecord& subtitle = CommScreen.subtitle.text;
        // The picture is drawn over the text, so the subtitle is laid on again after every step
        // that drew something, not only when it changed.
        if (drawn && opt_subtitles && subtitle.text.data() != nullptr && !subtitle.text.empty())
            DrawCommText(subtitle, CommTextMode::Subtitle);
        CommScreen.subtitle.changed = false;
    }
    if (static_cast<std::int32_t>(now - CommScreen.nextDisplays) >= 0) {
        CommScreen.nextDisplays = now + kDisplayRefresh;
        MutexGuard graphics{GraphicsMutex};
        {
            ContextScope radar{RadarContext};
            OscilloscopeDraw();
        }
        ContextScope space{SpaceContext};
        SpeechSliderDraw();
    }
}

void RunCommScreen() {
    // Lives on this stack frame while CommScreen.list points to it, so that pointer must be nulled
    // before returning.
    ReplyList list{.inputFunc = CommInputFrame};
    // What the caller chose for this talk outlives the fresh state: the way in, and at the ending the picture's place.
    const int transitionKind = CommScreen.transitionKind;
    const int transitionTicks = CommScreen.transitionTicks;
    const Rect picture = CommScreen.picture;
    CommScreen = CommScreenState{};
    CommScreen.transitionKind = transitionKind;
    CommScreen.transitionTicks = transitionTicks;
    CommScreen.picture = picture;
    CommScreen.list = &list;
    // A cue left over from an earlier talk would otherwise run against this talk's picture.
    ForgetCommCue();
    LoadedTables tables = LoadConversationContent();
    ClearSubtitle();
    Font* previousFont = SetUpScreen();
    PreviousActivity = Activity::fromBits(PreviousActivity.bits() | Activity{ActivityFlag::LoadPending}.bits());

    // Comes after loading and setup because the greeting may already queue phrases, offer replies
    // and play speech, which needs the tables, the list and the context.
    if (ActiveConversation.greeting != nullptr)
        ActiveConversation.greeting();
    RunInputLoop(list, PendingInput::Discard);
    if (!AbortingOrLoading() && ActiveConversation.afterTalk != nullptr)
        ActiveConversation.afterTalk();
    // Runs even after an abort or a load, unlike afterTalk, and while the talk's content is still
    // loaded.
    if (ActiveConversation.release != nullptr)
        ActiveConversation.release();

    {
        MutexGuard graphics{GraphicsMutex};
        // A screen that was never shown still holds the batch it began; later drawing would stay unseen.
        if (!list.ready)
            Gfx_Unbatch();
        SelectSpaceWindow();
        // Done before FreeConversationContent destroys the player's font, which this context would
        // otherwise still refer to.
        Context_SetFont(previousFont);
        FrameSet_Destroy(Frame_Owner(CommScreen.subtitle.layer));
        CommScreen.subtitle.layer = nullptr;
    }
    if (CommScreen.commContext != nullptr)
        FreeContext(CommScreen.commContext);
    StopTrack();
    ForgetSubtitleLayer();
    FreeConversationContent(tables);
    CommScreen.list = nullptr;
}

// Adds a reply to the current list, with its own text or, when that is null, the phrase's. Without
// a running talk or during an abort nothing is added, and a reply beyond kMaxReplies is logged and
// dropped.
void OfferReply(std::uint16_t phrase, ReplyHandler handler, const char* text) {
    ReplyList* list = CommScreen.list;
    if (list == nullptr || Aborting())
        return;
    if (list->count >= kMaxReplies) {
        LogPrint(LogLevel::Error, "OfferReply(): no room for reply %u", phrase);
        return;
    }
    // The first reply of a new set puts the selection back to the top and marks the menu as not
    // yet drawn.
    if (list->count == 0) {
        list->selected = 0;
        list->firstShown = kMenuNotDrawn;
    }
    ReplyEntry& entry = list->entries[list->count++];
    entry.phrase = phrase;
    entry.handler = handler;
    entry.text = TextRecord{.baseline = {9, 0}, .align = TextAlign::Left};
    if (text != nullptr) {
        entry.ownText = text;
        // The view points into the entry's own string, so an entry must not be moved or copied
        // while its text is in use.
        entry.text.text = entry.ownText;
        entry.text.count = kWholeText;
    } else {
        entry.ownText = PhraseText(phrase);
        entry.text.text = entry.ownText;
        // Counts characters, not bytes: a two-byte letter such as é counts once.
        entry.text.count = static_cast<std::int16_t>(Utf8_Length(entry.ownText.c_str()));
    }
}

// Once the speech has been played out, further calls do nothing until SelectReply clears
// talkFinished for the next round.
void TalkUntilPhrase(std::uint16_t page) {
    ReplyList* list = CommScreen.list;
    if (list == nullptr || Aborting() || CommScreen.talkFinished)
        return;
    if (!list->ready)
        ShowScreenFirst();
    CommScreen.talkFinished = currentIo->play(page);
    // With the voice finished, the music comes back up from its talking volume while the player
    // reads the replies.
    if (CommScreen.talkFinished)
        FadeMusic(kNormalMusicVolume, kMusicFadeTicks);
}

// Has to be called before the screen is first shown; RunCommScreen carries the values over its
// reset, so they may be set before it or in the greeting.
void SetCommTransition(int kind, int ticks) {
    CommScreen.transitionKind = kind;
    CommScreen.transitionTicks = ticks;
}

Rect CommPictureRect() {
    return CommScreen.picture;
}

// Centres the picture across the screen: widths of 320 and 240 would give a left edge of 40. The
// height stays 0 until SetUpScreen takes it from the alien's frame, and outside the ending this
// place is overwritten.
void PlaceCommPicture(int top) {
    CommScreen.picture = {{(ScreenWidth - kPictureWidth) / 2, top}, {kPictureWidth, 0}};
}
