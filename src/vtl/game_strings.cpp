#include "vtl/game_strings.h"

#include "vtl/content_handles.h"
#include "vtl/core_content.h"

const char* GameText(GameString string, int offset) {
    return TextAt(GameStrings, static_cast<int>(string) + offset);
}

const char* GameText(TrevasseString string) {
    return TextAt(TrevasseStrings, static_cast<int>(string));
}
