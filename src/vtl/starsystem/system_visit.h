#pragma once

// A star system is never stored: each entry rebuilds it from the star's seed into one SystemVisit, which lives as long
// as the exploration of that system. What the player changes there is kept in the state files and the game state.

#include <array>
#include <cstdint>

#include "graphics/color.h"
#include "graphics/geometry.h"

struct Frame;
struct Font;
struct PlanetTypeRow;
struct StringEntry;
struct SystemVisit;

/// A star, a planet or a moon.
struct PlanetRecord {
    std::uint32_t seed = 0;     ///< The packed orbit position at placement: y in the high half, x in the low.
    std::uint8_t type = 0;      ///< A planet type; kShieldedBody marks a shielded one; 254 and 255 artificial bodies.
    std::uint8_t moonCount = 0; ///< Planets 0..4; always 0 for moons. For the star: the planet count.
    std::uint16_t orbitRadius = 0;
    std::int16_t x = 0; ///< The orbit position, relative to the parent.
    std::int16_t y = 0;
    Color orbitColor{};
    std::int16_t nextInDrawOrder = 0;
    Point displayPosition{};        ///< In the system view.
    Frame* frame = nullptr;         ///< Null for a record not in use.
    PlanetRecord* parent = nullptr; ///< The star record for a planet, the planet for a moon, null for the star.
};

inline constexpr std::uint8_t kShieldedBody = 0x80;
inline constexpr std::uint8_t kArtificialBodyWithData = 254;
inline constexpr std::uint8_t kArtificialBody = 255; ///< Has no physical data.
inline constexpr int kMaxPlanets = 16;
inline constexpr int kMaxMoons = 4;

/// The kinds of surface node, also the kinds of scan.
enum class ScanType : std::uint8_t { Mineral = 0, Energy = 1, Life = 2 };
inline constexpr int kScanTypeCount = 3;

/// The physical data and scan state of the body in orbit.
struct SurfaceInfo {
    std::uint8_t starSize = 0;
    std::uint8_t starEnergy = 0;
    std::uint16_t starIntensity = 0;
    std::int16_t axialTilt = 0;
    std::uint16_t tectonics = 0;
    std::uint16_t weather = 0;
    std::uint16_t density = 0;
    std::uint16_t radius = 0;
    std::uint16_t gravity = 0;
    std::int16_t temperature = 0;
    std::uint16_t dayLength = 0;
    std::uint16_t atmosphere = 0;
    std::int16_t lifeChance = 0; ///< Out of 1024; -1 for a gas giant.
    std::uint16_t orbitDistance = 0;
    const PlanetTypeRow* typeRow = nullptr;
    std::array<std::uint32_t, kScanTypeCount> scanSeeds{};      ///< By ScanType.
    std::array<std::uint32_t, kScanTypeCount> retrievedMasks{}; ///< By ScanType; bit n: node n was taken.
};

/// The node that a node generator produced last.
struct NodeRecord {
    std::int16_t x = 0; ///< Surface-map coordinates.
    std::int16_t y = 0;
    std::uint16_t info = 0; ///< Minerals: the deposit's size class in the low byte, the amount in the high.
    std::uint16_t kind = 0; ///< Minerals: the element; life: the creature kind; energy: the generator's value.
};

/// A node generator's "which" that asks for every node.
inline constexpr std::uint16_t kAllNodes = 65535;

/// How a star system is built: one operation for each step. Special systems replace some of the default ones.
struct SystemGeneratorTable {
    bool (*groupsEnter)(SystemVisit& visit);
    bool (*groupsReenter)(SystemVisit& visit);
    bool (*groupsLeave)(SystemVisit& visit);
    bool (*makePlanets)(SystemVisit& visit);
    bool (*makeMoons)(SystemVisit& visit, PlanetRecord& planet);
    bool (*nameBody)(SystemVisit& visit, PlanetRecord& body);
    bool (*orbitContents)(SystemVisit& visit, PlanetRecord& body);
    std::uint16_t (*mineralNodes)(SystemVisit& visit, PlanetRecord& body, std::uint16_t which);
    std::uint16_t (*energyNodes)(SystemVisit& visit, PlanetRecord& body, std::uint16_t which);
    std::uint16_t (*lifeNodes)(SystemVisit& visit, PlanetRecord& body, std::uint16_t which);
    bool (*mineralTaken)(SystemVisit& visit, PlanetRecord& body, std::uint16_t node);
    bool (*energyTaken)(SystemVisit& visit, PlanetRecord& body, std::uint16_t node);
    bool (*lifeTaken)(SystemVisit& visit, PlanetRecord& body, std::uint16_t node);
};

/// The frame sets of the surface objects, released with the orbit view.
enum class SurfaceObjectFrames : std::uint8_t { LifeCanister, SpecialEnergy, Spare, Creature1, Creature2, Creature3 };
inline constexpr int kSurfaceObjectFrameSets = 6;

/// What the orbit view of one body holds; the map image is set exactly while an orbit view is loaded.
struct OrbitViewData {
    Frame* mapImage = nullptr;
    Frame* largeMapImage = nullptr;
    std::int8_t* elevation = nullptr; ///< W' x 75 cells.
    Frame* sphereFrames = nullptr;
    Frame* shieldGlow = nullptr;
    Frame* tintFrame = nullptr;
    Color tintColor{};
    Color* colorArray = nullptr; ///< (W' + 75) x 75.
    Color* scratch = nullptr;    ///< 89 x 89.
    Frame* undimmedGlow = nullptr;
};

/// The input record of the system view: its first word is the frame function of the input loop.
struct SystemVisit {
    bool (*inputFunction)(void* state) = nullptr;
    std::uint32_t viewShown = 0;
    std::int16_t lastTouchedBody = 0; ///< Planet index + 1 in the low byte, moon index + 2 in the high; -1 none.
    PlanetRecord star{};
    std::array<PlanetRecord, kMaxPlanets> planets{}; ///< By increasing orbit radius.
    std::array<PlanetRecord, kMaxMoons> moons{};     ///< Of the planet looked at.
    PlanetRecord* listShown = nullptr;   ///< planets.data() in the outer view, moons.data() in an inner one.
    PlanetRecord* currentBody = nullptr; ///< The planet whose moons show, or the body in orbit.
    std::int16_t firstInDrawOrder = 0;   ///< -1 the star.
    std::int16_t lastInDrawOrder = 0;
    std::uint8_t turnCountdown = 0;
    std::uint8_t turnWait = 0;
    std::uint8_t thrustCountdown = 0;
    std::uint8_t maxSpeed = 0;
    StringEntry* translateEntry = nullptr;
    const std::uint8_t* translateData = nullptr;
    StringEntry* colorEntry = nullptr;
    SurfaceInfo surface{};
    NodeRecord node{};
    StringEntry* report = nullptr;
    Font* reportFont = nullptr;
    Frame* reportFontEffect = nullptr;
    const SystemGeneratorTable* generator = nullptr;
    std::array<Frame*, kSurfaceObjectFrameSets> surfaceObjects{}; ///< By SurfaceObjectFrames.
    OrbitViewData orbit{};
    std::uint32_t orbitRequested = 0; ///< While set, the visit counts as being in orbit.
};

/// The system being explored; null outside one.
inline SystemVisit* CurrentSystem = nullptr;
