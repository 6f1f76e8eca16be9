#include "vtl/travel/groups/random_groups.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "support/random.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/groups/group_sizes.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

/// How likely a race's groups wait in a star system inside its sphere, in percent, and the special system that is
/// its home, where its groups always wait.
struct SystemPresence {
    int chance = 0;
    std::uint8_t home = 0;
};

constexpr std::uint8_t kKrellimHome = 5;
constexpr std::uint8_t kDabroneHome = 37;
constexpr std::uint8_t kBrannocHome = 36;

/// By Race. The Vaspeen's chance grows with their probes.
constexpr std::array<SystemPresence, kRaceCount> kPresence{{
    {},                 // Pembrik
    {},                 // Syllox
    {},                 // Earthling
    {20, 40},           // Yib
    {20, 35},           // Wellibo
    {},                 // Garnuk
    {10, kKrellimHome}, // Krellim
    {20, kDabroneHome}, // Dabrone
    {20, 41},           // Emrokai
    {20, kBrannocHome}, // Brannoc
    {20, 39},           // Jeel
    {40, 38},           // Corrask
    {},                 // Tabrisk
    {20, 21},           // Kapreth
    {60, 43},           // Zuvenne
    {20, 31},           // Reshpa
    {},                 // Vaspeen
    {20, 16},           // Tizzek
    {40, 0},            // Velgor
    {0, 6},             // Himbalo
    {},                 // Olvasti
    {40, 0},            // Nexari
    {40, 0},            // Corrask rebels
    {},                 // drone
}};

constexpr int kVaspeenChancePerProbe = 5;
constexpr std::int64_t kUnboundedRadius = 20000;
constexpr int kUnboundedWeight = 4;
constexpr int kHomeWeight = 70;
constexpr int kOutpostWeight = 2; ///< At the two homes that hold only an outpost of the race.
constexpr int kMaxGroups = kSystemGroupCount;
constexpr int kFewestGroupsAtHome = 5;
constexpr int kNearChance = 70;
constexpr int kChanceFalloff = 60;

SystemPresence PresenceOf(int race) {
    SystemPresence presence = kPresence[static_cast<std::size_t>(race)];
    if (race == static_cast<int>(Race::Vaspeen))
        presence.chance = kVaspeenChancePerProbe * GetState(State::VaspeenProbeWaves);
    // While the campaign marches, their fleets have left home.
    const int campaign = GetState(State::BrannocDabroneCampaign);
    const bool away = campaign >= 2 && campaign <= 4;
    if (away && (race == static_cast<int>(Race::Dabrone) || race == static_cast<int>(Race::Brannoc)))
        presence.home = 0;
    return presence;
}

struct Choice {
    int race = -1;
    int weight = 0;
    bool atHome = false;
};

int LowWord(std::uint32_t value) {
    return static_cast<int>(value & 0xFFFF);
}

/// Draws once when the star lies inside the race's sphere.
void Consider(Choice& choice, int race, const RaceListEntry& entry, int chance, const StarRecord& star) {
    const bool unbounded = entry.strength == kUnboundedStrength;
    const std::int64_t radius = unbounded ? kUnboundedRadius : std::int64_t{entry.strength} * 11 / 2;
    const std::int64_t dx = std::abs(star.x - entry.position.x);
    const std::int64_t dy = std::abs(star.y - entry.position.y);
    const std::int64_t distanceSquared = dx * dx + dy * dy;
    if (dx >= radius || dy >= radius || distanceSquared >= radius * radius)
        return;
    const auto root = IntegerSqrt(static_cast<std::uint32_t>(std::min<std::int64_t>(distanceSquared, UINT32_MAX)));
    const auto distance = static_cast<std::int64_t>(root);
    const int likelihood = unbounded ? chance : kNearChance - static_cast<int>(distance * kChanceFalloff / radius);
    const std::uint32_t draw = Random_next();
    if (LowWord(draw) % 100 >= likelihood)
        return;
    if (choice.weight == 0 || static_cast<int>(draw >> 16) % (choice.weight + likelihood) < likelihood)
        choice = {.race = race, .weight = unbounded ? kUnboundedWeight : likelihood};
}

Choice ChooseRace(const StarRecord& star) {
    Choice choice;
    int race = 0;
    for (const RaceListEntry& entry : GameState.global.raceList) {
        const int index = race++;
        const SystemPresence presence = PresenceOf(index);
        if (entry.strength == 0 || presence.chance == 0)
            continue;
        if (presence.home != 0 && presence.home == star.special) {
            const bool outpost = presence.home == kKrellimHome || presence.home == kDabroneHome;
            return {.race = index, .weight = outpost ? kOutpostWeight : kHomeWeight, .atHome = true};
        }
        Consider(choice, index, entry, presence.chance, star);
    }
    return choice;
}

void FillGroup(Race race) {
    const GroupSize size = GroupSizeOf(static_cast<std::uint8_t>(race));
    for (int ship = 0; ship < size.fewest; ++ship)
        CloneRaceShip(race, GameState.global.encounterQueue);
    for (int ship = size.fewest; ship < size.most; ++ship) {
        const std::uint32_t draw = Random_next();
        if (LowWord(draw) % 100 < 50)
            CloneRaceShip(race, GameState.global.encounterQueue);
    }
}

} // namespace

bool GenerateRandomGroups() {
    // A fresh set, so that no list of an earlier visit mixes in.
    CreateGroupFiles(false);
    const Choice choice = CurrentStar ? ChooseRace(*CurrentStar) : Choice{};
    if (choice.race >= 0) {
        const std::uint32_t draw = Random_next();
        int groups = std::min(LowWord(draw) % (choice.weight / 2) + 1, kMaxGroups);
        if (choice.atHome)
            groups = std::max(groups, kFewestGroupsAtHome);
        for (int slot = 1; slot <= groups; ++slot) {
            FillGroup(static_cast<Race>(choice.race));
            SaveSystemGroups(0, slot);
            ResetLinkPool(GameState.global.encounterQueue);
        }
    }
    return LoadSystemGroups(0, kAllGroups);
}
