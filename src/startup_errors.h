#pragma once

// Messages about the command line, which is read before the log exists because it says where the log goes.

#include <string>

/// Appends a message, on a line of its own. What goes beyond 511 characters in all is cut.
[[gnu::format(printf, 1, 2)]] void ReportStartupError(const char* format, ...);

/// The messages so far, which are then forgotten.
std::string TakeStartupErrors();
