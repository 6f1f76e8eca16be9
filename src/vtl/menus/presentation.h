#pragma once

// Slide shows and videos. Cancel and the abort flag end them at any point. All are called without GraphicsMutex.

struct LegacyVideoDescriptor;
struct StringEntry;

/// Plays the script or the video of that resource key. False when the key is neither or does not load.
bool RunPresentation(const char* key);

/// Runs a script, which has one command in each entry, and then lets the music die away. False for null.
bool RunPresentationScript(const StringEntry* script);

/// False when the video does not load.
bool PlayVideoPresentation(const LegacyVideoDescriptor* descriptor);
