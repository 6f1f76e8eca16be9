#include "vtl/conversations/visit_counter.h"

#include <algorithm>

#include "vtl/conversations/phrases.h"

void SayByCounter(StateField counter, std::uint16_t first, int count) {
    const int last = count - 1;
    const int value = GetState(counter);
    SayPhrase(first + std::min(value, last));
    if (value < last)
        SetState(counter, value + 1);
}

void SayByCounter(StateField counter, std::initializer_list<std::uint16_t> phrases) {
    const int last = static_cast<int>(phrases.size()) - 1;
    const int value = GetState(counter);
    SayPhrase(phrases.begin()[std::min(value, last)]);
    if (value < last)
        SetState(counter, value + 1);
}
