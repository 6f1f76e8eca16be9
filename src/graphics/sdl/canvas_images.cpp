// Drawing images and glyphs onto canvases, through the images' caches.

#include "graphics/canvas.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "graphics/sdl/plotters.h"
#include "graphics/sdl/surface.h"
#include "support/log.h"
#include "support/owned.h"

#include <algorithm>

namespace {

using SdlPalette = std::array<SDL_Color, kPaletteSize>;

void SetPalette(PGX_Canvas* canvas, SdlPalette& colors) {
    SDL_SetColors(canvas, colors.data(), 0, kPaletteSize);
}

/// The caller holds the image's lock.
void FollowColorMap(PGX_Image& image, const ColorMap* map) {
    // The version alone decides whether the palette is current, so two maps with the same version
    // count as the same colours. Images without a palette are left as they are.
    if (map == nullptr || map->version == image.colorMapVersion || !PGX_DrawCanvas_IsPaletted(image.normal))
        return;
    ColorTable table;
    colormap_to_table(table, *map);
    SdlPalette colors;
    std::ranges::transform(table, colors.begin(), [](Color color) { return SDL_Color{color.r, color.g, color.b, 0}; });
    SetPalette(image.normal, colors);
    image.colorMapVersion = map->version;
    // Pixels already derived from this image were made with the old colours.
    PGX_DrawImage_Invalidate(image);
}

/// The pixels that stand for an image at some scale.
struct Appearance {
    // Borrowed from the image, so an Appearance may be used only while the image's lock is held.
    // The canvas can be larger than size; only its top left corner counts.
    PGX_Canvas* canvas;
    Extent size;
    Point hotSpot;
};

Appearance AppearanceOf(PGX_Image& image, int scale, ScaleMethod method) {
    if (!IsScaled(scale))
        return {image.normal, PGX_DrawCanvas_GetExtent(image.normal), image.hotSpot};
    // Must run before the fields below are read, since it brings the scaled canvas, its extent and
    // its hot spot up to date.
    PGX_DrawImage_RefreshScaled(image, scale, method);
    return {image.scaled, image.extent, image.scaledHotSpot};
}

Rect Show(const Appearance& appearance, int x, int y, DrawMode mode, PGX_Canvas* target) {
    const Rect from{{0, 0}, appearance.size};
    // Puts the hot spot, not the corner, on the given position: x = 100 with a hot spot at 8 draws
    // from 92. The rect returned is the area before clipping.
    const Point at = Point{x, y} - appearance.hotSpot;
    PGX_DrawCanvas_Blit(appearance.canvas, &from, target, at, mode);
    return {at, appearance.size};
}

// Recolours a paletted shape without touching its pixels. While every palette entry holds the one
// colour, each visible index draws in it, and the transparent index still drops out because it is
// matched by number. The canvas is the image's own, so the lock must be held until the old palette
// is back.
Rect ShowWithFlatPalette(const Appearance& shape, int x, int y, Color color, DrawMode mode, PGX_Canvas* target) {
    const SDL_Palette& palette = *shape.canvas->format->palette;
    SdlPalette own{};
    std::copy_n(palette.colors, palette.ncolors, own.begin());
    SdlPalette flat;
    flat.fill({color.r, color.g, color.b, 0});

    SetPalette(shape.canvas, flat);
    const Rect covered = Show(shape, x, y, mode, target);
    SetPalette(shape.canvas, own);
    return covered;
}

/// Makes the image's fill cache hold the shape in that colour; false when it has no shape.
bool RefreshFillCache(PGX_Image& image, PGX_Canvas* shape, Color color) {
    PGX_Canvas*& cache = image.fillCache;
    // A cache that is larger than the shape is kept, so drawing at varying scales does not
    // allocate each time. The callers draw only the shape's size from it.
    if (cache == nullptr || cache->w < shape->w || cache->h < shape->h ||
        PGX_DrawCanvas_GetFormat(cache) != PGX_DrawCanvas_GetFormat(shape)) {
        SDL_FreeSurface(cache);
        cache = NewCanvasInFormatOf(*shape, shape->w, shape->h);
        // The new canvas is blank. A remembered fill would match the next request and leave it so.
        image.lastFill.reset();
    }
    // The key holds the fill and which of the image's canvases gave the shape, but nothing about
    // that canvas's pixels. Code that changes those has to reset lastFill.
    const FillCacheKey wanted{PixelOfColor(*cache, color), shape == image.scaled};
    if (image.lastFill != wanted) {
        if (!PGX_DrawCanvas_Fill(shape, wanted.pixel, cache))
            return false;
        image.lastFill = wanted;
    }
    return true;
}

/// Gives the corner of the backing the glyph's shape, at a strength of 0 to 255, and keeps its colours.
void CutGlyph(const Glyph& glyph, PGX_Canvas* backing, uint32_t strength) {
    const CanvasLock lock{backing};
    const SDL_PixelFormat& format = *backing->format;
    for (int y = 0; y < glyph.size.height; ++y) {
        // Rows of the glyph are pitch bytes apart, which can be more than its width.
        const uint8_t* intensities = glyph.data.data() + static_cast<ptrdiff_t>(y) * glyph.pitch;
        auto* row = RowOf<uint32_t>(*backing, y);
        for (int x = 0; x < glyph.size.width; ++x) {
            // Full strength is passed through, as the shift would turn 255 into 254. At strength
            // 128 an intensity of 200 becomes 100.
            const uint32_t alpha = strength == kOpaque ? intensities[x] : strength * intensities[x] >> 8;
            row[x] = (row[x] & ~format.Amask) | (alpha << format.Ashift & format.Amask);
        }
    }
}

/// For a source whose alpha channel is about to be rewritten: an alpha mode's factor goes into that channel, which a
/// plain blit then honours. Returns the factor to work in.
uint8_t TakeAlphaFactor(DrawMode& mode) {
    // An alpha mode with factor 128 becomes Replace and 128 is returned. Other modes stay as they
    // are and work at full strength.
    if (mode.kind != DrawKind::Alpha)
        return kOpaque;
    mode.kind = DrawKind::Replace;
    return static_cast<uint8_t>(mode.factor);
}

} // namespace

Rect PGX_DrawCanvas_Image(PGX_Image* image, int x, int y, int scale, ScaleMethod method, ColorMap* colorMap,
                          DrawMode mode, PGX_Canvas* canvas) {
    // Releases the colour map on every way out, including the one for a null image. It is declared
    // before the locks, so they are let go first.
    const Owned<ColorMap, release_colormap> map{colorMap};
    if (image == nullptr) {
        LogPrint(LogLevel::Warning, "ERROR: PGX_DrawCanvas_Image passed null image ptr");
        return {};
    }
    const ImageLocks locks{image, nullptr, UsesMipmap(scale, method)};
    FollowColorMap(*image, colorMap);
    if (UsesMipmap(scale, method)) {
        // Without a mipmap there is no second level to blend with, so bilinear scaling takes over.
        if (image->mipmap != nullptr)
            FollowColorMap(*image->mipmap, colorMap);
        else
            method = ScaleMethod::Bilinear;
    }
    return Show(AppearanceOf(*image, scale, method), x, y, mode, canvas);
}

Rect PGX_DrawCanvas_FilledImage(PGX_Image* image, int x, int y, int scale, ScaleMethod method, Color color,
                                DrawMode mode, PGX_Canvas* canvas) {
    if (image == nullptr) {
        LogPrint(LogLevel::Warning, "ERROR: PGX_DrawCanvas_FilledImage passed null image ptr");
        return {};
    }
    PGX_AdjustDrawMode(mode, *canvas, color);
    const MutexGuard guard{image->lock};
    // Trilinear scaling is replaced by bilinear: only the image's own lock is held here, and the
    // mipmap is not consulted. For a fill only the shape matters.
    Appearance shape = AppearanceOf(*image, scale, method == ScaleMethod::Nearest ? method : ScaleMethod::Bilinear);
    if (PGX_DrawCanvas_IsPaletted(shape.canvas))
        return ShowWithFlatPalette(shape, x, y, color, mode, canvas);

    // With an alpha channel, the mode's factor is worked into the fill's alpha and the blit
    // becomes a plain one. Without it the mode stays, and PGX_DrawCanvas_Blit applies the factor.
    // This must precede the cache refresh, whose key includes the alpha.
    color.a = HasAlpha(*shape.canvas) ? TakeAlphaFactor(mode) : kOpaque;
    if (!RefreshFillCache(*image, shape.canvas, color))
        return {};
    // Only the canvas is exchanged; size and hot spot remain those of the shape.
    shape.canvas = image->fillCache;
    return Show(shape, x, y, mode, canvas);
}

// Draws the glyph by cutting its shape into the alpha channel of the backing image and blitting
// that corner, so the letters show the backing's colours. The backing's alpha is overwritten by
// each glyph, and its lock is held until the glyph is on the canvas.
Rect PGX_DrawCanvas_FontChar(const Glyph* glyph, PGX_Image* backing, int x, int y, DrawMode mode, PGX_Canvas* canvas) {
    if (glyph == nullptr || backing == nullptr) {
        LogPrint(LogLevel::Warning, "ERROR: PGX_DrawCanvas_FontChar passed null %s ptr",
                 glyph == nullptr ? "char" : "backing");
        return {};
    }
    const MutexGuard guard{backing->lock};
    PGX_Canvas* colors = backing->normal;
    const int bytes = colors->format->BytesPerPixel;
    if (bytes != kTrueColorBytes || colors->w < glyph->size.width || colors->h < glyph->size.height) {
        LogPrint(LogLevel::Warning, "ERROR: PGX_DrawCanvas_FontChar bad backing surface: %dx%dx%d; char: %dx%d",
                 colors->w, colors->h, bytes, glyph->size.width, glyph->size.height);
        return {};
    }
    // Has to come before Show, because TakeAlphaFactor also changes the mode that the blit will
    // use.
    CutGlyph(*glyph, colors, TakeAlphaFactor(mode));
    return Show({colors, glyph->size, glyph->hotSpot}, x, y, mode, canvas);
}
