#pragma once

// The game holds a frame set by one of its frames and a string table or a sound bank by one of its entries.

struct Frame;
struct StringEntry;

// These give null when the key is missing or does not load.
Frame* LoadFirstFrame(const char* key);
StringEntry* LoadFirstString(const char* key);
StringEntry* LoadFirstSound(const char* key);

// These free the whole set or table and null the handle. They accept a null handle.
void FreeFrames(Frame*& frame);
void FreeStrings(StringEntry*& entry);
void FreeSounds(StringEntry*& entry);

/// The text of the entry at that index of the same table. Empty when there is none, and never null.
const char* TextAt(const StringEntry* table, int index);
