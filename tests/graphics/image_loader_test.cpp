/*
 * Checks that PGX_LoadImageFile reads sound images and gives null, not a partly filled surface,
 * for files that are cut short or damaged. The tests build small files in a temporary mount, by
 * saving a picture through the stream adapter or from literal bytes, and load them back.
 */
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
    // The final 1 makes SDL close the stream, so the file is complete before it is read below.
    ASSERT_EQ(SDL_SaveBMP_RW(&picture.surface(), RWops_FromVfoStream(vfo_fopen(files.dir(), "a.bmp", "wb")), 1), 0);

    const Owned<SDL_Surface, SDL_FreeSurface> loaded{PGX_LoadImageFile(files.dir(), "a.bmp")};
    ASSERT_TRUE(loaded) << SDL_GetError();
    EXPECT_EQ(PGX_DrawCanvas_GetPixel(loaded.get(), 2, 1), (Color{0x10, 0x20, 0x30}));

    // Nothing at all, the signature alone, a cut within the 54 bytes of headers, and a cut within
    // the pixel rows.
    for (const std::size_t length : {0, 2, 30, 60}) {
        files.write("cut.bmp", files.read("a.bmp").substr(0, length));
        EXPECT_EQ(PGX_LoadImageFile(files.dir(), "cut.bmp"), nullptr) << length;
    }
}

TEST(ImageLoader, APngThatEndsTooSoonIsRefused) {
    using namespace std::string_view_literals;
    // One grey pixel.
    constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n"
                                      "\0\0\0\x0dIHDR\0\0\0\1\0\0\0\1\x08\0\0\0\0\x3a\x7e\x9b\x55"
                                      "\0\0\0\x0aIDAT\x78\x9c\x63\x68\0\0\0\x82\0\x81\x77\xcd\x72\xb6"
                                      "\0\0\0\0IEND\xae\x42\x60\x82"sv;
    const TempMount files;
    files.write("whole.png", kPng);
    const Owned<SDL_Surface, SDL_FreeSurface> loaded{PGX_LoadImageFile(files.dir(), "whole.png")};
    EXPECT_TRUE(loaded) << SDL_GetError();

    // The longest cut ends just before the type of the closing chunk. By then the whole image data
    // is present, and the file must still be refused.
    for (std::size_t length = 0; length < kPng.find("IEND"); ++length) {
        files.write("cut.png", kPng.substr(0, length));
        EXPECT_EQ(PGX_LoadImageFile(files.dir(), "cut.png"), nullptr) << length;
    }
    // A lower-case first letter marks a PNG chunk that a decoder may skip. Here the file ends
    // right after that name, before any image data.
    files.write("cut.png", std::string{kPng.substr(0, kPng.find("IDAT"))} + "noTe");
    EXPECT_EQ(PGX_LoadImageFile(files.dir(), "cut.png"), nullptr);
}

TEST(ImageLoader, DamageThatTheDecodersWouldNotSurviveIsRefused) {
    using namespace std::string_literals;
    // The literals need the s suffix, since a plain C string would end at its first zero byte.
    // Size holds the width and height of the image, low byte first.
    const auto gif = [](const std::string& extension, const std::string& size, char depth) {
        return "GIF89a\1\0\1\0\x80\0\0rgbRGB"s + extension + ",\0\0\0\0"s + size + '\0' + depth + "\2\x44\1\0;"s;
    };
    // The header states lines of 2 bytes. A last column of 1 means 2 pixels, which fit; 100 means
    // 101 pixels, which do not.
    const auto pcx = [](char lastColumn) {
        return "\x0a\5\1\x08\0\0\0\0"s + lastColumn + std::string(56, '\0') + "\1\2\0"s + std::string(60, '\0') +
               "\1\2\x0c" + std::string(768, 'c');
    };
    const std::string transparency = "!\xf9\4\1\0\0\0\0"s;
    const std::string onePixel = "\1\0\1\0"s;
    // The sound GIF and PCX come from the same builders as damaged ones, which shows that a
    // refusal is due to the altered part alone.
    const struct {
        const char* what;
        std::string file;
        bool loads;
    } cases[] = {
        {"a sound GIF", gif(transparency, onePixel, 2), true},
        {"a GIF that ends within a comment", "GIF89a\1\0\1\0\0\0\0!\xfe\2hi"s, false},
        {"a GIF too wide for a surface", gif("", "\xff\xff\1\0"s, 2), false},
        {"a GIF of an impossible depth", gif(transparency, onePixel, 13), false},
        {"a GIF with an empty control block", gif("!\xf9\0"s, onePixel, 2), false},
        {"a sound PCX", pcx(1), true},
        {"a PCX wider than its lines", pcx(100), false},
        {"an XPM with an unknown colour", R"(/* XPM */ "1 1 1 1", "a c #000000", "b")", false},
    };
    const TempMount files;
    for (const auto& c : cases) {
        // The name has no extension, so the format has to be recognised from the content.
        files.write("image", c.file);
        const Owned<SDL_Surface, SDL_FreeSurface> loaded{PGX_LoadImageFile(files.dir(), "image")};
        EXPECT_EQ(loaded != nullptr, c.loads) << c.what << ": " << SDL_GetError();
    }
}

TEST(ImageLoader, AMissingFileIsNamedInTheError) {
    const TempMount files;
    EXPECT_EQ(PGX_LoadImageFile(files.dir(), "none.png"), nullptr);
    EXPECT_THAT(SDL_GetError(), testing::StartsWith("Couldn't open 'none.png': "));
}

} // namespace
