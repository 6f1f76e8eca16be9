// Slide-show scripts, their commands separated by ";": none may crash the game, keep GraphicsMutex or outlast an abort.

#include <cstdlib>

#include "graphics/draw_queue.h"
#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "support/text_scan.h"
#include "tests/graphics/fixtures/sketches.h"
#include "tests/support/fixtures/fake_clock.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/input_loop.h"
#include "vtl/menus/presentation.h"
#include "vtl/state/activity.h"

namespace {

constexpr std::uint32_t kLines = 24;
constexpr int kPassesBeforeAbort = 60;

int passes = 0;

/// The game, with a file of each kind that a script can name: "a" pictures, "f" a font and "s" a script.
struct Stage {
    Stage() {
        const std::string picture = ImageFileFromSketch({"RGB", "W.W"});
        game.config.write("p.png", picture);
        game.config.write("a", "p.png -1 -1 1 1\np.png -1 -1 0 0\n");
        game.config.write("f/00041.png", picture);
        game.config.write("s", "#()\nBATCH\n#()\nDIMS 9 9\n#()\nCALL s\n");
        SetFrameHook([] {
            if (++passes > kPassesBeforeAbort)
                ActivityWord.set(ActivityFlag::Abort);
        });
    }

    FakeClock clock;
    HeadlessGame game;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Stage stage;
    passes = 0;
    ActivityWord = Activity{};

    std::string_view text{reinterpret_cast<const char*>(data), size};
    const Owned<StringTable, StringTable_Free> script{StringTable_Alloc(kLines)};
    for (std::uint32_t index = 0; index < kLines; ++index) {
        const std::string line{TakeToken(text, ";")};
        StringEntry_Set(script.get(), index, line.size() + 1, line.c_str());
    }
    RunPresentationScript(StringTable_First(script.get()));
    SyncWithRenderer();
    if (Mutex_HeldDepth(GraphicsMutex) != 0)
        std::abort();
    return 0;
}
