/*
 * Builds and frees what the orbit view shows of a body. BuildPlanetSurface runs the stages in a
 * fixed order: buffers, map image and elevations, the lander's large map, the sphere's colours,
 * the relief and finally the sphere. The elevation buffer changes its meaning on the way: it holds
 * heights until the large map is made and shading for the sphere afterwards. Generated maps draw
 * on the seeded random generator, so the number and order of its calls are part of the result.
 */
#include "vtl/planets/surface/planet_surface.h"

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/context.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "support/locks.h"
#include "support/memory.h"
#include "support/random.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/planet_types.h"
#include "vtl/planets/surface/planet_sphere.h"
#include "vtl/planets/surface/relief.h"
#include "vtl/planets/surface/surface_expansion.h"
#include "vtl/starsystem/system_visit.h"

namespace {

// The translate entry has six leading bytes, which are skipped, and then one colour index for each
// of 256 levels.
constexpr std::size_t kTranslateHeader = 6;
constexpr std::size_t kTranslateLevels = 256;
constexpr std::uint16_t kGasGiantAtmosphere = 65535;
constexpr FrameSetFlags kOpaqueFrames{FrameSetFlag::Pixmap};
constexpr FrameSetFlags kAlphaFrames{FrameSetFlag::Pixmap, FrameSetFlag::Alpha};

template <typename T>
T* Allocate(int count, bool zeroed) {
    const auto size = static_cast<std::int32_t>(sizeof(T) * static_cast<std::size_t>(count));
    return static_cast<T*>(zeroed ? HMallocZeroed(size) : HMalloc(size));
}

ElevationMap MapOf(const OrbitViewData& orbit) {
    return {{orbit.elevation, static_cast<std::size_t>(kSurfaceMapCells)}};
}

// The orbit view keeps a frame and not its set, so the set is looked up through the frame and goes
// with all its frames.
void DestroySetOf(Frame*& frame) {
    FrameSet_Destroy(Frame_GetFrameSet(frame));
    frame = nullptr;
}

void DestroyTableOf(StringEntry*& entry) {
    StringTable_Destroy(StringEntry_Table(entry));
    entry = nullptr;
}

/// 6-bit components as 8-bit ones: 0, 32 and 63 become 0, 132 and 255.
std::uint8_t Widened(std::uint8_t component) {
    // The lowest bit is dropped, so 32 and 33 give the same result. The top three bits are
    // repeated at the bottom, without which 63 would reach 248 and not 255.
    return static_cast<std::uint8_t>(((component >> 1) << 3) | (component >> 3));
}

// The returned entry keeps its table alive, and the caller frees the table through it. When there
// is no such entry nothing would lead back to the table, so it is destroyed here.
StringEntry* TableEntry(const std::string& key, int entry) {
    StringTable* table = GetStringTableResource(key.c_str());
    StringEntry* chosen = StringEntry_AtIndex(StringTable_First(table), entry);
    if (chosen == nullptr)
        StringTable_Destroy(table);
    return chosen;
}

/// The map image, and the elevations if the set has a second frame, from a prepared surface. Draws nothing.
void TakePreparedSurface(OrbitViewData& orbit, FrameSet* prepared) {
    Frame* picture = FrameSet_FirstFrame(prepared);
    const bool fits = picture->size == Extent{kSurfaceMapWidth, kSurfaceMapHeight};
    if (Frame_Count(picture) > 1) {
        Frame* heights = Frame_AtIndex(picture, 1);
        FrameSet* rescaled = fits ? nullptr : Frame_Rescale(heights, kSurfaceMapWidth, kSurfaceMapHeight);
        std::vector<std::uint8_t> indexes(static_cast<std::size_t>(kSurfaceMapCells));
        // Index 128 is height 0: 0 becomes -128 and 255 becomes 127. If the read fails, the
        // elevations keep the zeros they were allocated with.
        if (Frame_ReadIndexes(fits ? heights : FrameSet_FirstFrame(rescaled), indexes, kSurfaceMapWidth,
                              kSurfaceMapHeight))
            for (int i = 0; i < kSurfaceMapCells; ++i)
                orbit.elevation[i] = static_cast<std::int8_t>(static_cast<std::uint8_t>(indexes[i] + 128));
        FrameSet_Destroy(rescaled);
    }
    // A picture of the right size is used as it is, and the prepared set lives on through
    // mapImage. Otherwise a rescaled copy is kept and the set is destroyed, which is why the
    // heights are read first.
    if (fits) {
        orbit.mapImage = picture;
        return;
    }
    orbit.mapImage = FrameSet_FirstFrame(Frame_Rescale(picture, kSurfaceMapWidth, kSurfaceMapHeight));
    FrameSet_Destroy(prepared);
}

void GenerateTopography(SystemVisit& visit, const PlanetRecord& body) {
    const PlanetTypeRow& row = *visit.surface.typeRow;
    const auto& p = row.topography;
    const ElevationMap map = MapOf(visit.orbit);
    const Rect whole{{}, {kSurfaceMapWidth, kSurfaceMapHeight}};
    const Topography kind = TopographyOf(row);
    if (kind == Topography::Bands) {
        MakeGasGiantBands(p[0], map, whole, p[1]);
    } else {
        // Without this pass the craters are laid on the flat, zeroed map.
        if (p[0] != 0)
            DeltaTopography(p[0], map, whole, p[1]);
        for (int crater = 0; crater < p[2]; ++crater) {
            const std::uint32_t size = Random_next();
            // Five bits choose the size class: 1 in 32 craters measures 18 to 35, 4 in 32 measure
            // 9 to 17 and the rest 4 to 7. For 0x0305 the class bits are 3, so the size is 5 % 9 +
            // 9 = 14.
            int s = static_cast<int>((size & 0x1F00) == 0      ? (size & 0xFF) % 18 + 18
                                     : (size >> 8 & 0x1F) <= 4 ? (size & 0xFF) % 9 + 9
                                                               : (size & 3) + 4);
            // A second draw, made after the size. Changing the number or order of draws would
            // change the map that a seed gives. The remainders keep the crater's square inside the
            // map.
            const std::uint32_t place = Random_next();
            const int x = static_cast<int>((place >> 8 & 0xFF) % static_cast<std::uint32_t>(kSurfaceMapWidth - s));
            const int y = static_cast<int>((place & 0xFF) % static_cast<std::uint32_t>(kSurfaceMapHeight - s));
            DeltaEllipse({{x, y}, {s, s}}, map, 4 * p[1], -4 * p[1], false);
        }
        if (kind == Topography::DitheredCraters)
            DitherTopography(map);
        // Done after the craters and the dithering, so that it works on their final heights. Bands
        // don't pass through here.
        RepairTopographyWrap(map);
    }
    visit.orbit.mapImage = FrameSet_FirstFrame(FrameSet_New(kOpaqueFrames, kSurfaceMapWidth, kSurfaceMapHeight, 1));
    // PaintTopography reads the tables from the visit and paints nothing without them, so they are
    // loaded first.
    LoadSurfaceTables(visit, body);
    PaintTopography(visit, visit.orbit.mapImage, map);
}

// Reads the small map while it still holds heights, so it must run before NormalizeRelief. The
// enlarged heights serve just to paint the image and are released at the end; the image stays in
// the orbit view.
void MakeLargeMap(SystemVisit& visit) {
    const PlanetTypeRow& row = *visit.surface.typeRow;
    const int roughness = TopographyOf(row) == Topography::DitheredCraters ? 2 * row.topography[1] : row.topography[1];
    auto* cells = Allocate<std::int8_t>(kLargeMapWidth * kLargeMapHeight, false);
    const ElevationMap large{
        {cells, static_cast<std::size_t>(kLargeMapWidth * kLargeMapHeight)}, kLargeMapWidth, kLargeMapHeight};
    ExpandSurfaceMap(roughness, row.topography[0], MapOf(visit.orbit), large);
    visit.orbit.largeMapImage = FrameSet_FirstFrame(FrameSet_New(kOpaqueFrames, kLargeMapWidth, kLargeMapHeight, 1));
    PaintTopography(visit, visit.orbit.largeMapImage, large);
    HRelease(cells);
}

// Copies the map image as it is at this moment, so it must be painted already and not yet tinted
// for a shield.
void FillColorArray(OrbitViewData& orbit) {
    std::vector<Color> map(static_cast<std::size_t>(kSurfaceMapCells));
    Frame_ReadColors(orbit.mapImage, map, kSurfaceMapWidth, kSurfaceMapHeight);
    for (int y = 0; y < kSurfaceMapHeight; ++y) {
        const auto source = map.begin() + y * kSurfaceMapWidth;
        Color* row = orbit.colorArray + static_cast<std::ptrdiff_t>(y) * kColorArrayWidth;
        std::copy(source, source + kSurfaceMapWidth, row);
        std::copy(source, source + kSphereSize, row + kSurfaceMapWidth);
    }
}

void StartSphere(SystemVisit& visit, const PlanetRecord& body, bool shielded) {
    // A moon is lit as its planet is.
    const bool isMoon = body.parent != nullptr && body.parent->parent != nullptr;
    // A body counts as a moon when its parent has a parent too. A planet is lit from its own
    // position.
    const PlanetRecord& lit = isMoon ? *body.parent : body;
    BuildSphereLight(lit.x, lit.y);
    BuildSphereMap(visit.surface.axialTilt);
    if (shielded)
        visit.orbit.shieldGlow = FrameSet_FirstFrame(MakeShieldGlow());
    // The parity of the tilt chooses the direction: even turns forwards, odd backwards, negative
    // tilts included. The tables and the glow come first because this call renders a frame and may
    // replace the glow.
    StartPlanetSpin(visit.orbit, (visit.surface.axialTilt & 1) == 0 ? 1 : -1, shielded);
    if (shielded)
        TintShieldedMap(visit.orbit);
}

} // namespace

Topography TopographyOf(const PlanetTypeRow& row) {
    // Bits 2 and 3 of the kind: 9 is binary 1001 and gives 2, Bands.
    return static_cast<Topography>(row.kind >> 2 & 3);
}

int SurfaceTableEntry(int temperature) {
    if (temperature > 100)
        return 2;
    return temperature > -40 ? 1 : 0;
}

void LoadSurfaceTables(SystemVisit& visit, const PlanetRecord& body) {
    // The shield flag is part of the type number and has to be masked off before the name is
    // looked up. For a type without a name the visit is left unchanged.
    const char* name = PlanetTypeName(body.type & ~kShieldedBody);
    if (name == nullptr)
        return;
    // Both tables use the same entry, as the translate levels are indexes into the colours.
    const int entry = SurfaceTableEntry(visit.surface.temperature);
    const std::string stem = std::string{"planet."} + name;
    visit.colorEntry = TableEntry(stem + ".colortable", entry);
    visit.translateEntry = TableEntry(stem + ".translatetable", entry);
    // A short entry would be read past its end: such a table counts as missing.
    const auto levels = StringEntry_Bytes(visit.translateEntry);
    // Points into the bytes of translateEntry, so it must not outlive that entry; FreeOrbitSurface
    // clears both.
    visit.translateData =
        levels.size() >= kTranslateHeader + kTranslateLevels ? levels.data() + kTranslateHeader : nullptr;
}

void AllocOrbitSurface(OrbitViewData& orbit) {
    // Zeroed because the craters may be the first thing added to it, and because a prepared
    // surface with one frame leaves it flat.
    orbit.elevation = Allocate<std::int8_t>(kSurfaceMapCells, true);
    orbit.colorArray = Allocate<Color>(kColorArrayWidth * kSurfaceMapHeight, false);
    // Sized for the glow, the larger of its two users: 7921 colours against the 5625 of the
    // sphere.
    orbit.scratch = Allocate<Color>(kGlowSize * kGlowSize, false);
    orbit.sphereFrames = FrameSet_FirstFrame(FrameSet_New(kAlphaFrames, kSphereSize, kSphereSize, 2));
    orbit.shieldGlow = nullptr;
    orbit.undimmedGlow = nullptr;
}

void FreeOrbitSurface(SystemVisit& visit) {
    OrbitViewData& orbit = visit.orbit;
    // With the throbbing style there are two glow sets. The dimmed pair is destroyed here and the
    // original put back, so that the loop below frees it; otherwise one of the two would leak.
    if (orbit.undimmedGlow != nullptr) {
        DestroySetOf(orbit.shieldGlow);
        orbit.shieldGlow = orbit.undimmedGlow;
        orbit.undimmedGlow = nullptr;
    }
    DestroyTableOf(visit.translateEntry);
    DestroyTableOf(visit.colorEntry);
    visit.translateData = nullptr;
    for (Frame** frame :
         {&orbit.mapImage, &orbit.largeMapImage, &orbit.sphereFrames, &orbit.tintFrame, &orbit.shieldGlow})
        DestroySetOf(*frame);
    orbit.tintColor = kBlack;
    orbit.elevation = static_cast<std::int8_t*>(HRelease(orbit.elevation));
    orbit.colorArray = static_cast<Color*>(HRelease(orbit.colorArray));
    orbit.scratch = static_cast<Color*>(HRelease(orbit.scratch));
}

void PaintTopography(const SystemVisit& visit, Frame* frame, const ElevationMap& map) {
    const auto colours = StringEntry_Bytes(visit.colorEntry);
    if (visit.translateData == nullptr || colours.size() < 2 || frame == nullptr)
        return;
    // The entry starts with its first and last colour index, followed by three 6-bit components
    // for each colour.
    const int first = colours[0];
    // The last index is cut to the colours that are really there: with first 10, last 200 and 152
    // bytes there are 50 colours, so last becomes 59.
    const int last = std::min<int>(colours[1], first + static_cast<int>((colours.size() - 2) / 3) - 1);
    const bool unsignedLevels = TopographyOf(*visit.surface.typeRow) == Topography::Bands;
    // Added to signed heights before they are clamped to 0..255: with an offset of 64, -100 gives
    // level 0 and 20 gives 84. Bands ignore it and read the cell as unsigned, so -1 is level 255.
    const int offset = visit.surface.typeRow->topography[3];
    std::vector<Color> pixels(map.cells.size());
    // The present pixels are read first because cells without a colour keep theirs.
    if (!Frame_ReadColors(frame, pixels, map.width, map.height))
        return;
    for (std::size_t i = 0; i < map.cells.size(); ++i) {
        const std::int8_t cell = map.cells[i];
        const int level = unsignedLevels ? static_cast<std::uint8_t>(cell) : std::clamp(cell + offset, 0, 255);
        const int index = visit.translateData[level];
        if (index < first || index > last)
            continue;
        // With first 10, index 12 takes bytes 8 to 10.
        const auto rgb = colours.subspan(2 + 3 * static_cast<std::size_t>(index - first), 3);
        pixels[i] = {Widened(rgb[0]), Widened(rgb[1]), Widened(rgb[2])};
    }
    Frame_WriteColors(frame, pixels, map.width, map.height);
}

std::uint32_t BuildPlanetSurface(SystemVisit& visit, const PlanetRecord& body, FrameSet* prepared) {
    // Seeding with the body's own seed makes a generated map repeatable. The call hands back the
    // caller's state, which is kept for the end.
    const std::uint32_t callers = Random_seed(body.seed);
    DrawContext* context = Context_New();
    {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope scope{context};
        AllocOrbitSurface(visit.orbit);
        if (prepared != nullptr)
            TakePreparedSurface(visit.orbit, prepared);
        else
            GenerateTopography(visit, body);
        const bool shielded = (body.type & kShieldedBody) != 0;
        // A shielded body or a gas giant gets no lander surface, so largeMapImage isn't made for
        // it.
        if (!shielded && visit.surface.atmosphere != kGasGiantAtmosphere)
            MakeLargeMap(visit);
        // Comes before StartSphere, which renders from these colours and then tints the map image
        // of a shielded body.
        FillColorArray(visit.orbit);
        // From here on the cells are shading. Bands get zeros, so that Lit adds no relief to them.
        if (TopographyOf(*visit.surface.typeRow) == Topography::Bands)
            std::ranges::fill(MapOf(visit.orbit).cells, std::int8_t{0});
        else
            NormalizeRelief(MapOf(visit.orbit));
        StartSphere(visit, body, shielded);
    }
    Context_Delete(context);
    // Puts the caller's state back and returns, in the same call, the state that building the
    // surface has reached.
    return Random_seed(callers);
}
