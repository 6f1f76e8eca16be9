/*
 * Copies each source pixel unmasked into a 2 x 2 target block; the zero margin merely clips the
 * rect.
 */
#include "graphics/sdl/scalers/source_window.h"

void Scale_Nearest(const SDL_Surface& source, SDL_Surface& target, SDL_Rect& rect) {
    if (!WidenWithin(source, rect, 0))
        return;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const Pixel32* line = RowOf<Pixel32>(source, y) + rect.x;
        WriteBlockRow(target, rect, y, [line](std::ptrdiff_t column) { return FlatBlock(line[column]); });
    }
}
