#pragma once

#include <span>

#include "graphics/geometry.h"

// The status line of the status column: the date, the resource units or the trade credit, or a passing text.
// Everything here but SetStatusLineMode draws, and its caller holds GraphicsMutex.

enum class StatusLineMode { Date = 1, ResourceUnits = 2, TradeCredit = 3 };

/// Sets what the status line shows when it has no text of its own, and returns what it showed before.
/// The mode lives as long as the process; callers put the old one back.
StatusLineMode SetStatusLineMode(StatusLineMode mode);

/// The status line's box, within the status column.
Rect StatusMessageRect();

/// "Feb 17·2155": the month's name, the day and the year; cut to the buffer.
void FormatGameDate(std::span<char> buffer, int month, int day, int year);

/// What the status line shows in its mode; cut to the buffer.
void FormatStatusLine(std::span<char> buffer);

/// Shows the text, or with null what the mode gives, on the status line.
void DrawStatusLine(const char* text = nullptr);
