#pragma once

#include <cstdint>

#include "vtl/conversations/comm_screen.h"

// Replies that stay offered until they are asked.

/// Offers the reply unless it has been asked in this talk.
void OfferIfEnabled(std::uint16_t phrase, ReplyHandler handler);
