/*
 * Says the line a saved counter points to and advances the counter until the last line, which then
 * repeats.
 */
#include "vtl/conversations/visit_counter.h"

#include <algorithm>

#include "vtl/conversations/phrases.h"

void SayByVisitCounter(StateField counter, std::initializer_list<std::uint16_t> lines) {
    if (lines.size() == 0)
        return;
    const int last = static_cast<int>(lines.size()) - 1;
    const int value = GetState(counter);
    // With three lines and a counter of 5, std::min picks index 2.
    SayPhrase(lines.begin()[std::min(value, last)]);
    if (value < last)
        SetState(counter, value + 1);
}
