#pragma once

#include <gtest/gtest.h>

#include "graphics/graphics_lock.h"
#include "tests/vtl/fixtures/headless_battle.h"
#include "tests/vtl/fixtures/training_ship.h"

class BattleTest : public testing::Test {
protected:
    BattleTest() { world.substitute(kTrainer, InitTrainer); }

    /// One trainer a side, in empty space.
    static BattleSetup Duel() { return {.fleets = {{{kTrainer}, {kTrainer}}}, .emptyField = true}; }

    static BattleSetup ComputerDuel(std::uint32_t seed) {
        return {.fleets = {{{kTrainer, kTrainer}, {kTrainer, kTrainer}}},
                .controls = {kBestComputerControl, kGoodComputerControl},
                .seed = seed};
    }

    static bool IsShot(const Element& element) { return element.elem_collision == WeaponCollision; }

    BattleWorld world;
};

/// A duel in which both ships have arrived, and face each other well out of reach.
class DuelTest : public BattleTest {
protected:
    static constexpr int kApart = 3000;

    DuelTest() {
        battle.warpIn();
        battle.faceOff(kApart);
    }

    HeadlessBattle battle{Duel()};
    Element& first = battle.element(0);
    Element& second = battle.element(1);
};
