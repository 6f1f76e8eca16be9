/*
 * Turns a ship id into its resource word by using the number as a table index, so the words must
 * stay in the order of the ids. No ship and ids past 28 both give null.
 */
#include "vtl/battle/ship/ship_id.h"

#include <array>

namespace {

constexpr std::array<const char*, kShipTypeCount + 1> kRaceWords{
    nullptr,   "pembrik", "syllox",  "earthling", "yib",     "wellibo", "garnuk",   "krellim",  "dabrone", "emrokai",
    "brannoc", "jeel",    "corrask", "tabrisk",   "kapreth", "zuvenne", "reshpa",   "vaspeen",  "tizzek",  "velgor",
    "himbalo", "olvasti", "nexari",  "quelvin",   "lorvath", "oxtevi",  "flagship", "ovenduul", "drone",
};

} // namespace

const char* ShipRaceWord(ShipId id) {
    const auto index = static_cast<std::size_t>(id);
    return index < kRaceWords.size() ? kRaceWords[index] : nullptr;
}
