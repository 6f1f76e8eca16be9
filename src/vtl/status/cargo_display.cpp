/*
 * Draws the flagship's hold over the status column and lets the player move a highlight through
 * the element classes and throw units away. ShowCargoDisplay draws everything once, then
 * RunInputLoop calls CargoDisplayInput until it returns false, and the flagship panel is painted
 * back. Amounts are read from GameState at each drawing, so a change in the hold shows only once
 * its row and the free space are drawn again. The public drawing functions take GraphicsMutex
 * themselves; the drawing helpers in the namespace rely on that lock and on StatusContext being
 * current.
 */
#include "vtl/status/cargo_display.h"

#include <cstdio>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_capacities.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/status_line.h"

namespace {

constexpr Color kBoxBlue{0, 0, 165};
// The same blue as kValueColor: a worth in its plain colour would vanish on the highlighted bar,
// so highlighted rows need colours of their own.
constexpr Color kHighlight{82, 82, 255};
constexpr Color kTitleColor{82, 255, 255};
constexpr Color kValueColor{82, 82, 255};
constexpr Color kValueHighlighted{0, 165, 165};
constexpr Color kAmountColor{0, 165, 165};
constexpr Color kAmountHighlighted{82, 255, 255};
constexpr Color kBevelLight{132, 132, 132};
constexpr Color kBevelDark{66, 66, 66};

constexpr Rect kBox{{2, 20}, {60, 109}};
constexpr Point kTitleAt{31, 27};
constexpr int kHeadsY = 34;
constexpr int kValueRight = 32;
constexpr int kAmountRight = 58;
constexpr int kPictureX = 7;
// Only x and the size are used; DrawCargoRow puts in the row's own y. The bar spans x 19 to 58,
// under both figures.
constexpr Rect kRowBar{{19, 0}, {40, 7}};
constexpr int kTextBelowRowTop = 6;
constexpr Rect kSeparator{{4, 117}, {56, 1}};
constexpr Point kFreeSpaceLabelAt{5, 113};
constexpr Rect kFreeSpaceBox{{40, 107}, {20, 7}};
constexpr Point kFreeSpaceAt{59, 113};

constexpr int kFirstClassPicture = 11;
constexpr int kPicturesPerClass = 5;
constexpr int kBiologicalDataPicture = 68;

constexpr Ticks kCargoFrameTicks = 28;

// The top of a row: class 0 lies at 35 and class 7 at 98, while the biological data sits at 119,
// below the separator.
int RowY(int row) {
    return row < kCargoClassRows ? 35 + 9 * row : 119;
}

Frame* RowPicture(int row) {
    if (!MiscDataFrame)
        return nullptr;
    const int index = row < kCargoClassRows ? kFirstClassPicture + kPicturesPerClass * row : kBiologicalDataPicture;
    return Frame_AtIndex(MiscDataFrame, index);
}

void DrawText(Point at, const char* text, TextAlign align, Font* font, Color color) {
    DrawPlainText({.baseline = at, .text = text, .align = align}, font, color);
}

void DrawNumber(Point at, unsigned value, Color color) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    DrawText(at, text, TextAlign::Right, TinyFont, color);
}

// Puts the foreground colour back, so callers can fill between other drawing without losing
// theirs.
void FillRect(const Rect& rect, Color color) {
    const Color oldColor = Context_SetFgColor(color);
    Draw_FilledRect(rect);
    Context_SetFgColor(oldColor);
}

/// The caller holds GraphicsMutex with StatusContext current.
void DrawCargoRow(int row, bool highlighted) {
    const int y = RowY(row);
    // Filling the bar also wipes the old figures, which matters when a number gets shorter, as
    // from 10 to 9.
    FillRect({{kRowBar.corner.x, y}, kRowBar.extent}, highlighted ? kHighlight : kBoxBlue);
    const FlagshipRecord& flagship = GameState.flagship;
    if (row == kBiologicalDataRow) {
        DrawNumber({kAmountRight, y + kTextBelowRowTop}, flagship.biologicalData, kAmountColor);
        return;
    }
    const auto index = static_cast<std::size_t>(row);
    DrawNumber({kValueRight, y + kTextBelowRowTop}, GameState.global.mineralWorth[index],
               highlighted ? kValueHighlighted : kValueColor);
    DrawNumber({kAmountRight, y + kTextBelowRowTop}, flagship.minerals[index],
               highlighted ? kAmountHighlighted : kAmountColor);
}

void DrawRowPicture(int row) {
    Frame* picture = RowPicture(row);
    if (!picture)
        return;
    const Point corner{kPictureX, RowY(row)};
    FillRect({corner, picture->size}, kBlack);
    // Draw_Stamp places a frame by its hot spot, so adding the hot spot brings the picture's top
    // left corner to `corner`, over the black patch.
    Draw_Stamp({corner + Frame_GetHotSpot(picture), picture});
}

void DrawFreeSpaceFigure() {
    FillRect(kFreeSpaceBox, kBoxBlue);
    // Signed on purpose: with one bay and 620 units aboard the difference is -120, which shows as
    // 0 instead of a huge unsigned number.
    const int free = StorageCapacity() - GameState.flagship.cargoTotal;
    DrawNumber(kFreeSpaceAt, static_cast<unsigned>(free > 0 ? free : 0), kValueColor);
}

/// The caller holds GraphicsMutex with StatusContext current.
void DrawCargoDisplay() {
    DrawBevelBox(kBox, 1, kBevelLight, kBevelDark, kBoxBlue);
    DrawText(kTitleAt, GameText(GameString::CargoTitle), TextAlign::Center, ZarnithFont, kTitleColor);
    DrawText({kValueRight, kHeadsY}, "$", TextAlign::Right, TinyFont, kValueColor);
    DrawText({kAmountRight, kHeadsY}, "#", TextAlign::Right, TinyFont, kValueColor);
    for (int row = 0; row <= kBiologicalDataRow; ++row) {
        DrawRowPicture(row);
        DrawCargoRow(row, false);
    }
    FillRect(kSeparator, kValueColor);
    DrawText(kFreeSpaceLabelAt, GameText(GameString::CargoFreeSpace), TextAlign::Left, TinyFont, kValueColor);
    DrawFreeSpaceFigure();
}

// What RunInputLoop carries from call to call. `row` stays within 0 to 7, because StepCargoRow is
// all that changes it.
struct CargoState {
    bool (*inputFunc)(CargoState&);
    int row = 0;
};

// One pass of the input loop; false ends the display. Select is tested before the arrows, so a
// pass either throws a unit away or moves the highlight, never both.
bool CargoDisplayInput(CargoState& state) {
    const Ticks frameStart = Time_Now();
    if (AbortRequested() || MenuKeys[MenuKey::Cancel])
        return false;
    if (MenuKeys[MenuKey::Select]) {
        if (JettisonCargoUnit(state.row)) {
            // Equal rows mean that just this one is drawn again, still highlighted, with its new
            // amount.
            DrawCargoSelection(state.row, state.row);
            DrawCargoFreeSpace();
        } else {
            PlayMenuSoundEffect(MenuSound::Refusal);
        }
    } else {
        const int step = MenuKeys.any(MenuKey::Left, MenuKey::Up)      ? -1
                         : MenuKeys.any(MenuKey::Right, MenuKey::Down) ? 1
                                                                       : 0;
        const int row = StepCargoRow(state.row, step);
        if (row != state.row) {
            DrawCargoSelection(state.row, row);
            state.row = row;
            ShowCargoRowName(row);
        }
    }
    // Counted from the start of the pass, so the time spent drawing is part of the interval and
    // not added to it.
    Thread_SleepUntil(frameStart + kCargoFrameTicks);
    return true;
}

} // namespace

int StepCargoRow(int row, int step) {
    // The remainder of a negative number is negative in C++, hence the second step: from row 0
    // with step -1, -1 % 8 is -1, plus 8 gives 7.
    return ((row + step) % kCargoClassRows + kCargoClassRows) % kCargoClassRows;
}

bool JettisonCargoUnit(int row) {
    FlagshipRecord& flagship = GameState.flagship;
    if (row < 0 || row >= kCargoClassRows)
        return false;
    std::uint16_t& amount = flagship.minerals[static_cast<std::size_t>(row)];
    if (amount == 0)
        return false;
    --amount;
    // The total goes down with the class so that the free space grows by one; the test keeps an
    // unsigned 0 from wrapping round.
    if (flagship.cargoTotal > 0)
        --flagship.cargoTotal;
    return true;
}

// (255, 0) draws everything and highlights row 0, (2, 3) draws two rows, and (3, 3) just row 3.
// The old row comes first, so the highlight is the last thing drawn.
void DrawCargoSelection(int oldRow, int newRow) {
    MutexGuard graphics{GraphicsMutex};
    ContextScope context{StatusContext};
    DrawBatch batch;
    if (oldRow > kBiologicalDataRow)
        DrawCargoDisplay();
    else if (oldRow != newRow)
        DrawCargoRow(oldRow, false);
    if (newRow != kWholeCargoDisplay)
        DrawCargoRow(newRow, true);
}

void DrawCargoFreeSpace() {
    MutexGuard graphics{GraphicsMutex};
    ContextScope context{StatusContext};
    DrawBatch batch;
    DrawFreeSpaceFigure();
}

void ShowCargoRowName(int row) {
    MutexGuard graphics{GraphicsMutex};
    DrawStatusLine(GameText(GameString::FirstElementClassName, row));
}

void ShowCargoDisplay() {
    CargoState state{.inputFunc = CargoDisplayInput};
    DrawCargoSelection(kWholeCargoDisplay, state.row);
    ShowCargoRowName(state.row);
    SetMenuClickSounds(kArrowKeys, ClickKey::Select);
    RunInputLoop(state, PendingInput::Discard);
    // Taken only after the loop, since the input function's drawing calls lock the mutex
    // themselves.
    MutexGuard graphics{GraphicsMutex};
    RedrawFlagshipPanel(PanelPart::Gauges);
}
