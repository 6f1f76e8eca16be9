#pragma once

// The fixed frame of the main view: the border around the space window, the message and title boxes above it and the
// status column. The caller holds GraphicsMutex.

/// Draws the whole frame with the flagship's column, and leaves SpaceContext current on the space window.
void DrawScreenFrame();

/// The frame with its status column empty, for a screen that no game in progress stands behind. Leaves SpaceContext
/// current on the space window.
void DrawBareScreenFrame();

/// The status column as the bare frame has it, whatever was drawn there.
void DrawEmptyStatusColumn();

/// Only the lines along the space window.
void DrawSpaceWindowBorder();
