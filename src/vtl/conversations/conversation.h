#pragma once

#include <cstdint>

// The one way into a talk: with an alien, the starbase commander or another speaker. Scripts, sites and the
// encounter table name a talk by these numbers.

enum ConversationId : int {
    CONV_PEMBRIK = 0,
    CONV_SYLLOX = 1,
    CONV_COMMANDER = 2,
    CONV_YIB = 3,
    CONV_WELLIBO = 4,
    CONV_GARNUK = 5,
    CONV_KRELLIM = 6,
    CONV_DABRONE = 7,
    CONV_EMROKAI = 8,
    CONV_BRANNOC = 9,
    CONV_JEEL = 10,
    CONV_CORRASK = 11,
    CONV_TABRISK = 12,
    CONV_KAPRETH = 13,
    CONV_ZUVENNE = 14,
    CONV_RESHPA = 15,
    CONV_VASPEEN_PROBE = 16,
    CONV_TIZZEK = 17,
    CONV_VELGOR = 18,
    CONV_HIMBALO = 19,
    CONV_OLVASTI = 20,
    CONV_NEXARI = 21,
    CONV_TALKINGPET = 22,
    CONV_VASPEEN_HOME = 23,
    CONV_VELGOR_DRONE = 24,
    CONV_CORRASK_REBEL = 25,
    CONV_NONE = 26,
};

inline constexpr int kConversationCount = 27;

/// Runs the talk with that id: the red-alert screen where it comes first, the comm screen, and the encounter battle
/// when the talk ends in one; 1 when that battle was fought. Runs on the game thread.
std::uint16_t OpenConversation(ConversationId id);

/// The game thread's way into an encounter: picks the talk from what was met and settles the outcome afterwards.
void ConverseWithEncounter();

/// Stands in for every talk while set: OpenConversation calls it and does nothing else. The callers' tests use it
/// to see which talk was asked for; null restores the talks.
using ConversationOverride = void (*)(ConversationId id);
void SetConversationOverride(ConversationOverride override);
