// Two processes fight whole matches over loopback, with every ship and with different options.

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "support/scope_exit.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/fixtures/headless_battle.h"
#include "tests/vtl/fixtures/raw_peer.h"
#include "vtl/battle/input_context.h"
#include "vtl/battle/ship/master_list.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/teams/local_controls.h"

namespace {

constexpr int kShipsPerFleet = 13;
constexpr int kFramesPerLoss = 300;

// What may differ between the two processes. Zoom and reticles are set differently on purpose, as
// neither may have an effect on the course of the fight.
struct Machine {
    GameRole role;
    int ownSide;
    BattleZoom zoom;
    bool reticles;
};

/// The two fleets of a match hold every ship between them.
std::vector<ShipId> FleetOf(GameRole role) {
    std::vector<ShipId> fleet;
    // The listener takes the master list from 0 to 12, and the connecting side counts 13 ships
    // back from its end.
    for (int i = 0; i < kShipsPerFleet; ++i)
        fleet.push_back(MasterListAt(role == GameRole::Listens ? i : SKIRVANE_SHIP_COUNT - 1 - i)->shipId);
    return fleet;
}

void Fight(const Machine& machine, std::uint32_t delay) {
    const int peerSide = 1 - machine.ownSide;
    BattleSetup setup{.seed = delay + 1, .zoom = machine.zoom, .retreat = RetreatRule::Once, .retreatWait = 200};
    setup.controls[peerSide] = kNetworkControl;
    setup.fleets[machine.ownSide] = FleetOf(machine.role);
    // Each process works out the other's fleet from the role, so both start from the same ships
    // without sending them.
    setup.fleets[peerSide] = FleetOf(machine.role == GameRole::Listens ? GameRole::Connects : GameRole::Listens);
    opt_reticles = machine.reticles;
    updateEffectiveInputDelay(delay);

    // The role is part of the seed, so the two players press different keys, while the battle's
    // own seed is the same for both.
    std::minstd_rand fingers{delay + static_cast<unsigned>(machine.role) + 1};
    HeadlessBattle battle{setup};
    while (battle.step()) {
        if (fingers() % 4 == 0)
            battle.hold(machine.ownSide, BattleKeyBits::fromBits(static_cast<std::uint8_t>(fingers() % 0x22)));
        // Random keys would take very long to finish a fight.
        const int victim = NetSideOrder(battle.frames() / kFramesPerLoss % kSideCount);
        // Both machines must strike the same ship in the same frame, so the choice rests on the
        // frame count, and NetSideOrder() allows for side numbers that differ between them.
        if (battle.frames() % kFramesPerLoss == 0 && battle.element(victim).isSolid() && battle.crew(victim) > 0)
            battle.damage(victim, battle.crew(victim));
    }
    EXPECT_FALSE(AbortRequested()) << "in frame " << battle.frames();
    // 13 ships at 300 frames each, halved, makes 1950 frames; a match that broke off early would
    // fall short.
    EXPECT_GT(battle.frames(), kShipsPerFleet * kFramesPerLoss / 2);
}

bool Reaches(const PeerConnection& connection, NetState state) {
    return WaitUntil([&] {
        Thread_Sleep(kTicksPerSecond); // On the battle's clock, for the pause between two attempts to connect.
        pumpNetwork();
        return connection.state == state;
    });
}

void Play(const Machine& machine, const std::string& port, std::uint32_t delay) {
    const LogCapture log;
    const BattleWorld world;
    const RunningNetwork network;
    // Declared after the network, so the peers are closed while it is still running.
    const ScopeExit disconnect{closeAllPeers};
    const int peerSide = 1 - machine.ownSide;
    netplaySettings.peer[peerSide] = {.isServer = machine.role == GameRole::Listens, .host = "127.0.0.1", .port = port};
    openPeerForSide(peerSide, nullptr, kRecordingHooks);
    ASSERT_TRUE(Reaches(*peerForSide(peerSide), NetState::inSetup));
    confirmSetupAll();
    ASSERT_TRUE(Reaches(*peerForSide(peerSide), NetState::preBattle));
    Fight(machine, delay);
}

void PlayBoth(int connectingSide, std::uint32_t delay) {
    // Made before the fork, so that both processes know the port.
    const LoopbackPort port;
    const pid_t child = fork();
    if (child == 0) {
        Play({GameRole::Connects, connectingSide, BattleZoom::Step, false}, port.number, delay);
        // Leaves at once, so the child neither runs the remaining tests nor the parent's cleanup;
        // its result travels in the exit status.
        _exit(testing::Test::HasFailure());
    }
    Play({GameRole::Listens, 0, BattleZoom::Smooth, true}, port.number, delay);
    // Not 0, so that a wait that fails cannot pass for success.
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
}

TEST(Lockstep, TwoMachinesAgreeOnEveryFrame) {
    PlayBoth(1, 0);
}

TEST(Lockstep, TheyAgreeWhenBothPlayersFlyTheLowerFleet) {
    // Here each process calls its own side 0, so their side numbers are swapped.
    PlayBoth(0, 9);
}

} // namespace
