// Each scaler on a whole detailed screen, as a multiple of the time that it takes to copy its output once.

#include <cstring>
#include <string_view>

#include "bench/harness/figures.h"
#include "bench/harness/timing.h"
#include "tests/graphics/fixtures/scaler_pictures.h"

namespace {

// The most copies of the output that a scaler's time may equal: 3 for "nearest", 10 for names that
// begin with "bilinear", 60 for the rest.
int LimitOf(std::string_view name) {
    if (name == "nearest")
        return 3;
    return name.starts_with("bilinear") ? 10 : 60;
}

void ScaleWholeScreen(benchmark::State& state) {
    const NamedScaler& scaler = kEveryScaler[state.range(0)];
    Scale_InitTables();
    const RgbPicture source = DetailedPicture();
    // `copy` has the size of `target`, so that whole rows, padding included, can go over in one
    // memcpy.
    const RgbPicture target{2 * ScreenWidth, 2 * ScreenHeight};
    const RgbPicture copy{2 * ScreenWidth, 2 * ScreenHeight};
    const auto scale = [&] {
        SDL_Rect rect = source.whole();
        scaler.scale(source.surface(), target.surface(), rect);
    };
    const auto copyOutput = [&] {
        std::memcpy(copy.surface().pixels, target.surface().pixels,
                    static_cast<std::size_t>(copy.surface().pitch) * copy.surface().h);
    };

    state.SetLabel(scaler.name);
    RecordFigure(std::string{"scaler "} + scaler.name, TimeRatio(state, scale, copyOutput), "x memcpy",
                 AtMost(LimitOf(scaler.name)));
}
// DenseRange includes both its ends, hence the - 1: each index picks one scaler in kEveryScaler.
BENCHMARK(ScaleWholeScreen)->DenseRange(0, kEveryScaler.size() - 1)->Unit(benchmark::kMicrosecond);

} // namespace
