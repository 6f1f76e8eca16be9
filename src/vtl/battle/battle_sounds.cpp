/*
 * Collects sound requests in a fixed array until FlushBattleSounds hands them to PlayBattleSound,
 * which picks a channel and records its use. Two small tables remember the last sound of each
 * battle channel and the order of use. Sources are held as bare pointers, in the queue as on the
 * channels, so an entry is good for no longer than its element.
 */
#include "vtl/battle/battle_sounds.h"

#include <algorithm>
#include <array>
#include <span>

#include "resources/string_table.h"
#include "support/log.h"
#include "support/options.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/content_handles.h"
#include "vtl/game_sound.h"

namespace {

constexpr const char* kBattleSoundsKey = "sounds.battle";

struct SoundRequest {
    const StringEntry* sound = nullptr;
    Element* source = nullptr;
};

std::array<SoundRequest, 8> Requests;
std::size_t RequestCount = 0;

constexpr std::array kBattleChannels{1, 2, 3, 4};

/// The one used longest ago comes first.
std::array ChannelsByUse = kBattleChannels;
/// Only ever compared, so it may outlive its bank.
std::array<const StringEntry*, kEffectChannelCount> LastSoundOnChannel{};

int ChooseChannel(const StringEntry* sound) {
    // A sound goes back to its own channel even while it is still playing there, so repeats do not
    // crowd out the other sounds.
    for (const int channel : kBattleChannels)
        if (LastSoundOnChannel[channel] == sound)
            return channel;
    for (const int channel : kBattleChannels)
        if (!ChannelPlaying(channel))
            return channel;
    return ChannelsByUse.front();
}

} // namespace

bool LoadBattleSoundBank() {
    FreeBattleSoundBank();
    BattleSoundBank = LoadFirstSound(kBattleSoundsKey);
    if (!BattleSoundBank)
        LogPrint(LogLevel::Error, "Could not load the sounds '%s'.", kBattleSoundsKey);
    return BattleSoundBank != nullptr;
}

void FreeBattleSoundBank() {
    FreeSounds(BattleSoundBank);
}

StringEntry* SharedBattleSound(BattleSound sound) {
    return StringEntry_AtIndex(BattleSoundBank, static_cast<int>(sound));
}

void QueueBattleSound(const StringEntry* sound, Element* source) {
    if (RequestCount < Requests.size())
        Requests[RequestCount++] = {sound, source};
}

void QueueShipSound(const CombatShip& ship, int entry, Element* source) {
    QueueBattleSound(ship.descriptor->sound(entry), source);
}

void QueueHitSound(int damage, Element& source) {
    // Two points of damage make one step: 0 or 1 gives entry 2, 6 gives 2 + 3 = 5, and anything
    // harder is held at 5.
    const int entry = static_cast<int>(BattleSound::LightestHit) + damage / 2;
    QueueBattleSound(StringEntry_AtIndex(BattleSoundBank, std::min(entry, static_cast<int>(BattleSound::HeaviestHit))),
                     &source);
}

void MuteBattleSoundQueue() {
    Requests.fill({});
    // A full count makes QueueBattleSound drop whatever follows. The next flush runs through eight
    // empty requests, which PlayBattleSound ignores for their null sound, and its reset to 0 ends
    // the muting.
    RequestCount = Requests.size();
}

void FlushBattleSounds() {
    for (const SoundRequest& request : std::span{Requests}.first(RequestCount))
        PlayBattleSound(request.sound, SoundPositionOf(request.source), request.source, kEffectPriority);
    RequestCount = 0;
}

void PlayBattleSound(const StringEntry* sound, SoundPosition position, Element* source, int priority) {
    if (!sound)
        return;
    const int channel = ChooseChannel(sound);
    LastSoundOnChannel[channel] = sound;
    const auto used = std::ranges::find(ChannelsByUse, channel);
    // Moves the channel to the back and keeps the order of the rest: using 2 turns 1, 2, 3, 4 into
    // 1, 3, 4, 2.
    std::rotate(used, used + 1, ChannelsByUse.end());
    PlayGameSound(sound, channel, position, source, priority);
}

SoundPosition SoundPositionOf(const Element* source) {
    if (!source)
        return NoSoundPosition();
    const Point point = source->prim().point;
    // Counted from the middle of the play area, so that an element drawn there gets 0, 0.
    return {.positional = true, .x = point.x - kPlayArea.width / 2, .y = point.y - kPlayArea.height / 2};
}

void UpdatePositionalSounds() {
    for (int channel = 0; channel < kEffectChannelCount; ++channel) {
        const auto* source = static_cast<const Element*>(GetChannelObject(channel));
        if (source && ChannelPlaying(channel))
            SetChannelPosition(channel, SoundPositionOf(source));
    }
}

void ForgetSoundElement(const Element& element) {
    if (!opt_positionalsfx)
        return;
    for (int channel = 0; channel < kEffectChannelCount; ++channel)
        if (GetChannelObject(channel) == &element)
            SetChannelObject(channel, nullptr);
    // The request itself stays queued and is played without a position.
    for (SoundRequest& request : Requests)
        if (request.source == &element)
            request.source = nullptr;
}
