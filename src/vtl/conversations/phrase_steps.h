#pragma once

#include <cstdint>
#include <initializer_list>

#include "vtl/conversations/comm_screen.h"

// Replies that stay offered until they are asked.

/// Offers the reply unless it has been asked in this talk.
void OfferIfEnabled(std::uint16_t phrase, ReplyHandler handler);

/// Offers the first reply of the list that has not been asked; false when all have.
bool OfferFirstEnabled(std::initializer_list<std::uint16_t> phrases, ReplyHandler handler);
