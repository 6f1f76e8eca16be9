/*
 * Sets up the world that the lander tests share: a planet, a system visit and a trip, with the
 * game's global pointers aimed at them. The constructor builds the surface, loads the pictures and
 * empties the element queue. A test then either calls land() to start on the ground and moves time
 * on with Step(), or runs a whole trip through the game's own loop. The add functions put nodes
 * into the global ElementQueue, and the references they return hold only until the engine frees
 * the element or is reset.
 */
#pragma once

#include <cstdlib>
#include <string>

#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/png_file.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/content_handles.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/lander/planet_side.h"
#include "vtl/planets/lander/surface_objects.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/surface/planet_surface.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/game_state.h"

/// A rocky planet in orbit, with its surface built and the lander's pictures loaded, and nothing on its surface but
/// what a test puts there.
class LanderTest : public ScreenTest {
protected:
    static constexpr std::uint8_t kRockyType = 0;

    // The star, planet, generator and surface values are filled in before BuildPlanetSurface,
    // which is handed the visit and the planet. Resetting the element engine comes later, so that
    // a test starts with an empty queue.
    LanderTest() {
        InitNewGameState();
        planet.parent = &visit.star;
        planet.type = kRockyType;
        visit.currentBody = &planet;
        visit.generator = &DefaultSystemGenerator;
        visit.surface.typeRow = &PlanetTypeTable[kRockyType];
        visit.surface.temperature = 20;
        visit.surface.axialTilt = 10;
        visit.surface.atmosphere = 100;
        CurrentSystem = &visit;
        BuildPlanetSurface(visit, planet, nullptr);
        MutexGuard graphics{GraphicsMutex};
        CreateOrbitContext();
        LoadLanderGraphics();
        ResetElementEngine();
        visit.surfaceObjects[Slot(SurfaceObjectFrames::LifeCanister)] = LoadFirstFrame("graphics.lifecan");
    }
    // The graphics lock is held for the element and picture steps, but let go around
    // ReleasePlanetData. CurrentLander and CurrentSystem may point at members of this fixture, so
    // they are cleared before those members are destroyed.
    ~LanderTest() override {
        {
            MutexGuard graphics{GraphicsMutex};
            ResetElementEngine();
        }
        ReleasePlanetData();
        {
            MutexGuard graphics{GraphicsMutex};
            UnloadLanderGraphics();
        }
        CurrentLander = nullptr;
        CurrentSystem = nullptr;
        FreeGameQueues();
    }

    static std::size_t Slot(SurfaceObjectFrames frames) { return static_cast<std::size_t>(frames); }

    /// A trip on the ground, with that crew aboard, in the middle of the surface and facing up.
    void land(int crew) {
        // Storage, upgrades and the surface's hazards are turned into the trip's capacity and
        // chances here, so a test sets them before it calls land(). Values that a test wants to
        // force on the trip itself are set afterwards, or this call replaces them.
        PrepareLanderTrip(trip);
        trip.leaving = false;
        CurrentLander = &trip;
        // Clears what an earlier landing in the same test left behind, which is why crew and
        // position follow it.
        Lander = {};
        Lander.crewAboard = crew;
        Lander.position = {kSurfaceWidth / 2, kSurfaceHeight / 2};
    }

    /// A node as the orbit view makes it, of that kind and index, at a place of the large map.
    Element& addNode(NodeKind kind, int index, Point at, Frame* picture) {
        Element* node = AllocElement();
        EXPECT_NE(node, nullptr);
        // The high byte holds the index plus one and the low byte the kind: index 2 gives 768 plus
        // the kind. The index is the one that tests later hand to IsNodeRetrieved, so nodes of one
        // kind need different indices.
        node->life = static_cast<std::uint16_t>((index + 1) * 256 + static_cast<int>(kind));
        node->side = kSurfaceSide;
        node->next.position = at;
        node->prim().kind = PrimKind::Stamp;
        node->prim().frame = picture;
        AppendLink(ElementQueue, *node);
        return *node;
    }

    Element& addCreature(int kind, int index, Point at) {
        // A reference to the slot, so that a picture loaded below stays in the visit. Indices 0
        // and 3 share a slot, and the later creature takes the picture already there, whatever its
        // kind.
        Frame*& frames =
            visit.surfaceObjects[Slot(SurfaceObjectFrames::Creature1) + static_cast<std::size_t>(index % 3)];
        if (!frames)
            frames = LoadLifeImage(kind);
        Element& creature = addNode(NodeKind::Life, index, at, frames);
        // The kind shares this byte with the kCreatureAware bit, which tests set with |=. Once the
        // creature is stunned, the byte holds its canister's value instead.
        creature.massPoints = static_cast<std::uint8_t>(kind);
        creature.hitPoints = static_cast<std::uint16_t>(CreatureKindTable[static_cast<std::size_t>(kind)].hitPoints());
        creature.turnCounter = 0x44;
        creature.elem_preprocess = SurfaceObjectPreprocess;
        return creature;
    }

    Element& addDeposit(int elementId, int amount, int index, Point at) {
        Element& deposit = addNode(NodeKind::Mineral, index, at, Frame_AtIndex(MiscDataFrame, 11));
        // For a mineral, turnCounter carries the element and massPoints the amount; each must fit
        // in a byte.
        deposit.turnCounter = static_cast<std::uint8_t>(elementId);
        deposit.massPoints = static_cast<std::uint8_t>(amount);
        return deposit;
    }

    // Passes no movement, so the lander stays where it is while everything on the surface runs its
    // frames.
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            MovePlanetSideView({}, 0);
    }

    // Nodes made by addNode do not get kTripMade, so a count of 0 after a trip means that the
    // trip's own objects are gone, even where deposits and creatures remain.
    static int CountTripObjects() {
        int count = 0;
        for (const Element& element : ElementQueue)
            count += element.flags.has(kTripMade) ? 1 : 0;
        return count;
    }

    /// With VANTREL_PICTURES naming a folder, the screen goes there as a PNG file, for a person to look at.
    static void WritePicture(const std::string& name) {
        const char* folder = std::getenv("VANTREL_PICTURES");
        if (folder) {
            EXPECT_TRUE(WritePngFile(std::string{folder} + "/" + name + ".png", Picture(), ScreenWidth, 2));
        }
    }

    SystemVisit visit;
    PlanetRecord planet;
    LanderState trip;
};
