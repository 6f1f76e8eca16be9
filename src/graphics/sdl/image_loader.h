#pragma once

struct SDL_RWops;
struct SDL_Surface;
struct vfo_Dir;
struct vfo_Stream;

/// Decodes an image file into a new surface of the file's own pixel format. On failure it logs nothing and returns
/// null, with the reason in SDL_GetError().
SDL_Surface* PGX_LoadImageFile(vfo_Dir* dir, const char* path);

/// Wraps an open stream for SDL. Closing the adapter closes the stream and frees both.
SDL_RWops* RWops_FromVfoStream(vfo_Stream* stream);
