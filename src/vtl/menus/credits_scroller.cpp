/*
 * Scrolls a strip of rendered entries past the screen. Each step moves the offset, brakes beyond
 * the ends of the text, drops at most one block on the side it leaves and adds blocks on the side
 * it heads for; draw then stacks the strip from the offset down. totalHeight must stay the sum of
 * the block heights, and offset counts from the top of the first block, so a change at the front
 * alters both.
 */
#include "vtl/menus/credits_scroller.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/display.h"
#include "graphics/drawing.h"
#include "resources/string_table.h"
#include "vtl/content_handles.h"

namespace {

constexpr int kStartSpeed = 9;
constexpr int kTopSpeed = 130;
constexpr int kSpeedChangeDivisor = 5;
constexpr int kBrakingDivisor = 10;
constexpr int kMaxStepsPerSecond = 36;
constexpr std::size_t kMaxBlocks = 32;
constexpr int kSlackAbove = ScreenHeight / 20;
constexpr int kSlackBelow = ScreenHeight / 25;
constexpr int kBeforeFirstEntry = -1;

} // namespace

CreditsScroller::CreditsScroller(const StringEntry* credits)
    : text(credits), totalHeight(ScreenHeight), speed(kStartSpeed) {
    // A screen-high block without a picture pushes the text below the screen, and its entry of -1
    // makes entry 0 the next one down.
    blocks.push_back({nullptr, ScreenHeight, kBeforeFirstEntry});
}

int CreditsScroller::roomBelow() const {
    return ScreenHeight - (totalHeight - offset);
}

void CreditsScroller::changeSpeed(int direction) {
    // The added 1 gets a resting text moving again: 0 becomes 1, and 9 becomes 9 + 9 / 5 + 1 = 11.
    speed = std::clamp(speed + direction * (std::abs(speed) / kSpeedChangeDivisor + 1), -kTopSpeed, kTopSpeed);
}

void CreditsScroller::brakeAtEitherEnd(int room) {
    if (offset < -kSlackAbove && speed < 0) {
        // Speed -50 becomes -50 + 1 + 5 = -44, and -1 becomes 0, so braking never reverses the
        // text.
        speed += 1 - speed / kBrakingDivisor;
    } else if (room > kSlackBelow) {
        if (speed > 0)
            speed -= 1 + speed / kBrakingDivisor;
        resting = speed == 0;
    } else {
        resting = false;
    }
}

void CreditsScroller::dropBlockOutOfSight(int direction) {
    // The only block stays, since it tells where in the text we are.
    if (blocks.size() < 2)
        return;
    if (direction > 0 && blocks.front().height <= offset) {
        offset -= blocks.front().height;
        totalHeight -= blocks.front().height;
        blocks.pop_front();
    } else if (direction < 0 && roomBelow() + blocks.back().height <= 0) {
        totalHeight -= blocks.back().height;
        blocks.pop_back();
    }
}

bool CreditsScroller::addBlock(int direction) {
    if (blocks.size() == kMaxBlocks)
        return false;
    const int neighbour = direction > 0 ? blocks.back().entry : blocks.front().entry;
    for (int entry = neighbour + direction; entry >= 0 && entry < StringEntry_TableCount(text); entry += direction) {
        CreditsTypesetter::Block picture = typesetter.render(TextAt(text, entry));
        if (!picture)
            continue;
        const int height = FrameSet_FirstFrame(picture.get())->size.height;
        blocks.insert(direction > 0 ? blocks.end() : blocks.begin(), {std::move(picture), height, entry});
        totalHeight += height;
        if (direction < 0)
            offset += height;
        return true;
    }
    return false;
}

Ticks CreditsScroller::step() {
    const int pace = std::abs(speed);
    const int direction = std::clamp(speed, -1, 1);
    // Rounded up to keep within 36 steps a second: at 130 pixels a second the text moves 4 at a
    // time, in about 32 steps.
    const int pixels = (pace + kMaxStepsPerSecond - 1) / kMaxStepsPerSecond;
    // Measured before the move, so it holds only what the previous step left unfilled.
    const int room = roomBelow();

    offset += direction * pixels;
    brakeAtEitherEnd(room);
    dropBlockOutOfSight(direction);
    while (((direction > 0 && roomBelow() > 0) || (direction < 0 && offset < 0)) && addBlock(direction)) {
    }
    return pace == 0 ? kTicksPerSecond : static_cast<Ticks>(pixels) * kTicksPerSecond / static_cast<Ticks>(pace);
}

void CreditsScroller::draw(Point corner) const {
    int y = corner.y - offset;
    for (const Block& block : blocks) {
        Draw_Stamp({{corner.x, y}, FrameSet_FirstFrame(block.picture.get())});
        y += block.height;
    }
}
