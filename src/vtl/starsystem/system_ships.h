#pragma once

// The elements of the system view: the flagship, which flies in orbit space and is drawn at its place in the window,
// and an element for each alien group of the SystemGroupQueue that is still in the system. A group is drawn only in
// the view the flagship is in; touching the flagship there sets PendingEngagement and requests the encounter. The
// elements belong to the game thread, under GraphicsMutex, as every element does.

#include "vtl/battle/engine/element.h"

struct SystemGroup;

/// Makes the flagship element; lets the race of PendingRaceOrder hunt and clears it; makes an element for every
/// group that is alive. The caller holds GraphicsMutex, after ResetElementEngine.
void SpawnSolarSystemShips();

/// The planet index + 1 of the planet whose inner view the CurrentSystem shows; 0 in the outer view or outside one.
int InnerViewPlanet();

/// The flagship element at its display position, solid unless the grace after a battle runs. Null when the element
/// pool is used up.
Element* MakeFlagshipSystemElement();
/// The flagship's pre-process: moves it by its velocity in orbit space, and keeps it untouchable for the frame in
/// which it enters another view and while the grace after a battle runs.
void FlagshipSystemFrame(Element& self);
/// The flagship touched a group: whichever of the two hears of it second requests the encounter.
void FlagshipGroupCollision(Element& self, Element& other, ContactPoints contact);

/// The element of a group, which flies by SystemGroupFrame. Null when the element pool is used up.
Element* MakeSystemGroupElement(SystemGroup& group);
/// A group's frame, as the death callback of an element that lives one frame at a time: renews its life and flies it.
void SystemGroupFrame(Element& self);
/// A group touched the flagship (it waits, its race resumes its tasks, PendingEngagement is its slot) or another
/// group (the one that runs into the other steps back). Nothing while an encounter is requested.
void GroupElementCollision(Element& self, Element& other, ContactPoints contact);

/// Gives every system group of the race new orders: 0 hunts the flagship, 255 resumes the task it had, any other
/// value sends it to that planet (planet index + 1). Draws from the game's generator when resuming.
void SetRaceGroupOrders(int race, int order);
