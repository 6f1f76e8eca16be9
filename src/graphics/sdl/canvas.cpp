// Creating canvases, their formats and transparency, and access to their pixels.

#include "graphics/canvas.h"

#include "graphics/color_map.h"
#include "graphics/display.h"
#include "graphics/sdl/image_check.h"
#include "graphics/sdl/image_loader.h"
#include "graphics/sdl/plotters.h"
#include "graphics/sdl/surface.h"
#include "support/locks.h"
#include "support/log.h"

#include <algorithm>

namespace {

constexpr int kPalettedBits = 8;
constexpr int kTrueColorBits = 32;
// On a little-endian machine these masks put red in the first byte of a pixel in memory and alpha
// in the last.
constexpr CanvasFormat kRgbaBytes{kTrueColorBits, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000};

constexpr CanvasFormat WithoutAlpha(CanvasFormat format) {
    format.alphaMask = 0;
    return format;
}

// Guards the two formats below, which are read through ReadFormat and written by
// PGX_DrawCanvas_SetReferenceFormats. Until that setter runs, the values given here are in force:
// 32 bits for both, with no alpha for the screen.
NamedMutex* const formatLock = Mutex_Create("Canvas formats", kLockClassVideo);
CanvasFormat screenFormat = WithoutAlpha(kRgbaBytes);
CanvasFormat internalFormat = kRgbaBytes;

// The parameter is a reference so that the copy is made by the return statement, while the lock is
// held. Passed by value, the format would be copied before the lock is taken.
CanvasFormat ReadFormat(const CanvasFormat& shared) {
    const MutexGuard guard{formatLock};
    return shared;
}

/// `panic` opens the line that is logged when SDL refuses.
PGX_Canvas* NewCanvas(int width, int height, const CanvasFormat& format, const char* panic = "INTERNAL PANIC: ") {
    // A negative side becomes 0, so a computed width of -3 gives an empty canvas.
    PGX_Canvas* canvas =
        SDL_CreateRGBSurface(SDL_SWSURFACE, std::max(width, 0), std::max(height, 0), format.bitsPerPixel,
                             format.redMask, format.greenMask, format.blueMask, format.alphaMask);
    if (canvas == nullptr)
        LogFatal("%sFailed to create PGX_Canvas: %s", panic, SDL_GetError());
    return canvas;
}

// Gives the target the source's palette and transparency but none of its pixels, and hands the
// target back so that calls can be nested.
PGX_Canvas* CopyLook(const PGX_Canvas& source, PGX_Canvas* target) {
    CopyPalette(source, *target);
    PGX_DrawCanvas_CopyTransparency(&source, target);
    return target;
}

void SetColorKey(PGX_Canvas* canvas, uint32_t key, bool runLength) {
    // The key is a raw pixel value in the canvas's own format. SDL_RLEACCEL lets SDL pack the
    // surface for faster blits; from then on its pixels may be touched only while it is locked.
    SDL_SetColorKey(canvas, SDL_SRCCOLORKEY | (runLength ? SDL_RLEACCEL : 0), key);
    // SDL ignores the key of a surface that it blends.
    if (!PGX_DrawCanvas_IsPaletted(canvas))
        SDL_SetAlpha(canvas, 0, kOpaque);
}

/// Calls visit(x, y) for each pixel that lies both in the canvas, which it locks, and within the size.
template <class Visit>
void ForEachPixel(PGX_Canvas* canvas, int width, int height, Visit visit) {
    // The caller's size may exceed the canvas, and visit still sees only pixels that exist. A size
    // of 0 or less visits nothing.
    const CanvasLock lock{canvas};
    for (int y = 0; y < std::min(height, canvas->h); ++y)
        for (int x = 0; x < std::min(width, canvas->w); ++x)
            visit(x, y);
}

/// Tells the solid pixels of a locked canvas. Without an alpha channel the key counts even when keying is off.
class SolidPixels {
public:
    // One comparison serves both kinds of canvas. With an alpha channel, mask keeps the alpha bits
    // and clear is 0: under an alpha mask of 0xff000000, pixel 0x01ffffff leaves 0x01000000 and is
    // solid. Without one, the mask keeps the whole pixel and clear is the key.
    SolidPixels(const PGX_Canvas& source, Point corner)
        : canvas(source), at(corner), getPixel(PGX_GetPixelFn(source)),
          mask(HasAlpha(source) ? source.format->Amask : UINT32_MAX),
          clear(HasAlpha(source) ? 0 : source.format->colorkey) {}

    // Takes x and y in the space that the corner is given in. With the corner at (10, 5), the
    // position (12, 5) reads pixel (2, 0).
    bool contains(int x, int y) const { return (getPixel(canvas, x - at.x, y - at.y) & mask) != clear; }

private:
    const PGX_Canvas& canvas;
    Point at;
    GetPixelFn getPixel;
    uint32_t mask;
    uint32_t clear;
};

} // namespace

// Takes over the depth and the masks only. A caller that also needs the palette and the key uses
// PGX_DrawCanvas_New_Like.
PGX_Canvas* NewCanvasInFormatOf(const PGX_Canvas& source, int width, int height) {
    return NewCanvas(width, height, PGX_DrawCanvas_GetFormat(&source));
}

// Does nothing unless both canvases have a palette, so callers need not check the formats first.
void CopyPalette(const PGX_Canvas& source, PGX_Canvas& target) {
    const SDL_Palette* palette = source.format->palette;
    if (palette != nullptr && target.format->palette != nullptr)
        SDL_SetColors(&target, palette->colors, 0, palette->ncolors);
}

void PGX_DrawCanvas_SetReferenceFormats(const PGX_Canvas* screen, const PGX_Canvas* internal) {
    const MutexGuard guard{formatLock};
    screenFormat = PGX_DrawCanvas_GetFormat(screen);
    internalFormat = PGX_DrawCanvas_GetFormat(internal);
}

// Callers get a format with more than 8 bits whatever the screen has; a paletted screen is
// answered with kRgbaBytes, which has alpha. The stored format stays as it is, so the warning is
// logged at each such call.
CanvasFormat PGX_DrawCanvas_GetScreenFormat() {
    const CanvasFormat format = ReadFormat(screenFormat);
    if (format.bitsPerPixel > kPalettedBits)
        return format;
    LogPrint(LogLevel::Warning, "PGX_DrawCanvas_GetScreenFormat() WARNING:Paletted display format will be slow");
    return kRgbaBytes;
}

CanvasFormat PGX_DrawCanvas_GetInternalFormat() {
    return ReadFormat(internalFormat);
}

// Palette and colour key are not part of the answer, so two paletted canvases with different
// colours can report the same format.
CanvasFormat PGX_DrawCanvas_GetFormat(const PGX_Canvas* canvas) {
    const SDL_PixelFormat& format = *canvas->format;
    return {format.BitsPerPixel, format.Rmask, format.Gmask, format.Bmask, format.Amask};
}

bool PGX_DrawCanvas_IsPaletted(const PGX_Canvas* canvas) {
    return canvas->format->palette != nullptr;
}

Extent PGX_DrawCanvas_GetExtent(const PGX_Canvas* canvas) {
    return WholeOf(*canvas).extent;
}

// withAlpha keeps the alpha mask of the internal format; it cannot add one that the format lacks.
PGX_Canvas* PGX_DrawCanvas_New(int width, int height, bool withAlpha) {
    const CanvasFormat format = PGX_DrawCanvas_GetInternalFormat();
    return NewCanvas(width, height, withAlpha ? format : WithoutAlpha(format));
}

PGX_Canvas* PGX_DrawCanvas_New_ForScreen(int width, int height, bool withAlpha) {
    // Reads the stored format directly, because a paletted screen is to fall back on the internal
    // format here and not on the one that PGX_DrawCanvas_GetScreenFormat substitutes.
    CanvasFormat format = ReadFormat(screenFormat);
    if (format.bitsPerPixel <= kPalettedBits) {
        LogPrint(LogLevel::Warning, "PGX_DrawCanvas_New_ForScreen() WARNING:Paletted display format will be slow");
        return PGX_DrawCanvas_New(width, height, withAlpha);
    }
    // A screen format often has no alpha mask, as the initial one here has not. A canvas that
    // needs alpha then takes the whole internal format, since a mask from another format could
    // overlap the colour bits.
    if (withAlpha && format.alphaMask == 0)
        format = PGX_DrawCanvas_GetInternalFormat();
    return NewCanvas(width, height, format, "PGX_DrawCanvas_New_ForScreen() INTERNAL PANIC:");
}

PGX_Canvas* PGX_DrawCanvas_New_Like(const PGX_Canvas* source, int width, int height) {
    return CopyLook(*source, NewCanvasInFormatOf(*source, width, height));
}

// Takes ownership of previous, which may be null: it is either returned for reuse or freed, so the
// caller must go on with the result alone. Nearest scaling copies raw pixels and needs a target in
// the source's format, while the smooth methods write 32-bit colours. A canvas is therefore reused
// only between methods of the same kind, and its size is not compared.
PGX_Canvas* PGX_DrawCanvas_New_ScaleTarget(const PGX_Canvas* source, PGX_Canvas* previous, ScaleMethod method,
                                           ScaleMethod previousMethod) {
    const bool nearest = method == ScaleMethod::Nearest;
    // A reused nearest target gets the palette and key again, as the source's may have changed
    // since. A smooth target holds finished colours and needs neither.
    if (previous != nullptr && nearest == (previousMethod == ScaleMethod::Nearest))
        return nearest ? CopyLook(*source, previous) : previous;

    SDL_FreeSurface(previous);
    if (nearest)
        return PGX_DrawCanvas_New_Like(source, source->w, source->h);
    // The extra pixel on each side is for smooth scaling, which rounds the hot spot up and can
    // push the picture over one more pixel. A side of 10 with its hot spot at 11, scaled by
    // 255/256, comes out 11 long.
    if (ReadFormat(screenFormat).bitsPerPixel == kTrueColorBits)
        return PGX_DrawCanvas_New_ForScreen(source->w + 1, source->h + 1, true);
    return PGX_DrawCanvas_New(source->w + 1, source->h + 1, true);
}

// The size comes from PGX_DrawCanvas_RotatedExtent for the same angle, so that the extent which
// PGX_DrawCanvas_Rotate checks will fit.
PGX_Canvas* PGX_DrawCanvas_New_RotationTarget(const PGX_Canvas* source, int degrees) {
    const Extent size = PGX_DrawCanvas_RotatedExtent(source, degrees);
    return CopyLook(*source, NewCanvas(size.width, size.height, PGX_DrawCanvas_GetFormat(source),
                                       "PGX_DrawCanvas_New_RotationTarget() INTERNAL PANIC: "));
}

PGX_Canvas* PGX_DrawCanvas_LoadFromFile(vfo_Dir* directory, const char* path) {
    PGX_Canvas* canvas = PGX_LoadImageFile(directory, path);
    if (canvas == nullptr)
        return nullptr;
    // Worked out before the surface is freed, because the error message below still depends on it.
    const bool tooShallow = canvas->format->BitsPerPixel < kPalettedBits;
    if (tooShallow || canvas->w > kMaxImageSide || canvas->h > kMaxImageSide) {
        SDL_FreeSurface(canvas);
        // Set after the free, so that this is the message PGX_DrawCanvas_GetError finds.
        SDL_SetError(tooShallow ? "unsupported image format (min 8bpp)" : "image too large");
        return nullptr;
    }
    // The decoder counts only the file's colours, but a pixel or a colour map may name any that SDL has room for.
    if (canvas->format->palette != nullptr)
        canvas->format->palette->ncolors = kPaletteSize;
    return canvas;
}

const char* PGX_DrawCanvas_GetError() {
    return SDL_GetError();
}

// Consumes its argument. The caller must replace its pointer with the result, which is the old
// canvas when the conversion fails and otherwise the converted one.
PGX_Canvas* PGX_DrawCanvas_ConvertToDisplay(PGX_Canvas* canvas) {
    PGX_Canvas* converted = PGX_ToDisplayFormat(canvas);
    if (converted == nullptr) {
        LogPrint(LogLevel::Debug, "WARNING: Could not convert sprite-canvas to display format.");
        return canvas;
    }
    // If the converter hands back the surface it was given, freeing it would destroy the result.
    if (converted != canvas)
        SDL_FreeSurface(canvas);
    return converted;
}

void PGX_DrawCanvas_Delete(PGX_Canvas* canvas) {
    if (canvas == nullptr)
        LogPrint(LogLevel::Warning, "INTERNAL PANIC: Attempted to delete a NULL canvas!");
    // SDL_FreeSurface ignores null, so a null canvas costs only the warning.
    SDL_FreeSurface(canvas);
}

// The key is returned as a raw pixel value. On a paletted canvas that is the palette index.
int PGX_DrawCanvas_GetTransparentIndex(const PGX_Canvas* canvas) {
    return IsKeyed(*canvas) ? static_cast<int>(canvas->format->colorkey) : kNoColorKey;
}

void PGX_DrawCanvas_SetTransparentIndex(PGX_Canvas* canvas, int index, bool runLength) {
    // Flags of 0 take the key away altogether; the key value is then ignored.
    if (index < 0)
        SDL_SetColorKey(canvas, 0, 0);
    else
        SetColorKey(canvas, static_cast<uint32_t>(index), runLength);
}

bool PGX_DrawCanvas_GetTransparentColor(const PGX_Canvas* canvas, Color& out) {
    // Paletted canvases are keyed by index and go through PGX_DrawCanvas_GetTransparentIndex. When
    // the result is false, out has not been touched.
    if (PGX_DrawCanvas_IsPaletted(canvas) || !IsKeyed(*canvas))
        return false;
    out = ColorOfPixel(*canvas, canvas->format->colorkey);
    // The key's own alpha bits say nothing about the colour and are normally 0, so the colour is
    // reported as opaque.
    out.a = kOpaque;
    return true;
}

void PGX_DrawCanvas_SetTransparentColor(PGX_Canvas* canvas, Color color, bool runLength) {
    // Keys are stored with their alpha bits clear. PGX_DrawCanvas_Rect counts on this when it
    // clears the alpha bits of a fill in the key colour.
    color.a = 0;
    SetColorKey(canvas, PixelOfColor(*canvas, color), runLength);
}

// An index means the same on both sides when the palettes match. A true-colour key travels as a
// colour instead, because the two formats may give that colour different pixel values. Run-length
// packing is not passed on.
void PGX_DrawCanvas_CopyTransparency(const PGX_Canvas* source, PGX_Canvas* target) {
    if (PGX_DrawCanvas_IsPaletted(source))
        PGX_DrawCanvas_SetTransparentIndex(target, PGX_DrawCanvas_GetTransparentIndex(source), false);
    else if (Color key; PGX_DrawCanvas_GetTransparentColor(source, key))
        PGX_DrawCanvas_SetTransparentColor(target, key, false);
}

void PGX_DrawCanvas_Lock(PGX_Canvas* canvas) {
    SDL_LockSurface(canvas);
}

void PGX_DrawCanvas_Unlock(PGX_Canvas* canvas) {
    SDL_UnlockSurface(canvas);
}

// For a surface that SDL requires to be locked, the pointer is good only between
// PGX_DrawCanvas_Lock and PGX_DrawCanvas_Unlock.
void* PGX_DrawCanvas_GetLine(PGX_Canvas* canvas, int row) {
    return RowOf<uint8_t>(*canvas, row);
}

Color PGX_DrawCanvas_GetPixel(PGX_Canvas* canvas, int x, int y) {
    // Positions off the canvas read as transparent, and are settled before the lock is taken.
    if (x < 0 || y < 0 || x >= canvas->w || y >= canvas->h)
        return kTransparent;
    const CanvasLock lock{canvas};
    return ColorOfPixel(*canvas, PGX_GetPixelFn(*canvas)(*canvas, x, y));
}

// The buffer is laid out by the width passed in, even where the canvas is narrower. With a width
// of 10 and a canvas 8 wide, row 1 starts at entry 10, and entries 8 and 9 are neither read nor
// written.
bool PGX_DrawCanvas_TransferColors(PGX_Canvas* canvas, Color* buffer, int width, int height, Transfer direction) {
    if (canvas == nullptr) {
        LogPrint(LogLevel::Warning, "ERROR: PGX_DrawCanvas_TransferColors passed null canvas");
        return false;
    }
    const GetPixelFn getPixel = PGX_GetPixelFn(*canvas);
    const PutPixelFn putPixel = PGX_PutPixelFn(*canvas);
    ForEachPixel(canvas, width, height, [&](int x, int y) {
        Color& entry = buffer[y * width + x];
        if (direction == Transfer::Write)
            putPixel(*canvas, x, y, PixelOfColor(*canvas, entry));
        else
            entry = ColorOfPixel(*canvas, getPixel(*canvas, x, y));
    });
    return true;
}

bool PGX_DrawCanvas_TransferIndexes(PGX_Canvas* canvas, Transfer direction, uint8_t* buffer, int width, int height) {
    if (canvas == nullptr) {
        LogPrint(LogLevel::Warning, "ERROR: PGX_DrawCanvas_TransferIndexes passed null canvas");
        return false;
    }
    // Indexes are copied as bytes without a look at the colours, which works only with one byte
    // per pixel and a palette.
    if (!PGX_DrawCanvas_IsPaletted(canvas) || canvas->format->BitsPerPixel != kPalettedBits) {
        LogPrint(LogLevel::Warning,
                 "ERROR: PGX_DrawCanvas_TransferIndexes unimplemeted function: not an 8bpp indexed canvas");
        return false;
    }
    ForEachPixel(canvas, width, height, [&](int x, int y) {
        uint8_t& pixel = RowOf<uint8_t>(*canvas, y)[x];
        uint8_t& entry = buffer[y * width + x];
        if (direction == Transfer::Write)
            pixel = entry;
        else
            entry = pixel;
    });
    return true;
}

bool PGX_DrawCanvas_GetIntensities(PGX_Canvas* canvas, uint8_t* buffer, int rowStride) {
    if (buffer == nullptr)
        return false;
    // Weighs green most and blue least. The weights add up to 7, so the result stays within a
    // byte: white gives 1785 / 7 = 255, pure red 510 / 7 = 72.
    const auto brightness = [](Color color) { return static_cast<uint8_t>((2 * color.r + 4 * color.g + color.b) / 7); };
    const GetPixelFn getPixel = PGX_GetPixelFn(*canvas);
    ForEachPixel(canvas, canvas->w, canvas->h, [&](int x, int y) {
        const Color color = ColorOfPixel(*canvas, getPixel(*canvas, x, y));
        // An alpha channel is taken as the intensity itself, whatever the colour. rowStride may be
        // larger than the width, and the bytes between rows are left alone.
        buffer[y * rowStride + x] = HasAlpha(*canvas) ? color.a : brightness(color);
    });
    return true;
}

// rect is in the same space as the two corners, and its right and bottom edges count as inside.
// The search ends at the first position that is solid in both canvases; a rect with no pixels
// gives false.
bool PGX_DrawCanvas_Intersect(PGX_Canvas* a, Point atA, PGX_Canvas* b, Point atB, const Rect& rect) {
    const CanvasLock lockA{a};
    const CanvasLock lockB{b};
    const SolidPixels solidA{*a, atA};
    const SolidPixels solidB{*b, atB};
    for (int y = rect.corner.y; y <= rect.bottom(); ++y)
        for (int x = rect.corner.x; x <= rect.right(); ++x)
            if (solidA.contains(x, y) && solidB.contains(x, y))
                return true;
    return false;
}
