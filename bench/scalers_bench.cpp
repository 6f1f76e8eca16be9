// Each scaler on a whole detailed screen. "memcpys" is its time as a multiple of copying its output once, measured in
// the same run; "limit" is what it may cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

#include "tests/graphics/fixtures/scaler_pictures.h"

namespace {

/// The best of several runs, which a busy machine disturbs least.
template <typename Work>
double BestSeconds(Work work) {
    constexpr int kRuns = 200;
    auto best = std::chrono::duration<double>::max();
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        benchmark::ClobberMemory();
        best = std::min<std::chrono::duration<double>>(best, std::chrono::steady_clock::now() - start);
    }
    return best.count();
}

int LimitOf(std::string_view name) {
    if (name == "nearest")
        return 3;
    return name.starts_with("bilinear") ? 10 : 60;
}

void ScaleWholeScreen(benchmark::State& state) {
    const NamedScaler& scaler = kEveryScaler[state.range(0)];
    Scale_InitTables();
    const RgbPicture source = DetailedPicture();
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

    for ([[maybe_unused]] auto turn : state)
        scale();
    state.SetLabel(scaler.name);
    state.counters["memcpys"] = BestSeconds(scale) / BestSeconds(copyOutput);
    state.counters["limit"] = LimitOf(scaler.name);
}

} // namespace

BENCHMARK(ScaleWholeScreen)->DenseRange(0, kEveryScaler.size() - 1)->Unit(benchmark::kMicrosecond);
