#include "graphics/sdl/image_loader.h"

#include <gmock/gmock.h>

#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/scaler_pictures.h"
#include "tests/vfs/fixtures/temp_mount.h"
#include "vfs/stream.h"

namespace {

TEST(ImageLoader, LoadsWhatWasSavedThroughTheAdapterButNoPartOfIt) {
    const TempMount files;
    const RgbPicture picture{3, 2};
    picture.at(2, 1) = 0x102030;
    ASSERT_EQ(SDL_SaveBMP_RW(&picture.surface(), RWops_FromVfoStream(vfo_fopen(files.dir(), "a.bmp", "wb")), 1), 0);

    const Owned<SDL_Surface, SDL_FreeSurface> loaded{PGX_LoadImageFile(files.dir(), "a.bmp")};
    ASSERT_TRUE(loaded) << SDL_GetError();
    EXPECT_EQ(PGX_DrawCanvas_GetPixel(loaded.get(), 2, 1), (Color{0x10, 0x20, 0x30}));

    for (const std::size_t length : {0, 2, 30, 60}) {
        files.write("cut.bmp", files.read("a.bmp").substr(0, length));
        EXPECT_EQ(PGX_LoadImageFile(files.dir(), "cut.bmp"), nullptr) << length;
    }
}

TEST(ImageLoader, AMissingFileIsNamedInTheError) {
    const TempMount files;
    EXPECT_EQ(PGX_LoadImageFile(files.dir(), "none.png"), nullptr);
    EXPECT_THAT(SDL_GetError(), testing::StartsWith("Couldn't open 'none.png': "));
}

} // namespace
