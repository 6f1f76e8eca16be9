/*
 * Manages the life, the locks and the caches of images. A drawing call locks the images it names,
 * changes the target's normal canvas and then marks its caches out of date; the scaled copy is
 * rebuilt only when PGX_DrawImage_RefreshScaled next finds it stale. Images can borrow each other
 * as mipmaps, which ties their lives together through a holder count. The lock of the mipmap links
 * is taken before image locks, and those in address order.
 */
#include "graphics/image.h"

#include "support/log.h"

#include <algorithm>
#include <utility>

namespace {

/// Guards which image is the mipmap of which. Comes before every image lock.
NamedMutex* const mipmapLinks = Mutex_Create("mipmap links", kLockClassVideo);

PGX_Image* Wrap(PGX_Canvas* canvas) {
    return new PGX_Image{.normal = canvas,
                         .extent = PGX_DrawCanvas_GetExtent(canvas),
                         .lock = Mutex_Create("image lock", kLockClassVideo)};
}

/// An image outlives its owner for as long as another borrows it. Only the renderer counts holders.
void DropHolder(PGX_Image* image) {
    // The drop that reaches 0 frees the image. With an owner and one borrower the count is 2:
    // deleting the image leaves 1, and it goes when the borrower lets go.
    if (image == nullptr || --image->holders > 0)
        return;
    for (PGX_Canvas* canvas : {image->normal, image->scaled, image->fillCache})
        if (canvas != nullptr)
            PGX_DrawCanvas_Delete(canvas);
    Mutex_Destroy(image->lock);
    delete image;
}

void ReplaceMipmap(PGX_Image& image, PGX_Image* mipmap, Point hotSpot) {
    PGX_Image* old = nullptr;
    {
        const MutexGuard links{mipmapLinks};
        const MutexGuard guard{image.lock};
        if (mipmap == image.mipmap && hotSpot == image.mipmapHotSpot)
            return;
        // The new mipmap is counted before the old one is dropped. If both are the same image and
        // only the hot spot changed, its count goes from 2 to 3 and back, and never touches 0.
        if (mipmap != nullptr)
            ++mipmap->holders;
        old = std::exchange(image.mipmap, mipmap);
        image.mipmapHotSpot = hotSpot;
        // The present scaled copy may have been blended from the old mipmap.
        image.dirty = true;
    }
    // Dropped after both guards are released, because this may destroy an image together with its
    // lock.
    DropHolder(old);
}

bool SuitsAsMipmap(const PGX_Image& image, const PGX_Image& mipmap) {
    // These locks end with this function, before ReplaceMipmap takes the link lock. Holding them
    // longer would reverse the lock order.
    const ImageLocks locks{&image, &mipmap};
    // A true-colour mipmap suits every image. A paletted one suits only a paletted image with the
    // same colour map, since its pixels mean nothing under another palette.
    return !PGX_DrawCanvas_IsPaletted(mipmap.normal) ||
           (PGX_DrawCanvas_IsPaletted(image.normal) && image.colorMapIndex == mipmap.colorMapIndex);
}

template <class Draw>
void DrawInto(PGX_Image& target, Draw draw) {
    // Callers with a second image already hold this lock through ImageLocks, so the mutex has to
    // allow the same thread in again.
    const MutexGuard guard{target.lock};
    draw(target.normal);
    PGX_DrawImage_Invalidate(target);
}

ScaledGeometry Rescale(const PGX_Image& image, int scale, ScaleMethod method) {
    if (method == ScaleMethod::Nearest)
        return PGX_DrawCanvas_Rescale_Nearest(image.normal, image.scaled, scale, image.hotSpot);
    // Without a mipmap there is nothing to blend with, so trilinear scaling falls back to
    // bilinear.
    if (method == ScaleMethod::Bilinear || image.mipmap == nullptr)
        return PGX_DrawCanvas_Rescale_Bilinear(image.normal, image.scaled, scale, image.hotSpot);
    return PGX_DrawCanvas_Rescale_Trilinear(image.normal, image.mipmap->normal, image.scaled, scale, image.hotSpot,
                                            image.mipmapHotSpot);
}

} // namespace

ImageLocks::ImageLocks(const PGX_Image* image, const PGX_Image* other, bool andMipmapOfImage) {
    // Taken before image->mipmap is read, and held until the scope ends, so that the link can't
    // change in between. Being declared before the guards, it is also released after them.
    if (andMipmapOfImage && image != nullptr)
        links.emplace(mipmapLinks);
    std::array<const PGX_Image*, 3> images{image, other, links ? image->mipmap : nullptr};
    // If one thread draws A into B and another B into A, both lock the one at the lower address
    // first. An image named twice ends up in two neighbouring slots and is locked twice.
    std::ranges::sort(images);
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i] != nullptr)
            guards[i].emplace(images[i]->lock);
}

PGX_Image* PGX_DrawImage_New(PGX_Canvas* canvas) {
    return Wrap(PGX_DrawCanvas_IsPaletted(canvas) ? canvas : PGX_DrawCanvas_ConvertToDisplay(canvas));
}

PGX_Image* PGX_DrawImage_New_ForScreen(int width, int height, bool withAlpha) {
    return Wrap(PGX_DrawCanvas_New_ForScreen(width, height, withAlpha));
}

PGX_Image* PGX_DrawImage_New_Rotated(PGX_Image* image, int degrees) {
    if (image == nullptr || image->normal == nullptr) {
        LogPrint(LogLevel::Warning, "PGX_DrawImage_New_Rotated: source canvas is NULL! Failing.");
        return nullptr;
    }
    // Keeps other threads from drawing into the source while its pixels are read.
    const MutexGuard guard{image->lock};
    PGX_Canvas* rotated = PGX_DrawCanvas_New_RotationTarget(image->normal, degrees);
    PGX_DrawCanvas_Rotate(image->normal, rotated, degrees, PGX_DrawCanvas_GetExtent(rotated));
    return PGX_DrawImage_New(rotated);
}

void PGX_DrawImage_Delete(PGX_Image* image) {
    if (image == nullptr) {
        LogPrint(LogLevel::Warning, "INTERNAL ERROR: Tried to delete a null image!");
        return;
    }
    // Gives back the borrowed mipmap first. The image itself may live on as the mipmap of another,
    // but then without one of its own.
    ReplaceMipmap(*image, nullptr, {});
    DropHolder(image);
}

void PGX_DrawImage_SetMipmap(PGX_Image* image, PGX_Image* mipmap, int hotX, int hotY) {
    // An unsuitable mipmap removes the present one, while a null argument leaves it in place.
    if (image != nullptr && mipmap != nullptr)
        ReplaceMipmap(*image, SuitsAsMipmap(*image, *mipmap) ? mipmap : nullptr, {hotX, hotY});
}

void PGX_DrawImage_SetHotSpot(PGX_Image& image, Point hotSpot) {
    if (std::exchange(image.hotSpot, hotSpot) != hotSpot)
        image.dirty = true;
}

void PGX_DrawImage_Invalidate(PGX_Image& image) {
    image.dirty = true;
    image.lastFill.reset();
    // Tells the images that borrow this one as a mipmap that their scaled copies are stale; they
    // compare it with the number they kept.
    ++image.revision;
}

void PGX_DrawImage_RefreshScaled(PGX_Image& image, int scale, ScaleMethod method) {
    // Stores the mipmap's revision and compares the old value with it: after a change from 3 to 4
    // the exchange returns 3, which marks the copy dirty, and the next call gets 4 and does not.
    if (method == ScaleMethod::Trilinear && image.mipmap != nullptr &&
        std::exchange(image.mipmapRevision, image.mipmap->revision) != image.mipmap->revision)
        image.dirty = true;
    if (!image.dirty && image.scaled != nullptr && scale == image.lastScale && method == image.lastMethod)
        return;

    // This needs the method of the existing copy, so lastMethod may be updated only afterwards.
    image.scaled = PGX_DrawCanvas_New_ScaleTarget(image.normal, image.scaled, method, image.lastMethod);
    const ScaledGeometry geometry = Rescale(image, scale, method);
    image.extent = geometry.size;
    image.scaledHotSpot = geometry.hotSpot;
    image.lastScale = scale;
    image.lastMethod = method;
    // The fill cache may have been made from the scaled copy that was just replaced.
    image.lastFill.reset();
    image.dirty = false;
}

void PGX_DrawImage_Line(int x1, int y1, int x2, int y2, Color color, DrawMode mode, PGX_Image& target) {
    DrawInto(target, [&](PGX_Canvas* canvas) { PGX_DrawCanvas_Line(x1, y1, x2, y2, color, mode, canvas); });
}

void PGX_DrawImage_Rect(const Rect& rect, Color color, DrawMode mode, PGX_Image& target) {
    DrawInto(target, [&](PGX_Canvas* canvas) { PGX_DrawCanvas_Rect(rect, color, mode, canvas); });
}

void PGX_DrawImage_Image(PGX_Image* source, int x, int y, int scale, ScaleMethod method, ColorMap* colorMap,
                         DrawMode mode, PGX_Image& target) {
    // The mipmap is locked too when this draw can read it, as refreshing the scaled copy requires.
    const ImageLocks locks{source, &target, UsesMipmap(scale, method)};
    DrawInto(target,
             [&](PGX_Canvas* canvas) { PGX_DrawCanvas_Image(source, x, y, scale, method, colorMap, mode, canvas); });
}

void PGX_DrawImage_FilledImage(PGX_Image* source, int x, int y, int scale, ScaleMethod method, Color color,
                               DrawMode mode, PGX_Image& target) {
    const ImageLocks locks{source, &target};
    DrawInto(target,
             [&](PGX_Canvas* canvas) { PGX_DrawCanvas_FilledImage(source, x, y, scale, method, color, mode, canvas); });
}

void PGX_DrawImage_FontChar(const Glyph* glyph, PGX_Image* backing, int x, int y, DrawMode mode, PGX_Image& target) {
    const ImageLocks locks{backing, &target};
    DrawInto(target, [&](PGX_Canvas* canvas) { PGX_DrawCanvas_FontChar(glyph, backing, x, y, mode, canvas); });
}

void PGX_DrawImage_CopyRect(PGX_Image& source, const Rect& rect, PGX_Image& target, Point at) {
    const ImageLocks locks{&source, &target};
    DrawInto(target, [&](PGX_Canvas* canvas) { PGX_DrawCanvas_CopyRect(source.normal, rect, canvas, at); });
}

bool PGX_DrawImage_Intersect(PGX_Image& a, Point atA, PGX_Image& b, Point atB, const Rect& rect) {
    // Only reads the two images, so it doesn't go through DrawInto and their caches stay valid.
    const ImageLocks locks{&a, &b};
    return PGX_DrawCanvas_Intersect(a.normal, atA, b.normal, atB, rect);
}
