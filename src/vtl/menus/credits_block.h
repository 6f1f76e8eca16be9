#pragma once

#include <array>

#include "graphics/font.h"
#include "graphics/frame.h"
#include "support/owned.h"

/// Turns the entries of the credits' text into pictures as wide as the screen.
/// An entry reads "<font size> <tab stops> <text>", as in "13 R/150,L/170 Music<tab>Someone".
class CreditsTypesetter {
public:
    using Block = Owned<FrameSet, FrameSet_Delete>;

    CreditsTypesetter();

    /// Null for an entry whose head cannot be read or whose size has no font. The caller holds GraphicsMutex.
    Block render(const char* entry) const;

private:
    Font* fontOfSize(int size) const;

    std::array<Owned<Font, Font_Delete>, 3> fonts;
};
