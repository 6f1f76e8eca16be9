// The colour and translate tables of planet surfaces, as the content or an add-on may hold them: whatever their bytes,
// loading them for any type, shield and temperature and painting every level through them reads nothing outside the
// tables, and a translate entry is only used when it holds all of its levels.
//
// An input is the planet type, the temperature (16 bits), the length of the colour table (16 bits), then that table
// and the translate table, so that the two files of a type from the content, joined so, make a seed.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/draw_queue.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "resources/resource_index.h"
#include "resources/string_table.h"
#include "support/byte_reader.h"
#include "support/locks.h"
#include "support/log.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/planet_types.h"
#include "vtl/planets/surface/planet_surface.h"
#include "vtl/starsystem/system_visit.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

constexpr std::size_t kLevels = 256;
constexpr std::size_t kTranslateHeader = 6;

/// The game with every type's tables read from the two files that each input writes.
struct Surfaces {
    Surfaces() {
        LogSetOutput(std::fopen("/dev/null", "w"));
        for (int type = 0; type < kPlanetTypeCount; ++type) {
            const std::string stem = std::string{"planet."} + PlanetTypeName(type);
            Res_define((stem + ".colortable").c_str(), "BINTAB:colours.bin");
            Res_define((stem + ".translatetable").c_str(), "BINTAB:levels.bin");
        }
    }

    HeadlessGame game;
};

std::string_view Text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Surfaces surfaces;
    ByteReader in{{data, size}};
    const std::uint8_t typeByte = in.u8();
    const auto temperature = static_cast<std::int16_t>(in.u16le());
    const std::size_t split = in.u16le();
    const auto rest = in.rest();
    const auto colours = rest.first(std::min(split, rest.size()));
    surfaces.game.config.write("colours.bin", Text(colours));
    surfaces.game.config.write("levels.bin", Text(rest.subspan(colours.size())));

    const int type = (typeByte & ~kShieldedBody) % kPlanetTypeCount;
    PlanetTypeRow row = PlanetTypeTable[static_cast<std::size_t>(type)];
    SystemVisit visit;
    visit.surface.typeRow = &row;
    visit.surface.temperature = temperature;
    const PlanetRecord body{.type = static_cast<std::uint8_t>(type | (typeByte & kShieldedBody))};

    // Every cell value once, so that every level of the translate entry is looked up.
    std::array<std::int8_t, kLevels> cells{};
    for (std::size_t i = 0; i < kLevels; ++i)
        cells[i] = static_cast<std::int8_t>(static_cast<std::uint8_t>(i));
    {
        const MutexGuard graphics{GraphicsMutex};
        LoadSurfaceTables(visit, body);
        if (visit.translateData != nullptr)
            Require(StringEntry_Bytes(visit.translateEntry).size() >= kTranslateHeader + kLevels);
        FrameSet* frame = FrameSet_New({FrameSetFlag::Pixmap}, static_cast<int>(kLevels), 1, 1);
        PaintTopography(visit, FrameSet_FirstFrame(frame), {cells, static_cast<int>(kLevels), 1});
        FrameSet_Destroy(frame);
        FreeOrbitSurface(visit);
    }
    PGX_DrainDrawQueue();
    Require(visit.colorEntry == nullptr && visit.translateEntry == nullptr && visit.translateData == nullptr);
    return 0;
}
