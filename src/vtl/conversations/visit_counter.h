#pragma once

#include <cstdint>
#include <initializer_list>

#include "vtl/state/state_bits.h"

// The visit counters of the scripts: a field that picks the line of a meeting and counts the meetings on.

/// Says the line that the counter's value picks and counts on to the last line, which it then says each time. A value
/// past the list, left by another talk that shares the field, says the last line and stays.
void SayByVisitCounter(StateField counter, std::initializer_list<std::uint16_t> lines);
