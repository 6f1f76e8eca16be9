#include "vtl/travel/stars/star_catalogue.h"

#include <array>

// An interim table: the stars that the story fixes, in their places, while the full catalogue is made.
namespace {

constexpr StarRecord kSentinel{.x = 19998, .y = 19998};

constexpr std::array<StarRecord, kCatalogueSize> MakeCatalogue() {
    std::array<StarRecord, kCatalogueSize> t{};
    t[16] = {.x = 2908, .y = 269, .type = 7, .special = 2};
    t[21] = {.x = 4923, .y = 294, .type = 7, .special = 38};
    t[42] = {.x = 522, .y = 525, .type = 7, .special = 35};
    t[45] = {.x = 6858, .y = 577, .type = 7, .special = 45};
    t[62] = {.x = 4681, .y = 916, .type = 7, .special = 42};
    t[63] = {.x = 9333, .y = 937, .type = 7, .special = 7};
    t[68] = {.x = 1559, .y = 993, .type = 7, .special = 8};
    t[82] = {.x = 1752, .y = 1450, .type = 7, .special = 1};
    t[98] = {.x = 4333, .y = 1687, .type = 7, .special = 39};
    t[114] = {.x = 3345, .y = 1931, .type = 7, .special = 4};
    t[116] = {.x = 3352, .y = 1940, .type = 7, .special = 9};
    t[118] = {.x = 4221, .y = 1986, .type = 7, .special = 3};
    t[124] = {.x = 6479, .y = 2062, .type = 7, .special = 33};
    t[125] = {.x = 2104, .y = 2083, .type = 7, .special = 30};
    t[129] = {.x = 6291, .y = 2208, .type = 7, .special = 31};
    t[133] = {.x = 742, .y = 2268, .type = 7, .special = 17};
    t[136] = {.x = 6395, .y = 2312, .type = 7, .special = 24};
    t[150] = {.x = 3713, .y = 2537, .type = 7, .special = 40};
    t[151] = {.x = 3587, .y = 2566, .type = 7, .special = 44};
    t[153] = {.x = 3654, .y = 2587, .type = 7, .special = 10};
    t[154] = {.x = 3721, .y = 2619, .type = 7, .special = 25};
    t[157] = {.x = 6008, .y = 2631, .type = 7, .special = 32};
    t[166] = {.x = 6354, .y = 2729, .type = 7, .special = 34};
    t[174] = {.x = 9469, .y = 2806, .type = 7, .special = 21};
    t[187] = {.x = 6020, .y = 2979, .type = 7, .special = 42};
    t[198] = {.x = 2354, .y = 3291, .type = 7, .special = 11};
    t[220] = {.x = 229, .y = 3666, .type = 7, .special = 43};
    t[222] = {.x = 2416, .y = 3687, .type = 7, .special = 5};
    t[228] = {.x = 4125, .y = 3770, .type = 7, .special = 18};
    t[234] = {.x = 5937, .y = 3937, .type = 7, .special = 26};
    t[274] = {.x = 7416, .y = 5083, .type = 7, .special = 42};
    t[293] = {.x = 4000, .y = 5437, .type = 7, .special = 6};
    t[304] = {.x = 9645, .y = 5791, .type = 7, .special = 19};
    t[313] = {.x = 6200, .y = 5935, .type = 7, .special = 29};
    t[316] = {.x = 1978, .y = 5968, .type = 7, .special = 16};
    t[353] = {.x = 1578, .y = 6668, .type = 7, .special = 12};
    t[364] = {.x = 8625, .y = 7000, .type = 7, .special = 42};
    t[381] = {.x = 395, .y = 7458, .type = 7, .special = 42};
    t[392] = {.x = 5875, .y = 7729, .type = 7, .special = 13};
    t[400] = {.x = 2836, .y = 7857, .type = 7, .special = 42};
    t[409] = {.x = 562, .y = 8000, .type = 7, .special = 27};
    t[418] = {.x = 5437, .y = 8270, .type = 7, .special = 42};
    t[421] = {.x = 2535, .y = 8358, .type = 7, .special = 41};
    t[427] = {.x = 2582, .y = 8507, .type = 7, .special = 14};
    t[440] = {.x = 7666, .y = 8666, .type = 7, .special = 42};
    t[441] = {.x = 2776, .y = 8673, .type = 7, .special = 23};
    t[442] = {.x = 8630, .y = 8693, .type = 7, .special = 36};
    t[445] = {.x = 8534, .y = 8797, .type = 7, .special = 42};
    t[462] = {.x = 9960, .y = 9042, .type = 7, .special = 42};
    t[467] = {.x = 7414, .y = 9124, .type = 7, .special = 37};
    t[474] = {.x = 8500, .y = 9372, .type = 7, .special = 22};
    t[493] = {.x = 9159, .y = 9745, .type = 7, .special = 15};
    t[496] = {.x = 5704, .y = 9795, .type = 7, .special = 28};
    t[497] = {.x = 333, .y = 9812, .type = 7, .special = 20};
    t[kHyperspaceStarCount] = kSentinel;
    t[kCatalogueSize - 1] = kSentinel;
    return t;
}

constexpr auto kCatalogue = MakeCatalogue();

} // namespace

std::span<const StarRecord, kCatalogueSize> StarCatalogue() {
    return kCatalogue;
}
