/*
 * Looks up game text by entry number and splits names for two-line display.
 */
#include "vtl/game_strings.h"

#include "vtl/content_handles.h"
#include "vtl/core_content.h"

const char* GameText(GameString string, int offset) {
    return TextAt(GameStrings, static_cast<int>(string) + offset);
}

// Both views point into the caller's text; "Red Old Lamp" gives "Red" and "Old Lamp".
std::array<std::string_view, 2> NameLines(std::string_view name) {
    const std::size_t space = name.find(' ');
    if (space == std::string_view::npos)
        return {name, {}};
    return {name.substr(0, space), name.substr(space + 1)};
}

const char* GameText(TrevasseString string) {
    return TextAt(TrevasseStrings, static_cast<int>(string));
}
