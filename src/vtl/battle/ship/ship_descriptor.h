#pragma once

// What a ship module says about its ship. Each ship in battle has a copy of its own, which it may change.

#include <any>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "support/flags.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/ship/ship_id.h"

struct EvaluatedObjects;
struct Music;
struct StringEntry;

/// Mostly what opposing computer pilots need to know. Modules may change them during a battle.
enum class ShipInfoFlag : std::uint16_t {
    HomingWeapon = 0x4,    ///< The common pilot never fires it.
    HomingSpecial = 0x8,   ///< Elements that show the special frames home.
    PointDefence = 0x10,   ///< Can shoot small craft down.
    OrbitalDefence = 0x20, ///< Defenders circle it now.
    ShieldSpecial = 0x40,
    ImmediateWeapon = 0x80, ///< The weapon hits at once, or the ship is the weapon.
    NoCrewTransfer = 0x100, ///< Neither gives off nor picks up crew pods.
    FiresForward = 0x200,
    FiresRight = 0x400,
    FiresAft = 0x800,
    FiresLeft = 0x1000,
    AvoidChase = 0x2000,    ///< Dangerous to follow.
    CaptainAboard = 0x4000, ///< The crew includes the player, and is shown as a number too.
};
using ShipInfoFlags = Flags<ShipInfoFlag>;

/// By quarter turns clockwise from the facing.
inline constexpr std::array kFiringDirections{ShipInfoFlag::FiresForward, ShipInfoFlag::FiresRight,
                                              ShipInfoFlag::FiresAft, ShipInfoFlag::FiresLeft};

// Entries of a ship's text table.
inline constexpr int kShipClassText = 1;
inline constexpr int kShipNameText = 2;

// Entries of a ship's sound bank. Further ones are the module's own.
inline constexpr int kWeaponSound = 0;
inline constexpr int kSpecialSound = 1;

struct ShipInfo {
    ShipInfoFlags flags{};
    std::uint16_t cost = 0;
    std::uint16_t crew = 0; ///< In battle, changed through ChangeShipCrew.
    std::uint16_t maxCrew = 0;
    std::uint8_t energy = 0; ///< In battle, changed through ChangeShipEnergy.
    std::uint8_t maxEnergy = 0;
    const char* stringsKey = nullptr;
    const char* iconsKey = nullptr;
    const char* skirvaneIconsKey = nullptr;

    StringEntry* strings = nullptr;
    Frame* icons = nullptr; ///< Frame 1 is the silhouette of the status panel.
    Frame* skirvaneIcon = nullptr;
};

/// A wait is the number of frames between two steps.
struct ShipCharacteristics {
    std::uint16_t maxThrust = 0; ///< The top speed.
    std::uint16_t thrustIncrement = 0;
    std::int8_t energyRegeneration = 0;
    std::uint8_t weaponEnergyCost = 0;
    std::uint8_t specialEnergyCost = 0;
    std::uint8_t energyWait = 0;
    std::uint8_t turnWait = 0;
    std::uint8_t thrustWait = 0;
    std::uint8_t weaponWait = 0;
    std::uint8_t specialWait = 0;
    std::uint16_t mass = 0;

    bool reachesTopSpeedAtOnce() const { return thrustIncrement == maxThrust; }
    friend bool operator==(const ShipCharacteristics&, const ShipCharacteristics&) = default;
};

/// The unlinked elements of one shot: `return {CreateMissileElement(spec)};`. Nulls stand for those that a full pool
/// lost.
class Salvo {
public:
    static constexpr int kCapacity = 6;

    Salvo() = default;
    Salvo(std::initializer_list<Element*> elements);

    /// A full salvo releases the element instead.
    void add(Element* element);

    bool empty() const { return count == 0; }
    Element* const* begin() const { return shots.data(); }
    Element* const* end() const { return shots.data() + count; }

private:
    std::array<Element*, kCapacity> shots{};
    std::size_t count = 0;
};

struct ShipDescriptor;

/// Any of them may be null.
struct ShipCallbacks {
    /// The computer pilot; sets the ship's inputBits. It gets a copy of the ship's element, to move as it likes.
    void (*ship_ai)(Element& self, EvaluatedObjects& objects) = nullptr;
    /// The ship leaves the battle for good.
    void (*ship_uninit)(ShipDescriptor& descriptor) = nullptr;
    /// Before turning and thrust, and once, with Appearing set, as the ship enters.
    ElementCallback ship_preprocess = nullptr;
    /// After the weapon has fired.
    ElementCallback ship_postprocess = nullptr;
    /// Only builds: the pilots also call it, for a copy of the element, to try shots that are never fired.
    Salvo (*ship_spawn_weapon)(Element& ship) = nullptr;
};

/// The first frame of each of the captain's motions, set as the captain window is drawn.
struct CaptainPanelState {
    Frame* turn = nullptr;
    Frame* thrust = nullptr;
    Frame* weapon = nullptr;
    Frame* special = nullptr;
};

struct ShipDescriptor {
    static constexpr std::uint16_t kNoFleet = 0xFFFF;

    // What the module's init gives. A null key means that the ship has no such thing.
    ShipInfo info{};
    std::uint16_t fleetStrength = 0;
    std::int16_t homeX = 0;
    std::int16_t homeY = 0;
    ShipCharacteristics characteristics{};
    std::uint16_t weaponRange = 0; ///< How far the pilots take the weapon to reach, in world units.
    SizedImagesKey shipFramesKey{};
    SizedImagesKey weaponFramesKey{};
    SizedImagesKey specialFramesKey{};
    const char* captainKey = nullptr;
    const char* dittyKey = nullptr;
    const char* soundsKey = nullptr;
    ShipCallbacks callbacks{};
    /// The module's own state, of a type of its own; it is freed with the descriptor. Reach it through moduleState.
    std::any moduleData{};

    // Loaded for a battle.
    SizedImages shipFrames{};
    SizedImages weaponFrames{};
    SizedImages specialFrames{};
    Frame* captainFrame = nullptr;
    CaptainPanelState captainPanel{};
    Music* ditty = nullptr;
    StringEntry* sounds = nullptr; ///< The entry that firing plays; a module may point it at another of the bank.

    std::uint16_t maneuverability = 0; ///< The pilots compute it whenever they find it 0.
    /// The element that will bring the ship back after its death, while there is one. The module clears it as that
    /// element goes.
    Element* rebirthWatcher = nullptr;

    /// moduleData, which is first made a `State{}` unless it holds one.
    template <class State>
    State& moduleState() {
        State* state = std::any_cast<State>(&moduleData);
        return state ? *state : moduleData.emplace<State>();
    }

    /// That entry of the bank, wherever `sounds` points.
    StringEntry* sound(int entry) const;
};

enum class ShipLoad : std::uint8_t {
    InfoOnly, ///< The texts and icons.
    ForBattle ///< Also the pictures, the captain, the ditty and the sounds.
};

/// A fresh copy, or null when the ship is unknown or something that it needs in battle is missing.
ShipDescriptor* ShipDescriptorLoad(ShipId id, ShipLoad load);

enum class ShipFree : std::uint8_t {
    Everything,
    KeepInfo ///< The caller has copied `info`, and frees its texts and icons with FreeShipInfo.
};

/// Accepts null.
void ShipDescriptorFree(ShipDescriptor* descriptor, ShipFree what);

/// Frees the texts and icons, and nulls their pointers.
void FreeShipInfo(ShipInfo& info);
