#pragma once

#include <cstddef>

struct Music;
struct ResFile;
struct StringTable;

inline constexpr const char* kSoundBankResourceType = "SNDRES";
inline constexpr const char* kMusicResourceType = "MUSICRES";

/// Installs both resource types. Sound need not be running yet.
bool RegisterAudioResourceTypes();

// Their loaders, for LoadContentFile. Both log why they give null.

/// A bank file names one sound a line, relative to itself. A line that fails is left out, and later sounds move up.
StringTable* _GetSoundBankData(ResFile* file, std::size_t length);
Music* _GetMusicData(ResFile* file, std::size_t length);
