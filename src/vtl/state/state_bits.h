#pragma once

#include <array>
#include <cstdint>

/// The story so far, as 1240 bits that saved games store verbatim. Bit n is bit n % 8 of byte n / 8.
using GameStateBits = std::array<std::uint8_t, 155>;

/// A run of at most eight game-state bits. Game code names a field and never gives bit numbers.
struct StateField {
    int first;
    int last = first;
};

/// Every field that has a meaning, in the order of its bits.
namespace State {
inline constexpr StateField GarnukRecruited{12};   ///< Until then the Garnuk fly their old, slow scout.
inline constexpr StateField PortalOpen{41};        ///< The natural portal of hyperspace is growing.
inline constexpr StateField SpaceLayer{42, 43};    ///< See InQuasispace.
inline constexpr StateField PortalSize{44, 47};    ///< 0 to 9.
inline constexpr StateField CreditLow{411, 418};   ///< The trade credit, low byte,
inline constexpr StateField CreditHigh{419, 426};  ///< and high byte.
inline constexpr StateField ZuvenneAmbush{484};    ///< The Zuvenne ship met at the starbase cannot cloak.
inline constexpr StateField AllianceFounded{485};  ///< The starbase has joined; ships may retreat from then on.
inline constexpr StateField NexariTriumphant{497}; ///< The game ends with their closing conversation.
inline constexpr StateField BombIntact{532};       ///< Cleared when the bomb is set off aboard.
inline constexpr StateField BombAboard{533};
inline constexpr StateField TalkSite{570, 577};      ///< Where a conversation takes place; see kStarbaseSite.
inline constexpr StateField FlagshipRefit{657, 658}; ///< See kRefitUnderWay and kRefitDone.
inline constexpr StateField BombArmed{1060};         ///< The flagship can destroy the station and nobody may retreat.
} // namespace State

inline constexpr int kStarbaseSite = 0xFF;
inline constexpr int kRefitUnderWay = 2; ///< The flagship is taken to the starbase.
inline constexpr int kRefitDone = 3;

int GetState(StateField field);

/// Bits of `value` that do not fit the field are dropped.
void SetState(StateField field, int value);

bool InQuasispace();

/// Grows the natural portal by a step while it is open, and shrinks it otherwise. Once for each frame of flight.
void StepHyperspaceCounter();

/// The accessors beneath the named ones. A range has at most eight bits and may cross one byte boundary.
std::uint8_t ReadStateBits(int first, int last);
void WriteStateBits(int first, int last, std::uint8_t value);

/// A 32-bit value in four consecutive 8-bit fields, lowest byte first.
std::uint32_t ReadState32(int first);
void WriteState32(int first, std::uint32_t value);
