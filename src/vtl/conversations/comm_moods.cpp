/*
 * Both calls look an entry up in the talk's colour-map table and return at once when there is
 * none.
 */
#include "vtl/conversations/comm_moods.h"

#include "graphics/color_map.h"
#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "vtl/conversations/comm_descriptor.h"

// Only moves the pointer; ShowScreenFirst applies that colour map later.
void ShowColorMapFirst(int entry) {
    if (ActiveConversation.colormaps != nullptr)
        ActiveConversation.colormaps = StringEntry_AtIndex(ActiveConversation.colormaps, entry);
}

void FadeToColorMap(int entry, int ticks) {
    if (ActiveConversation.colormaps == nullptr)
        return;
    MutexGuard graphics{GraphicsMutex};
    CMap_StartTransform(CMap_DataOf(StringEntry_AtIndex(ActiveConversation.colormaps, entry)), ticks);
}
