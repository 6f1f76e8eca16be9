/*
 * Grows a caller's vector by appending integers in either byte order, raw bytes, text and zeros.
 * The vector is held by reference, so it must outlive the writer, and what it already holds stays
 * in front.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

/// Appends fields to a buffer, in the forms that ByteReader reads.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& buffer) : buffer_{buffer} {}

    // The field must not lie in the buffer itself, which may move as it grows.
    void bytes(std::span<const uint8_t> field) { buffer_.insert(buffer_.end(), field.begin(), field.end()); }
    void text(std::string_view field) { buffer_.insert(buffer_.end(), field.begin(), field.end()); }
    void zeros(size_t count) { buffer_.resize(buffer_.size() + count); }

    /// Exactly `width` bytes: the text is cut, or padded with zeros.
    void paddedText(std::string_view field, size_t width) {
        // Cutting first keeps the subtraction below from wrapping. At width 4, "ab" gets two zeros
        // and "abcdef" becomes "abcd" with none, so no terminator is promised.
        field = field.substr(0, width);
        text(field);
        zeros(width - field.size());
    }

    void u8(uint8_t value) { buffer_.push_back(value); }

    void u16le(uint16_t value) {
        u8(static_cast<uint8_t>(value));
        u8(static_cast<uint8_t>(value >> 8));
    }

    void u16be(uint16_t value) {
        u8(static_cast<uint8_t>(value >> 8));
        u8(static_cast<uint8_t>(value));
    }

    void u32le(uint32_t value) {
        u16le(static_cast<uint16_t>(value));
        u16le(static_cast<uint16_t>(value >> 16));
    }

    void u32be(uint32_t value) {
        u16be(static_cast<uint16_t>(value >> 16));
        u16be(static_cast<uint16_t>(value));
    }

private:
    std::vector<uint8_t>& buffer_;
};
