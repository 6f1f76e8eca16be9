#include "vtl/travel/stars/star_catalogue.h"

#include <array>
#include <string>
#include <string_view>

#include "support/utf8.h"
#include "vtl/game_strings.h"
#include "vtl/state/state_bits.h"

namespace {

constexpr std::uint8_t kTypeLowBits = 7;

constexpr StarRecord Star(int x, int y, int color, StarSize size, int special, int prefix, int name) {
    return {.x = static_cast<std::int16_t>(x),
            .y = static_cast<std::int16_t>(y),
            .type = static_cast<std::uint8_t>(color << 5 | static_cast<int>(size) << 3 | kTypeLowBits),
            .special = static_cast<std::uint8_t>(special),
            .prefix = static_cast<std::uint8_t>(prefix),
            .name = static_cast<std::uint8_t>(name)};
}

using enum StarSize;

constexpr std::array<StarRecord, kHyperspaceStarCount> kHyperspaceStars{{
#include "vtl/travel/stars/star_table.inc"
}};

// The stars of quasispace, sorted by y. The last leads to an encounter rather than out into hyperspace.
constexpr int kQuasispaceName = static_cast<int>(GameString::QuasispaceStarName);
constexpr std::array<StarRecord, kQuasispaceStarCount> kQuasispaceStars{{
    Star(4760, 4580, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(5020, 4600, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(4680, 4640, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(5160, 4660, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(5060, 4740, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(4580, 4920, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(4920, 4920, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(4760, 4960, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(4480, 5040, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(4660, 5140, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(5200, 5140, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(5300, 5280, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(5440, 5320, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(4880, 5380, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(5200, 5400, 4, Dwarf, 0, 0, kQuasispaceName),
    Star(6134, 5900, 5, Dwarf, 0, 0, kQuasispaceName),
}};

/// Ends each table: it lies beyond every search.
constexpr StarRecord kSentinel{.x = 19998, .y = 19998};

constexpr int kFirstQuasispaceStar = kHyperspaceStarCount + 1;

constexpr std::array<StarRecord, kCatalogueSize> MakeCatalogue() {
    std::array<StarRecord, kCatalogueSize> table{};
    for (int i = 0; i < kHyperspaceStarCount; ++i)
        table[i] = kHyperspaceStars[i];
    table[kHyperspaceStarCount] = kSentinel;
    for (int i = 0; i < kQuasispaceStarCount; ++i)
        table[kFirstQuasispaceStar + i] = kQuasispaceStars[i];
    table[kCatalogueSize - 1] = kSentinel;
    return table;
}

constexpr auto kCatalogue = MakeCatalogue();

std::span<const StarRecord> TableInUse() {
    if (InQuasispace())
        return std::span{kCatalogue}.subspan(kFirstQuasispaceStar, kQuasispaceStarCount);
    return std::span{kCatalogue}.first(kHyperspaceStarCount);
}

/// The first star whose y is at least `bottom`, or one before it. Signed, since `high` can fall below 0.
int FirstCandidate(std::span<const StarRecord> table, int bottom) {
    int low = 0;
    int high = static_cast<int>(table.size()) - 1;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (table[mid].y < bottom)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace

std::span<const StarRecord, kCatalogueSize> StarCatalogue() {
    return kCatalogue;
}

const StarRecord* FindStarNear(const StarRecord* after, Point point, int xRadius, int yRadius) {
    const std::span<const StarRecord> table = TableInUse();
    // In int: a band of the largest radius reaches past what 16 bits hold.
    const int bottom = point.y - yRadius;
    const int top = point.y + yRadius;
    const int left = point.x - xRadius;
    const int right = point.x + xRadius;

    int start = 0;
    if (after) {
        const int index = StarNumber(*after) - StarNumber(table.front());
        if (index < 0 || index >= static_cast<int>(table.size()))
            return nullptr;
        start = index + 1;
    } else {
        start = FirstCandidate(table, bottom);
    }

    // The scan stops at the table's end as well as at the band's top, so that no radius reaches the sentinel.
    for (int i = start; i < static_cast<int>(table.size()) && table[i].y <= top; ++i) {
        const StarRecord& star = table[i];
        if (star.y >= bottom && star.x >= left && star.x <= right)
            return &star;
    }
    return nullptr;
}

void BuildStarName(const StarRecord& star, std::span<char> out) {
    // The strings after the fourteenth prefix name other things, the home system's bodies first.
    constexpr int kStarPrefixes = 14;
    std::string name;
    if (star.prefix != 0 && star.prefix <= kStarPrefixes) {
        const std::string_view prefix = GameText(GameString::StarPrefixBase, star.prefix);
        if (!prefix.empty()) {
            name = prefix;
            name += ' ';
        }
    }
    name += GameText(GameString::FirstClusterName, star.name);
    Utf8_Copy(out, name);
}
