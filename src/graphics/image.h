#pragma once

// The pixels behind a frame. The renderer draws images while game-side threads draw into them, so each has a lock;
// the functions here take it themselves unless they say otherwise.

#include "graphics/canvas.h"
#include "graphics/color_map.h"
#include "support/locks.h"

#include <array>
#include <optional>

/// What an image's fill cache was made from.
struct FillCacheKey {
    uint32_t pixel = 0;
    bool fromScaled = false;

    friend bool operator==(FillCacheKey, FillCacheKey) = default;
};

struct PGX_Image {
    PGX_Canvas* normal = nullptr;
    PGX_Canvas* scaled = nullptr;    ///< A cache, made by the first scaled draw.
    PGX_Image* mipmap = nullptr;     ///< A half-size version, borrowed.
    PGX_Canvas* fillCache = nullptr; ///< A cache, made by the first filled draw.
    int colorMapIndex = kNoColorMap;
    int colorMapVersion = 0; ///< The version whose colours are in the palette.
    Point hotSpot;
    Point mipmapHotSpot;
    Point scaledHotSpot;
    int lastScale = 0;
    ScaleMethod lastMethod = ScaleMethod::None;
    std::optional<FillCacheKey> lastFill; ///< Nothing while the fill cache is out of date.
    Extent extent;                        ///< Of the normal canvas, or of the scaled copy once there is one.
    NamedMutex* lock = nullptr;           ///< Comes before "Colormaps Lock".
    bool dirty = false;                   ///< The scaled copy is out of date.
    unsigned revision = 0;                ///< Counts the changes of the normal canvas.
    unsigned mipmapRevision = 0;          ///< The mipmap's, when the scaled copy was made.
    int holders = 1;                      ///< The owner, and each image that borrows it as a mipmap.
};

/// Whether drawing at this scale, by this method, reads an image's mipmap.
constexpr bool UsesMipmap(int scale, ScaleMethod method) {
    return IsScaled(scale) && method != ScaleMethod::Nearest && method != ScaleMethod::Bilinear;
}

/// Holds the locks of several images for a scope. All take them in the order of their addresses, so that no two
/// threads wait for each other. The images may be null or the same, and an inner scope may name some of them again.
class [[nodiscard]] ImageLocks {
public:
    ImageLocks(const PGX_Image* image, const PGX_Image* other, bool andMipmapOfImage = false);

private:
    std::optional<MutexGuard> links;
    std::array<std::optional<MutexGuard>, 3> guards;
};

/// Takes over the canvas; a true-colour one is converted to the display's format.
PGX_Image* PGX_DrawImage_New(PGX_Canvas* canvas);
PGX_Image* PGX_DrawImage_New_ForScreen(int width, int height, bool withAlpha);

/// Null when the image is null or has no canvas.
PGX_Image* PGX_DrawImage_New_Rotated(PGX_Image* image, int degrees);

/// For the renderer; everyone else calls DCQ_PushDeleteImage.
void PGX_DrawImage_Delete(PGX_Image* image);

/// For the renderer; everyone else calls DCQ_PushMipmap.
void PGX_DrawImage_SetMipmap(PGX_Image* image, PGX_Image* mipmap, int hotX, int hotY);

/// The caller holds the image's lock.
void PGX_DrawImage_SetHotSpot(PGX_Image& image, Point hotSpot);

/// Marks the caches out of date after a change of the normal canvas. The caller holds the image's lock.
void PGX_DrawImage_Invalidate(PGX_Image& image);

/// Brings the scaled copy up to date. The caller holds the image's lock and, for trilinear scaling, the mipmap's.
void PGX_DrawImage_RefreshScaled(PGX_Image& image, int scale, ScaleMethod method);

void PGX_DrawImage_Line(int x1, int y1, int x2, int y2, Color color, DrawMode mode, PGX_Image& target);
void PGX_DrawImage_Rect(const Rect& rect, Color color, DrawMode mode, PGX_Image& target);

/// Releases the colour map, which may be null.
void PGX_DrawImage_Image(PGX_Image* source, int x, int y, int scale, ScaleMethod method, ColorMap* colorMap,
                         DrawMode mode, PGX_Image& target);
void PGX_DrawImage_FilledImage(PGX_Image* source, int x, int y, int scale, ScaleMethod method, Color color,
                               DrawMode mode, PGX_Image& target);
void PGX_DrawImage_FontChar(const Glyph* glyph, PGX_Image* backing, int x, int y, DrawMode mode, PGX_Image& target);
void PGX_DrawImage_CopyRect(PGX_Image& source, const Rect& rect, PGX_Image& target, Point at);

/// Whether a pixel of the rect is opaque in both images, with their corners at the two points. They may be the same.
bool PGX_DrawImage_Intersect(PGX_Image& a, Point atA, PGX_Image& b, Point atB, const Rect& rect);
