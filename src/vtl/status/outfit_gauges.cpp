/*
 * Works out where and in which colours the crew, cargo and fuel levels appear in the flagship's
 * module diagram, and draws the statistics panel. Each gauge function asks a slot finder for the
 * module concerned, turns the slot into a horizontal position and the amount into a height, and
 * sets the context's colours for the caller's drawing. The panel derives its numbers from the
 * count of fitted modules, and puts font, font effect and colour back at the end.
 */
#include "vtl/status/outfit_gauges.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "support/options.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_capacities.h"

namespace {

using enum FlagshipModule;

constexpr std::array<Color, 10> kCrewDotGreens{{{82, 247, 74},
                                                {0, 247, 0},
                                                {0, 222, 0},
                                                {0, 198, 0},
                                                {0, 173, 0},
                                                {0, 148, 0},
                                                {0, 132, 0},
                                                {0, 107, 0},
                                                {0, 82, 0},
                                                {0, 57, 0}}};
constexpr Color kPlainCrewDot{41, 132, 41};
constexpr std::array<Color, 10> kStorageGreys{{{255, 255, 255},
                                               {231, 231, 231},
                                               {198, 198, 198},
                                               {173, 173, 173},
                                               {148, 148, 148},
                                               {132, 132, 132},
                                               {107, 107, 107},
                                               {82, 82, 82},
                                               {66, 66, 66},
                                               {41, 41, 41}}};
// FuelGaugeSpot reads the entry after its step as well, so with 11 entries the step may be at most
// 9.
constexpr std::array<Color, 11> kFuelColors{{{123, 0, 0},
                                             {156, 0, 0},
                                             {189, 0, 0},
                                             {222, 0, 0},
                                             {255, 24, 0},
                                             {255, 57, 0},
                                             {255, 82, 0},
                                             {255, 115, 0},
                                             {255, 140, 0},
                                             {255, 173, 0},
                                             {255, 198, 0}}};

// A module slot is 12 pixels wide in the diagram, slot 0 at the left.
constexpr int kSlotPitch = 12;
constexpr int kCrewDotsPerRow = 5;
constexpr int kCargoPerLevel = 50;
constexpr std::uint32_t kFuelPerStep = 1000;

// The statistics panel.
constexpr int kWindowWidth = ScreenWidth - 78;
constexpr int kFirstColumn = kWindowWidth / 6;
constexpr int kSecondColumnLabels = kWindowWidth - 25;
constexpr int kSecondColumnValues = kWindowWidth - 2;
constexpr int kWeaponLabelGap = 5;
constexpr int kLineCount = 4;
constexpr int kPanelMargin = 13;
// The slot shown on each line, top to bottom, in step with the labels that follow
// FirstWeaponSlotLabel.
constexpr std::array<int, kLineCount> kWeaponSlots{15, 14, 13, 0};
constexpr Color kLetteringWithoutGradient{165, 82, 0};
constexpr int kBaseEnergyWait = 10;
constexpr int kLeastEnergyWait = 4;
constexpr int kEnergyWaitPerRecharger = 2;
constexpr int kBaseThrust = 10;
constexpr int kTicksPerBattleFrame = 35;
constexpr int kTicksPerSecondTimes100 = 84000;

Frame* GradientFrame(int index) {
    return FontGradientFrame ? Frame_AtIndex(FontGradientFrame, index) : nullptr;
}

// Each recharger takes 2 off the wait of 10 down to the floor of 4, so a fourth one changes
// nothing.
int EnergyWait() {
    return std::max(kLeastEnergyWait, kBaseEnergyWait - kEnergyWaitPerRecharger * CountModules(RechargerModule));
}

void DrawLine(int x, int y, TextAlign align, const char* text) {
    Font_DrawText({{x, y}, text, align});
}

} // namespace

std::uint16_t CrewGaugeSpot(std::optional<Point>& spot) {
    ModuleShare share{};
    if (FindCrewSlot(FlagshipCrew(), share)) {
        // Dots run from right to left, five to a row, and the rows go up. With amount 12 in slot
        // 1, row and column are both 2, giving x = 12 + 27 - 4 = 35 and y = 34 - 4 = 30.
        const int row = static_cast<int>(share.amount) / kCrewDotsPerRow;
        const int column = static_cast<int>(share.amount) % kCrewDotsPerRow;
        // In the Pc style the row picks the green, so the amount has to stay below 50 for at() not
        // to throw.
        Context_SetFgColor(opt_textgradients == PresentationStyle::Pc ? kCrewDotGreens.at(row) : kPlainCrewDot);
        spot = Point{kSlotPitch * share.slot + 27 - 2 * column, 34 - 2 * row};
    }
    return CrewCapacity();
}

std::uint16_t StorageGaugeSpot(std::optional<Point>& spot) {
    ModuleShare share{};
    if (FindStorageSlot(FlagshipCargo(), share)) {
        // An amount of 120 gives filled 2 and level 1: the second grey, at y = 32. Below 50 the
        // line is black and sits at the lowest level, which it shares with 50 to 99.
        const int filled = static_cast<int>(share.amount) / kCargoPerLevel;
        const int level = std::max(filled - 1, 0);
        Context_SetFgColor(filled == 0 ? kBlack : kStorageGreys.at(level));
        spot = Point{kSlotPitch * share.slot + 19, 34 - 2 * level};
    }
    return StorageCapacity();
}

std::uint32_t FuelGaugeSpot(std::optional<Point>& spot) {
    ModuleShare share{};
    if (FindFuelSlot(FlagshipFuel(), share)) {
        const FlagshipModule tank = GameState.flagship.moduleSlots.at(static_cast<std::size_t>(share.slot));
        // Here the share's amount is the room left in the tank, so the content is the difference.
        // With 3500 filled the step is 3, the colours are entries 3 and 4, and y is 24 for a
        // FuelTank, 27 for another module.
        const std::uint32_t filled = ModuleFuelCapacity(tank) - share.amount;
        const int step = static_cast<int>(filled / kFuelPerStep);
        Context_SetFgColor(kFuelColors.at(step));
        Context_SetBgColor(kFuelColors.at(step + 1));
        spot = Point{kSlotPitch * share.slot + 21, (tank == FuelTank ? 27 : 30) - step};
    }
    return FuelCapacity();
}

const char* WeaponSlotName(FlagshipModule kind) {
    const auto value = static_cast<int>(kind);
    // The three gun modules need consecutive values, as the offset from GunModule1 selects the
    // string.
    if (kind == GunModule1 || kind == GunModule2 || kind == GunModule3)
        return GameText(GameString::FirstWeaponName, value - static_cast<int>(GunModule1));
    if (value >= 14 && value <= 19)
        return GameText(GameString::OtherWeaponName);
    return GameText(GameString::NoWeaponName);
}

// The factor 84000 yields hundredths, and adding 5 before dividing by 10 rounds to tenths. Without
// generators or rechargers: 84000 / (11 * 35) = 218, then 223 / 10 = 22, shown as 2.2.
int FlagshipEnergyRate() {
    const int units = 1 + CountModules(GeneratorModule);
    const int wait = EnergyWait();
    return (units * kTicksPerSecondTimes100 / ((wait + 1) * kTicksPerBattleFrame) + 5) / 10;
}

void DrawFlagshipStatistics() {
    const ContextScope space{SpaceContext};
    Font* const oldFont = Context_SetFont(ZarnithFont);
    Frame* const oldEffect = Context_SetFontEffect(GradientFrame(4));
    const Color oldColor = Context_SetFgColor(kBlack);
    int leading = 0;
    Context_GetFontLeading(leading);

    // With a leading of 10 the box is 40 high and ends 13 above ScreenHeight; the text lines, set
    // 3 closer than the leading, then sit 10, 17, 24 and 31 below its top.
    const Rect box{{0, ScreenHeight - kLineCount * leading - kPanelMargin}, {kWindowWidth, kLineCount * leading}};
    Draw_FilledRect(box);
    Context_SetFgColor(kLetteringWithoutGradient);

    const auto& flagship = GameState.flagship;
    std::array<char, 32> text{};
    for (int line = 0; line < kLineCount; ++line) {
        const int y = box.corner.y + leading + line * (leading - 3);
        DrawLine(kFirstColumn, y, TextAlign::Right, GameText(GameString::FirstWeaponSlotLabel, line));
        const FlagshipModule weapon = flagship.moduleSlots.at(static_cast<std::size_t>(kWeaponSlots.at(line)));
        // The format pads or cuts the name to exactly seven bytes.
        std::snprintf(text.data(), text.size(), "%-7.7s", WeaponSlotName(weapon));
        DrawLine(kFirstColumn + kWeaponLabelGap, y, TextAlign::Left, text.data());
    }

    Context_SetFontEffect(GradientFrame(5));
    // Without drives the thrust reads 40, with three of them 64.
    const unsigned thrust = 4 * (kBaseThrust + 2 * CountModules(DriveUnit));
    const unsigned turning = 1 + 2 * CountModules(JetUnit);
    const auto energy = static_cast<unsigned>(FlagshipEnergyRate());
    // This is the capacity from the counted tanks, not the fuel on board; the panel shows it
    // divided by 100.
    const unsigned fuel = kBuiltInFuel + kFuelPerTank * static_cast<std::uint32_t>(CountModules(FuelTank)) +
                          kFuelPerLargeTank * static_cast<std::uint32_t>(CountModules(LargeFuelTank));
    for (int line = 0; line < kLineCount; ++line) {
        const int y = box.corner.y + leading + line * (leading - 3);
        DrawLine(kSecondColumnLabels, y, TextAlign::Right, GameText(GameString::FirstShipStatisticLabel, line));
        switch (line) {
        case 0:
            std::snprintf(text.data(), text.size(), "%4u", thrust);
            break;
        case 1:
            std::snprintf(text.data(), text.size(), "%4u", turning);
            break;
        case 2:
            std::snprintf(text.data(), text.size(), "%2u.%1u", energy / 10, energy % 10);
            break;
        default:
            std::snprintf(text.data(), text.size(), "%4u", fuel / 100);
            break;
        }
        DrawLine(kSecondColumnValues, y, TextAlign::Right, text.data());
    }

    Context_SetFgColor(oldColor);
    Context_SetFontEffect(oldEffect);
    Context_SetFont(oldFont);
}
