#include "graphics/sdl/image_check.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "support/byte_reader.h"

namespace {

using namespace std::string_view_literals;

constexpr int kBitsPerByte = 8;

bool IsUsableSide(int64_t pixels) {
    return pixels > 0 && pixels <= kMaxImageSide;
}

/// The decoder does not tell libpng that a file has ended, so chunks that outrun it would be read for ever.
bool IsSafePng(ByteReader in) {
    constexpr std::string_view kLastChunk = "IEND";
    constexpr size_t kChecksumBytes = 4;
    while (in.ok()) {
        const size_t length = in.u32be();
        if (in.text(kLastChunk.size()) == kLastChunk)
            return length == 0;
        in.skip(length + kChecksumBytes);
    }
    return false;
}

void SkipGifPalette(ByteReader& in, uint8_t flags) {
    constexpr uint8_t kHasPalette = 0x80;
    constexpr uint8_t kPaletteBitsLessOne = 0x07;
    constexpr size_t kBytesPerColor = 3;
    if ((flags & kHasPalette) != 0)
        in.skip(kBytesPerColor << ((flags & kPaletteBitsLessOne) + 1));
}

void SkipGifBlocks(ByteReader& in) {
    while (const uint8_t length = in.u8())
        in.skip(length);
}

bool IsSafeGifPicture(ByteReader& in) {
    constexpr size_t kCornerBytes = 4;
    in.skip(kCornerBytes);
    const int width = in.u16le();
    const int height = in.u16le();
    SkipGifPalette(in, in.u8());
    const int bitsPerPixel = in.u8();
    SkipGifBlocks(in);
    return in.ok() && IsUsableSide(width) && IsUsableSide(height) && bitsPerPixel <= kBitsPerByte;
}

/// The decoder reads only the first picture. It asks for the rest of a cut-off block for ever, and goes on without a
/// surface when the picture's size or depth is impossible.
bool IsSafeGif(ByteReader in) {
    constexpr size_t kBytesBeforeFlags = 7;
    constexpr size_t kBytesAfterFlags = 2;
    constexpr uint8_t kPicture = ',';
    constexpr uint8_t kExtension = '!';
    constexpr uint8_t kControlExtension = 0xF9;

    in.skip(kBytesBeforeFlags);
    const uint8_t flags = in.u8();
    in.skip(kBytesAfterFlags);
    SkipGifPalette(in, flags);
    while (in.ok()) {
        const uint8_t kind = in.u8();
        if (kind == kPicture)
            return IsSafeGifPicture(in);
        if (kind != kExtension)
            continue;
        // The decoder takes this extension's first block for granted.
        if (in.u8() == kControlExtension && ByteReader{in}.u8() == 0)
            return false;
        SkipGifBlocks(in);
    }
    return false;
}

/// The decoder copies whole rows out of lines that may be too short for them.
bool IsSafePcx(ByteReader in) {
    constexpr size_t kLineLengthOffset = 63;
    const int bitsPerPixel = in.u8();
    const int left = in.s16le();
    const int top = in.s16le();
    const int width = in.s16le() - left + 1;
    const int height = in.s16le() - top + 1;
    in.seek(kLineLengthOffset);
    const int bytesPerLine = in.s16le();
    return IsUsableSide(width) && IsUsableSide(height) && width * bitsPerPixel <= bytesPerLine * kBitsPerByte;
}

/// The decoder takes whatever its variables happen to hold for the fields of a cut-off header.
bool IsSafeBmp(ByteReader in) {
    constexpr size_t kBytesBeforeHeader = 12;
    constexpr uint32_t kShortHeaderBytes = 12;
    in.skip(kBytesBeforeHeader);
    const uint32_t headerBytes = ByteReader{in}.u32le();
    ByteReader header{in.bytes(headerBytes)};
    header.skip(sizeof headerBytes);
    const auto side = [&]() -> int64_t { return headerBytes == kShortHeaderBytes ? header.u16le() : header.s32le(); };
    const int64_t width = side();
    const int64_t height = side(); // Negative when the rows run from the top down.
    return IsUsableSide(width) && IsUsableSide(std::abs(height));
}

struct RiskyFormat {
    std::string_view signature;
    /// Gets what follows the signature. Null where only decoding the whole file could tell.
    bool (*isSafe)(ByteReader in);
};

constexpr std::array<RiskyFormat, 8> kRiskyFormats{{
    {"\x89PNG\r\n\x1a\n", IsSafePng},
    {"BM", IsSafeBmp},
    {"GIF", IsSafeGif},
    {"\x0a\x05\x00"sv, IsSafePcx},
    {"\x0a\x05\x01", IsSafePcx},
    {"/* XPM */", nullptr},
    {"gimp xcf ", nullptr},
    {"FORM", nullptr},
}};

} // namespace

const char* ImageFileFlaw(std::span<const uint8_t> file) {
    for (const auto& [signature, isSafe] : kRiskyFormats) {
        if (ByteReader{file}.text(signature.size()) != signature)
            continue;
        if (isSafe == nullptr)
            return "XPM, XCF and LBM images are not supported";
        return isSafe(ByteReader{file.subspan(signature.size())}) ? nullptr : "the image is damaged or too large";
    }
    return nullptr;
}
