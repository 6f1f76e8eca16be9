#pragma once

// The special devices the flagship carries: which it owns, by the story's state, and what using one does where the
// flagship is. The devices item of the flight, system and orbit menus lists them (DoDeviceMenu). Game thread.

#include <array>
#include <cstdint>
#include <span>

/// Devices are numbered 0..27; their names are game strings from DeviceNameBase on, their pictures frames of
/// "graphics.miscdata" from kFirstDevicePicture on.
inline constexpr int kDeviceCount = 28;
inline constexpr int kFirstDevicePicture = 77;

/// The devices, in the order of the list.
enum class Device : std::uint8_t {
    Wayspinner = 0, ///< Opens a portal into quasispace, for fuel.
    TalkingPet = 1,
    BrannocBomb = 2,
    SunDevice = 3,
    BellOfTerms = 4, ///< The three voices 4, 5 and 6 are each fitted into the Peltrane when used.
    Vandrope = 5,
    Spindle = 6,
    Peltrane = 7, ///< 7..10: the Peltrane with none to all three voices fitted.
    Maidens = 11,
    TizzekCaster = 12, ///< The two casters speak far, as UseContactDevice says.
    NaddrinCaster = 13,
    UmbrithDevice = 17,
    FirstEggCase = 18, ///< Three egg cases, 18..20.
    OlvastiVaultKey = 21,
    TallyHound = 22,
    ShieldCoil = 24,
    BellmastersWrit = 25,
    QuietBell = 26,
    LunarStrongbox = 27,
};

/// What became of the use of a device.
enum class DeviceUse : std::uint8_t {
    Nothing = 0,     ///< Refused: the menu plays the refusal and stays open.
    Used = 1,        ///< The menu confirms it and closes.
    UsedQuietly = 2, ///< Closes without the confirmation, which the device played itself.
};

/// Writes the owned devices in ascending order, as many as fit, and gives how many it wrote.
int ListOwnedDevices(std::span<std::uint8_t> ids);

/// Runs the device list from a menu. True when the calling menu should redraw and go on; false when no device is
/// owned, or the game is lost or aborted, or a device opened a portal or requested an encounter.
bool DoDeviceMenu();

/// Uses the device where the flagship is. The caller holds GraphicsMutex; waits are made with it released.
DeviceUse UseDevice(int id);

/// The far-speaking of the two casters: a trader called in hyperspace, a talk with the sleeping Syllox from the orbit
/// of their world, or with the Zuvenne at their shrine or wherever they fly. False when nobody answers.
bool UseContactDevice();

/// The list the menu shows: the owned devices, how many, and the first of the five rows shown.
struct DeviceList {
    std::array<std::uint8_t, kDeviceCount> ids{};
    std::uint16_t count = 0;
    std::uint16_t top = 0;
};

/// Drawing of the list in the status column. The caller holds GraphicsMutex.
void DrawDeviceList(const DeviceList& list);
void DrawDeviceRow(int row, int id, bool highlighted);
/// Redraws what changed from the old highlighted index to the new: an old index past the list draws it whole.
void DrawDeviceSelection(const DeviceList& list, int oldIndex, int newIndex);

/// The input loop's record of the device list: the highlighted index, and the list.
struct DeviceMenuState {
    bool (*inputFunc)(DeviceMenuState& state) = nullptr;
    bool started = false;
    std::uint16_t current = 0;
    DeviceList* list = nullptr;
};

/// One pass of the list: cancel leaves, select uses the highlighted device and leaves unless it was refused, the
/// arrows and pages move the highlight. False when the list ends.
bool DeviceMenuInput(DeviceMenuState& state);
