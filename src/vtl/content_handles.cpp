/*
 * Loads resources and hands out their first frame or entry as the handle, from which the free
 * functions find the whole set or table again.
 */
#include "vtl/content_handles.h"

#include <utility>

#include "graphics/frame.h"
#include "graphics/gfx_resources.h"
#include "resources/string_table.h"
#include "sound/sound_bank.h"

Frame* LoadFirstFrame(const char* key) {
    return FrameSet_FirstFrame(LoadFrameSetResource(key));
}

StringEntry* LoadFirstString(const char* key) {
    StringTable* table = GetStringTableResource(key);
    StringEntry* first = StringTable_First(table);
    // Without an entry there is no handle through which the table could be freed later.
    if (!first)
        StringTable_Free(table);
    return first;
}

StringEntry* LoadFirstSound(const char* key) {
    return StringTable_First(GetSoundBankResource(key));
}

void FreeFrames(Frame*& frame) {
    // The exchange clears the caller's handle and passes on its old value.
    FrameSet_Delete(Frame_GetFrameSet(std::exchange(frame, nullptr)));
}

void FreeStrings(StringEntry*& entry) {
    StringTable_Free(StringEntry_Table(std::exchange(entry, nullptr)));
}

void FreeSounds(StringEntry*& entry) {
    FreeSoundBank(StringEntry_Table(std::exchange(entry, nullptr)));
}

const char* TextAt(const StringEntry* table, int index) {
    if (index < 0 || index >= StringEntry_TableCount(table))
        return "";
    // An entry may exist and still have no text, which also becomes the empty string.
    const char* text = StringEntry_Text(StringEntry_AtIndex(table, index));
    return text ? text : "";
}
