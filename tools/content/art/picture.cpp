/*
 * Arithmetic on pictures that each cover a box somewhere on an endless plane, so coordinates may
 * be negative, and growing or cropping does not shift what is drawn. Colours stay multiplied by
 * alpha, which lets painting and averaging be plain sums; EncodePng divides it out again at the
 * end. InkBox and PaintOver build on Union and its rule for empty boxes.
 */
#include "art/picture.h"

#include "syntax.h"

#include <algorithm>
#include <cmath>
#include <png.h>
#include <stdexcept>

namespace {

constexpr long kMostPixels = 1 << 24;

// Plain division rounds towards 0, which would fold -1 and 1 into the same square. Here -1 by 4
// gives 0 - 1 = -1, while -4 by 4 has no remainder and stays -1. The divisor must be positive.
int DivideDown(int value, int divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

png_byte ToByte(float channel) {
    return static_cast<png_byte>(std::lround(std::clamp(channel, 0.0F, 1.0F) * kFullChannel));
}

} // namespace

Pixel ParsePixel(std::string_view colour) {
    const auto c = ParseColour(colour);
    const auto channel = [&](size_t i) { return static_cast<float>(c[i]) / kFullChannel; };
    return {channel(0), channel(1), channel(2), 1};
}

Box Union(Box a, Box b) {
    // An empty box adds nothing, wherever it lies; otherwise a default box would pull in the
    // origin.
    if (a.empty() || b.empty())
        return a.empty() ? b : a;
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

Box Enlarged(Box box, int factor) {
    return {box.x * factor, box.y * factor, box.width * factor, box.height * factor};
}

Picture::Picture(Box area, Pixel fill) : box{area} {
    const long count = long{area.width} * area.height;
    // Each side is tested as well, since two negative ones have a positive product.
    if (area.width < 0 || area.height < 0 || count > kMostPixels)
        throw std::runtime_error{"a picture cannot be " + std::to_string(area.width) + " by " +
                                 std::to_string(area.height) + " pixels"};
    pixels.assign(static_cast<size_t>(count), fill);
}

Box InkBox(const Picture& picture) {
    Box ink;
    ForEachPoint(picture.box, [&](int x, int y) {
        if (picture.get(x, y).a > 0)
            ink = Union(ink, {x, y, 1, 1});
    });
    return ink;
}

// Also grows a picture: whatever part of `box` lies outside it becomes clear.
Picture Cropped(const Picture& picture, Box box) {
    Picture cropped{box};
    ForEachPoint(box, [&](int x, int y) { cropped.at(x, y) = picture.get(x, y); });
    return cropped;
}

Picture Moved(Picture picture, int dx, int dy) {
    picture.box.x += dx;
    picture.box.y += dy;
    return picture;
}

void PaintOver(Picture& picture, const Picture& top) {
    const Box both = Union(picture.box, top.box);
    // The union contains a picture's old box, so equal sides mean that nothing has to grow.
    if (both.width != picture.box.width || both.height != picture.box.height)
        picture = Cropped(picture, both);
    ForEachPoint(top.box, [&](int x, int y) {
        const Pixel paint = top.get(x, y);
        picture.at(x, y) = paint + picture.at(x, y) * (1 - paint.a);
    });
}

Picture Enlarged(const Picture& picture, int factor) {
    Picture large{Enlarged(picture.box, factor)};
    ForEachPoint(large.box,
                 [&](int x, int y) { large.at(x, y) = picture.get(DivideDown(x, factor), DivideDown(y, factor)); });
    return large;
}

Picture Reduced(const Picture& picture, int factor, int lead) {
    const auto reduce = [&](int position) { return DivideDown(position + lead, factor); };
    const Box from = picture.box;
    // right() is one past the end, so there can be a spare clear column, and the result has at
    // least one pixel even for an empty picture.
    Picture small{Union({reduce(from.x), reduce(from.y), 1, 1}, {reduce(from.right()), reduce(from.bottom()), 1, 1})};
    // Divides by the whole square even where the picture covers only part of it: the rest counts
    // as clear.
    const float weight = 1 / static_cast<float>(factor * factor);
    ForEachPoint(from, [&](int x, int y) {
        Pixel& sum = small.at(reduce(x), reduce(y));
        sum = sum + picture.get(x, y) * weight;
    });
    return small;
}

std::string EncodePng(const Picture& picture, bool withAlpha) {
    std::vector<png_byte> channels;
    for (const Pixel pixel : picture.pixels) {
        // PNG wants colours without the alpha multiplied in; a clear pixel has none to recover.
        const Pixel straight = pixel.a > 0 ? pixel * (1 / pixel.a) : Pixel{};
        channels.insert(channels.end(), {ToByte(straight.r), ToByte(straight.g), ToByte(straight.b)});
        if (withAlpha)
            channels.push_back(ToByte(pixel.a));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.box.width);
    image.height = static_cast<png_uint_32>(picture.box.height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // An upper bound; the write sets `size` to what it used.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(size, '\0');
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, channels.data(), 0, nullptr) == 0)
        throw std::runtime_error{image.message};
    return bytes.substr(0, size);
}
