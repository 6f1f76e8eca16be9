// Computer against computer, for all the ships of the two-player mode.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/fixtures/headless_battle.h"
#include "vtl/melee/netplay/checksum.h"

namespace {

constexpr int kLongestFight = 60 * kBattleFramesPerSecond;

/// Counted from 0, and round again.
ShipId NthShip(int index) {
    // Ids are taken to run from 1 without gaps: index 0 gives id 1, and index kSkirvaneShipCount
    // gives id 1 again. Callers may therefore pass an index beyond the last ship.
    return static_cast<ShipId>(index % kSkirvaneShipCount + 1);
}

// The seed depends on the pairing alone, so a fight can be repeated. Own 2 against enemy 5 gives
// 2006. The enemy index goes in before it wraps, and the added 1 keeps the seed of the pair (0, 0)
// from being 0.
BattleSetup ComputerFight(int own, int enemy) {
    return {.fleets = {{{NthShip(own)}, {NthShip(enemy)}}},
            .controls = {kBestComputerControl, kBestComputerControl},
            .seed = static_cast<std::uint32_t>(1000 * own + enemy + 1)};
}

/// The side's ship while it is on the field in one piece.
const CombatShip* Fighting(int side) {
    // Null also covers a ship that has lost its crew or its element, or whose element no longer
    // counts as a ship, so callers need one check.
    const CombatShip* ship = SideShipQueues[side].head;
    return ship && ship->hasCrew() && ship->element && ship->element->isShip() ? ship : nullptr;
}

/// What side 0 has been seen to do.
struct Deeds {
    int crewKilled = 0;
    bool usedSpecial = false;

    void watch(HeadlessBattle& battle) {
        // The observer holds a pointer to this object, which must outlive the battle's last step.
        // Starting crewBefore at 0 makes the enemy's arrival a negative loss, which std::max turns
        // into 0. The blow that takes the enemy off the field is not counted, so the total is a
        // lower bound.
        battle.observer = [this, crewBefore = 0]() mutable {
            const CombatShip* own = Fighting(0);
            const CombatShip* enemy = Fighting(1);
            usedSpecial |= own && own->inputBits.has(ShipStatus::Special);
            // Crew is also lost to the planet, and spent on specials.
            const int crew = enemy ? enemy->descriptor->info.crew : 0;
            if (enemy && !enemy->status.hasAny({ShipStatus::InGravityWell, ShipStatus::Special}))
                crewKilled += std::max(crewBefore - crew, 0);
            // Updated even in the frames that are skipped. If crew falls from 18 to 16 in the
            // gravity well, the next frame compares with 16 and does not credit the 2 to side 0.
            crewBefore = crew;
        };
    }
};

class EveryShip : public testing::TestWithParam<int> {
protected:
    // Members are built in this order and destroyed in reverse, so the capture spans the whole
    // life of the world.
    LogCapture log;
    BattleWorld world;
};

/// Each ship meets itself and the twelve after it, so that between them they fight every pairing once.
TEST_P(EveryShip, FightsItsShareOfAllPairings) {
    constexpr int kFramesBeforeRetreat = 150;
    constexpr int kElementsLeftFree = 3;
    const int own = GetParam();
    // Shared by all the fights below. One fight may pass without a kill or a special, as long as
    // the ship manages both somewhere among its thirteen.
    Deeds deeds;
    // Pairing every ship with those up to half the count ahead covers each pair once only for an
    // odd count: 25 ships with 13 fights each make 325, which is 300 mixed pairs and 25 mirrors.
    for (int ahead = 0; ahead <= kSkirvaneShipCount / 2; ++ahead) {
        // Fights 1, 5 and 9 try a retreat, and 3, 7 and 11 run with a nearly full element pool.
        // The remaining ones are plain.
        const bool retreats = ahead % 4 == 1;
        const bool crowded = ahead % 4 == 3;
        BattleSetup setup = ComputerFight(own, own + ahead);
        setup.retreat = retreats ? RetreatRule::Once : RetreatRule::None;
        HeadlessBattle battle{setup};
        deeds.watch(battle);
        if (crowded)
            battle.fillPool(kElementsLeftFree);
        battle.step(kFramesBeforeRetreat);
        // Empty bits hold nothing down, so this line changes only the fights with a retreat.
        battle.hold(0, retreats ? BattleKey::Escape : BattleKeyBits{});
        battle.step(crowded ? kLongestFight / 3 : kLongestFight);
        EXPECT_FALSE(ActivityWord.has(ActivityFlag::Abort)) << ShipRaceWord(NthShip(own + ahead));
    }
    EXPECT_GT(deeds.crewKilled, 0);
    EXPECT_TRUE(deeds.usedSpecial);
}

TEST_P(EveryShip, HurtsASittingEnemyAtEverySkillLevel) {
    for (const ControlMode skill : {kWeakComputerControl, kGoodComputerControl, kBestComputerControl}) {
        HeadlessBattle battle{{.fleets = {{{NthShip(GetParam())}, {ShipId::Reshpa}}},
                               .controls = {skill, kHumanControl},
                               .emptyField = true}};
        battle.warpIn();
        battle.faceOff(1000);
        // Read after the warp and the face-off, so that only what is lost from here on counts.
        // Side 1 is under human control and gets no keys, so it sits still.
        const int crew = battle.crew(1);
        EXPECT_TRUE(battle.runUntil([&] { return battle.crew(1) < crew; })) << int{skill.bits()};
    }
}

TEST_P(EveryShip, FightsAlikeHoweverItIsShown) {
    const auto fight = [](BattleZoom zoom, bool drawn) {
        BattleSetup setup = ComputerFight(GetParam(), GetParam());
        setup.zoom = zoom;
        // Sets a global as well as the setup. Each fight writes both, so it does not matter which
        // argument of the comparison is evaluated first.
        setup.drawn = opt_reticles = drawn;
        HeadlessBattle battle{setup};
        battle.step(300);
        return battle.checksum();
    };
    EXPECT_EQ(fight(BattleZoom::Step, true), fight(BattleZoom::Smooth, false));
}

// Range leaves out its end, which gives indices from 0 to one below the count. GoogleTest needs
// the generated names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Ships, EveryShip, testing::Range(0, kSkirvaneShipCount),
                         [](const auto& ship) { return std::string{ShipRaceWord(NthShip(ship.param))}; });

TEST(AllShips, EveryBuildFightsTheSameBattles) {
    const LogCapture quiet;
    const BattleWorld world;
    CrcState all = 0;
    for (int own = 0; own < kSkirvaneShipCount; ++own) {
        HeadlessBattle battle{ComputerFight(own, own + 1)};
        battle.step(kLongestFight / 2);
        // The sum depends on order, so the loop must keep its sequence. The last ship meets the
        // first, since the enemy index wraps.
        Crc32_addU32(all, battle.checksum());
    }
    EXPECT_EQ(all, 0x892BAC6FU)
        << "Builds that differ in this lose step over the network. Take the new value only after a "
           "deliberate change of the rules, or of the shape of something in battle.";
}

} // namespace
