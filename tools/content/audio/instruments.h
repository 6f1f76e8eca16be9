#pragma once

#include "audio/tracker_module.h"

#include <optional>
#include <string_view>

/// Synthesizes one instrument of the instruments file; nothing if the file has none of that name.
std::optional<TrackerInstrument> MakeInstrument(std::string_view source, const std::string& name);
