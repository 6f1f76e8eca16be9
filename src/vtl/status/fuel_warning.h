#pragma once

// The warning in the message box while the flagship is out of fuel or flies on autopilot. The caller holds
// GraphicsMutex.

/// With `reset`, forgets that the warning shows; otherwise one step of its blink, which changes colour every 63 ticks
/// and gives way to the usual message once the cause has gone.
void BlinkFuelWarning(bool reset);
