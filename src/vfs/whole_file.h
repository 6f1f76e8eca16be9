#pragma once

// Loading and saving a file in one call. On failure errno says why.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct vfo_Dir;
struct vfo_Stream;

std::optional<std::vector<uint8_t>> vfo_readFile(const vfo_Dir* dir, std::string_view path);
std::optional<std::string> vfo_readTextFile(const vfo_Dir* dir, std::string_view path);
/// From the stream's position to its end.
std::optional<std::string> vfo_readRest(vfo_Stream* stream);

/// Saves a file without risking the old one: `write` fills a temporary file, which takes the name `path` only when
/// `write` returned true and every write and the close succeeded. `write` leaves the stream open.
[[nodiscard]] bool vfo_replaceFile(const vfo_Dir* dir, std::string_view path,
                                   const std::function<bool(vfo_Stream*)>& write);
[[nodiscard]] bool vfo_replaceFile(const vfo_Dir* dir, std::string_view path, std::span<const uint8_t> bytes);
[[nodiscard]] bool vfo_replaceFile(const vfo_Dir* dir, std::string_view path, std::string_view text);
