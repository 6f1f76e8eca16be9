/*
 * Walks a cursor over borrowed bytes and decodes integers of either byte order, text and raw
 * slices. Every read goes through bytes(), the one place that checks the length and moves the
 * cursor forward. A failure there reaches the integer readers as an empty span, which their loops
 * turn into zero. Slices and texts point into the caller's data, which must outlive them.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

/// Reads fields from untrusted bytes. A read past the end gives zero or nothing, as do all later ones, and ok() turns
/// false for good: read a whole record, then ask once.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_{data} {}

    bool ok() const { return ok_; }
    size_t position() const { return position_; }
    size_t remaining() const { return data_.size() - position_; }

    std::span<const uint8_t> bytes(size_t count) {
        // Comparing with what remains, not adding to the position, keeps a huge count from
        // overflowing. With 10 bytes and position 8, a count of 4 exceeds the remaining 2 and
        // fails.
        if (!ok_ || count > remaining()) {
            ok_ = false;
            position_ = data_.size();
            return {};
        }
        position_ += count;
        return data_.subspan(position_ - count, count);
    }

    std::string_view text(size_t count) {
        const auto field = bytes(count);
        return {reinterpret_cast<const char*>(field.data()), field.size()};
    }

    std::span<const uint8_t> rest() { return bytes(remaining()); }
    void skip(size_t count) { bytes(count); }

    // Skipping from the start gives a seek the same length check as a read: the very end is
    // allowed, one byte more fails. It does not revive a reader that has failed.
    void seek(size_t position) {
        position_ = 0;
        skip(position);
    }

    uint8_t u8() { return littleEndian<uint8_t>(); }
    uint16_t u16le() { return littleEndian<uint16_t>(); }
    uint32_t u32le() { return littleEndian<uint32_t>(); }
    uint64_t u64le() { return littleEndian<uint64_t>(); }
    uint16_t u16be() { return bigEndian<uint16_t>(); }
    uint32_t u32be() { return bigEndian<uint32_t>(); }
    uint64_t u64be() { return bigEndian<uint64_t>(); }

    int8_t s8() { return static_cast<int8_t>(u8()); }
    int16_t s16le() { return static_cast<int16_t>(u16le()); }
    int32_t s32le() { return static_cast<int32_t>(u32le()); }
    int16_t s16be() { return static_cast<int16_t>(u16be()); }
    int32_t s32be() { return static_cast<int32_t>(u32be()); }

private:
    template <typename Word>
    Word littleEndian() {
        Word value = 0;
        int shift = 0;
        // Bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234. Each byte is widened to Word first, since a
        // 64-bit field shifts by up to 56.
        for (const Word byte : bytes(sizeof(Word))) {
            value = static_cast<Word>(value | byte << shift);
            shift += 8;
        }
        return value;
    }

    template <typename Word>
    Word bigEndian() {
        Word value = 0;
        // The first byte ends up highest: bytes 12 34 give 0x12, then 0x1234.
        for (const Word byte : bytes(sizeof(Word)))
            value = static_cast<Word>(value << 8 | byte);
        return value;
    }

    std::span<const uint8_t> data_;
    size_t position_ = 0;
    bool ok_ = true;
};

inline std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
