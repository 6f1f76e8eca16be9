/*
 * Checks the target size that a rotation needs, where pixels land, and which targets are refused.
 * RotatedSize gives the size that RotateSurface expects, so the 8 x 12 and 16 x 16 targets of the
 * later tests match its results here.
 */
#include "graphics/sdl/rotation.h"

#include <gtest/gtest.h>

#include "graphics/sdl/surface.h"
#include "support/owned.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/scaler_pictures.h"

namespace {

Owned<SDL_Surface, SDL_FreeSurface> NewSurface(int width, int height, int depth, Uint32 alphaMask = 0) {
    // An 8-bit surface has a palette, so its channel masks are 0.
    const Uint32 channel = depth == 32 ? 0xFF : 0;
    return Owned<SDL_Surface, SDL_FreeSurface>{
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, depth, channel, channel << 8, channel << 16, alphaMask)};
}

TEST(Rotation, SizesAreEvenAndHoldTheCorners) {
    const struct {
        Extent source;
        double degrees;
        Extent expected;
    } cases[] = {{{10, 6}, 90, {8, 12}}, {{10, 6}, 0, {10, 6}}, {{10, 10}, -45, {16, 16}}, {{1, 1}, 33, {2, 2}}};
    for (const auto& c : cases) {
        int width = 0;
        int height = 0;
        RotatedSize(c.source.width, c.source.height, c.degrees, 1, width, height);
        EXPECT_EQ((Extent{width, height}), c.expected) << c.degrees;
    }
}

TEST(Rotation, AQuarterTurnTakesTheRightEndToTheTopAndSparesTheCorners) {
    const RgbPicture source{10, 6};
    const RgbPicture target{8, 12};
    // This pixel lies 4 to the right of the source's centre (5, 3). Turned by 90 degrees it lies 4
    // above the target's centre (4, 6), at (4, 2).
    source.at(9, 3) = 0x123456;
    target.at(0, 0) = 0xABCDEF;
    ASSERT_EQ(RotateSurface(&source.surface(), &target.surface(), 90, false), 0);
    EXPECT_EQ(target.at(4, 2), 0x123456);
    EXPECT_EQ(target.at(0, 0), 0xABCDEF);
}

TEST(Rotation, APalettedTargetGetsThePaletteAndClearCorners) {
    const auto source = NewSurface(10, 10, 8);
    const auto target = NewSurface(16, 16, 8);
    SDL_Color red{255, 0, 0};
    SDL_SetColors(source.get(), &red, 3, 1);
    SDL_FillRect(source.get(), nullptr, 3);
    // Pixels that the turned source does not cover take the colour key. Without a key, as in the
    // test above, they keep what the target held.
    SDL_SetColorKey(source.get(), SDL_SRCCOLORKEY, 7);
    ASSERT_EQ(RotateSurface(source.get(), target.get(), 45, false), 0);
    EXPECT_EQ(RowOf<Uint8>(*target, 0)[0], 7);
    EXPECT_EQ(PGX_DrawCanvas_GetPixel(target.get(), 8, 8), (Color{255, 0, 0}));
}

TEST(Rotation, NoTurnCopiesEvenTranslucentPixels) {
    const auto source = NewSurface(10, 10, 32, 0xFF000000);
    const auto target = NewSurface(10, 10, 32, 0xFF000000);
    SDL_FillRect(source.get(), nullptr, 0x80112233);
    // So small an angle counts as no turn. The alpha byte must arrive as it is, whereas an SDL
    // blit from a surface with alpha would blend.
    ASSERT_EQ(RotateSurface(source.get(), target.get(), 0.0005, false), 0);
    EXPECT_EQ(RowOf<Uint32>(*target, 9)[9], 0x80112233);
}

TEST(Rotation, UnfitTargetsAreRefused) {
    const auto source = NewSurface(10, 6, 32);
    // One column short of the 8 needed. The next target differs in depth, and the last is missing.
    EXPECT_EQ(RotateSurface(source.get(), NewSurface(7, 12, 32).get(), 90, false), -1);
    EXPECT_EQ(RotateSurface(source.get(), NewSurface(8, 12, 8).get(), 90, false), -1);
    EXPECT_EQ(RotateSurface(source.get(), nullptr, 90, false), -1);
}

} // namespace
