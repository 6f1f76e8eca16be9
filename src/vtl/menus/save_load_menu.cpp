/*
 * Shows the saved games and saves to or loads from the slot the player picks. SaveLoadMenu quiets
 * the music, reads the summaries, draws the screen and hands over to ChooseAndUseSlot, which
 * alternates between the input loop and the chosen slot's read or write until one succeeds or the
 * player leaves. Drawing works from the summaries in SaveLoadMenuData and not from the files, so
 * they are read before the first draw and again after a failure. To show a saved flagship,
 * GameState holds that save's record for the length of the drawing and then gets the running one
 * back.
 */
#include "vtl/menus/save_load_menu.h"

#include <algorithm>
#include <cstdio>

#include "graphics/color_map.h"
#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "sound/effects.h"
#include "sound/music.h"
#include "support/clock.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/devices/devices.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/menus/save_notices.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/screen_frame.h"
#include "vtl/status/status_line.h"
#include "vtl/travel/stars/star_catalogue.h"

// Takes a new value as soon as a slot is chosen, even if the save or load then fails. Leaving with
// Cancel keeps the old one.
std::uint8_t SaveLoadSlotMemory = 0;

namespace {

constexpr int kSlotsPerPage = 5;
constexpr int kLastSlot = kSaveSlotCount - 1;
constexpr int kFadeTicks = 420;
constexpr int kMenuMusicVolume = 160;

// The play-menu frames, counted from the last.
constexpr int kBackgroundFromEnd = 1;
constexpr int kLoadTitleFromEnd = 2;
constexpr int kSaveTitleFromEnd = 3;
constexpr int kEmptySlotFromEnd = 4;
// These two count from the first frame, unlike the four above, and so go through PlayMenuPicture.
constexpr int kSuppliedCargoFrame = 39;
constexpr int kSuppliedLanderFrame = 40;
constexpr Point kSuppliedCargoAt{13, 0};
constexpr Point kSuppliedLanderAt{21, 0};

// Frames of "graphics.miscdata".
constexpr int kElementIconBase = 11;
// Mineral icons lie five frames apart: mineral 3 uses frame 11 + 5 * 3 = 26.
constexpr int kElementIconStep = 5;
constexpr int kBioDataIcon = 68;

// Five rows at a pitch of 13 fill the height of 65 exactly, so kSlotsPerPage, kRowPitch and this
// height change together. The list clears this rectangle before it draws.
constexpr Rect kSlotListArea{{1, 160}, {240, 65}};
constexpr int kRowPitch = 13;
constexpr int kRowHeight = 11;
constexpr Color kCurrentRowColor{222, 0, 222};
constexpr Color kOtherRowColor{0, 0, 165};
constexpr Color kPurple{132, 0, 132};
constexpr Color kBioDataColor{123, 0, 206};
// In the order of the flagship's minerals array, which DrawSavedCargo walks with the same index.
constexpr std::array<Color, kMineralClassCount> kElementColors{{
    {16, 115, 156},
    {206, 0, 0},
    {132, 132, 132},
    {24, 41, 247},
    {0, 198, 0},
    {222, 222, 0},
    {247, 107, 0},
    {165, 0, 165},
}};

constexpr int kSummaryTextMiddle = 194;
constexpr int kResourceBaseline = 102;
constexpr int kCreditBaseline = 126;
constexpr int kLocationBaseline = 145;
constexpr int kLocationLeft = 6;
constexpr int kDevicesPerRow = 4;
constexpr int kDevicePitch = 18;
constexpr Point kFirstDevice{161, 13};

// The saved status column is drawn at the left of the summary, or in the status column's own place.
constexpr int kSummaryPanelWidth = 142;
constexpr Point kSummaryPanelCorner{(ScreenWidth - kSummaryPanelWidth) / 2 + 5, 10};
constexpr Point kStatusColumnCorner{ScreenWidth - kStatusStripWidth, 0};

// Null for a missing set or an index outside it, so a caller may pass a computed index, even a
// negative one.
Frame* PlayMenuPicture(int index) {
    if (!PlayMenuFrame || index < 0 || index >= Frame_Count(PlayMenuFrame))
        return nullptr;
    return Frame_AtIndex(PlayMenuFrame, index);
}

// The last frame is 1, not 0: in a set of 50 frames, 4 gives frame 46. A set too short gives a
// negative index, which PlayMenuPicture turns into null.
Frame* PlayMenuPictureFromEnd(int fromEnd) {
    return PlayMenuFrame ? PlayMenuPicture(Frame_Count(PlayMenuFrame) - fromEnd) : nullptr;
}

/// Missing frames are skipped: the pictures of the summary come from content that may be older than the game.
Frame* MiscPicture(int index) {
    if (!MiscDataFrame || index < 0 || index >= Frame_Count(MiscDataFrame))
        return nullptr;
    return Frame_AtIndex(MiscDataFrame, index);
}

void StampIfThere(Frame* frame, Point at) {
    if (frame)
        Draw_Stamp({at, frame});
}

void DrawText(Point at, const char* text, TextAlign align, Font* font, Color color) {
    DrawPlainText({at, text, align}, font, color);
}

// Year 0 marks a slot that did not read. A summary that IsDrawableSummary refuses is shown as
// empty too; the functions that draw a summary index arrays by its counts without checks of their
// own and rely on this test.
bool HoldsGame(const SaveSummary& summary) {
    return summary.year != 0 && IsDrawableSummary(summary);
}

void FormatDate(std::span<char> buffer, const SaveSummary& summary) {
    FormatGameDate(buffer, summary.month, summary.day, summary.year);
}

/// Draws the saved flagship's column with its corner on the screen at `corner`, with the running game's flagship and
/// escorts put aside meanwhile.
void DrawSavedFlagship(const SaveSummary& summary, Point corner) {
    // The panel code takes its figures from GameState, so the saved record has to stand there
    // while it draws. Every path must reach the lines that put these two copies back, or the
    // running game would go on with the saved flagship.
    const FlagshipRecord runningFlagship = GameState.flagship;
    const LinkQueue<FleetShipEntry> runningEscorts = GameState.global.escortQueue;
    // Blank before CreateLinkPool, so that the saved escorts get a pool of their own and the
    // running escorts' pool stays untouched behind the copy.
    GameState.global.escortQueue = {};
    CreateLinkPool(GameState.global.escortQueue, kMaxEscorts);
    GameState.flagship = summary.flagship;
    for (int i = 0; i < summary.escortCount; ++i)
        CloneRaceShip(static_cast<Race>(summary.escortRaces[static_cast<std::size_t>(i)]),
                      GameState.global.escortQueue);
    {
        const ContextScope status{StatusContext};
        Rect columnClip;
        Context_GetClipRect(columnClip);
        // Moving the clip rectangle moves the whole column, since the panel draws relative to its
        // corner. The old rectangle is put back before the context is left.
        const Rect moved{corner, {kStatusStripWidth, ScreenHeight}};
        Context_SetClipRect(&moved);
        RedrawFlagshipPanel(PanelPart::Gauges);
        char date[32];
        FormatDate(date, summary);
        DrawStatusLine(date);
        Context_SetClipRect(&columnClip);
    }
    // The temporary pool goes before the running queue returns. In the other order this would
    // destroy the running game's escorts and lose the temporary pool.
    DestroyLinkPool(GameState.global.escortQueue);
    GameState.global.escortQueue = runningEscorts;
    GameState.flagship = runningFlagship;
}

/// With no game running behind the screen, the status column shows the highlighted save's flagship as that game
/// will, and stays empty for an empty slot.
void DrawSavedStatusColumn(const SaveSummary& summary) {
    DrawEmptyStatusColumn();
    if (HoldsGame(summary))
        DrawSavedFlagship(summary, kStatusColumnCorner);
}

void DrawSavedDevices(const SaveSummary& summary) {
    for (int i = 0; i < summary.deviceCount; ++i) {
        // Fills rows of four from the left: device 5 is in column 1 of row 1, at (161 + 18, 13 +
        // 18) = (179, 31).
        const Point at = kFirstDevice + Point{kDevicePitch * (i % kDevicesPerRow), kDevicePitch * (i / kDevicesPerRow)};
        StampIfThere(MiscPicture(kFirstDevicePicture + summary.devices[static_cast<std::size_t>(i)]), at);
    }
}

void DrawSavedCargo(const SaveSummary& summary) {
    char amount[16];
    for (int i = 0; i < static_cast<int>(kMineralClassCount); ++i) {
        // Two columns of four: mineral 5 is in column 1, row 1, with its icon at (53, 29) and its
        // amount ending at x = 79.
        const int column = i < 4 ? 0 : 1;
        const int row = i % 4;
        StampIfThere(MiscPicture(kElementIconBase + kElementIconStep * i), {17 + 36 * column, 17 + 12 * row});
        std::snprintf(amount, sizeof amount, "%u", summary.flagship.minerals[static_cast<std::size_t>(i)]);
        DrawText({43 + 36 * column, 20 + 12 * row}, amount, TextAlign::Right, ZarnithFont,
                 kElementColors[static_cast<std::size_t>(i)]);
    }
    StampIfThere(MiscPicture(kBioDataIcon), {31, 68});
    std::snprintf(amount, sizeof amount, "%u", summary.flagship.biologicalData);
    DrawText({64, 71}, amount, TextAlign::Right, ZarnithFont, kBioDataColor);
}

void DrawSavedStores(const SaveSummary& summary) {
    char number[16];
    // While a refit is under way, two fixed pictures replace the cargo and the resource units. The
    // credit below is drawn in both cases.
    if ((summary.flags & SummaryFlag::RefitUnderWay) != 0) {
        StampIfThere(PlayMenuPicture(kSuppliedCargoFrame), kSuppliedCargoAt);
        StampIfThere(PlayMenuPicture(kSuppliedLanderFrame), kSuppliedLanderAt);
    } else {
        DrawSavedCargo(summary);
        std::snprintf(number, sizeof number, "%u", summary.flagship.resourceUnits);
        DrawText({kSummaryTextMiddle, kResourceBaseline}, number, TextAlign::Center, ZarnithFont, kPurple);
    }
    // The credit is saved as two parts: high 2 and low 10 give 2 * 256 + 10 = 522.
    std::snprintf(number, sizeof number, "%u", summary.creditHigh * 256u + summary.creditLow);
    DrawText({kSummaryTextMiddle, kCreditBaseline}, number, TextAlign::Center, ZarnithFont, kPurple);
}

/// The star of hyperspace within one unit of the point, whatever space the running game is in.
const StarRecord* HyperspaceStarNear(Point point) {
    // The star search depends on the SpaceLayer state, so it is set to 0 for the search and then
    // put back, as the running game still needs its own value.
    const int layer = GetState(State::SpaceLayer);
    SetState(State::SpaceLayer, 0);
    const StarRecord* star = FindStarNear(nullptr, point, 1, 1);
    SetState(State::SpaceLayer, layer);
    return star;
}

// Writes the star or the kind of space at the left and the place or the coordinates at the right.
// An activity without a case of its own leaves the left empty and shows coordinates.
void DrawSavedLocation(const SaveSummary& summary) {
    Point point = SavedUniversePoint(summary.flagship.x, summary.flagship.y);
    char left[kStarNameSize] = "";
    switch (static_cast<ActivityCode>(summary.activity)) {
    case ActivityCode::FinalBattle:
    case ActivityCode::SolarSystem:
    case ActivityCode::Orbit:
    case ActivityCode::Starbase:
        // The saved point is rounded and may miss the star by a unit, so the star's own
        // coordinates replace it. In a solar system these are the ones printed at the right. With
        // no star found, the name stays empty and the point stays as computed.
        if (const StarRecord* star = HyperspaceStarNear(point)) {
            BuildStarName(*star, left);
            point = {star->x, star->y};
        }
        break;
    case ActivityCode::Hyperspace:
        std::snprintf(left, sizeof left, "%s", GameText(GameString::HyperspaceName));
        break;
    case ActivityCode::Quasispace:
        std::snprintf(left, sizeof left, "%s", GameText(GameString::QuasispaceName));
        break;
    default:
        break;
    }
    DrawText({kLocationLeft, kLocationBaseline}, left, TextAlign::Left, TinyFont, kCurrentRowColor);

    char right[32];
    switch (static_cast<ActivityCode>(summary.activity)) {
    case ActivityCode::FinalBattle:
        std::snprintf(right, sizeof right, "%s", GameText(GameString::FinalBattlePlace));
        break;
    case ActivityCode::Orbit:
        std::snprintf(right, sizeof right, "%s", summary.flagship.locationName.data());
        break;
    case ActivityCode::Starbase:
        std::snprintf(right, sizeof right, "%s", GameText(GameString::StarbaseTitle));
        break;
    default:
        FormatUniversePoint(right, point);
        break;
    }
    DrawText({ScreenWidth - 112, kLocationBaseline}, right, TextAlign::Center, TinyFont, kCurrentRowColor);
}

void DrawSaveSummary(const SaveSummary& summary) {
    if (!HoldsGame(summary)) {
        StampIfThere(PlayMenuPictureFromEnd(kEmptySlotFromEnd), {});
        return;
    }
    DrawSavedFlagship(summary, kSummaryPanelCorner);
    DrawSavedDevices(summary);
    DrawSavedStores(summary);
    DrawSavedLocation(summary);
}

void DrawSaveSlotList(const SaveLoadMenuData& data, int slot) {
    Context_SetFgColor(kBlack);
    Draw_FilledRect(kSlotListArea);
    // Integer division finds the top of the page: slot 7 gives 7 / 5 * 5 = 5, so slots 5 to 9 are
    // listed and the highlight is on row 2, at y = 160 + 26 = 186.
    const int first = slot / kSlotsPerPage * kSlotsPerPage;
    for (int row = 0; row < kSlotsPerPage; ++row) {
        const int shown = first + row;
        const int y = kSlotListArea.corner.y + kRowPitch * row;
        const Color color = shown == slot ? kCurrentRowColor : kOtherRowColor;
        Context_SetFgColor(color);
        Draw_RectOutline({{8, y}, {15, kRowHeight}});
        Draw_RectOutline({{30, y}, {204, kRowHeight}});
        char text[64];
        std::snprintf(text, sizeof text, "%02u", static_cast<unsigned>(shown));
        DrawText({11, y + 8}, text, TextAlign::Left, TinyFont, color);
        // There is no check for a page that is only partly filled, so kSaveSlotCount has to be a
        // multiple of kSlotsPerPage.
        const SaveSummary& summary = data.summaries[static_cast<std::size_t>(shown)];
        if (HoldsGame(summary)) {
            char date[32];
            FormatDate(date, summary);
            std::snprintf(text, sizeof text, "%s %s", GameText(GameString::SavedGameLabel), date);
        } else {
            std::snprintf(text, sizeof text, "%s", GameText(GameString::EmptySaveSlot));
        }
        DrawText({33, y + 8}, text, TextAlign::Left, TinyFont, color);
    }
}

// The state of one pass through the input loop. The loop's result is read from `chosen` and
// `slot`; `data` belongs to SaveLoadMenu and outlives it.
struct SaveLoadScreen {
    bool (*inputFunc)(SaveLoadScreen&);
    std::uint8_t slot = 0;
    SaveLoadMenuData* data = nullptr;
    bool chosen = false;
};

// Keys are tested in a fixed order, so with several pressed at once a page move wins over a single
// step.
std::optional<SlotMove> PressedMove() {
    if (MenuKeys.any(MenuKey::Left, MenuKey::PageUp))
        return SlotMove::PageBack;
    if (MenuKeys.any(MenuKey::Right, MenuKey::PageDown))
        return SlotMove::PageOn;
    if (MenuKeys[MenuKey::Up])
        return SlotMove::Back;
    if (MenuKeys[MenuKey::Down])
        return SlotMove::On;
    return std::nullopt;
}

// One frame of input; false ends the loop. Cancel and abort end it with `chosen` false, Select
// with `chosen` true.
bool SaveLoadMenuFrame(SaveLoadScreen& screen) {
    const Ticks start = Time_Now();
    if (AbortRequested())
        return false;
    if (MenuKeys[MenuKey::Cancel]) {
        screen.chosen = false;
        return false;
    }
    if (MenuKeys[MenuKey::Select]) {
        // Any slot may be saved into, but a slot of year 0 has nothing to load: it gets the
        // refusal sound and the menu stays open.
        if (screen.data->saving || screen.data->summaries[screen.slot].year != 0) {
            PlayMenuSoundEffect(MenuSound::Select);
            screen.chosen = true;
            return false;
        }
        PlayMenuSoundEffect(MenuSound::Refusal);
    } else if (const auto move = PressedMove()) {
        const auto slot = static_cast<std::uint8_t>(MoveSaveSlot(screen.slot, *move));
        // A redraw happens just when the highlight has moved; an idle frame takes no lock and
        // draws nothing.
        if (slot != screen.slot) {
            const MutexGuard graphics{GraphicsMutex};
            screen.slot = slot;
            const ContextScope space{SpaceContext};
            DrawSaveLoadScreen(*screen.data, slot);
        }
    }
    // Counted from the start of the frame, so that time spent on drawing does not lengthen it.
    Thread_SleepUntil(start + kMenuFrameTicks);
    return true;
}

// Shows a notice while the slot is written or read. GraphicsMutex is held for the drawing alone
// and is free during the file work.
bool SaveOrLoadSlot(int slot, SaveLoadMenuData& data) {
    SavedArea covered;
    {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope space{SpaceContext};
        covered = ShowSaveLoadNotice(data.saving ? SaveLoadNotice::Saving : SaveLoadNotice::Loading);
    }
    const bool done =
        data.saving ? WriteSaveSlot(slot, data.summaries[static_cast<std::size_t>(slot)]) : ReadSaveSlot(slot, nullptr);
    // After a load the notice is left standing: if the load failed, ChooseAndUseSlot redraws the
    // whole screen.
    if (data.saving) {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope space{SpaceContext};
        covered.restore();
    }
    return done;
}

void ShowScreen(const SaveLoadMenuData& data, int slot) {
    DrawSaveLoadScreen(data, slot);
    DrawSaveLoadTitle(data.saving);
}

/// Runs the slots until one is saved or loaded, or the player leaves. True for a game saved or loaded.
bool ChooseAndUseSlot(SaveLoadMenuData& data) {
    while (true) {
        // Each round starts a fresh state at the remembered slot, so after a failure the highlight
        // is still on the slot that was tried.
        SaveLoadScreen screen{.inputFunc = SaveLoadMenuFrame, .slot = SaveLoadSlotMemory, .data = &data};
        RunInputLoop(screen, PendingInput::Discard);
        if (!screen.chosen || AbortRequested())
            return false;
        SaveLoadSlotMemory = screen.slot;
        if (SaveOrLoadSlot(screen.slot, data))
            return true;
        // A failed load brings no message, just the redrawn list. The message box takes
        // GraphicsMutex itself, so it has to come before the guard below.
        if (data.saving)
            ShowMessageBoxAndWait();
        // A failed write may have changed what the slot holds, so the list is built again from the
        // files.
        ReadAllSaveSummaries(data);
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope space{SpaceContext};
        ShowScreen(data, screen.slot);
    }
}

} // namespace

// Single steps and page moves wrap only from the very first or last slot; a page move that would
// pass an end stops at it.
int MoveSaveSlot(int slot, SlotMove move) {
    switch (move) {
    case SlotMove::PageBack:
        if (slot == 0)
            return kLastSlot;
        // Slots 1 to 5 go to 0; slot 6 goes to 1.
        return slot < kSlotsPerPage + 1 ? 0 : slot - kSlotsPerPage;
    case SlotMove::PageOn:
        if (slot == kLastSlot)
            return 0;
        // From the last five slots before the end the move stops at the last slot, and one more
        // press wraps to 0.
        return slot >= kLastSlot - kSlotsPerPage ? kLastSlot : slot + kSlotsPerPage;
    case SlotMove::Back:
        return slot == 0 ? kLastSlot : slot - 1;
    case SlotMove::On:
        return slot == kLastSlot ? 0 : slot + 1;
    }
    return slot;
}

Point SavedUniversePoint(std::int32_t originX, std::int32_t originY) {
    // 64 bits: the products pass 2^31 long before the edge of the map.
    const std::int64_t d = std::int64_t{(ScreenWidth * 32 - 2033) / 16} * 195;
    const std::int64_t e = std::int64_t{ScreenHeight * 32 / 16} * 25;
    // Adding half the divisor before dividing rounds to the nearest unit for origins that are not
    // negative.
    const std::int64_t x = (std::int64_t{originX} * 6250 + d / 2) / d;
    // Saved y runs opposite to the universe's y: origin 0 gives 9999, and a larger origin gives a
    // smaller y.
    const std::int64_t y = 9999 - (std::int64_t{originY} * 625 + e / 2) / e;
    return {static_cast<int>(x), static_cast<int>(y)};
}

// Coordinates are in tenths, padded to three whole digits: (37, 9999) gives "003.7 : 999.9". A
// negative value would wrap to a large 16-bit number.
void FormatUniversePoint(std::span<char> buffer, Point point) {
    const auto x = static_cast<unsigned>(static_cast<std::uint16_t>(point.x));
    const auto y = static_cast<unsigned>(static_cast<std::uint16_t>(point.y));
    std::snprintf(buffer.data(), buffer.size(), "%03u.%01u : %03u.%01u", x / 10, x % 10, y / 10, y % 10);
}

void ReadAllSaveSummaries(SaveLoadMenuData& data) {
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        SaveSummary& summary = data.summaries[static_cast<std::size_t>(slot)];
        // A failed read may leave the summary half filled, so it is reset whole, which also gives
        // the year 0 that the menu tests for.
        if (!ReadSaveSlot(slot, &summary))
            summary = {};
    }
}

void DrawSaveLoadScreen(const SaveLoadMenuData& data, int slot) {
    const DrawBatch batch;
    const SaveSummary& summary = data.summaries[static_cast<std::size_t>(slot)];
    if (data.fromMainMenu)
        DrawSavedStatusColumn(summary);
    // The background goes down first, and the summary and the list are stamped on top of it.
    StampIfThere(PlayMenuPictureFromEnd(kBackgroundFromEnd), {});
    DrawSaveSummary(summary);
    DrawSaveSlotList(data, slot);
}

Frame* SaveLoadTitleFrame(const Frame* playMenu, bool saving) {
    // A missing set gives -1 and a short one a negative difference, so the one test below covers
    // both.
    const int index = playMenu ? Frame_Count(playMenu) - (saving ? kSaveTitleFromEnd : kLoadTitleFromEnd) : -1;
    return index >= 0 ? Frame_AtIndex(playMenu, index) : nullptr;
}

void DrawSaveLoadTitle(bool saving) {
    StampIfThere(SaveLoadTitleFrame(PlayMenuFrame, saving), kSaveLoadTitleCorner);
}

bool SaveLoadMenu(bool saving, bool fromMainMenu) {
    // The fade runs while the summaries are read; the wait for its end comes later, so the reading
    // is hidden in the fade time.
    const Ticks faded = FadeMusic(0, kFadeTicks);
    // No frame hook runs while the menu is open; the former one is put back at the end.
    const InputLoopHook hook = SetFrameHook(nullptr);
    SaveLoadMenuData data{.saving = saving, .fromMainMenu = fromMainMenu};
    ReadAllSaveSummaries(data);

    SavedArea underneath;
    Rect window{};
    {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope space{SpaceContext};
        // Taken before anything is drawn, as it is what the player returns to after a save or a
        // cancelled load.
        underneath = SaveScreenArea();
        Context_GetClipRect(window);
    }
    Thread_SleepUntil(faded);
    PauseGameMusic();
    StopSoundEffects();
    SetMusicVolume(kMenuMusicVolume);
    {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope space{SpaceContext};
        // The cross-fade needs the old picture, so it is copied before the window is cleared.
        Screen_CopyToTransition(nullptr);
        if (fromMainMenu) {
            // The main menu's picture is all around the window; the frame of the game takes its place.
            const ContextScope screen{ScreenContext};
            ClearToColor(kBlack);
            DrawBareScreenFrame();
        }
        ClearToColor(kBlack);
        ShowScreen(data, SaveLoadSlotMemory);
        if (!fromMainMenu)
            Screen_StartTransition(kCrossFade, &window);
    }
    // From the main menu the whole screen fades up instead of a cross-fade in the window. The wait
    // is outside the lock.
    if (fromMainMenu)
        Thread_SleepUntil(CMap_FadeScreen(FadeKind::ToNormal, kFadeTicks));
    // The arrow and page keys click by themselves. No key is given a select sound, because
    // SaveLoadMenuFrame plays Select or Refusal according to the slot.
    const MenuClickSounds clicks = GetMenuClickSounds();
    SetMenuClickSounds(
        {ClickKey::Up, ClickKey::Down, ClickKey::Left, ClickKey::Right, ClickKey::PageUp, ClickKey::PageDown}, {});
    const bool done = ChooseAndUseSlot(data);
    SetMenuClickSounds(clicks.move, clicks.select);
    if (done && !saving)
        ActivityWord.set(ActivityFlag::LoadPending);

    // The old picture returns after saving, done or not, and after leaving a load screen opened in
    // the game. It does not after a successful load, nor on leaving to the main menu, nor on
    // abort.
    if (!AbortRequested() && (saving || (!done && !fromMainMenu))) {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope space{SpaceContext};
        Screen_CopyToTransition(nullptr);
        underneath.restore();
        Screen_StartTransition(kCrossFade, &window);
    }
    ResumeGameMusic();
    SetFrameHook(hook);
    return done;
}
