#include "vtl/core_content.h"

#include <gtest/gtest.h>

#include "resources/resource_index.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/fixtures/headless_game.h"

namespace {

TEST(CoreContent, AKernelWithAResourceMissingNamesItAndDoesNotLoad) {
    const HeadlessGame game;
    // In the reverse of the order of loading, so that each is the first to be missed.
    for (const char* key : {"graphics.stars", "sounds.menu", "text.zarnith", "font.zarnith"}) {
        FreeGameKernel();
        Res_removeKey(key);
        LogCapture log;
        EXPECT_FALSE(LoadKernel()) << key;
        EXPECT_TRUE(log.contains(key)) << key;
    }
}

} // namespace
