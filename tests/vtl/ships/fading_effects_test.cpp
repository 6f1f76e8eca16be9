/*
 * Provokes each kind of fading effect in turn, then walks the element queue and checks the counter
 * of those that match. The filter recognises an effect by its flags and side, and the case's
 * primitive kind narrows it further.
 */
#include "tests/vtl/fixtures/ship_test.h"
#include "vtl/battle/ship/ion_trail.h"

namespace {

using FadingEffects = ShipTest;

/// A dot, ghost or after-image that only fades away.
bool IsFadingEffect(const Element& element) {
    return !element.isShip() && element.side == kNeutralSide && element.elem_death &&
           element.flags.has({ElementFlag::FiniteLife, ElementFlag::NonSolid});
}

TEST_F(FadingEffects, KeepTheLifeTheyGetBackInTheirThrustCounter) {
    constexpr int kGhostsGone = 14;
    // The ghosts of the warp are filled stamps, just like after-images and the comet trail, so
    // they must be gone before those are looked for. The first case wants the ghosts themselves
    // and therefore neither waits nor presses a key.
    const struct {
        const char* name;
        ShipId ship;
        int settle; ///< Frames for the ghosts of the warp to go.
        BattleKeyBits keys;
        int frames;
        PrimKind look;
    } cases[] = {
        {"warp ghosts", ShipId::Reshpa, 0, {}, 0, PrimKind::FilledStamp},
        {"ion trail", ShipId::Reshpa, kGhostsGone, BattleKey::Thrust, 2, PrimKind::Point},
        {"reverse exhaust", ShipId::Dabrone, kGhostsGone, BattleKey::Down, 2, PrimKind::Point},
        {"after-images", ShipId::Dabrone, kGhostsGone, {BattleKey::Special, BattleKey::Left}, 2, PrimKind::FilledStamp},
        {"comet trail", ShipId::Quelvin, kGhostsGone, BattleKey::Special, 3, PrimKind::FilledStamp},
        {"marine sparks", ShipId::Yib, kGhostsGone, {BattleKey::Special, BattleKey::Weapon}, 12, PrimKind::Point},
    };
    for (const auto& c : cases) {
        start(c.ship);
        battle->step(c.settle);
        press(c.keys, c.frames);
        int seen = 0;
        for (const Element& element : ElementQueue) {
            if (!IsFadingEffect(element) || element.prim().kind != c.look)
                continue;
            ++seen;
            EXPECT_EQ(element.thrustCounter, kFadeRearm) << c.name;
        }
        // Without this, a case that produced no effect would pass unnoticed.
        EXPECT_GT(seen, 0) << c.name;
    }
}

} // namespace
