/*
 * Shows two modal boxes, the quit question and a text message, each over a ScreenOverlay that
 * lasts as long as the function showing it. The question polls the controls in a loop of its own,
 * while the message waits through RunInputLoop with the click sounds and the frame hook set aside.
 * Both keep clearing pause and exit requests while they wait. The quit answer is passed on through
 * the abort flag in ActivityWord.
 */
#include "vtl/menus/popups.h"

#include "graphics/draw_queue.h"
#include "graphics/font.h"
#include "graphics/widgets/widget.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/menus/text_lines.h"
#include "vtl/menus/widget_screen.h"
#include "vtl/screen/screen_overlay.h"
#include "vtl/state/activity.h"

namespace {

constexpr Rect kQuitBox = CenteredOnScreen({80, 22});
// Two pixels larger on each side than kQuitBox, so that the overlay also covers the border drawn
// around the box.
constexpr Rect kQuitBoxWithBorder = CenteredOnScreen({84, 26});
constexpr int kQuestionBaseline = 8;
constexpr int kAnswerBaseline = 18;
constexpr Color kQuitTextColor{49, 49, 49};
constexpr Color kChosenAnswerColor{255, 255, 0};

constexpr std::size_t kMaxPopupLines = 30;

/// Neither the pause picture nor a second box may come up over a box.
void DropPauseAndExit() {
    PauseRequested = false;
    ExitRequested = false;
}

/// Centres a text at so many quarters of the box's width.
void DrawQuitText(GameString text, int quarters, int baseline, Color color) {
    // In the box 80 wide, quarters 1, 2 and 3 lie at 20, 40 and 60 pixels: yes, the question and
    // no.
    const Point at = kQuitBox.corner + Point{kQuitBox.extent.width * quarters / 4, baseline};
    DrawPlainText({at, GameText(text), TextAlign::Center}, ZarnithFont, color);
}

bool AskYesOrNo() {
    // The box opens on no, so pressing select at once does not quit.
    bool yes = false;
    DrawQuitConfirmBox(yes);
    SyncWithRenderer();
    DiscardPendingInput();
    while (true) {
        DropPauseAndExit();
        PollGameControls();
        // An abort raised from elsewhere while the box is up counts as yes.
        if (AbortRequested())
            return true;
        if (MenuKeys[MenuKey::Select]) {
            PlayMenuSoundEffect(MenuSound::Select);
            return yes;
        }
        if (MenuKeys[MenuKey::Cancel])
            return false;
        // With two answers, left and right both simply swap them.
        if (MenuKeys.any(MenuKey::Left, MenuKey::Right)) {
            yes = !yes;
            DrawQuitConfirmBox(yes);
            PlayMenuSoundEffect(MenuSound::Move);
        }
        Thread_Sleep(kMenuFrameTicks);
    }
}

struct PopupWait {
    bool (*inputFunc)(PopupWait&);
};

bool PopupWaitFrame(PopupWait& /*state*/) {
    DropPauseAndExit();
    Thread_Sleep(kWidgetFrameTicks);
    return !MenuKeys.any(MenuKey::Select, MenuKey::Cancel) && !AbortRequested();
}

// The click sounds and the frame hook are saved and put back around the wait, so the hook does not
// run and keys make no menu click while the message is up.
void WaitForAcknowledgement() {
    const MenuClickSounds clicks = GetMenuClickSounds();
    SetMenuClickSounds({}, {});
    const InputLoopHook hook = SetFrameHook(nullptr);
    DropPauseAndExit();
    PopupWait wait{PopupWaitFrame};
    RunInputLoop(wait, PendingInput::Discard);
    SetFrameHook(hook);
    SetMenuClickSounds(clicks.move, clicks.select);
}

} // namespace

void DrawQuitConfirmBox(bool yes) {
    DrawBatch batch;
    DrawTwoToneBox(kQuitBox, kBoxFill, kBoxShadow, kBoxHighlight);
    DrawQuitText(GameString::ReallyQuit, 2, kQuestionBaseline, kQuitTextColor);
    DrawQuitText(GameString::Yes, 1, kAnswerBaseline, yes ? kChosenAnswerColor : kQuitTextColor);
    DrawQuitText(GameString::No, 3, kAnswerBaseline, yes ? kQuitTextColor : kChosenAnswerColor);
}

bool ConfirmQuitDialog() {
    SpeechPause speech;
    ScreenOverlay overlay{kQuitBoxWithBorder};
    if (AskYesOrNo())
        ActivityWord.set(ActivityFlag::Abort);
    // The last poll may have raised a request again after the loop cleared it.
    DropPauseAndExit();
    DiscardPendingInput();
    // Returns the flag and not the answer, so the result agrees with what later checks of the flag
    // will see.
    return AbortRequested();
}

void ShowPopupMessage(std::string_view text) {
    // Declared before the lines and the label, so that the pool is destroyed after them.
    const OwnedStringPool pool{StringPool_Create()};
    const std::vector<const char*> lines = SplitIntoLines(text, kMaxPopupLines, pool.get());
    LabelWidget label;
    label.lines = lines;

    ScreenOverlay overlay{kWholeScreen};
    UseGameWidgetStyle();
    Rect box;
    DrawTextPopup(label, &box);
    // Needs the box that DrawTextPopup has just filled in.
    PGX_SetFadeExemptRect(box);
    WaitForAcknowledgement();
}
