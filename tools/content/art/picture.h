#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr float kFullChannel = 255;

/// A colour of channels 0..1 that is already multiplied by its alpha.
struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
};

constexpr Pixel kBlack{0, 0, 0, 1};
constexpr Pixel kWhite{1, 1, 1, 1};

constexpr Pixel operator+(Pixel p, Pixel q) {
    return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
}

constexpr Pixel operator*(Pixel p, float factor) {
    return {p.r * factor, p.g * factor, p.b * factor, p.a * factor};
}

/// The opaque pixel of "#rgb" or "#rrggbb".
Pixel ParsePixel(std::string_view colour);

struct Box {
    int x = 0, y = 0, width = 0, height = 0;

    [[nodiscard]] int right() const { return x + width; }
    [[nodiscard]] int bottom() const { return y + height; }
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
};

Box Union(Box a, Box b);
Box Enlarged(Box box, int factor);

template <typename Visit>
void ForEachPoint(Box box, const Visit& visit) {
    for (int y = box.y; y < box.bottom(); ++y)
        for (int x = box.x; x < box.right(); ++x)
            visit(x, y);
}

/// Pixels that cover a box of an endless clear plane. The plane's origin becomes a frame's hot spot.
struct Picture {
    Picture() = default;
    explicit Picture(Box area, Pixel fill = {});

    /// Clear outside the box.
    [[nodiscard]] Pixel get(int x, int y) const {
        return x >= box.x && y >= box.y && x < box.right() && y < box.bottom() ? pixels[offset(x, y)] : Pixel{};
    }
    Pixel& at(int x, int y) { return pixels[offset(x, y)]; }
    [[nodiscard]] size_t offset(int x, int y) const { return static_cast<size_t>((y - box.y) * box.width + x - box.x); }

    Box box;
    std::vector<Pixel> pixels;
};

/// The smallest box around all that is not clear.
Box InkBox(const Picture& picture);

Picture Cropped(const Picture& picture, Box box);
Picture Moved(Picture picture, int dx, int dy);

/// Paints `top` over `picture`, which grows to hold it.
void PaintOver(Picture& picture, const Picture& top);

/// Each pixel as a square of `factor`.
Picture Enlarged(const Picture& picture, int factor);

/// The mean of each square of `factor`. The square of the origin begins `lead` pixels before it.
Picture Reduced(const Picture& picture, int factor, int lead);

/// Always 8 bits a channel: the game may refuse fewer.
std::string EncodePng(const Picture& picture, bool withAlpha);
