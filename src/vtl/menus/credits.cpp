/*
 * Scrolls the credits over a background picture, with music, until a key, an abort or a time limit
 * ends them, and then fades out. The state lives in RunCredits, and activeCredits lends it to the
 * frame hook while ScrollCredits runs. The hook moves and draws the text whichever input loop is
 * at work, while CreditsInput sees to the keys and the end. After a won game a parade of
 * conversations comes first, with the text scrolling around its picture.
 */
#include "vtl/menus/credits.h"

#include <array>
#include <optional>

#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/gfx_resources.h"
#include "resources/string_table.h"
#include "support/options.h"
#include "vtl/conversations/comm_scope.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/conversation.h"
#include "vtl/core_content.h"
#include "vtl/input_loop.h"
#include "vtl/menus/credits_scroller.h"
#include "vtl/screen/screen_fades.h"
#include "vtl/screen/screen_overlay.h"
#include "vtl/state/activity.h"

namespace {

constexpr Ticks kInputTicks = kTicksPerSecond / 36;
constexpr Ticks kLingerTicks = 5 * kTicksPerSecond;
constexpr int kCommPictureTop = 5;
/// A cross-fade over the comm picture alone, as each old friend or foe comes on.
constexpr int kParadeTransition = 1;

/// Those who say their last words over the credits, in turn.
constexpr std::array kParade{CONV_HIMBALO, CONV_TALKINGPET, CONV_YIB,    CONV_BRANNOC, CONV_EMROKAI,
                             CONV_DABRONE, CONV_OLVASTI,    CONV_GARNUK, CONV_WELLIBO, CONV_CORRASK,
                             CONV_KAPRETH, CONV_VELGOR,     CONV_JEEL,   CONV_NEXARI,  CONV_PEMBRIK};

struct CreditsState {
    bool (*inputFunc)(CreditsState&);
    CreditsOccasion occasion;
    Frame* background;
    CreditsScroller scroller;
    // When idle, a key ends the credits at once; otherwise CreditsInput sets this when the text
    // has stopped. Members are initialised in order, so occasion has to stay above this one.
    bool keysMayEnd = occasion == CreditsOccasion::Idle;
    Ticks nextStepTime = 0;
    std::optional<Ticks> endTime{};
    bool commWindow = false; ///< The parade's talks show through the text.
};

/// The run that the frame hook serves.
CreditsState* activeCredits = nullptr;

/// Draws the part of the picture that lies within the strip of the screen.
void ComposeStrip(const CreditsState& state, const Rect& strip) {
    // A comm picture that touches the screen's edge leaves a strip of no size on that side.
    if (strip.extent.width <= 0 || strip.extent.height <= 0)
        return;
    // The clip rect's corner becomes the origin, so the screen's corner lies the other way.
    const Point screenCorner{-strip.corner.x, -strip.corner.y};
    Context_SetClipRect(&strip);
    ClearToColor(kBlack);
    // For a strip at (0, 60) the picture is drawn from (0, -60), so its row 60 lands on the
    // strip's first row and neighbouring strips join up.
    Draw_Stamp({screenCorner, state.background});
    state.scroller.draw(screenCorner);
}

/// Draws the background and the text; during the parade, around the comm picture and not over it.
void ComposeCredits(const CreditsState& state) {
    DrawBatch batch;
    Rect clip;
    // The strips change the clip rect, so the caller's is kept and put back at the end, null
    // standing for none.
    const bool clipped = Context_GetClipRect(clip);
    const Rect hole = state.commWindow ? CommPictureRect() : Rect{};
    if (hole.extent.height <= 0) {
        ComposeStrip(state, kWholeScreen);
    } else {
        const int left = hole.corner.x;
        const int top = hole.corner.y;
        const int right = left + hole.extent.width;
        const int bottom = top + hole.extent.height;
        // The strips above and below take the full width and those beside the picture only its
        // height, so no part is drawn twice.
        ComposeStrip(state, {{0, 0}, {ScreenWidth, top}});
        ComposeStrip(state, {{0, bottom}, {ScreenWidth, ScreenHeight - bottom}});
        ComposeStrip(state, {{0, top}, {left, hole.extent.height}});
        ComposeStrip(state, {{right, top}, {ScreenWidth - right, hole.extent.height}});
    }
    Context_SetClipRect(clipped ? &clip : nullptr);
}

/// A frame hook, so that the text moves on during any input loop.
void CreditsScrollStep() {
    CreditsState& state = *activeCredits;
    const Ticks now = Time_Now();
    // The hook may be called more often than the text has to move.
    if (now < state.nextStepTime)
        return;
    MutexGuard graphics{GraphicsMutex};
    ContextScope context{ScreenContext};
    // The scroller's step also tells how long to wait for the next. Counting from now means that a
    // late frame delays the text and does not make it jump to catch up.
    state.nextStepTime = now + state.scroller.step();
    ComposeCredits(state);
    SyncWithRenderer();
}

// The first call starts the clock. CreditsInput resets it while the text runs, so scrolling again
// buys a fresh five seconds.
bool HasLingered(CreditsState& state) {
    if (!state.endTime)
        state.endTime = Time_Now() + kLingerTicks;
    return Time_Now() > *state.endTime;
}

bool CreditsInput(CreditsState& state) {
    if (state.scroller.running()) {
        state.endTime.reset();
    } else {
        // This is not taken back, so a key still ends the credits if the player sets the text
        // moving again.
        state.keysMayEnd = true;
        // Only idle credits end by themselves; the others wait for a key or an abort.
        if (state.occasion == CreditsOccasion::Idle && HasLingered(state))
            return false;
    }
    if (AbortRequested() || (state.keysMayEnd && MenuKeys.any(MenuKey::Select, MenuKey::Cancel)))
        return false;
    if (MenuKeys.any(MenuKey::Down, MenuKey::Up))
        state.scroller.changeSpeed(MenuKeys[MenuKey::Down] ? 1 : -1);
    Thread_Sleep(kInputTicks);
    return true;
}

void ClearScreen() {
    MutexGuard graphics{GraphicsMutex};
    Context_MakeCurrent(ScreenContext);
    Context_SetClipRect(nullptr);
    ClearToColor(kBlack);
}

void ScrollCredits(CreditsState& state, MusicRef music) {
    activeCredits = &state;
    // With nextStepTime at 0 this draws at once, so the fade brings up the credits and not a black
    // screen. activeCredits has to be set before it.
    CreditsScrollStep();
    CMap_FadeScreen(FadeKind::ToNormal, kScreenFadeTicks);
    PlaceCommPicture(kCommPictureTop);
    SetFrameHook(CreditsScrollStep);
    if (state.occasion == CreditsOccasion::GameWon) {
        // The hole for the comm picture exists only during the parade; afterwards the text covers
        // the whole screen.
        state.commWindow = true;
        RunCreditsParade();
        state.commWindow = false;
    }
    // An abort during the parade skips the rest, but still reaches the lines below that take the
    // hook away.
    if (!AbortRequested()) {
        StartGameMusic(music, true, kBackgroundPriority);
        SetMenuClickSounds({}, {});
        RunInputLoop(state, PendingInput::Discard);
    }
    // The hook goes first, since it uses activeCredits without a test, and the state ends with
    // RunCredits.
    SetFrameHook(nullptr);
    activeCredits = nullptr;
}

} // namespace

void RunCredits(CreditsOccasion occasion) {
    const Owned<Music, FreeMusic> music{GetMusicResource("music.credits")};
    ClearScreen();
    const Owned<StringTable, StringTable_Free> text{GetStringTableResource("credits.credits")};
    // The screen is already black here, and the music, not yet started, is freed by its owner.
    if (!text)
        return;
    const Owned<FrameSet, FrameSet_Delete> background{LoadFrameSetResource("credits.background")};
    // The state is built from pointers into the text and the background, whose owners are declared
    // before it and so outlive it.
    CreditsState state{CreditsInput, occasion, FrameSet_FirstFrame(background.get()),
                       CreditsScroller{StringTable_First(text.get())}};
    ScrollCredits(state, music.get());

    FadeMusic(0, kScreenFadeTicks);
    FadeScreenAndWait(FadeKind::ToBlack);
    CMap_FinishAll();
    // The music stops only after the wait for the fade. The volume returns to normal after that,
    // ready for the next piece.
    HaltGameMusic();
    FadeMusic(kNormalMusicVolume, 0);
}

void RunCreditsParade() {
    // These settings are global, so the player's own are kept here and put back after the parade.
    const bool subtitles = opt_subtitles;
    const int scopeHidden = CommScopeHidden;
    const int sliderHidden = CommSliderHidden;
    opt_subtitles = true;
    CommScopeHidden = 1;
    CommSliderHidden = 1;
    for (const ConversationId id : kParade) {
        // Leaving the loop, and not the function, makes sure that the settings are restored after
        // an abort.
        if (AbortRequested())
            break;
        SetCommTransition(kParadeTransition, 0);
        OpenConversation(id);
    }
    opt_subtitles = subtitles;
    CommScopeHidden = scopeHidden;
    CommSliderHidden = sliderHidden;
}
