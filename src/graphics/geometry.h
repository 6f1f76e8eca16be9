#pragma once

#include <cstdint>

/// A position in two signed 16-bit values. The constructor takes ints and wraps them to that width.
struct Point {
    int16_t x = 0;
    int16_t y = 0;

    constexpr Point() = default;
    constexpr Point(int atX, int atY) : x(static_cast<int16_t>(atX)), y(static_cast<int16_t>(atY)) {}

    friend constexpr bool operator==(Point, Point) = default;
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point& operator+=(Point other) { return *this = *this + other; }
    constexpr Point& operator-=(Point other) { return *this = *this - other; }
};

/// A size in two signed 16-bit values. The constructor takes ints and wraps them to that width.
struct Extent {
    int16_t width = 0;
    int16_t height = 0;

    constexpr Extent() = default;
    constexpr Extent(int w, int h) : width(static_cast<int16_t>(w)), height(static_cast<int16_t>(h)) {}

    friend constexpr bool operator==(Extent, Extent) = default;
};

/// Written `Rect{{x, y}, {width, height}}`.
struct Rect {
    Point corner;
    Extent extent;

    /// The last column and the last row that lie inside.
    constexpr int right() const { return corner.x + extent.width - 1; }
    constexpr int bottom() const { return corner.y + extent.height - 1; }
    constexpr bool empty() const { return extent.width <= 0 || extent.height <= 0; }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// Both end points are part of the line.
struct Line {
    Point first;
    Point second;
};

/// What IntersectRect and ClipLine report: 0 when nothing is left, else a combination of these bits.
using ClipFlags = uint8_t;
constexpr ClipFlags kClipLeft = 0x01;
constexpr ClipFlags kClipTop = 0x02;
constexpr ClipFlags kClipRight = 0x04;
constexpr ClipFlags kClipBottom = 0x08;
constexpr ClipFlags kClipUncut = 0x80;

/// Stores the common part of a and b in out (which may be either of them), or returns 0 and leaves out alone.
/// The flags name each edge of a that lies on or beyond b's, plus kClipUncut when nothing of a was cut away.
ClipFlags IntersectRect(const Rect& a, const Rect& b, Rect& out);

/// Stores the smallest rect that holds a and b in out (which may be either of them).
void UnionRect(const Rect& a, const Rect& b, Rect& out);

/// A line on its way through ClipLine: the caller sets the end points, the clipper the rest.
struct ClipLineRecord {
    int16_t x1 = 0;
    int16_t y1 = 0;
    int16_t x2 = 0;
    int16_t y2 = 0;
    int32_t twiceDx = 0;
    int32_t twiceDy = 0;
    int32_t errorTerm = 0; ///< Bresenham's error at the new start.
    bool swapped = false;  ///< The end points were exchanged to make x1 <= x2.
    ClipFlags flags = 0;
};

/// Cuts the line to exactly those pixels of the unclipped Bresenham line that lie in the rect.
/// Returns the edges that cut it, kClipUncut when none did, or 0 when it lies wholly outside.
ClipFlags ClipLine(const Rect& rect, ClipLineRecord& line);

/// Packs two 16-bit values into one word, the first in the low half.
constexpr uint32_t MakeWordPair(int low, int high) {
    return static_cast<uint32_t>(high) << 16 | static_cast<uint16_t>(low);
}
