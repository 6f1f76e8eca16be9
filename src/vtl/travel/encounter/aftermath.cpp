/*
 * Settles an encounter after the talk and any battle: it clears the battle queues, drops lost
 * escorts and destroyed alien ships, and pays salvage when the player's side won. BattleAftermath
 * decides whether there is a report, and SettleAlienLosses walks the alien fleet, handing each
 * ship to ShowLoss when there is one. A Report carries the running total, the icon place and the
 * flash setting from ship to ship. GraphicsMutex is held throughout, except while keys are polled
 * or waited for.
 */
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/panel/panel_drawing.h"
#include "vtl/battle/panel/ship_picker.h"
#include "vtl/content_handles.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/screen_frame.h"
#include "vtl/status/status_line.h"
#include "vtl/travel/battle_queues.h"
#include "vtl/travel/encounter/encounter.h"
#include "vtl/travel/encounter/report_lines.h"
#include "vtl/travel/encounter/salvage.h"
#include "vtl/travel/flagship_place.h"
#include "vtl/travel/groups/ship_groups.h"

namespace {

constexpr Color kReportBlue{0, 0, 198};
constexpr Color kRaceNameGrey{66, 66, 66};
// One pass takes ten steps of 56 ticks, 560 in all, unless a key cuts it short.
constexpr std::array<Color, 10> kLossFlash{{
    {57, 0, 0},
    {123, 0, 0},
    {189, 0, 0},
    {255, 82, 82},
    {255, 165, 165},
    {255, 255, 255},
    {255, 165, 165},
    {255, 82, 82},
    {222, 0, 0},
    {189, 0, 0},
}};
constexpr Ticks kLossFlashStep = 56;
constexpr Ticks kFirstReportWait = 2520;
constexpr Ticks kSecondReportWait = 1680;

// Places on the report panel, from its corner.
constexpr Point kPortraitAt{32, 56};
constexpr Point kRaceNameAt{100, 68};
constexpr int kDefeatedBelowName = 6;
constexpr Extent kTotalBoxSize{34, 22};
// The box starts 44 from the panel's right edge and is 34 wide, so it ends 10 from it; the total,
// right-aligned at 11, stays just inside.
constexpr int kTotalBoxFromRight = 44;
constexpr int kTotalFromRight = 11;
constexpr int kTotalBaseline = 23;
constexpr Point kStripCorner{10, 9};
constexpr Extent kStripSize{104, 22};
constexpr Extent kStripAndTotalSize{132, 22};
constexpr Point kFirstStripIcon{12, 12};
// Five icons start at x 12, 29, 46, 63 and 80, inside a strip that runs from 10 to 114.
constexpr int kStripPitch = 17;
constexpr int kStripLength = 5;
constexpr int kSumBaseline = 14;
constexpr std::size_t kMostRaceNameBytes = 79;

/// What the report keeps between the ships that it shows.
struct Report {
    Rect panel;
    // The salvage for one ship, the same for the whole fleet, as it is set from the race of the
    // first ship.
    std::uint32_t perShip = 0;
    std::uint32_t total = 0;
    Point icon;
    bool flashing = true; ///< Until a key cuts the flashes short, for this ship and all after it.
};

Point At(const Rect& panel, Point offset) {
    return panel.corner + offset;
}

// In these cases BattleAftermath returns 0 and leaves the fleets, the battle queues and
// State::BattleFollows as they are.
bool SettledAlready() {
    return ActivityWord.hasAny(ActivityFlag::Abort, ActivityFlag::LoadPending) ||
           GameState.flagship.crew == kFlagshipLostCrew || IsFinalBattle() ||
           ActivityWord.code() == ActivityCode::GameWon;
}

void EmptySides() {
    for (LinkQueue<CombatShip>& ships : SideShipQueues)
        ResetLinkPool(ships);
}

void RemoveLostEscorts() {
    LinkQueue<FleetShipEntry>& escorts = GameState.global.escortQueue;
    for (FleetShipEntry* escort = escorts.head; escort;) {
        // The successor is read before the link goes back to the pool, after which the entry must
        // not be used.
        FleetShipEntry* next = escort->succ;
        if (escort->crew == 0) {
            DetachLink(escorts, *escort);
            ReturnLink(escorts, *escort);
        }
        escort = next;
    }
}

std::string RaceNameInCapitals(const FleetShipEntry& ship) {
    std::string name{TextAt(ship.strings, 0)};
    if (name.size() > kMostRaceNameBytes)
        name.resize(kMostRaceNameBytes);
    // Only the letters a to z change, so bytes of accented characters pass through untouched.
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

void IntroduceTheFoe(Report& report, const FleetShipEntry& ship) {
    DrawStatusLine();
    {
        const DrawBatch batch;
        StampIfAny(At(report.panel, kPortraitAt), Frame_AtIndex(ship.icons, 1));
        const std::string name = RaceNameInCapitals(ship);
        const Point nameAt = At(report.panel, kRaceNameAt);
        DrawPlainText({nameAt, name, TextAlign::Center}, TinyFont, kRaceNameGrey);
        DrawPlainText({nameAt + Point{0, kDefeatedBelowName}, GameText(GameString::FoeDefeated), TextAlign::Center},
                      TinyFont, kRaceNameGrey);
    }
    FadeReportLines(report.panel.corner, GameText(GameString::SalvageSearching),
                    GameText(GameString::SalvageSearching, 1), ReportFade::In);
    // The count starts over here, so this must come before the first PaySalvage.
    report.total = 0;
}

void PaySalvage(Report& report) {
    report.total += report.perShip;
    {
        const DrawBatch batch;
        const Rect box{{report.panel.corner.x + report.panel.extent.width - kTotalBoxFromRight,
                        report.panel.corner.y + kStripCorner.y},
                       kTotalBoxSize};
        // The old number is painted over first, or the digits of both totals would overlap.
        FillRect(box, kBlack);
        const Point at{report.panel.corner.x + report.panel.extent.width - kTotalFromRight,
                       report.panel.corner.y + kTotalBaseline};
        const std::string total = std::to_string(report.total);
        DrawPlainText({at, total, TextAlign::Right}, MicroFont, kReportBlue);
    }
    // The flagship is credited ship by ship with the single amount, not the total. Three ships at
    // 100 show 100, 200 and 300 on the panel and add 300 in all.
    UpdateFlagshipGauges(0, 0, static_cast<std::int32_t>(report.perShip));
}

bool KeyCutsShort() {
    // The caller holds GraphicsMutex; it is let go for the test so that other threads can draw
    // meanwhile.
    const MutexRelease testing{GraphicsMutex};
    return AnyKeyPressed() || AbortRequested();
}

/// The icon glows red and white and settles; the first key cuts every flash after it short.
void FlashLoss(Report& report, Frame* icon) {
    Ticks step = Time_Now();
    for (const Color& color : kLossFlash) {
        // The flag is tested first, so after the first key no more keys are polled. The test comes
        // before the colour is drawn, so a key already down skips the flash altogether.
        if (report.flashing && KeyCutsShort())
            report.flashing = false;
        if (!report.flashing)
            break;
        {
            const DrawBatch batch;
            FillStamp({report.icon, icon}, color);
        }
        // Each deadline is counted from the last one, not from now, so time spent drawing does not
        // lengthen the flash.
        step += kLossFlashStep;
        Thread_SleepUntil(step);
    }
    const DrawBatch batch;
    // The plain icon is drawn however the loop ended; with the flashes cut short it is the only
    // picture of the ship.
    StampIfAny(report.icon, icon);
}

void ShowLoss(Report& report, const FleetShipEntry& ship, int number) {
    if (number == 1)
        IntroduceTheFoe(report, ship);
    PaySalvage(report);
    // Numbers count from 1, so ships 1, 6 and 11 wipe the strip and start a new one at the left.
    // Ship 7 then stands one pitch further, at x 29.
    if ((number - 1) % kStripLength == 0) {
        const DrawBatch batch;
        FillRect({At(report.panel, kStripCorner), kStripSize}, kBlack);
        report.icon = At(report.panel, kFirstStripIcon);
    } else {
        report.icon.x += kStripPitch;
    }
    FlashLoss(report, ship.icons);
}

/// Counts and removes the destroyed ships, and with a report every ship, which the report then shows.
/// Salvage is paid only as the report shows each ship: the crews comb the wreck of a field the flagship holds. A
/// flagship that retreated, or whose win is not reported, leaves the wrecks behind, so ships destroyed before it went
/// are counted and removed but pay nothing; paid unseen, they would credit units that no report explains.
int SettleAlienLosses(Report* report) {
    LinkQueue<FleetShipEntry>& aliens = GameState.global.encounterQueue;
    int lost = 0;
    for (FleetShipEntry* ship = aliens.head; ship;) {
        FleetShipEntry* next = ship->succ;
        if (ship->crew == 0 || report) {
            ++lost;
            if (report)
                ShowLoss(*report, *ship, lost);
            // The ship is shown before it is detached, because ShowLoss reads its name and icons
            // from the entry.
            DetachLink(aliens, *ship);
            ReturnLink(aliens, *ship);
        }
        ship = next;
    }
    return lost;
}

bool EscapeHeld() {
    return SideBattleInput(0).has(BattleKey::Escape);
}

// False only when Escape is down at the end of the wait; any other key, or the time running out,
// lets the report go on.
bool WaitForReader(Ticks limit) {
    {
        const MutexRelease waiting{GraphicsMutex};
        WaitAnyKey(HeldKey::Counts, limit, PendingInput::Keep);
    }
    return !EscapeHeld();
}

void SumUpSalvage(const Report& report) {
    // Escape at the first wait skips the sum altogether, at the second only the closing fade. The
    // units were paid ship by ship before, so nothing is lost either way.
    if (WaitForReader(kFirstReportWait)) {
        const char* first = GameText(GameString::SalvageSearching);
        FadeReportLines(report.panel.corner, first, GameText(GameString::SalvageSearching, 1), ReportFade::Out);
        const std::string sum = std::to_string(report.total) + " " + GameText(GameString::ResourceUnitsUnit);
        {
            const DrawBatch batch;
            FillRect({At(report.panel, kStripCorner), kStripAndTotalSize}, kBlack);
            const Point at{report.panel.corner.x + report.panel.extent.width / 2, report.panel.corner.y + kSumBaseline};
            DrawPlainText({at, sum, TextAlign::Center}, MicroFont, kReportBlue);
        }
        const char* taken = GameText(GameString::SalvageTaken);
        FadeReportLines(report.panel.corner, taken, GameText(GameString::SalvageTaken, 1), ReportFade::In);
        if (WaitForReader(kSecondReportWait))
            FadeReportLines(report.panel.corner, taken, GameText(GameString::SalvageTaken, 1), ReportFade::Out);
    }
    DrawStatusLine();
}

/// The player's side won the field: the picker's window shows what was destroyed and what it paid.
Rect OpenReport(bool showReport) {
    DrawScreenFrame();
    DrawFlagshipMessage(nullptr);
    DrawFlagshipPlace();
    Context_MakeCurrent(SpaceContext);
    // Without a report the empty panel is never drawn on, since SettleAlienLosses then gets no
    // Report.
    return showReport ? DrawShipPicker(1) : Rect{};
}

} // namespace

std::uint16_t BattleAftermath() {
    const MutexGuard graphics{GraphicsMutex};
    // This comes before every early return, so the pictures that FillBattleQueue loaded are freed
    // however the encounter ended.
    FreePlanetImages();
    if (SettledAlready())
        return 0;
    // The talk ended without a battle: the battle queues already built are emptied and the alien
    // fleet stays as it is.
    if (!GetState(State::BattleFollows)) {
        EmptySides();
        return 0;
    }
    SetState(State::BattleFollows, 0);
    SetState(State::BombArmed, 0);

    // A report needs all alien ships gone and at least one ship left on the player's side.
    bool showReport = SideShipsLeft[1] == 0 && SideShipsLeft[0] > 0 && !GetState(State::StrongholdTalk);
    const FleetShipEntry* leader = GameState.global.encounterQueue.head;
    // The race is copied now because SettleAlienLosses may remove the leader, and it is needed
    // again for the Emrokai count. With no ships met, Drone only fills the place.
    const Race race = leader ? leader->race : Race::Drone;
    PendingRaceOrder = leader ? static_cast<std::int8_t>(race) : -1;
    const bool known = leader && GetLinkAt(GameState.global.raceList, static_cast<int>(race));
    if (!known) {
        showReport = false;
        SelectSpaceWindow();
    }
    const StatusLineMode oldMode = SetStatusLineMode(StatusLineMode::ResourceUnits);

    ResetLinkPool(SideShipQueues[1]);
    RemoveLostEscorts();

    Report report{.perShip = SalvagePerShip(race)};
    if (known)
        report.panel = OpenReport(showReport);
    ResetLinkPool(SideShipQueues[0]);
    const int lost = SettleAlienLosses(showReport ? &report : nullptr);
    // The old mode is back before SumUpSalvage, so the status line drawn at its end is the usual
    // one.
    SetStatusLineMode(oldMode);
    if (showReport)
        SumUpSalvage(report);
    if (race == Race::Emrokai)
        CountEmrokaiLosses(lost);
    return static_cast<std::uint16_t>(lost);
}
