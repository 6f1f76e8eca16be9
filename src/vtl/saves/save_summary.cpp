/*
 * Converts the summary at the head of a saved game to and from its bytes, and fills it from the
 * running game. Nothing in the bytes marks where a field starts, so each writer and its reader
 * must name the same fields in the same order and width. Readers run through to the end even on
 * short input, and ReadSaveSummary asks once, at the end, whether all bytes were there. The
 * summary works on its own copy of the flagship, so changes made for display do not reach the
 * running game.
 */
#include "vtl/saves/save_summary.h"

#include <algorithm>
#include <cstring>

#include "support/byte_reader.h"
#include "support/byte_writer.h"
#include "support/utf8.h"
#include "vtl/devices/devices.h"
#include "vtl/game_strings.h"
#include "vtl/starsystem/system_exploration.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

// Writes one byte for each slot with no count in front, so the length of the array is part of the
// file format.
template <class Slots>
void WriteSlots(ByteWriter& out, const Slots& slots) {
    for (const FlagshipModule slot : slots)
        out.u8(static_cast<std::uint8_t>(slot));
}

template <class Slots>
void ReadSlots(ByteReader& in, Slots& slots) {
    for (FlagshipModule& slot : slots)
        slot = static_cast<FlagshipModule>(in.u8());
}

// The search for the terminator is bounded by the field, so a name that fills it completely is
// still handled. Shorter names are padded to the full width.
void WriteName(ByteWriter& out, const FlagshipName& name) {
    out.paddedText({name.data(), ::strnlen(name.data(), name.size())}, name.size());
}

/// A damaged name still ends inside its field.
void ReadName(ByteReader& in, FlagshipName& name) {
    // Takes the full width of the field, so the next one lines up. At most size - 1 characters are
    // then copied over zeros, which leaves the last byte as the terminator.
    const auto text = in.text(name.size());
    std::ranges::fill(name, '\0');
    std::copy_n(text.begin(), std::min(text.size(), name.size() - 1), name.begin());
}

// Gives the activity code to show for the save and, in the final battle or a star system, replaces
// the location name in the passed record. Only the local code is refined; ActivityWord stays as it
// is, and a load takes its activity from the body, not from this byte.
std::uint8_t SummaryActivity(FlagshipRecord& flagship) {
    auto code = ActivityWord.code();
    switch (code) {
    case ActivityCode::FinalBattle:
        Utf8_Copy(flagship.locationName, GameText(GameString::FinalBattlePlace));
        break;
    case ActivityCode::Hyperspace:
        // Hyperspace and Quasispace share one running code; a layer above 1 tells them apart.
        if (GetState(State::SpaceLayer) > 1)
            code = ActivityCode::Quasispace;
        break;
    case ActivityCode::SolarSystem:
        FormatBodyName(flagship.locationName);
        // The starbase is tested before the orbit, so it wins when both hold.
        if (GetState(State::TalkSite) == kStarbaseSite)
            code = ActivityCode::Starbase;
        else if (IsOrbitingBody())
            code = ActivityCode::Orbit;
        break;
    default:
        break;
    }
    return static_cast<std::uint8_t>(code);
}

// Packs the lander and refit states into one byte. The mask keeps the shield bits from spilling
// into the flags that are added below.
std::uint8_t SummaryFlags() {
    std::uint8_t flags = static_cast<std::uint8_t>(GetState(State::LanderShields)) & SummaryFlag::LanderShieldsMask;
    if (GetState(State::FlagshipRefit) >= kRefitUnderWay)
        flags |= SummaryFlag::RefitUnderWay;
    if (GetState(State::LanderRapidFire))
        flags |= SummaryFlag::LanderUpgradeC;
    if (GetState(State::LanderCargoUpgrade))
        flags |= SummaryFlag::LanderUpgradeB;
    if (GetState(State::LanderSpeedUpgrade))
        flags |= SummaryFlag::LanderUpgradeA;
    return flags;
}

} // namespace

// Any change here needs the same change in ReadFlagshipRecord, and it moves everything that
// follows in the summary.
void WriteFlagshipRecord(ByteWriter& out, const FlagshipRecord& flagship) {
    out.u32le(static_cast<std::uint32_t>(flagship.x));
    out.u32le(static_cast<std::uint32_t>(flagship.y));
    out.u32le(flagship.resourceUnits);
    out.u32le(flagship.fuel);
    out.u16le(flagship.crew);
    out.u16le(flagship.cargoTotal);
    out.u16le(flagship.biologicalData);
    WriteSlots(out, flagship.moduleSlots);
    WriteSlots(out, flagship.driveSlots);
    WriteSlots(out, flagship.jetSlots);
    out.u8(flagship.landers);
    for (const std::uint16_t amount : flagship.minerals)
        out.u16le(amount);
    WriteName(out, flagship.shipName);
    WriteName(out, flagship.commanderName);
    WriteName(out, flagship.locationName);
    // Two filler bytes, which the reader skips.
    out.zeros(2);
}

// Does not report short input itself; the caller has to ask the reader afterwards.
void ReadFlagshipRecord(ByteReader& in, FlagshipRecord& flagship) {
    flagship.x = in.s32le();
    flagship.y = in.s32le();
    flagship.resourceUnits = in.u32le();
    flagship.fuel = in.u32le();
    flagship.crew = in.u16le();
    flagship.cargoTotal = in.u16le();
    flagship.biologicalData = in.u16le();
    ReadSlots(in, flagship.moduleSlots);
    ReadSlots(in, flagship.driveSlots);
    ReadSlots(in, flagship.jetSlots);
    flagship.landers = in.u8();
    for (std::uint16_t& amount : flagship.minerals)
        amount = in.u16le();
    ReadName(in, flagship.shipName);
    ReadName(in, flagship.commanderName);
    ReadName(in, flagship.locationName);
    in.skip(2);
}

void WriteSaveSummary(ByteWriter& out, const SaveSummary& summary) {
    WriteFlagshipRecord(out, summary.flagship);
    out.u8(summary.activity);
    out.u8(summary.flags);
    out.u8(summary.day);
    out.u8(summary.month);
    out.u16le(summary.year);
    out.u8(summary.creditLow);
    out.u8(summary.creditHigh);
    out.u8(summary.escortCount);
    out.u8(summary.deviceCount);
    // The list keeps its full width whatever the count: with three escorts, three race bytes are
    // written and zeros fill the rest. The limit keeps a count above the list's size from reaching
    // past the array.
    const auto escorts = std::min<std::size_t>(summary.escortCount, summary.escortRaces.size());
    out.bytes(std::span{summary.escortRaces}.first(escorts));
    out.zeros(summary.escortRaces.size() - escorts);
    const auto devices = std::min<std::size_t>(summary.deviceCount, summary.devices.size());
    out.bytes(std::span{summary.devices}.first(devices));
    out.zeros(summary.devices.size() - devices);
    out.zeros(2);
}

bool ReadSaveSummary(ByteReader& in, SaveSummary& summary) {
    // Filled locally and copied out only when all bytes were there, so a failed read leaves the
    // caller's summary alone.
    SaveSummary read;
    ReadFlagshipRecord(in, read.flagship);
    read.activity = in.u8();
    read.flags = in.u8();
    read.day = in.u8();
    read.month = in.u8();
    read.year = in.u16le();
    read.creditLow = in.u8();
    read.creditHigh = in.u8();
    // Both counts are taken as stored and may exceed their lists; IsDrawableSummary compares them.
    read.escortCount = in.u8();
    read.deviceCount = in.u8();
    std::ranges::copy(in.bytes(read.escortRaces.size()), read.escortRaces.begin());
    std::ranges::copy(in.bytes(read.devices.size()), read.devices.begin());
    in.skip(2);
    if (!in.ok())
        return false;
    summary = read;
    return true;
}

SaveSummary FillSaveSummary() {
    SaveSummary summary{.flagship = GameState.flagship};
    summary.activity = SummaryActivity(summary.flagship);
    summary.flags = SummaryFlags();
    const GameClock& clock = GameState.global.clock;
    summary.day = clock.day;
    summary.month = clock.month;
    summary.year = clock.year;
    summary.creditLow = static_cast<std::uint8_t>(GetState(State::CreditLow));
    summary.creditHigh = static_cast<std::uint8_t>(GetState(State::CreditHigh));
    // Escorts beyond the size of the list are left out, so the count stays a valid length for it.
    for (const FleetShipEntry& escort : GameState.global.escortQueue) {
        if (summary.escortCount == summary.escortRaces.size())
            break;
        summary.escortRaces[summary.escortCount++] = static_cast<std::uint8_t>(escort.race);
    }
    summary.deviceCount = static_cast<std::uint8_t>(ListOwnedDevices(summary.devices));
    return summary;
}

// The counts must be tested first, because taking more elements than the span holds is undefined.
// A summary without escorts passes the race test.
bool IsDrawableSummary(const SaveSummary& summary) {
    if (summary.escortCount > summary.escortRaces.size() || summary.deviceCount > summary.devices.size())
        return false;
    return std::ranges::all_of(std::span{summary.escortRaces}.first(summary.escortCount),
                               [](std::uint8_t race) { return race < kRaceCount; });
}
