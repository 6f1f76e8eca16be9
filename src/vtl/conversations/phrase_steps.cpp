#include "vtl/conversations/phrase_steps.h"

#include "vtl/conversations/phrases.h"

void OfferIfEnabled(std::uint16_t phrase, ReplyHandler handler) {
    if (PhraseEnabled(phrase))
        OfferReply(phrase, handler);
}
