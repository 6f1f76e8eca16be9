#pragma once

// Where the flagship is, in the status title box above the space window.

/// In hyperspace or quasispace the flagship's coordinates; in a system's outer view its star's; near a planet, the
/// planet's name; as the present activity has it. Needs "Graphics" held.
void DrawFlagshipPlace();
