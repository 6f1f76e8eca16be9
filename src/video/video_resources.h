#pragma once

#include <cstdint>
#include <string>

inline constexpr std::uint32_t kNoLoopFrame = ~std::uint32_t{0};

/// The value of a "3DOVID" resource, written "video:audio:speech:loop frame". An empty name stands for no file.
struct LegacyVideoDescriptor {
    std::string video;
    std::string audio;
    std::string speech;
    std::uint32_t loopFrame = kNoLoopFrame;
};

/// Installs the resource type "3DOVID".
bool RegisterVideoResourceTypes();

/// The descriptor of a "3DOVID" key, or null. The caller frees it with DestroyLegacyVideoDescriptor.
LegacyVideoDescriptor* GetLegacyVideoResource(const char* key);

/// False for null.
bool DestroyLegacyVideoDescriptor(LegacyVideoDescriptor* descriptor);
