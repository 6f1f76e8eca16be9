/*
 * Loads an animation as three frame sets, of which the smaller sizes may share the set of a larger
 * one, and frees it again. Loading either fills all three sizes or leaves them empty.
 */
#include "vtl/battle/engine/sized_images.h"

#include <string>

#include "support/log.h"
#include "vtl/content_handles.h"

namespace {

Frame* LoadFrames(const char* key) {
    Frame* first = LoadFirstFrame(key);
    if (!first)
        LogPrint(LogLevel::Error, "Could not load the pictures '%s'.", key);
    return first;
}

} // namespace

bool LoadSizedImages(SizedImages& images, const char* largeKey, const char* mediumKey, const char* smallKey) {
    images.large = LoadFrames(largeKey);
    images.medium = mediumKey ? LoadFrames(mediumKey) : images.large;
    images.small = smallKey ? LoadFrames(smallKey) : images.medium;
    if (images.large && images.medium && images.small)
        return true;
    FreeSizedImages(images);
    return false;
}

bool LoadSizedImages(SizedImages& images, SizedImagesKey key) {
    if (key.sizes == FrameSizes::LargeOnly)
        return LoadSizedImages(images, key.key, nullptr, nullptr);
    const std::string stem = key.key;
    // The joined keys are temporaries that last only until this call returns.
    return LoadSizedImages(images, (stem + ".large").c_str(), (stem + ".medium").c_str(), (stem + ".small").c_str());
}

void FreeSizedImages(SizedImages& images) {
    // Sharing happens only between neighbouring sizes, so comparing neighbours frees each set
    // once. With one set for all three, both tests fail and only the large one is freed.
    if (images.small != images.medium)
        FreeFrames(images.small);
    if (images.medium != images.large)
        FreeFrames(images.medium);
    FreeFrames(images.large);
    images = {};
}
