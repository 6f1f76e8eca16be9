/*
 * Clamps a stored counter to the list: with count 3, counter 7 says first + 2 and stays 7.
 */
#include "vtl/conversations/counted_lines.h"

#include <algorithm>

#include "vtl/conversations/phrases.h"

void SayCountedLine(StateField counter, std::uint16_t first, int count) {
    const int value = GetState(counter);
    SayPhrase(first + std::min(value, count - 1));
    if (value < count - 1)
        SetState(counter, value + 1);
}
