#pragma once

// The CRC-32 by which peers tell that their battles agree. Integers go in with the low byte first.

#include <cstdint>

using CrcState = std::uint32_t;

void Crc32_start(CrcState& state);
void Crc32_addByte(CrcState& state, std::uint8_t value);
void Crc32_addU16(CrcState& state, std::uint16_t value);
void Crc32_addU32(CrcState& state, std::uint32_t value);
/// Adds the random generator and every element that is not LocalOnly.
void Crc32_addGameState(CrcState& state);
std::uint32_t Crc32_result(CrcState state);

/// The checksum of the battle as it stands.
std::uint32_t BattleChecksum();
