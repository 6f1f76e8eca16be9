#pragma once

// Where the orbit view lies: the turning planet fills the space window above the map window, which runs along the
// window's bottom under a bevelled bar.

#include "graphics/display.h"
#include "graphics/geometry.h"

/// W', the width of the space window and of every surface map.
inline constexpr int kMapWidth = ScreenWidth - 78;
inline constexpr int kMapHeight = 75;
/// The rows at the bottom of the space window that the orbit view leaves to the map window and its bar.
inline constexpr int kMapWindowRows = 80;

inline constexpr Rect kOrbitViewClip{{7, 10}, {kMapWidth, ScreenHeight - 13 - kMapWindowRows}};
inline constexpr Rect kMapWindowClip{{7, ScreenHeight - 3 - kMapHeight}, {kMapWidth, kMapHeight}};

/// Where the planet turns, within the orbit view.
inline constexpr Point kOrbitCentre{kMapWidth / 2, (ScreenHeight - 102) / 2};
