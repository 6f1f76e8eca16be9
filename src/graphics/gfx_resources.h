#pragma once

// Frame sets and fonts from the content. A missing or damaged file gives a log line and null.
// The caller owns what it gets, and frees it with FrameSet_Delete or Font_Delete.

struct Font;
struct FrameSet;

/// Registers "GFXRES" and "FONTRES".
bool Gfx_RegisterResourceTypes();

/// The data of a graphics resource of either type, detached from the index.
void* LoadGfxResource(const char* key);

/// LoadGfxResource for a key of type "GFXRES"; a key of another type gives null.
FrameSet* LoadFrameSetResource(const char* key);

/// LoadGfxResource for a key of type "FONTRES"; a key of another type gives null.
Font* LoadFontResource(const char* key);

/// Loads an animation list by its path in the content. Null while another load is running.
FrameSet* FrameSet_LoadFile(const char* path);

/// Loads a directory or archive of glyph images by its path in the content. Null while another load is running.
Font* Font_LoadFile(const char* path);
