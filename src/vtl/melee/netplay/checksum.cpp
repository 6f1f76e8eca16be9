/*
 * Boils the running battle down to one 32-bit number that two machines can compare. A CrcState
 * passes through Crc32_start, the add functions and Crc32_result, and wider integers are split
 * until Crc32_addByte takes them through the table. The result depends on the order of the calls,
 * so both peers must add the same values in the same order.
 */
#include "vtl/melee/netplay/checksum.h"

#include <array>

#include "support/random.h"
#include "vtl/battle/engine/element.h"

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320;

// Entry n is what eight shifts make of byte n: 0x80 moves down to 1 in seven steps, and the eighth
// turns it into kPolynomial.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (crc & 1 ? kPolynomial : 0);
        table[byte] = crc;
    }
    return table;
}();

void AddWords(CrcState& state, std::initializer_list<int> words) {
    // Only the low 16 bits of a word count, so -1 goes in as FF FF.
    for (const int word : words)
        Crc32_addU16(state, static_cast<std::uint16_t>(word));
}

void AddElement(CrcState& state, const Element& element) {
    AddWords(state, {element.flags.bits(), element.life, element.hitPoints});
    for (const std::uint8_t byte : {element.massPoints, element.turnCounter, element.thrustCounter})
        Crc32_addByte(state, byte);
    const auto& [angle, x, y] = element.velocity;
    AddWords(state, {angle, x.whole, y.whole, x.fraction, y.fraction, x.error, y.error, x.stepWord(), y.stepWord()});
    for (const Point position : {element.current.position, element.next.position})
        AddWords(state, {position.x, position.y});
}

} // namespace

void Crc32_start(CrcState& state) {
    // Starting from all ones lets leading zero bytes change the result.
    state = ~CrcState{0};
}

void Crc32_addByte(CrcState& state, std::uint8_t value) {
    state = state >> 8 ^ kCrcTable[static_cast<std::uint8_t>(state ^ value)];
}

void Crc32_addU16(CrcState& state, std::uint16_t value) {
    Crc32_addByte(state, static_cast<std::uint8_t>(value));
    Crc32_addByte(state, static_cast<std::uint8_t>(value >> 8));
}

void Crc32_addU32(CrcState& state, std::uint32_t value) {
    Crc32_addU16(state, static_cast<std::uint16_t>(value));
    Crc32_addU16(state, static_cast<std::uint16_t>(value >> 16));
}

void Crc32_addGameState(CrcState& state) {
    // Seeding is the only way to read the generator.
    const std::uint32_t generator = Random_seed(0);
    // The read has replaced the seed. Without putting it back, taking a checksum would change the
    // battle.
    Random_seed(generator);
    Crc32_addU32(state, generator);
    for (const Element& element : ElementQueue)
        if (!element.flags.has(ElementFlag::LocalOnly))
            AddElement(state, element);
}

std::uint32_t Crc32_result(CrcState state) {
    return ~state;
}

std::uint32_t BattleChecksum() {
    CrcState state;
    Crc32_start(state);
    Crc32_addGameState(state);
    return Crc32_result(state);
}
