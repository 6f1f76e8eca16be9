#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "graphics/color.h"
#include "graphics/geometry.h"
#include "tests/vtl/fixtures/headless_game.h"

/// A new game, on 17 February 2155, with the status pictures loaded. The test's thread draws and renders.
class StatusTest : public testing::Test {
protected:
    StatusTest();
    ~StatusTest() override;

    /// The pixels of a rect of the status column, counted from the column's corner.
    static std::vector<Color> ColumnPixels(const Rect& area);
    static bool Shows(const std::vector<Color>& pixels, Color color);
    /// How wide the text is in that font.
    static int TextWidth(std::string_view text, struct Font* font);

    HeadlessGame game;
};
