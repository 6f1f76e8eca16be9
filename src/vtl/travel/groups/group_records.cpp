/*
 * Turns group file headers, ships and groups into bytes and back. Each reader mirrors its writer
 * field by field, so a change of order or width has to be made in both. Numbers wider than a byte
 * are little-endian, and gaps are written as zeros and skipped on reading. Ship and group images
 * both take 16 bytes.
 */
#include "vtl/travel/groups/group_records.h"

#include <algorithm>

namespace {

constexpr int kNibble = 4;
constexpr std::uint8_t kNibbleMask = 0x0F;

std::uint8_t Pack(std::uint8_t high, std::uint8_t low) {
    // Two values of 0 to 15 share a byte: 3 and 10 give 0x3A. Higher bits of either are lost.
    return static_cast<std::uint8_t>(high << kNibble | (low & kNibbleMask));
}

std::uint8_t LowByte(std::int16_t value) {
    // Values from 0 to 255 come back unchanged; the upper byte is not stored.
    return static_cast<std::uint8_t>(value);
}

} // namespace

bool ReadGroupHeader(ByteReader& in, GroupFileHeader& header) {
    // Filled apart from `header`, so that input which ends early leaves the caller's header
    // untouched.
    GroupFileHeader read;
    // Capped because BuildGroups uses every number up to lastSlot as an index into the slots.
    read.lastSlot = std::min<std::uint8_t>(in.u8(), kLastGroupSlot);
    read.expiryDay = in.u8();
    read.expiryMonth = in.u8();
    in.skip(1);
    read.star = in.u16le();
    read.expiryYear = in.u16le();
    for (std::uint32_t& offset : read.slots)
        offset = in.u32le();
    if (!in.ok())
        return false;
    header = read;
    return true;
}

void WriteGroupHeader(ByteWriter& out, const GroupFileHeader& header) {
    out.u8(header.lastSlot);
    out.u8(header.expiryDay);
    out.u8(header.expiryMonth);
    out.u8(0);
    out.u16le(header.star);
    out.u16le(header.expiryYear);
    for (const std::uint32_t offset : header.slots)
        out.u32le(offset);
}

void WriteShipImage(ByteWriter& out, const FleetShipEntry& ship) {
    out.zeros(2);
    out.u8(ship.captainIndex);
    out.zeros(3);
    out.u8(static_cast<std::uint8_t>(ship.race));
    out.u8(ship.position);
    out.u8(LowByte(ship.crew));
    out.u8(LowByte(ship.maxCrew));
    out.u8(ship.energy);
    out.u8(ship.maxEnergy);
    out.zeros(4);
}

void ReadShipImage(ByteReader& in, FleetShipEntry& ship) {
    in.skip(2);
    ship.captainIndex = in.u8();
    in.skip(3);
    // ReadShipList replaces this with the race byte that stands before the image.
    ship.race = static_cast<Race>(in.u8());
    ship.position = in.u8();
    ship.crew = in.u8();
    ship.maxCrew = in.u8();
    ship.energy = in.u8();
    ship.maxEnergy = in.u8();
    in.skip(4);
}

void WriteSystemGroupImage(ByteWriter& out, const SystemGroup& group) {
    out.zeros(4);
    out.u16le(group.wait);
    out.u8(group.race);
    out.u8(Pack(group.task, group.view));
    out.u8(group.alive);
    out.u8(0);
    out.u8(Pack(group.phase, group.target));
    out.u8(group.slot);
    out.u16le(static_cast<std::uint16_t>(group.x));
    out.u16le(static_cast<std::uint16_t>(group.y));
}

void ReadSystemGroupImage(ByteReader& in, SystemGroup& group) {
    in.skip(4);
    group.wait = in.u16le();
    group.race = in.u8();
    const std::uint8_t taskAndView = in.u8();
    group.task = taskAndView >> kNibble;
    group.view = taskAndView & kNibbleMask;
    group.alive = in.u8();
    in.skip(1);
    const std::uint8_t phaseAndTarget = in.u8();
    group.phase = phaseAndTarget >> kNibble;
    group.target = phaseAndTarget & kNibbleMask;
    group.slot = in.u8();
    group.x = in.s16le();
    group.y = in.s16le();
}
