#pragma once

#include <cstdint>

struct Frame;

/// The same animation for the three zoom levels, each as the first frame of its set. Whatever affects play measures
/// the large one, because network peers need not zoom alike.
struct SizedImages {
    Frame* large = nullptr;
    Frame* medium = nullptr;
    Frame* small = nullptr;
};

enum class FrameSizes : std::uint8_t {
    All,      ///< The key is completed with ".large", ".medium" and ".small".
    LargeOnly ///< The key is whole, and its one set serves every zoom.
};

struct SizedImagesKey {
    const char* key = nullptr;
    FrameSizes sizes = FrameSizes::All;
};

/// A null medium or small key shares the set of the size before it. A set that does not load is logged by its key
/// and leaves the images empty.
bool LoadSizedImages(SizedImages& images, const char* largeKey, const char* mediumKey, const char* smallKey);
bool LoadSizedImages(SizedImages& images, SizedImagesKey key);

/// Leaves the images empty; harmless when they are.
void FreeSizedImages(SizedImages& images);
