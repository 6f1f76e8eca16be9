#pragma once

#include "vtl/conversations/comm_descriptor.h"

// The Corrask and the Unbroken talk from the same throne hall with the same gestures; the rebels are only calmer:
// their eyes and hands rest longer between moves.

enum class CorraskTemper { Loyal, Unbroken };

/// Writes the hall's ambient animations and the talk into the descriptor.
void SetCorraskAnimations(ConversationDescriptor& descriptor, CorraskTemper temper);

/// The subtitle box beside the noble, for both.
void SetCorraskTextBox(ConversationDescriptor& descriptor);
