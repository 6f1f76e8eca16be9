#pragma once

#include <cstdint>
#include <initializer_list>

#include "vtl/state/state_bits.h"

// The visit counter of the scripts: a field that picks the line of a list and counts on to the list's last line,
// which it then picks each time.

/// Says phrase first + value and counts on, up to the last of `count` phrases. A counter that another list has taken
/// further says the last phrase and is left as it is.
void SayByCounter(StateField counter, std::uint16_t first, int count);

/// The same over phrases that are not numbered in a row.
void SayByCounter(StateField counter, std::initializer_list<std::uint16_t> phrases);
