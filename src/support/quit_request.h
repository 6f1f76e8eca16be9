#pragma once

#include <atomic>

/// Set when the window is closed, and never cleared. Every long wait watches it.
inline std::atomic<bool> QuitRequested{false};
