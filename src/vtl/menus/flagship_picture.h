#pragma once

struct FrameSet;

/// A new picture of the flagship as it is fitted now: its skeleton with every drive, jet and module in its slot, on a
/// transparent ground, with the hot spot in the middle. The caller owns it; null without the skeleton. The caller
/// holds GraphicsMutex.
FrameSet* DrawFlagshipWithModules();
