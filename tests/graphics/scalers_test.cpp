/*
 * Checks the scalers that double a picture, each against its own blending rules and all of them
 * against shared demands: a partial update must equal a full one, and the unused top byte must not
 * matter. Small sketches are scaled whole, and the 2 x 2 block made from one source pixel is
 * compared with expected colours. For Scale_Hq those colours come from HqMix, a second, slower
 * statement of its kernels. The last test checks which scaler is chosen for given flags and
 * acceleration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "graphics/sdl/scalers/color_metrics.h"
#include "support/options.h"
#include "tests/graphics/fixtures/scaler_pictures.h"
#include "tests/support/fixtures/log_capture.h"

namespace {

/// Top left, top right, bottom left, bottom right.
using Corners = std::array<Pixel32, 4>;

// Also serves as the mask that strips the unused top byte before colours are compared.
constexpr Pixel32 kWhitePixel = 0xFFFFFF;
// Half of white, rounded down: 0xFF / 2 = 0x7F in each channel.
constexpr Pixel32 kGreyPixel = 0x7F7F7F;

class Scalers : public testing::Test {
protected:
    // The tables must be filled before a scaler runs or Scale_YuvTable is read.
    void SetUp() override { Scale_InitTables(); }
};

RgbPicture Scaled(Scaler scale, const RgbPicture& source) {
    RgbPicture target{2 * source.surface().w, 2 * source.surface().h};
    SDL_Rect rect = source.whole();
    scale(source.surface(), target.surface(), rect);
    return target;
}

Corners BlockOf(Scaler scale, const RgbPicture& source, int x, int y) {
    const RgbPicture out = Scaled(scale, source);
    // Source pixel (x, y) becomes the target pixels from (2x, 2y) to (2x + 1, 2y + 1), so (1, 1)
    // gives the block at (2, 2).
    const auto color = [&](int dx, int dy) { return out.at(2 * x + dx, 2 * y + dy) & kWhitePixel; };
    return {color(0, 0), color(1, 0), color(0, 1), color(1, 1)};
}

/// '.' is black, '#' white, and ':' a grey that is all but black.
RgbPicture Sketch(const std::vector<std::string_view>& rows) {
    // A character that is not listed here makes at() throw instead of drawing a wrong colour.
    const std::map<char, Pixel32> inks{{'.', 0}, {'#', kWhitePixel}, {':', 0x080808}};
    // The first row sets the width, so there must be at least one row and none may be longer than
    // the first.
    RgbPicture picture{static_cast<int>(rows[0].size()), static_cast<int>(rows.size())};
    for (int y = 0; y < std::ssize(rows); ++y) {
        for (int x = 0; x < std::ssize(rows[y]); ++x)
            picture.at(x, y) = inks.at(rows[y][x]);
    }
    return picture;
}

int ColorDifferences(const RgbPicture& a, const RgbPicture& b) {
    int count = 0;
    for (int y = 0; y < a.surface().h; ++y) {
        for (int x = 0; x < a.surface().w; ++x)
            count += static_cast<int>(((a.at(x, y) ^ b.at(x, y)) & kWhitePixel) != 0);
    }
    return count;
}

TEST_F(Scalers, ScalingOnlyWhatChangedEqualsScalingEverything) {
    // Three patches touch corners of the picture, one lies on the right part of the top edge and
    // one has odd coordinates inside. A scaler that mixes neighbours must also redraw output just
    // outside the patch, or old colours remain there.
    const SDL_Rect patches[] = {{0, 0, 3, 2}, {317, 0, 3, 5}, {0, 239, 1, 1}, {312, 233, 8, 7}, {101, 57, 37, 19}};
    for (const NamedScaler& scaler : kEveryScaler) {
        const RgbPicture source = DetailedPicture();
        const RgbPicture patched = Scaled(scaler.scale, source);
        // Changes add up from patch to patch, and only the patch is rescaled each time, so an
        // error left by an early one still shows at the end. The loop works on a copy because the
        // calls take a rectangle that is not const.
        for (SDL_Rect patch : patches) {
            SDL_FillRect(&source.surface(), &patch, 0x20E060);
            scaler.scale(source.surface(), patched.surface(), patch);
        }
        EXPECT_EQ(ColorDifferences(patched, Scaled(scaler.scale, source)), 0) << scaler.name;
    }
}

TEST_F(Scalers, TheUnusedByteMakesNoDifference) {
    const RgbPicture clean = DetailedPicture();
    const RgbPicture soiled = DetailedPicture();
    // A step of 3 does not divide a row of 320, so the soiled columns shift from row to row: x =
    // 0, 3, 6 in the first, x = 1, 4, 7 in the second. Soiled and clean pixels thus meet as
    // neighbours in both directions.
    for (int index = 0; index < ScreenWidth * ScreenHeight; index += 3)
        soiled.at(index % ScreenWidth, index / ScreenWidth) |= 0xFF000000;
    for (const NamedScaler& scaler : kEveryScaler)
        EXPECT_EQ(ColorDifferences(Scaled(scaler.scale, clean), Scaled(scaler.scale, soiled)), 0) << scaler.name;
}

TEST_F(Scalers, EachFollowsItsRulesAtTheSecondPixelOfTheSecondRow) {
    constexpr Pixel32 w = kWhitePixel;
    constexpr Pixel32 g = kGreyPixel;
    // The bilinear weights for a lone white pixel are 9/16, 3/16, 3/16 and 1/16 of 255, which cut
    // down to 0x8F, 0x2F, 0x2F and 0x0F. Halving in stages rounds differently, hence 0x30 and
    // 0x10, and turns white into 0x7F + 0x7F = 0xFE. Hq adds a half and two quarters, 127 + 63 +
    // 63 = 253 = 0xFD. Two-row or two-column sketches put the tested pixel on the picture's
    // border, where neighbours are missing.
    const struct {
        const char* what;
        Scaler scale;
        std::vector<std::string_view> sketch;
        Corners expected;
    } cases[] = {
        {"nearest doubles", Scale_Nearest, {"...", ".#.", "..."}, {w, w, w, w}},
        {"halving dims white", Scale_Bilinear, {"##", "##"}, {0xFEFEFE, 0xFEFEFE, 0xFEFEFE, 0xFEFEFE}},
        {"halving weights", Scale_Bilinear, {"...", ".#.", "..."}, {0x8F8F8F, 0x303030, 0x303030, 0x101010}},
        {"exact keeps white", Scale_Bilinear_MMX, {"##", "##"}, {w, w, w, w}},
        {"exact weights", Scale_Bilinear_MMX, {"...", ".#.", "..."}, {0x8F8F8F, 0x2F2F2F, 0x2F2F2F, 0x0F0F0F}},
        {"biadapt continues a line", Scale_BiAdapt, {"#...", ".#..", "..#.", "...#"}, {w, g, g, w}},
        {"biadapt on a checkerboard", Scale_BiAdapt, {"#.#.", ".#.#", "#.#.", ".#.#"}, {w, g, g, g}},
        {"biadapt in the last row", Scale_BiAdapt, {"...", ".#."}, {w, g, w, w}},
        {"biadapt in the last column", Scale_BiAdapt, {"..", ".#", ".."}, {w, w, g, g}},
        {"biadv continues a line", Scale_BiAdv, {"#...", ".#..", "..#.", "...#"}, {w, g, g, w}},
        {"biadv follows a shallow line", Scale_BiAdv, {"....", "##..", "..##", "...."}, {w, g, w, w}},
        {"biadv follows a steep line", Scale_BiAdv_MMX, {".#..", ".#..", "..#.", "..#."}, {w, w, g, w}},
        {"biadv blends like colours",
         Scale_BiAdv,
         {"::..", "::..", "::..", "::.."},
         {0x080808, 0x040404, 0x080808, 0x040404}},
        {"triscan keeps a straight line", Scale_TriScan, {".#.", ".#.", ".#."}, {w, w, w, w}},
        {"triscan rounds a stair", Scale_TriScan, {".:#", ".##", "###"}, {0x040404, w, w, 0xFEFEFE}},
        {"so does its variant", Scale_TriScan_MMX, {".:#", ".##", "###"}, {0x040404, w, w, 0xFEFEFE}},
        {"hq dims white", Scale_Hq, {"##", "##"}, {0xFDFDFD, 0xFDFDFD, 0xFDFDFD, 0xFDFDFD}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlockOf(c.scale, Sketch(c.sketch), 1, 1), c.expected) << c.what;
}

/// A 3 x 3 picture in which the neighbours named by the pattern differ from the centre, and all pixels are unequal.
/// With `unlikeEdges` the differing edge neighbours also differ from the ones next to them.
RgbPicture HqNeighbourhood(int pattern, bool unlikeEdges) {
    RgbPicture picture{3, 3};
    for (int cell = 0; cell < 9; ++cell) {
        // Bits 0 to 7 stand for the cells row by row with the centre left out, so bit 3 is the
        // left neighbour and bit 4 the right one. Pattern 90 = 2 + 8 + 16 + 64 is the four edge
        // neighbours.
        const bool differs = cell != 4 && (pattern >> (cell < 4 ? cell : cell - 1) & 1) != 0;
        // Changing only left and right is enough, since each pair of edge neighbours that meet at
        // a corner has one of these two.
        const Pixel32 far = unlikeEdges && (cell == 3 || cell == 5) ? 0xD01010 : 0xC0C0C0;
        // The step per cell makes all nine colours unequal, so a mix that takes the wrong
        // neighbour gives a wrong result. It adds 0x20 at most, so like cells stay close to the
        // centre's 0x20 and no channel overflows.
        picture.at(cell % 3, cell / 3) = (differs ? far : 0x101010) + 0x040404 * cell;
    }
    return picture;
}

/// A mix is written as its kernel, a colon, and its neighbours numbered 1 to 9 row by row; "c" is the centre.
Pixel32 HqMix(const RgbPicture& picture, std::string_view mix) {
    // Each kernel lists the divisors for the centre, for the first and for the second neighbour,
    // and then a rounding constant. "1" is thus centre / 2 + centre / 4 + neighbour / 4.
    const std::map<std::string_view, std::array<std::vector<int>, 4>> divisorsAndRounding{
        {"c", {{{1}, {}, {}, {0}}}},           {"1", {{{2, 4}, {4}, {}, {0}}}},  {"2", {{{2}, {4}, {4}, {0}}}},
        {"6", {{{2, 8}, {4}, {8}, {2}}}},      {"7", {{{2, 4}, {8}, {8}, {2}}}}, {"9", {{{4}, {4, 8}, {4, 8}, {2}}}},
        {"10", {{{2, 4, 8}, {16}, {16}, {3}}}}};
    const auto colon = mix.find(':');
    const auto& kernel = divisorsAndRounding.at(mix.substr(0, colon));
    // The centre is cell 5 and always the first operand; "c:" adds no neighbour to it.
    const std::string cells = "5" + std::string{mix.substr(colon + 1)};
    Pixel32 result = 0x010101 * kernel[3][0];
    for (std::size_t operand = 0; operand < cells.size(); ++operand) {
        const int cell = cells[operand] - '1';
        for (const int divisor : kernel[operand]) {
            // Each share is divided and cut down on its own, as 255 / 4 = 63, before it is added.
            // Dividing the sum instead would give slightly brighter results. The shares of a
            // kernel make up one whole at most, so no channel carries into the next.
            for (const int shift : {0, 8, 16})
                result += ByteAt(picture.at(cell % 3, cell / 3), shift) / divisor << shift;
        }
    }
    return result;
}

TEST_F(Scalers, HqChoosesItsMixesByThePatternOfDifferences) {
    // The first row lists all 16 patterns in which only corners differ, and they share one set of
    // mixes. In pattern 10 the top and left differ. If those two are alike, the top left corner is
    // blended as "2:42": 0x20 / 2 + 0xCC / 4 + 0xC4 / 4 = 0x74. If they are unlike, no edge runs
    // between them and only cell 1 is mixed in.
    const struct {
        std::vector<int> patterns;
        bool unlikeEdges;
        std::array<std::string_view, 4> mixes;
    } cases[] = {
        {{0, 1, 4, 5, 32, 33, 36, 37, 128, 129, 132, 133, 160, 161, 164, 165}, false, {"2:42", "2:26", "2:84", "2:68"}},
        {{2, 34, 130, 162}, false, {"2:14", "2:36", "2:84", "2:68"}},
        {{3, 35, 131, 163}, false, {"1:4", "2:36", "2:84", "2:68"}},
        {{6, 38, 134, 166}, false, {"2:14", "1:6", "2:84", "2:68"}},
        {{10, 138}, true, {"1:1", "2:36", "2:78", "2:68"}},
        {{10, 138}, false, {"2:42", "2:36", "2:78", "2:68"}},
        {{14, 142}, true, {"1:1", "1:6", "2:78", "2:68"}},
        {{14, 142}, false, {"9:24", "6:26", "2:78", "2:68"}},
        {{42}, false, {"9:24", "2:36", "6:48", "2:68"}},
        {{89}, true, {"1:2", "2:23", "1:7", "1:9"}},
        {{89}, false, {"1:2", "2:23", "7:48", "7:86"}},
        {{90}, true, {"1:1", "1:3", "1:7", "1:9"}},
        {{90}, false, {"7:24", "7:26", "7:48", "7:68"}},
        {{255}, true, {"c:", "c:", "c:", "c:"}},
        {{255}, false, {"10:24", "10:26", "10:48", "10:68"}},
    };
    for (const auto& c : cases) {
        for (const int pattern : c.patterns) {
            const RgbPicture picture = HqNeighbourhood(pattern, c.unlikeEdges);
            Corners expected{};
            std::ranges::transform(c.mixes, expected.begin(),
                                   [&](std::string_view mix) { return HqMix(picture, mix); });
            EXPECT_EQ(BlockOf(Scale_Hq, picture, 1, 1), expected) << pattern << (c.unlikeEdges ? " unlike" : " alike");
        }
    }
}

TEST_F(Scalers, HqTakesALumaStepOf64AsAlikeAnd65AsDifferent) {
    EXPECT_EQ(YuvComponents(Scale_YuvTable.back())[0], 250) << "31 widens to 251, and the weights sum to just under 1";
    // Each pair is 0x40 apart, but rounding in the table makes the first a luma step of 65 and the
    // second one of 64. "2:14" leaves out the pixel above as different, while "2:24" mixes it in.
    // With a centre of 0 and 0x40 above, the alike case gives 0x40 / 4 = 0x10 where the other
    // would give 0. Both orders are tried because the sign of the step must not matter.
    const struct {
        Pixel32 centre, above;
        const char* topLeft;
    } cases[] = {{0x080808, 0x484848, "2:14"},
                 {0x484848, 0x080808, "2:14"},
                 {0x000000, 0x404040, "2:24"},
                 {0x404040, 0x000000, "2:24"}};
    for (const auto& c : cases) {
        const RgbPicture picture{3, 3};
        SDL_FillRect(&picture.surface(), nullptr, c.centre);
        picture.at(1, 0) = c.above;
        EXPECT_EQ(BlockOf(Scale_Hq, picture, 1, 1)[0], HqMix(picture, c.topLeft))
            << std::hex << c.centre << ' ' << c.above;
    }
}

TEST_F(Scalers, TheFirstRequestedScalerOfThePlatformIsChosen) {
    // Without acceleration the plain version is chosen, otherwise the MMX one. When bilinear and
    // Hq are both requested, bilinear wins. Scanlines names no scaler, so that case falls back to
    // Scale_Nearest.
    const struct {
        ScalerAccel accel;
        Flags<GfxFlag> flags;
        Scaler expected;
        const char* logged;
    } cases[] = {
        {ScalerAccel::None, {GfxFlag::ScaleBilinear, GfxFlag::ScaleHq}, Scale_Bilinear, "using optimized C code"},
        {ScalerAccel::Sse, GfxFlag::ScaleBiAdv, Scale_BiAdv_MMX, "using SSE/MMX-Ext/MMX code"},
        {ScalerAccel::ThreeDNow, GfxFlag::ScaleTriScan, Scale_TriScan_MMX, "using 3DNow/MMX code"},
        {ScalerAccel::Mmx, GfxFlag::Scanlines, Scale_Nearest, "using MMX code"},
    };
    const RgbPicture picture{1, 1};
    for (const auto& c : cases) {
        LogCapture log;
        // The choice depends on this global option, so it has to be set before the call.
        opt_accel = c.accel;
        EXPECT_EQ(Scale_PrepPlatform(c.flags, *picture.surface().format), c.expected) << c.logged;
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
}

} // namespace
