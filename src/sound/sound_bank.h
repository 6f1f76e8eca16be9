#pragma once

struct StreamSample;
struct StringEntry;
struct StringTable;

/// Fully decoded sound effects, one an entry. Reach them with StringTable_First and StringEntry_AtIndex, and hand an
/// entry to PlayChannel.
using SoundBank = StringTable;

/// The bank of a "SNDRES" key, or null. The caller owns it.
SoundBank* GetSoundBankResource(const char* key);

/// Stops the channels that play the bank's sounds and frees it. False for null.
bool FreeSoundBank(SoundBank* bank);

/// The sample behind an entry of a bank; null for null.
StreamSample* SoundBank_Sample(const StringEntry* sound);
