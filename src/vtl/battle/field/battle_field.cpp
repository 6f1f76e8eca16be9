/*
 * Builds the field for a battle or a hyperspace flight and takes it down again. Both paths share
 * the art, the engine reset and the stars; then a flight queues the flagship, while a battle gets
 * its asteroids and planet. Teardown has to settle the crews before it resets the engine, because
 * the pods that count towards them are elements.
 */
#include "vtl/battle/field/battle_field.h"

#include <algorithm>

#include "graphics/context.h"
#include "sound/effects.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/battle/field/asteroids.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/field/crew_pods.h"
#include "vtl/battle/field/planet.h"
#include "vtl/battle/field/star_field.h"
#include "vtl/battle/ship/ship_entry.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/travel/battle_queues.h"
#include "vtl/travel/hyperspace/hyperspace_view.h"

namespace {

constexpr int kAsteroidCount = 5;

void EmptySideQueues() {
    for (LinkQueue<CombatShip>& queue : SideShipQueues)
        ResetLinkPool(queue);
}

// The frame, clip and colour go to the current context, which PrepareBattleField has made
// SpaceContext. Only the clearing itself runs in ScreenContext.
void ClearScreenForBattle() {
    constexpr Rect kPlayAreaRect{{0, 0}, kPlayArea};
    Context_SetFrame(ScreenFrame);
    Context_SetClipRect(&kPlayAreaRect);
    Context_SetBgColor(kBlack);

    const ContextScope screen{ScreenContext};
    ClearToColor(kBlack);
}

void RecallSurvivor(CombatShip& ship, int podsAfloat) {
    ShipInfo& info = ship.descriptor->info;
    // A ship without crew gains nothing. Otherwise a crew of 10 with 5 pods afloat and room for 12
    // ends at 12.
    if (info.crew != 0)
        info.crew = static_cast<std::uint16_t>(std::min<int>(info.crew + podsAfloat, info.maxCrew));
    UnloadShip(ship);
    ship.element = nullptr;
    if (ActivityWord.code() == ActivityCode::Encounter && !AbortRequested() && !SideHasEndlessShips(ship.side))
        WriteBackCrew(ship);
}

} // namespace

FieldKind PrepareBattleField() {
    LoadBattleArt();
    Context_MakeCurrent(SpaceContext);
    ResetElementEngine();
    // Hyperspace opens before InitGalaxy, which takes the stars' pictures from StarsFrame.
    if (IsHyperspaceFlight())
        InitHyperspaceView();
    InitGalaxy();

    if (IsHyperspaceFlight()) {
        EmptySideQueues();
        AppendNewLink(SideShipQueues[0], ShipId::Flagship);
        return FieldKind::Hyperspace;
    }

    ClearScreenForBattle();
    if (IsFinalBattle()) {
        FreePlanetImages();
    } else {
        for (int i = 0; i < kAsteroidCount; ++i)
            SpawnBattleAsteroid(nullptr);
        // The planet comes after the asteroids, as its place is tested against the elements
        // already in the queue.
        SpawnBattlePlanet();
    }
    return FieldKind::Battle;
}

void TeardownBattleField() {
    StopSoundEffects();
    if (IsHyperspaceFlight())
        CloseHyperspaceView();
    const int podsAfloat = CountCrewPods();
    for (const LinkQueue<CombatShip>& queue : SideShipQueues)
        for (CombatShip& ship : queue)
            if (ship.descriptor)
                RecallSurvivor(ship, podsAfloat);
    ResetElementEngine();
    FreeBattleArt();

    ActivityWord.clear(ActivityFlag::BattleRunning);
    if (ActivityWord.code() != ActivityCode::Encounter)
        EmptySideQueues();
}
