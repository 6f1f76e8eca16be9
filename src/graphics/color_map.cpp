/*
 * Keeps a table of reference-counted palettes and changes them at once or gradually. SetColorMap
 * and XFormPLUT both let ReadBlob check and copy the data; the first installs it, the second
 * stores it in a slot that XFormColorMap_step blends towards. New colours go in through Install,
 * which swaps a fresh map into the table, so holders of the old one keep reading unchanged
 * colours. Code that needs both locks takes transformLock first. Guards on mapLock nest, so its
 * owner must be able to take it again.
 */
#include "graphics/color_map.h"

#include "resources/string_table.h"
#include "support/locks.h"
#include "support/log.h"
#include "support/quit_request.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxSpareMaps = 20;
constexpr size_t kMaxTransforms = 16;
constexpr size_t kBlobHeaderBytes = 2;
constexpr size_t kBytesPerColor = 3;
constexpr size_t kBytesPerMap = kPaletteSize * kBytesPerColor;

/// Guards the installed maps, the spare ones and every reference count.
NamedMutex* const mapLock = Mutex_Create("Colormaps Lock", kLockClassTraced | kLockClassVideo);
std::array<ColorMap*, kColorMapCount> ColorMaps{};
ColorMap* spareMaps = nullptr;
int spareCount = 0;

/// The maps of a blob that has been checked.
struct MapRun {
    int first = 0;
    std::vector<ColorTable> maps;
};

struct Transform {
    MapRun target;
    ColorTable from;
    int duration = 0;
    Ticks end = 0;
};

using TransformSlot = std::optional<Transform>;

/// Comes before mapLock.
NamedMutex* const transformLock = Mutex_Create("Transform Lock", kLockClassTraced | kLockClassVideo);
auto& transforms = *new std::array<TransformSlot, kMaxTransforms>;

// A reused map has every field reset except its palette, which is carried over. The refcount of 1
// belongs to the caller, who holds mapLock.
ColorMap* alloc_colormap() {
    if (spareMaps == nullptr)
        return new ColorMap{.palette = NativePalette_New()};
    ColorMap* map = std::exchange(spareMaps, spareMaps->next);
    --spareCount;
    *map = {.palette = map->palette};
    return map;
}

/// The successor of a map, or the first of its index. Its colours are the caller's to fill in.
ColorMap* clone_colormap(const ColorMap* old, int index) {
    ColorMap* map = alloc_colormap();
    map->index = index;
    map->version = (old != nullptr ? old->version : 0) + 1;
    return map;
}

void DeleteMap(ColorMap* map) {
    NativePalette_Delete(map->palette);
    delete map;
}

// Keeps an unreferenced map and its palette for alloc_colormap; once 20 are kept, further ones are
// deleted. The caller holds mapLock.
void free_colormap(ColorMap* map) {
    if (spareCount == kMaxSpareMaps) {
        DeleteMap(map);
        return;
    }
    map->next = std::exchange(spareMaps, map);
    ++spareCount;
}

// The map is filled before it enters the table, and its first reference becomes the table's. The
// old map is freed here unless somebody still holds it.
void Install(int index, const ColorTable& colors) {
    const MutexGuard guard{mapLock};
    ColorMap* map = clone_colormap(ColorMaps[index], index);
    for (int i = 0; i < kPaletteSize; ++i)
        NativePalette_SetEntry(*map->palette, i, colors[i]);
    release_colormap(std::exchange(ColorMaps[index], map));
}

// The lock spans the whole run, so no other thread can fetch a map while only part of the blob is
// installed.
void Install(const MapRun& run) {
    const MutexGuard guard{mapLock};
    int index = run.first;
    for (const ColorTable& colors : run.maps)
        Install(index++, colors);
}

std::optional<MapRun> RefuseShortBlob(ColorMapBlob blob) {
    LogPrint(LogLevel::Warning, "ERROR: SetColorMap(): the data (%zu bytes) is too short for its maps", blob.size());
    return std::nullopt;
}

// The result owns its colours and no longer needs the caller's bytes. A returned run has at least
// one map, which ColorsBefore relies on, and lies within the table.
std::optional<MapRun> ReadBlob(ColorMapBlob blob) {
    constexpr int kLastIndex = kColorMapCount - 1;
    if (blob.size() < kBlobHeaderBytes)
        return RefuseShortBlob(blob);
    const int first = blob[0];
    int last = blob[1];
    if (last < first) {
        LogPrint(LogLevel::Warning, "ERROR: SetColorMap(): starting map (%d) not less or eq ending (%d)", first, last);
        return std::nullopt;
    }
    if (first > kLastIndex) {
        LogPrint(LogLevel::Warning, "ERROR: SetColorMap(): starting map (%d) beyond range (0-%d)", first, kLastIndex);
        return std::nullopt;
    }
    // Only the end is clamped: 240 to 255 becomes 240 to 249, and the size check then asks for 2 +
    // 10 * 768 = 7682 bytes.
    if (last > kLastIndex) {
        LogPrint(LogLevel::Warning, "SetColorMap(): ending map (%d) beyond range (0-%d)\n", last, kLastIndex);
        last = kLastIndex;
    }

    const auto count = static_cast<size_t>(last - first + 1);
    ColorMapBlob bytes = blob.subspan(kBlobHeaderBytes);
    if (bytes.size() < count * kBytesPerMap)
        return RefuseShortBlob(blob);
    MapRun run{first, std::vector<ColorTable>(count)};
    for (ColorTable& map : run.maps) {
        for (Color& color : map) {
            color = {bytes[0], bytes[1], bytes[2]};
            bytes = bytes.subspan(kBytesPerColor);
        }
    }
    return run;
}

// Installs every map of the target, while the steps before it changed only the first. The caller
// holds transformLock.
void Complete(TransformSlot& slot) {
    if (slot)
        Install(slot->target);
    slot.reset();
}

/// An empty slot, made by completing the index's running transform or, failing all else, the last one.
TransformSlot& ClaimSlot(int index) {
    auto slot = std::ranges::find_if(transforms, [&](const auto& used) { return used && used->target.first == index; });
    if (slot == transforms.end())
        slot = std::ranges::find(transforms, false, &TransformSlot::has_value);
    if (slot == transforms.end()) {
        LogPrint(LogLevel::Debug, "WARNING: XFormPLUT(): no slots available");
        --slot;
    }
    Complete(*slot);
    return *slot;
}

// Needs 0 < ticksLeft <= duration. done is a fraction of 0x10000: with 75 of 100 ticks left it is
// 16384, so a component going from 200 to 100 stands at 175. Durations up to 32767 keep the
// product within an int.
ColorTable ColorsBefore(const Transform& transform, int ticksLeft) {
    constexpr int kWhole = 0x10000;
    const int done = (transform.duration - ticksLeft) * kWhole / transform.duration;
    const auto mix = [done](int from, int to) { return static_cast<uint8_t>(from + done * (to - from) / kWhole); };
    ColorTable colors;
    std::ranges::transform(transform.from, transform.target.maps.front(), colors.begin(), [&](Color from, Color to) {
        return Color{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)};
    });
    return colors;
}

} // namespace

NativePalette* NativePalette_New() {
    return new NativePalette;
}

void NativePalette_Delete(NativePalette* palette) {
    delete palette;
}

void NativePalette_SetEntry(NativePalette& palette, int index, Color color) {
    // Red takes the lowest byte: {1, 2, 3} becomes 0x030201. Alpha is dropped, so
    // NativePalette_GetEntry always returns an opaque colour.
    palette.entries[index] = static_cast<uint32_t>(color.r | color.g << 8 | color.b << 16);
}

Color NativePalette_GetEntry(const NativePalette& palette, int index) {
    const uint32_t entry = palette.entries[index];
    return {static_cast<uint8_t>(entry), static_cast<uint8_t>(entry >> 8), static_cast<uint8_t>(entry >> 16)};
}

void CMap_Init() {
    const MutexGuard transformGuard{transformLock};
    // Dropped without installing their targets, so no later step can put a map back into the
    // cleared table.
    transforms.fill(std::nullopt);
    // A map still held by a queued command lives on until the renderer is done with it.
    const MutexGuard mapGuard{mapLock};
    for (ColorMap*& map : ColorMaps)
        release_colormap(std::exchange(map, nullptr));
}

void CMap_Uninit() {
    const MutexGuard guard{mapLock};
    for (; spareMaps != nullptr; --spareCount)
        DeleteMap(std::exchange(spareMaps, spareMaps->next));
}

ColorMapBlob CMap_DataOf(const StringEntry* entry) {
    return StringEntry_Bytes(entry);
}

bool SetColorMap(ColorMapBlob blob) {
    if (blob.data() == nullptr)
        return true;
    const std::optional<MapRun> run = ReadBlob(blob);
    if (run)
        Install(*run);
    return run.has_value();
}

ColorMap* get_colormap(int index) {
    {
        // The count rises under the same lock as the lookup; otherwise another thread could
        // replace and free the map in between.
        const MutexGuard guard{mapLock};
        if (index >= 0 && index < kColorMapCount && ColorMaps[index] != nullptr) {
            ++ColorMaps[index]->refcount;
            return ColorMaps[index];
        }
    }
    LogFatal("BUG: get_colormap(): map not present");
}

void release_colormap(ColorMap* map) {
    if (map == nullptr)
        return;
    const MutexGuard guard{mapLock};
    // The table has its own reference, so an installed map reaches 0 only after it is replaced or
    // cleared. A count already at 0 is left alone, which keeps a spare map from entering the list
    // twice.
    if (map->refcount <= 0)
        LogPrint(LogLevel::Warning, "BUG: release_colormap(): refcount not >0");
    else if (--map->refcount == 0)
        free_colormap(map);
}

void colormap_to_table(ColorTable& table, const ColorMap& map) {
    for (int i = 0; i < kPaletteSize; ++i)
        table[i] = NativePalette_GetEntry(*map.palette, i);
}

Ticks XFormPLUT(ColorMapBlob blob, int duration) {
    std::optional<MapRun> target = ReadBlob(blob);
    if (!target)
        return 0;
    const MutexGuard transformGuard{transformLock};
    const MutexGuard mapGuard{mapLock};
    const int index = target->first;
    if (ColorMaps[index] == nullptr) {
        LogPrint(LogLevel::Warning, "BUG: XFormPLUT(): no current map");
        return 0;
    }

    Transform& transform = ClaimSlot(index).emplace(Transform{.target = std::move(*target)});
    // Read after ClaimSlot, which may have just installed this index's earlier target: the new
    // blend starts from those colours, and the replaced map is not touched.
    colormap_to_table(transform.from, *ColorMaps[index]);
    // The cast wraps: 65546 counts as 10, while 40000 turns negative and becomes 0. With 0 the
    // target is installed by the next XFormColorMap_step, not here.
    transform.duration = std::max<int>(static_cast<int16_t>(duration), 0);
    transform.end = Time_Now() + static_cast<Ticks>(transform.duration);
    return transform.end;
}

Ticks CMap_StartTransform(ColorMapBlob blob, int duration) {
    return blob.data() == nullptr ? 0 : XFormPLUT(blob, QuitRequested ? 0 : duration);
}

bool XFormColorMap_step() {
    const MutexGuard guard{transformLock};
    const Ticks now = Time_Now();
    bool anyRunning = false;
    for (TransformSlot& slot : transforms) {
        if (!slot)
            continue;
        anyRunning = true;
        // Negative once the end has passed. The upper limit keeps progress from falling below
        // zero, and with a duration of 0 it forces completion, so ColorsBefore never divides by 0.
        const int ticksLeft = std::min(static_cast<int32_t>(slot->end - now), slot->duration);
        if (ticksLeft > 0)
            Install(slot->target.first, ColorsBefore(*slot, ticksLeft));
        else
            Complete(slot);
    }
    return anyRunning;
}

void CMap_FinishTransforms() {
    // Targets go in by slot order, so where two runs share an index the later slot's colours
    // remain.
    const MutexGuard guard{transformLock};
    std::ranges::for_each(transforms, Complete);
}

void CMap_FinishAll() {
    CMap_FinishFade();
    CMap_FinishTransforms();
}
