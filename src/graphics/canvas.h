#pragma once

// Every operation on the pixels of a canvas. Canvases have no lock: the screens belong to the main thread, and an
// image's canvases to whoever holds its lock. Failing to create a canvas ends the process; any other failure logs a
// warning and leaves the target as it was. None of this needs an open display.

#include "graphics/color.h"
#include "graphics/draw_mode.h"
#include "graphics/geometry.h"

struct ColorMap;
struct Glyph;
struct PGX_Image;
struct SDL_Surface;
struct vfo_Dir;

using PGX_Canvas = SDL_Surface;

struct CanvasFormat {
    int bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;

    friend bool operator==(const CanvasFormat&, const CanvasFormat&) = default;
};

/// The colour-key index of a canvas without keying.
constexpr int kNoColorKey = -1;

enum class Transfer : uint8_t { Read, Write };

// Formats

/// Takes the formats of new canvases from these two, which it does not keep. The display driver calls it after each
/// mode set, so that other threads never look at a surface that the next mode set frees.
void PGX_DrawCanvas_SetReferenceFormats(const PGX_Canvas* screen, const PGX_Canvas* internal);

/// The format of the screens. Any thread may ask.
CanvasFormat PGX_DrawCanvas_GetScreenFormat();

/// The format of canvases with an alpha channel. Any thread may ask.
CanvasFormat PGX_DrawCanvas_GetInternalFormat();

CanvasFormat PGX_DrawCanvas_GetFormat(const PGX_Canvas* canvas);
bool PGX_DrawCanvas_IsPaletted(const PGX_Canvas* canvas);
Extent PGX_DrawCanvas_GetExtent(const PGX_Canvas* canvas);

// Creating and deleting

PGX_Canvas* PGX_DrawCanvas_New(int width, int height, bool withAlpha);
PGX_Canvas* PGX_DrawCanvas_New_ForScreen(int width, int height, bool withAlpha);

/// A canvas of that size with the source's format, palette and colour key.
PGX_Canvas* PGX_DrawCanvas_New_Like(const PGX_Canvas* source, int width, int height);

/// A canvas for scaled copies of the source. The previous one (or null) is reused when it suits, and else freed.
PGX_Canvas* PGX_DrawCanvas_New_ScaleTarget(const PGX_Canvas* source, PGX_Canvas* previous, ScaleMethod method,
                                           ScaleMethod previousMethod);
PGX_Canvas* PGX_DrawCanvas_New_RotationTarget(const PGX_Canvas* source, int degrees);

/// Null when the file is missing or no usable image; PGX_DrawCanvas_GetError then says why.
PGX_Canvas* PGX_DrawCanvas_LoadFromFile(vfo_Dir* directory, const char* path);
const char* PGX_DrawCanvas_GetError();

/// Takes over the canvas and returns it, or its replacement in the display's format.
PGX_Canvas* PGX_DrawCanvas_ConvertToDisplay(PGX_Canvas* canvas);
void PGX_DrawCanvas_Delete(PGX_Canvas* canvas);

// Transparency

int PGX_DrawCanvas_GetTransparentIndex(const PGX_Canvas* canvas);

/// A negative index switches keying off.
void PGX_DrawCanvas_SetTransparentIndex(PGX_Canvas* canvas, int index, bool runLength);

/// False unless the canvas is true-colour and keyed.
bool PGX_DrawCanvas_GetTransparentColor(const PGX_Canvas* canvas, Color& out);
void PGX_DrawCanvas_SetTransparentColor(PGX_Canvas* canvas, Color color, bool runLength);
void PGX_DrawCanvas_CopyTransparency(const PGX_Canvas* source, PGX_Canvas* target);

// Pixels

void PGX_DrawCanvas_Lock(PGX_Canvas* canvas);
void PGX_DrawCanvas_Unlock(PGX_Canvas* canvas);

/// The address of a row of a locked canvas.
void* PGX_DrawCanvas_GetLine(PGX_Canvas* canvas, int row);

/// kTransparent outside the canvas.
Color PGX_DrawCanvas_GetPixel(PGX_Canvas* canvas, int x, int y);

/// Copies between the canvas's top-left corner and a buffer of width x height entries, as far as both reach.
bool PGX_DrawCanvas_TransferColors(PGX_Canvas* canvas, Color* buffer, int width, int height, Transfer direction);

/// The same for the indexes of a paletted canvas.
bool PGX_DrawCanvas_TransferIndexes(PGX_Canvas* canvas, Transfer direction, uint8_t* buffer, int width, int height);

/// One byte a pixel: its alpha, or its brightness where the canvas has no alpha channel.
bool PGX_DrawCanvas_GetIntensities(PGX_Canvas* canvas, uint8_t* buffer, int rowStride);

/// Whether a pixel of the rect is opaque in both canvases, with their corners at the two points.
/// The rect lies within both.
bool PGX_DrawCanvas_Intersect(PGX_Canvas* a, Point atA, PGX_Canvas* b, Point atB, const Rect& rect);

// Drawing

/// Null lifts the clip.
void PGX_DrawCanvas_SetClipRect(PGX_Canvas* canvas, const Rect* rect);

void PGX_DrawCanvas_Line(int x1, int y1, int x2, int y2, Color color, DrawMode mode, PGX_Canvas* canvas);
void PGX_DrawCanvas_Rect(const Rect& rect, Color color, DrawMode mode, PGX_Canvas* canvas);

/// A null rect means the whole source.
void PGX_DrawCanvas_Blit(PGX_Canvas* source, const Rect* rect, PGX_Canvas* target, Point at, DrawMode mode);
void PGX_DrawCanvas_CopyRect(PGX_Canvas* source, const Rect& rect, PGX_Canvas* target, Point at);

/// Gives the target the source's shape in one colour, which is a pixel value of the target's format.
/// False when the source has no shape (neither alpha nor a key) or either is not a 32-bit canvas.
bool PGX_DrawCanvas_Fill(PGX_Canvas* source, uint32_t pixel, PGX_Canvas* target);

// These three take the image's lock, put its hot spot (or the glyph's) at x, y, and return the area they covered.

/// Releases the colour map, which may be null.
Rect PGX_DrawCanvas_Image(PGX_Image* image, int x, int y, int scale, ScaleMethod method, ColorMap* colorMap,
                          DrawMode mode, PGX_Canvas* canvas);
Rect PGX_DrawCanvas_FilledImage(PGX_Image* image, int x, int y, int scale, ScaleMethod method, Color color,
                                DrawMode mode, PGX_Canvas* canvas);
Rect PGX_DrawCanvas_FontChar(const Glyph* glyph, PGX_Image* backing, int x, int y, DrawMode mode, PGX_Canvas* canvas);

// Scaling and rotation

struct ScaledGeometry {
    Extent size;
    Point hotSpot;
};

/// The mipmap may be null.
ScaledGeometry PGX_DrawCanvas_ScaledGeometry(const PGX_Canvas* source, Point hotSpot, const PGX_Canvas* mipmap,
                                             Point mipmapHotSpot, int scale, ScaleMethod method);

// The rescalers draw into the target's top-left corner and return what they drew: an empty size when they failed.
// A scale below 1 stretches the source over the whole target.

ScaledGeometry PGX_DrawCanvas_Rescale_Nearest(PGX_Canvas* source, PGX_Canvas* target, int scale, Point hotSpot);
ScaledGeometry PGX_DrawCanvas_Rescale_Bilinear(PGX_Canvas* source, PGX_Canvas* target, int scale, Point hotSpot);
ScaledGeometry PGX_DrawCanvas_Rescale_Trilinear(PGX_Canvas* source, PGX_Canvas* mipmap, PGX_Canvas* target, int scale,
                                                Point hotSpot, Point mipmapHotSpot);

Extent PGX_DrawCanvas_RotatedExtent(const PGX_Canvas* canvas, int degrees);
void PGX_DrawCanvas_Rotate(PGX_Canvas* source, PGX_Canvas* target, int degrees, Extent size);
