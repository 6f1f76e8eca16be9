#pragma once

// The lower half of a status panel, where the captain works the controls. The caller holds GraphicsMutex; any
// context may be current.

#include <cstdint>

#include "vtl/battle/ship/combat_ship.h"

/// Draws the window of a ship that enters, and fills its descriptor's captainPanel.
void DrawCaptainWindow(CombatShip& ship);

/// A change of controls is shown in two halves of one frame.
enum class CaptainMotion : std::uint8_t { Begin, Settle };

void AnimateCaptain(int top, CaptainMotion motion, const CaptainPanelState& captain, CombatShipStatus changed,
                    CombatShipStatus status);

/// From a ship's pre-process: the captain begins to move, and the retreat countdown runs.
void UpdateShipStatus(Element& element);

/// From a ship's post-process, and the post-process of a dying one: the energy label, the captain at rest, the
/// window going dark. Sets previousStatus.
void UpdateShipPanel(Element& element);
