#pragma once

// Sounds asked for while the elements are processed are played once the frame is drawn, each from the place of its
// element. They share the effect channels that the menus leave free.

#include "sound/effects.h"
#include "vtl/battle/engine/element.h"

/// The first entry of the sounds that all ships share. Whoever starts a battle loads it.
inline StringEntry* BattleSoundBank = nullptr;

/// Logs and gives false when the bank is missing; battles then go without.
bool LoadBattleSoundBank();
void FreeBattleSoundBank();

enum class BattleSound : std::uint8_t { CrewPickup, ShipExplosion, LightestHit, HeaviestHit = 5 };

StringEntry* SharedBattleSound(BattleSound sound);

/// A frame takes eight requests and drops the rest. Without an element the sound comes from nowhere in particular.
void QueueBattleSound(const StringEntry* sound, Element* source);

/// Queues that entry of the ship's own bank.
void QueueShipSound(const CombatShip& ship, int entry, Element* source);

/// Queues the shared sound of a hit that hard.
void QueueHitSound(int damage, Element& source);

/// Drops this frame's requests, and those still to come.
void MuteBattleSoundQueue();

void FlushBattleSounds();

/// Plays at once: on the channel that last had this sound, or an idle one, or the one used longest ago.
void PlayBattleSound(const StringEntry* sound, SoundPosition position, Element* source, int priority);

SoundPosition SoundPositionOf(const Element* source);

/// Moves the sounds that are playing along with their elements.
void UpdatePositionalSounds();
void ForgetSoundElement(const Element& element);
