#pragma once

#include <deque>

#include "support/clock.h"
#include "vtl/menus/credits_block.h"

struct StringEntry;

/// The credits' text on its way over the screen. Only the blocks that are in sight exist as pictures.
/// The caller of step and draw holds GraphicsMutex.
class CreditsScroller {
public:
    /// The text is borrowed. It starts just below the screen.
    explicit CreditsScroller(const StringEntry* credits);

    /// Moves the text on and returns the ticks until the next step is due.
    Ticks step();
    /// Draws with the screen's corner at `corner` of the current context.
    void draw(Point corner = {}) const;

    /// Changes the speed by about a fifth: towards the end for 1, towards the beginning for -1.
    void changeSpeed(int direction);
    int pixelsPerSecond() const { return speed; }

    /// False once the last line has come to rest.
    bool running() const { return !resting; }

private:
    struct Block {
        CreditsTypesetter::Block picture;
        int height;
        int entry;
    };

    void brakeAtEitherEnd(int room);
    void dropBlockOutOfSight(int direction);
    /// Adds the next entry that gives a picture, below for 1 and above for -1. False when it cannot.
    bool addBlock(int direction);
    int roomBelow() const;

    const StringEntry* text;
    CreditsTypesetter typesetter;
    std::deque<Block> blocks;
    int offset = 0; ///< How far the first block lies above the top of the screen.
    int totalHeight;
    int speed;
    bool resting = false;
};
