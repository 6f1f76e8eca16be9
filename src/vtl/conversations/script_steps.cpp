/*
 * Two steps for scripts: saying the line a stored counter points to, and starting a colour fade.
 */
#include "vtl/conversations/script_steps.h"

#include <algorithm>

#include "graphics/color_map.h"
#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/phrases.h"

int SayByCounter(StateField counter, std::uint16_t first, int count) {
    // A count of 0 or less acts as a list of one.
    const int last = std::max(count - 1, 0);
    const int value = std::min(GetState(counter), last);
    SayPhrase(first + value);
    // A counter past the end is pulled back: with count 3, 7 becomes 2.
    SetState(counter, std::min(value + 1, last));
    return value;
}

void FadeToColorMap(int entry, int ticks) {
    if (ActiveConversation.colormaps == nullptr)
        return;
    MutexGuard graphics{GraphicsMutex};
    CMap_StartTransform(CMap_DataOf(StringEntry_AtIndex(ActiveConversation.colormaps, entry)), ticks);
}
