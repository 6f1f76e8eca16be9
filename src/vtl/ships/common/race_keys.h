#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "vtl/battle/ship/ship_descriptor.h"

/// A string literal as a template argument.
template <std::size_t Size>
struct KeyPart {
    std::array<char, Size> text{};

    constexpr KeyPart(const char (&literal)[Size]) { std::copy_n(literal, Size, text.begin()); }
};

/// The parts joined into one text that lasts for ever.
template <KeyPart... Parts>
inline constexpr auto kJoinedKey = [] {
    std::array<char, (Parts.text.size() + ...)> key{};
    auto end = key.begin();
    ((end = std::copy(Parts.text.begin(), Parts.text.end() - 1, end)), ...);
    return key;
}();

/// Adds the keys of what every race's ship has: its texts, icons, captain, ditty and sounds.
template <KeyPart Race>
ShipDescriptor WithRaceKeys(ShipDescriptor descriptor) {
    descriptor.info.stringsKey = kJoinedKey<"ship.", Race, ".text">.data();
    descriptor.info.iconsKey = kJoinedKey<"ship.", Race, ".icons">.data();
    descriptor.info.skirvaneIconsKey = kJoinedKey<"ship.", Race, ".meleeicons">.data();
    descriptor.captainKey = kJoinedKey<"ship.", Race, ".graphics.captain">.data();
    descriptor.dittyKey = kJoinedKey<"ship.", Race, ".ditty">.data();
    descriptor.soundsKey = kJoinedKey<"ship.", Race, ".sounds">.data();
    return descriptor;
}
