#include "vtl/conversations/phrase_steps.h"

#include <algorithm>

#include "vtl/conversations/phrases.h"

int SayCountedLine(StateField counter, std::uint16_t first, int count) {
    const int value = GetState(counter);
    SayPhrase(first + std::min(value, count - 1));
    if (value < count - 1)
        SetState(counter, value + 1);
    return value;
}

void OfferIfEnabled(std::uint16_t phrase, ReplyHandler handler) {
    if (PhraseEnabled(phrase))
        OfferReply(phrase, handler);
}
