/*
 * Buffers typed characters between the code that receives key events and the code that reads text,
 * and counts the character keys held down. One mutex guards the ring, the count for each key and
 * the pointer to the registered counter. A press feeds all three, while reading and clearing text
 * leave the held counts alone.
 */
#include "input/typed_text.h"

#include "input/input.h"

#include <SDL_keysym.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

namespace {

/// The positions wrap with their type. One slot stays free, so that full differs from empty.
struct TypedCharRing {
    std::array<char32_t, UINT8_MAX + 1> characters{};
    std::uint8_t writeAt = 0;
    std::uint8_t readAt = 0;
    char32_t last = 0;
};

std::mutex typedTextMutex;
TypedCharRing ring;
/// The presses of each key that typed something and are not released. Unknown keys share the last place.
std::array<int, SDLK_LAST + 1> KeyDownCount;
InputState unregisteredCounter;
InputState* heldCharacters = &unregisteredCounter;

// The caller must hold typedTextMutex while it uses the reference. A negative code becomes a huge
// unsigned number and so lands in the last place too.
int& DownCountOf(int code) {
    return KeyDownCount[std::min<std::size_t>(code, SDLK_LAST)];
}

} // namespace

// Null selects a private counter, so the other functions can write through the pointer unchecked.
// A registered counter must outlive its registration.
void SetHeldCharacterCounter(InputState* counter) {
    const std::scoped_lock lock{typedTextMutex};
    heldCharacters = counter != nullptr ? counter : &unregisteredCounter;
}

void TypedText_KeyDown(int code, char32_t character) {
    const std::scoped_lock lock{typedTextMutex};
    ++DownCountOf(code);
    // The sum is an int, so without the cast 255 + 1 would be 256 and never match a readAt of 0.
    if (static_cast<std::uint8_t>(ring.writeAt + 1) == ring.readAt)
        return;
    ring.characters[ring.writeAt++] = character;
    ring.last = character;
    ++*heldCharacters;
}

void TypedText_KeyUp(int code) {
    const std::scoped_lock lock{typedTextMutex};
    int& downCount = DownCountOf(code);
    if (downCount == 0) {
        *heldCharacters = 0;
        return;
    }
    // A press dropped at a full ring raised the key's count but not the held count, so the latter
    // stops at 0.
    --downCount;
    *heldCharacters = std::max(*heldCharacters - 1, 0);
}

void TypedText_Clear() {
    const std::scoped_lock lock{typedTextMutex};
    ring.readAt = ring.writeAt;
    ring.last = 0;
}

void TypedText_ReleaseKeys() {
    const std::scoped_lock lock{typedTextMutex};
    KeyDownCount.fill(0);
    *heldCharacters = 0;
}

char32_t GetTypedChar() {
    const std::scoped_lock lock{typedTextMutex};
    return ring.readAt != ring.writeAt ? ring.characters[ring.readAt++] : 0;
}

char32_t LastTypedChar() {
    const std::scoped_lock lock{typedTextMutex};
    return ring.last;
}
