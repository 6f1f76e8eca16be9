#pragma once

#include <cstdint>

#include "sound/music.h"

struct CombatShip;

enum class BattleMusicUse : std::uint8_t { Load, Play };

/// The music of this battle or flight, which is loaded on first use.
MusicRef BattleMusicHandle(BattleMusicUse use);
void FreeBattleMusic();

void StartVictoryDitty(const CombatShip& ship);
void StopVictoryDitty();
bool VictoryDittyStillPlaying();
