/*
 * Draws the list of replies and steps it by one frame per call from the menu keys. ReplyMenuFrame
 * gives the chosen reply's phrase, or 0 while the choice is open, so its caller keeps calling with
 * the same list. The list's selected and firstShown carry the state between frames, and DrawMenu
 * repaints the whole area from them. ReplyMenuFrame and MoveSelection take GraphicsMutex and
 * select the space window before they draw; the drawing functions they call do neither and leave
 * that to the caller.
 */
#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "sound/music.h"
#include "support/clock.h"
#include "vtl/controls.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/comm_screen_state.h"
#include "vtl/conversations/comm_text.h"
#include "vtl/game_strings.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

// The player's replies below the picture: up to eight, scrolled so that the chosen one shows.

namespace {

constexpr Ticks kMenuFrameTicks = 21;
constexpr int kMusicFadeTicks = 840;
constexpr Point kPlayerLabel{kPictureWidth / 2, 135};
constexpr int kPlayerLineTop = 151;

int Leading() {
    int leading = 0;
    Context_GetFontLeading(leading);
    return leading;
}

/// Draws one entry at its baseline and returns its last baseline.
int DrawEntry(ReplyList& list, int index, int y) {
    ReplyEntry& entry = list.entries[static_cast<std::size_t>(index)];
    entry.text.baseline = {9, y};
    const auto mode = index == list.selected ? CommTextMode::SelectedReply : CommTextMode::Reply;
    return DrawCommText(entry.text, mode);
}

// The up arrow takes precedence: with replies hidden at both ends, only that one shows.
void DrawArrow(int lastBaseline, std::uint8_t firstShown) {
    Frame* arrow = nullptr;
    int y = 0;
    if (firstShown != 0) {
        arrow = ActivityFrameAt(CommFrame::ArrowUp);
        y = kFirstReplyY;
    } else if (lastBaseline >= kLastReplyBaseline) {
        arrow = ActivityFrameAt(CommFrame::ArrowDown);
        y = ScreenHeight - 15;
    }
    if (arrow == nullptr)
        return;
    Rect size;
    Frame_GetRect(arrow, size);
    Draw_Stamp({{ScreenWidth - size.extent.width - 79, y}, arrow});
}

/// Returns the last baseline of the selected entry.
int DrawMenu(ReplyList& list) {
    DrawBatch batch;
    ClearReplyArea();
    Context_SetFont(CommScreen.playerFont);
    int y = kFirstReplyY;
    int selectedEnd = 0;
    int lastBaseline = y;
    // Entries beyond the bottom are drawn as well, since only drawing tells where they end:
    // lastBaseline decides on the down arrow, selectedEnd on whether the choice fits. selectedEnd
    // stays 0 if the choice lies before firstShown.
    for (int i = list.firstShown; i < list.count; ++i) {
        y = DrawEntry(list, i, y + Leading());
        lastBaseline = y;
        if (i == list.selected)
            selectedEnd = y;
    }
    DrawArrow(lastBaseline, list.firstShown);
    return selectedEnd;
}

/// Redraws the old and the new choice; scrolls when the new one does not show whole.
void MoveSelection(ReplyList& list) {
    MutexGuard graphics{GraphicsMutex};
    SelectSpaceWindow();
    DrawBatch batch;
    // Happens when Up passes the first shown entry or Down wraps from the last to the first. The
    // list goes back to its top, not up by one entry.
    if (list.selected < list.firstShown) {
        list.firstShown = 0;
        DrawMenu(list);
        return;
    }
    const int selectedEnd = DrawMenu(list);
    // The fit is known only after a drawing pass, so a choice that ends too low is drawn again as
    // the first entry shown.
    if (selectedEnd >= kLastReplyBaseline) {
        list.firstShown = list.selected;
        DrawMenu(list);
    }
}

} // namespace

void ClearReplyArea() {
    const Color previous = Context_SetFgColor(kReplyAreaColor);
    Draw_FilledRect(kReplyArea);
    Context_SetFgColor(previous);
}

void DrawReplyMenu(ReplyList& list) {
    DrawMenu(list);
}

void DrawPlayerLine(const ReplyList& list) {
    DrawBatch batch;
    ClearReplyArea();
    // Before the first reply there is nothing to repeat, and a heading over nothing reads as a fault.
    if (list.lastReply[0] == '\0')
        return;
    Context_SetFont(CommScreen.playerFont);
    Context_SetFgColor(kPlayerLabelColor);
    Font_DrawText({.baseline = kPlayerLabel, .text = GameText(GameString::CommPlayerSays), .align = TextAlign::Center});
    Context_SetFgColor(kPlayerLineColor);
    DrawCommText(
        {.baseline = {kPlayerLabel.x, kPlayerLineTop}, .text = list.lastReply.data(), .align = TextAlign::Center},
        CommTextMode::PlayerLine);
}

std::uint16_t ReplyMenuFrame(ReplyList& list) {
    // firstShown doubles as the mark for a menu not yet drawn, and must become 0 before DrawMenu
    // starts its loop from it.
    if (list.firstShown == kMenuNotDrawn) {
        list.firstShown = 0;
        MutexGuard graphics{GraphicsMutex};
        SelectSpaceWindow();
        DrawMenu(list);
    }
    const bool ending = ActivityWord.code() == ActivityCode::GameWon;
    // Select is tested first and returns at once, without stepping the picture or waiting for the
    // frame.
    if (MenuKeys[MenuKey::Select])
        return list.entries[list.selected].phrase;
    // Once the game is won, Cancel no longer opens the summary.
    if (MenuKeys[MenuKey::Cancel] && !ending) {
        ShowConversationSummary();
        MutexGuard graphics{GraphicsMutex};
        SelectSpaceWindow();
        DrawPlayerLine(list);
        DrawMenu(list);
        return 0;
    }
    const int old = list.selected;
    if (MenuKeys[MenuKey::Left]) {
        {
            // The inner scope releases the mutex before PlayAlienTalk, so it is not held while the
            // talk is replayed.
            MutexGuard graphics{GraphicsMutex};
            SelectSpaceWindow();
            DrawPlayerLine(list);
        }
        PlayAlienTalk(0);
        // After an abort, neither the menu is redrawn nor the music faded back.
        if (!ActivityWord.has(ActivityFlag::Abort)) {
            MutexGuard graphics{GraphicsMutex};
            SelectSpaceWindow();
            DrawMenu(list);
            FadeMusic(kNormalMusicVolume, kMusicFadeTicks);
        }
    } else if (MenuKeys[MenuKey::Up]) {
        // Adding the count keeps the sum from going below zero: with 4 entries, Up from 0 gives 3.
        // The list must not be empty here, as the remainder divides by its count.
        list.selected = static_cast<std::uint8_t>((list.selected + list.count - 1) % list.count);
    } else if (MenuKeys[MenuKey::Down]) {
        list.selected = static_cast<std::uint8_t>((list.selected + 1) % list.count);
    }
    if (list.selected != old)
        MoveSelection(list);
    StepCommPicture(false);
    // Waits for the time set by the frame before; the next is counted from now, so a late frame is
    // not made up by shorter ones.
    Thread_SleepUntil(list.nextFrame);
    list.nextFrame = Time_Now() + kMenuFrameTicks;
    return 0;
}
