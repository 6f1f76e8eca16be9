/*
 * Wraps an enum's underlying integer so that masks combine and compare without casts at the point
 * of use. The methods that change a set compute a new one and assign it. Bits that match no
 * enumerator are neither rejected nor dropped.
 */
#pragma once

#include <concepts>
#include <type_traits>

/// A set of the values of an enum whose enumerators are bit masks. Several are written in braces:
/// `flags.set({Flag::Solid, Flag::Moving})`.
template <typename Enum>
class Flags {
public:
    using Bits = std::underlying_type_t<Enum>;

    constexpr Flags() = default;
    // Further arguments must be of the same enum. Masks 1 and 4 fold to 5. Being implicit, the
    // constructor lets a lone enumerator stand wherever Flags is expected.
    template <std::same_as<Enum>... More>
    constexpr Flags(Enum first, More... more) : bits_((static_cast<Bits>(first) | ... | static_cast<Bits>(more))) {}

    /// For files and packets.
    static constexpr Flags fromBits(Bits bits) {
        Flags flags;
        flags.bits_ = bits;
        return flags;
    }
    constexpr Bits bits() const { return bits_; }

    /// Whether all of the given flags are set.
    constexpr bool has(Flags all) const { return (bits_ & all.bits_) == all.bits_; }
    // One shared bit is enough. For an empty argument this is false, while has() is true.
    constexpr bool hasAny(Flags some) const { return (bits_ & some.bits_) != 0; }
    constexpr bool any() const { return bits_ != 0; }
    constexpr bool none() const { return bits_ == 0; }

    constexpr void set(Flags flags, bool on = true) { *this = on ? *this | flags : without(flags); }
    constexpr void clear(Flags flags) { *this = without(flags); }
    constexpr void toggle(Flags flags) { *this = *this ^ flags; }

    // The operators work on int when Bits is narrower, so ~ sets high bits too; the mask and the
    // cast bring the result back to Bits.
    constexpr Flags without(Flags flags) const { return fromBits(static_cast<Bits>(bits_ & ~flags.bits_)); }
    friend constexpr Flags operator|(Flags a, Flags b) { return fromBits(static_cast<Bits>(a.bits_ | b.bits_)); }
    friend constexpr Flags operator&(Flags a, Flags b) { return fromBits(static_cast<Bits>(a.bits_ & b.bits_)); }
    friend constexpr Flags operator^(Flags a, Flags b) { return fromBits(static_cast<Bits>(a.bits_ ^ b.bits_)); }
    friend constexpr bool operator==(Flags a, Flags b) { return a.bits_ == b.bits_; }

private:
    Bits bits_ = 0;
};
