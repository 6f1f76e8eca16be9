/*
 * Offers replies by whether their phrase still has text, which DisablePhrase blanks; in a list,
 * the order sets which reply comes first.
 */
#include "vtl/conversations/phrase_steps.h"

#include "vtl/conversations/phrases.h"

void OfferIfEnabled(std::uint16_t phrase, ReplyHandler handler) {
    if (PhraseEnabled(phrase))
        OfferReply(phrase, handler);
}

bool OfferFirstEnabled(std::initializer_list<std::uint16_t> phrases, ReplyHandler handler) {
    for (const std::uint16_t phrase : phrases) {
        if (PhraseEnabled(phrase)) {
            OfferReply(phrase, handler);
            return true;
        }
    }
    return false;
}
