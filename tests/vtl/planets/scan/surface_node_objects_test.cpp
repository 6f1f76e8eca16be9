/*
 * Checks the elements that represent deposits and creatures on a planet's surface: how
 * MakeSurfaceNodes queues them, and how a sweep of DrawScanDots marks them as revealed. The
 * fixture edits a planet type row, publishes its visit through CurrentSystem and searches for a
 * seed that yields enough nodes. The counts from that search are what the tests expect to find in
 * ElementQueue.
 */
#include "vtl/planets/scan/surface_node_objects.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/context.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/content_handles.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/scan/scan_context.h"
#include "vtl/planets/scan/scan_screen.h"
#include "vtl/planets/surface_nodes.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_model.h"

namespace {

/// A world in orbit with deposits of two elements and life, and the default generator.
class SurfaceNodeObjects : public testing::Test {
protected:
    SurfaceNodeObjects() {
        LoadStatusGraphics();
        // A copy, so the deposits can be changed without touching the shared table.
        row = PlanetTypeTable[0];
        // Empties each slot first, so the two deposits set next are the only ones the generator
        // can draw on.
        row.deposits.fill({kNoDeposit, 0});
        row.deposits[0] = {7, 0x15};
        row.deposits[1] = {30, 0x34};
        planet.parent = &visit.star;
        visit.currentBody = &planet;
        visit.generator = &SelectSystemGenerator(0);
        visit.surface.typeRow = &row;
        visit.surface.temperature = 20;
        visit.surface.atmosphere = 50;
        CurrentSystem = &visit;
        // A seed whose world has both kinds.
        for (std::uint32_t seed = 1;; ++seed) {
            // The seeds stay in the visit when the loop ends, so MakeSurfaceNodes later produces
            // the same nodes that were counted here.
            visit.surface.scanSeeds = {seed, seed, seed};
            minerals = MakeMineralNodes(visit, kAllNodes).count;
            creatures = MakeLifeNodesSeeded(visit, kAllNodes).count;
            // Two deposits are the least that will do: one test marks the first as taken and still
            // needs another to look at.
            if (minerals >= 2 && creatures >= 1)
                break;
        }
    }
    ~SurfaceNodeObjects() override {
        MutexGuard graphics{GraphicsMutex};
        // The elements refer to frames, so they go before the surface pictures are freed.
        ResetElementEngine();
        for (Frame*& frames : visit.surfaceObjects)
            FreeFrames(frames);
        FreeScanContext();
        CurrentSystem = nullptr;
    }

    // Keeps the order of the queue, which the checks on the first and last deposit depend on.
    static std::vector<Element*> Nodes(ScanType type) {
        std::vector<Element*> nodes;
        for (Element& element : ElementQueue)
            if (NodeScanType(element) == static_cast<int>(type))
                nodes.push_back(&element);
        return nodes;
    }

    HeadlessGame game;
    // The visit points to this row and to the planet, so both are declared before it and outlive
    // it.
    PlanetTypeRow row{};
    PlanetRecord planet{.seed = 0x00A100B3, .type = 0};
    SystemVisit visit;
    int minerals = 0;
    int creatures = 0;
};

TEST_F(SurfaceNodeObjects, EveryNodeNotTakenIsAnElementOnTheSurface) {
    MarkNodeRetrieved(visit.surface, ScanType::Mineral, 0);
    MakeSurfaceNodes();
    const auto deposits = Nodes(ScanType::Mineral);
    ASSERT_EQ(deposits.size(), static_cast<std::size_t>(minerals - 1));
    EXPECT_EQ(Nodes(ScanType::Life).size(), static_cast<std::size_t>(creatures));
    EXPECT_TRUE(Nodes(ScanType::Energy).empty());
    // Creatures come first, then the deposits from the last to the first that is left.
    EXPECT_EQ(NodeScanType(*ElementQueue.head), static_cast<int>(ScanType::Life));
    // Deposit 0 was taken, so the indexes run down from minerals - 1 to 1.
    EXPECT_EQ(NodeIndex(*deposits.front()), minerals - 1);
    EXPECT_EQ(NodeIndex(*deposits.back()), 1);
    for (Element* deposit : deposits) {
        // Generates the same node again into visit.node, which the checks below compare with, so
        // it has to run anew for each deposit.
        InvokeNodeGenerator(visit, planet, static_cast<std::uint16_t>(NodeIndex(*deposit)), 0);
        EXPECT_EQ(deposit->side, 1);
        EXPECT_EQ(deposit->current.position, (Point{visit.node.x, visit.node.y}));
        // The next state uses a scale four times that of the map: a node at (10, 20) there stands
        // at (40, 80) here.
        EXPECT_EQ(deposit->next.position, (Point{visit.node.x * 4, visit.node.y * 4}));
        EXPECT_EQ(deposit->turnCounter, visit.node.kind);
        // The upper byte of info becomes the element's mass points, while the lower byte chooses
        // among the frames below.
        EXPECT_EQ(deposit->massPoints, visit.node.info >> 8);
        // Frames come in groups of five from 8 on, chosen by the low three bits of the element's
        // class. Class bits of 3 give 23; with a low info byte of 1, the next frame is then 25 and
        // the drawn one 26.
        const int first = (ElementClassTable[visit.node.kind] & 7) * 5 + 8;
        EXPECT_EQ(Frame_Index(deposit->current.frame), first);
        EXPECT_EQ(Frame_Index(deposit->next.frame), first + (visit.node.info & 0xFF) + 1);
        EXPECT_EQ(Frame_Index(deposit->prim().frame), first + (visit.node.info & 0xFF) + 2);
    }
    for (Element* creature : Nodes(ScanType::Life)) {
        EXPECT_EQ(creature->turnCounter, 68);
        EXPECT_EQ(Frame_Index(creature->current.frame), 4);
        // For a creature, massPoints is its index in the kind table, and the upper four bits of
        // toughness are its hit points: 0x35 would give 3.
        EXPECT_EQ(creature->hitPoints, CreatureKindTable[creature->massPoints].toughness >> 4);
    }
}

TEST_F(SurfaceNodeObjects, AShieldedWorldHasNone) {
    // The seeds still yield nodes, so the shield flag alone must keep the queue empty.
    planet.type = kShieldedBody;
    MakeSurfaceNodes();
    EXPECT_TRUE(ElementQueue.empty());
}

TEST_F(SurfaceNodeObjects, ASweepRevealsOnlyItsKindAndOnlyAboveItsRow) {
    MakeSurfaceNodes();
    const auto deposits = Nodes(ScanType::Mineral);
    // Taken from a real deposit, so at least one lies exactly on the swept row, which counts as
    // passed. This local hides the fixture's member of the same name.
    const int row = deposits.front()->current.position.y;
    {
        MutexGuard graphics{GraphicsMutex};
        ContextScope context{GetScanContext()};
        DrawScanDots(row, static_cast<int>(ScanType::Mineral));
    }
    for (Element* deposit : deposits)
        EXPECT_EQ(deposit->flags.has(kRevealedNode), deposit->current.position.y <= row);
    // The sweep was for minerals, so creatures stay hidden even above the row.
    for (Element* creature : Nodes(ScanType::Life))
        EXPECT_FALSE(creature->flags.has(kRevealedNode));
}

TEST(ScanDots, FlashWhiteAndFadeIntoTheirScansColour) {
    for (int type = 0; type < 3; ++type)
        EXPECT_EQ(ScanDotColor(type, 0), kWhite) << type;
    EXPECT_EQ(ScanDotColor(0, 7), (Color{0, 255, 255}));
    EXPECT_EQ(ScanDotColor(1, 7), (Color{255, 0, 0}));
    EXPECT_EQ(ScanDotColor(2, 7), (Color{255, 0, 255}));
    // The fade takes seven steps: red loses 255 / 7, cut to 36, in the first one, which leaves
    // 219.
    EXPECT_EQ(ScanDotColor(0, 1), (Color{219, 255, 255}));
}

} // namespace
