/*
 * Packs the story's fields into the shared GameState.bits and addresses each by its first and last
 * bit number. ReadStateBits and WriteStateBits treat the one or two bytes around a range as a
 * single number, then mask and shift; the named and 32-bit accessors all go through them. Nothing
 * here locks, so calls belong on the game thread.
 */
#include "vtl/state/state_bits.h"

#include <cassert>
#include <cstddef>

#include "vtl/state/game_state.h"

namespace {

constexpr int kByteBits = 8;
constexpr int kWordBits = 32;
constexpr int kFirstQuasispaceLayer = 2;
constexpr int kLargestPortalSize = 9;

// A bit number past the array's end makes at() throw std::out_of_range.
std::uint8_t& ByteOf(int bit) {
    return GameState.bits.at(static_cast<std::size_t>(bit / kByteBits));
}

bool CrossesBytes(int first, int last) {
    return first / kByteBits != last / kByteBits;
}

/// The one or two bytes that hold the range, as one number.
unsigned Window(int first, int last) {
    return ByteOf(first) | (CrossesBytes(first, last) ? unsigned{ByteOf(last)} << kByteBits : 0U);
}

/// The range's bits within its window.
unsigned WindowMask(int first, int last) {
    // For 411 to 418 the range starts at bit 3 of byte 51, so the mask is 0xFF << 3 = 0x7F8.
    assert(first <= last && last - first < kByteBits);
    return ((1U << (last - first + 1)) - 1) << (first % kByteBits);
}

} // namespace

std::uint8_t ReadStateBits(int first, int last) {
    return static_cast<std::uint8_t>((Window(first, last) & WindowMask(first, last)) >> (first % kByteBits));
}

void WriteStateBits(int first, int last, std::uint8_t value) {
    const unsigned mask = WindowMask(first, last);
    // Masking the shifted value keeps its excess bits out of neighbouring fields.
    const unsigned window = (Window(first, last) & ~mask) | ((unsigned{value} << (first % kByteBits)) & mask);
    ByteOf(first) = static_cast<std::uint8_t>(window);
    // Within one byte, this second store would overwrite the result with zero.
    if (CrossesBytes(first, last))
        ByteOf(last) = static_cast<std::uint8_t>(window >> kByteBits);
}

std::uint32_t ReadState32(int first) {
    std::uint32_t value = 0;
    // `first` need not be byte-aligned: from 52, each piece straddles two bytes.
    for (int shift = 0; shift < kWordBits; shift += kByteBits)
        value |= std::uint32_t{ReadStateBits(first + shift, first + shift + kByteBits - 1)} << shift;
    return value;
}

void WriteState32(int first, std::uint32_t value) {
    for (int shift = 0; shift < kWordBits; shift += kByteBits)
        WriteStateBits(first + shift, first + shift + kByteBits - 1, static_cast<std::uint8_t>(value >> shift));
}

int GetState(StateField field) {
    return ReadStateBits(field.first, field.last);
}

int GetSignedState(StateField field) {
    const int width = field.last - field.first + 1;
    const int value = GetState(field);
    // In an 8-bit field, 255 >= 128 gives 255 - 256 = -1.
    return value >= 1 << (width - 1) ? value - (1 << width) : value;
}

void SetState(StateField field, int value) {
    WriteStateBits(field.first, field.last, static_cast<std::uint8_t>(value));
}

void RaiseState(StateField field, int step) {
    if (GetState(field) < step)
        SetState(field, step);
}

bool InQuasispace() {
    return GetState(State::SpaceLayer) >= kFirstQuasispaceLayer;
}

void StepHyperspaceCounter() {
    // At 0 or 9 the size holds, so it never wraps.
    const int size = GetState(State::PortalSize);
    const bool growing = GetState(State::PortalOpen) != 0;
    if (growing && size < kLargestPortalSize)
        SetState(State::PortalSize, size + 1);
    else if (!growing && size > 0)
        SetState(State::PortalSize, size - 1);
}
