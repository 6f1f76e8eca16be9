/*
 * Shows one of two texts in the message box while the fuel is at 0 or an autopilot target is set,
 * stepping through seven blues from light to dark and then starting over. BlinkFuelWarning has to
 * be called repeatedly; the state kept in warning decides whether a call draws, waits or brings
 * the usual message back.
 */
#include "vtl/status/fuel_warning.h"

#include <array>

#include "graphics/color.h"
#include "graphics/context.h"
#include "support/clock.h"
#include "vtl/game_strings.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_message.h"

namespace {

constexpr std::array<Color, 7> kWarningColors{
    {{82, 165, 198}, {49, 132, 181}, {24, 115, 165}, {16, 99, 140}, {8, 90, 123}, {8, 74, 107}, {0, 57, 90}}};
constexpr Ticks kBlinkInterval = 63;

struct FuelWarning {
    bool shown = false;
    Ticks nextBlink = 0;
    std::size_t colorIndex = 0;
};

FuelWarning warning;

bool AutopilotSet() {
    const Point target = GameState.global.location.autopilotTarget;
    return target.x != kNoLocation.x && target.y != kNoLocation.y;
}

} // namespace

void BlinkFuelWarning(bool reset) {
    if (reset) {
        // Only the flag is dropped: the colour and the time of the next step carry on, and nothing
        // is redrawn.
        warning.shown = false;
        return;
    }
    const auto& flagship = GameState.flagship;
    if (!AutopilotSet() && flagship.fuel != 0) {
        if (warning.shown) {
            DrawFlagshipMessage(nullptr);
            warning.colorIndex = 0;
            warning.shown = false;
        }
        return;
    }
    // The signed difference survives a wrap of the tick counter.
    if (static_cast<std::int32_t>(Time_Now() - warning.nextBlink) >= 0) {
        if (!ActivityWord.has(ActivityFlag::Abort) && flagship.crew != kFlagshipLostCrew) {
            const Color oldColor = Context_SetFgColor(kWarningColors.at(warning.colorIndex));
            // Lack of fuel outranks the autopilot when both apply.
            DrawFlagshipMessageAt(GameText(flagship.fuel == 0 ? GameString::OutOfFuel : GameString::AutopilotEngaged),
                                  -1, -1, MessageFlag::KeepColor);
            Context_SetFgColor(oldColor);
            warning.colorIndex = (warning.colorIndex + 1) % kWarningColors.size();
            warning.nextBlink = Time_Now() + kBlinkInterval;
        }
        warning.shown = true;
    }
}
