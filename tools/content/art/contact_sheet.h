#pragma once

#include "sources.h"

/// A PNG of the first frames of every set whose key matches the regular expression, `zoom` times their size.
std::string ContactSheet(const Files& sources, const std::string& keyPattern, int zoom, size_t framesOfEach);
