// Animation lists, images, fonts and colour maps: any bytes give nothing, or something that can be drawn.
// Run with ASAN_OPTIONS=allocator_may_return_null=1: the WebP decoder asks for any size that a file claims.
// A known finding: a cut-off plain-text PNM that claims millions of pixels is slow to fail.

#include "graphics/color_map.h"
#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/gfx_resources.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/sketches.h"
#include "tests/resources/fixtures/temp_content.h"

namespace {

struct World {
    World() {
        SetColorMap(FlatColorMaps(0, kColorMapCount - 1, kWhite));
        content.write("p", ImageFileFromSketch({"R.G", ".BW"}, true));
        content.write("t", ImageFileFromSketch({"R.G", ".BW"}));
        content.write("image.ani", "font/41.x 0 0 1 1");
    }

    HeadlessGraphics graphics;
    TempContent content;
};

void DrawList(const char* path, int scale) {
    const OwnedFrameSet set{FrameSet_LoadFile(path)};
    if (set == nullptr)
        return;
    Draw_SetScale(scale);
    for (Frame& frame : set->frames) {
        Draw_SetScaleMode(frame.index % 2 == 0 ? ScaleMethod::Bilinear : ScaleMethod::Nearest);
        Draw_Stamp({{1, 1}, &frame});
        Draw_FilledStamp({{1, 1}, &frame});
    }
}

void DrawInFont(const char* path, std::string_view text) {
    const Owned<Font, Font_Destroy> font{Font_LoadFile(path)};
    Context_SetFont(font.get());
    Font_DrawText({{10, 10}, "A"});
    Font_DrawText({{10, 10}, text, TextAlign::Center});
}

} // namespace

/// SDL_image never frees its copy of a WebP file, nor the decoder of a damaged TIFF.
extern "C" const char* __lsan_default_suppressions() { // NOLINT(bugprone-reserved-identifier)
    return "leak:IMG_LoadWEBP_RW\nleak:libtiff.so";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const World world;
    const std::string_view bytes{reinterpret_cast<const char*>(data), size};
    const int scale = size == 0 ? 0 : data[size - 1];
    world.content.write("input", bytes);
    world.content.write("font/41.x", bytes);

    SetColorMap({data, size});
    CMap_StartTransform({data, size}, scale);
    XFormColorMap_step();
    DrawList("input", scale);
    DrawList("image.ani", scale);
    DrawInFont("input", bytes);
    DrawInFont("font", bytes);
    SyncWithRenderer();
    return 0;
}
