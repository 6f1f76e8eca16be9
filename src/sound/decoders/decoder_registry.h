#pragma once

// Sound and video decoders are both chosen by the extension of the file's name.

#include <algorithm>
#include <optional>
#include <string_view>

template <class Vtable>
struct DecoderRegistryRow {
    std::string_view extension;
    const Vtable* vtable;
};

/// The text after the last '.', if there is one.
inline std::optional<std::string_view> FileExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::nullopt : std::optional{name.substr(dot + 1)};
}

/// The vtable for exactly that extension (case matters), or null.
template <class Registry>
auto FindDecoderKind(const Registry& registry, std::string_view extension) {
    const auto row = std::ranges::find(registry, extension, &Registry::value_type::extension);
    return row != registry.end() ? row->vtable : nullptr;
}
