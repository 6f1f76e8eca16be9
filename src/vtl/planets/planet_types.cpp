/*
 * Maps planet type numbers to the fixed words used in resource keys.
 */
#include "vtl/planets/planet_types.h"

#include <array>

namespace {

// The index is the type number, so the order must follow the rows of PlanetTypeTable. A name too
// few would still compile and leave null in the last place.
constexpr std::array<const char*, kPlanetTypeCount> kPlanetTypeNames{
    "oolite",      "yttric",      "quasidegenerate", "lanthanide", "treasure",    "urea",
    "metal",       "radioactive", "opalescent",      "cyanic",     "acid",        "alkali",
    "halide",      "green",       "copper",          "carbide",    "ultramarine", "noble",
    "azure",       "chondrite",   "purple",          "superdense", "pellucid",    "dust",
    "crimson",     "cimmerian",   "infrared",        "selenic",    "auric",       "fluorescent",
    "ultraviolet", "plutonic",    "rainbow",         "shattered",  "sapphire",    "organic",
    "xenolithic",  "redux",       "primordial",      "emerald",    "chlorine",    "magnetic",
    "water",       "telluric",    "hydrocarbon",     "iodine",     "vinylogous",  "ruby",
    "magma",       "maroon",      "bluegas",         "cyangas",    "greengas",    "greygas",
    "orangegas",   "purplegas",   "redgas",          "violetgas",  "yellowgas"};

} // namespace

// The shield bit has to be masked off first: a type byte of 128 or more gives null.
const char* PlanetTypeName(int type) {
    return type >= 0 && type < kPlanetTypeCount ? kPlanetTypeNames[type] : nullptr;
}
