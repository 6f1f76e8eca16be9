#include "vtl/conversations/scripts/corrask_picture.h"

#include <algorithm>
#include <array>

#include "graphics/display.h"

namespace {

constexpr std::uint8_t kYoYo = AnimBit(CommAnimFlag::YoYo);
constexpr std::uint8_t kYoYoAtRestForTalk = CommAnimFlag::YoYo | CommAnimFlag::RestsForTalk;

struct Pause {
    std::uint16_t base;
    std::uint16_t random;
};

constexpr CommAnimation Ambient(std::uint16_t first, std::uint8_t count, std::uint8_t flags, std::uint16_t delay,
                                std::uint16_t delayRandom, Pause pause, std::uint32_t blockMask) {
    return Animation(first, count, flags, delay, delayRandom, pause.base, pause.random, blockMask);
}

constexpr Pause kLong{840, 2520};
constexpr Pause kFlicker{28, 28};

std::array<CommAnimation, 15> HallAnimations(Pause eyes, Pause hands) {
    return {{
        // The two eyes narrow in turn; neither while the crest flicks above them.
        Ambient(4, 3, kYoYoAtRestForTalk, 84, 84, eyes, 1U << 6 | 1U << 7),
        Ambient(7, 3, kYoYoAtRestForTalk, 84, 84, eyes, 1U << 6 | 1U << 7),
        // The left claw drums on the armrest, lifts the amber sceptre, or points; one at a time.
        Ambient(10, 3, kYoYo, 42, 0, kLong, 1U << 14 | 1U << 4),
        // The right claw turns its seal ring, or raises the seal of decree.
        Ambient(13, 3, kYoYo, 42, 0, kLong, 1U << 5),
        Ambient(16, 5, kYoYo, 56, 56, hands, 1U << 14 | 1U << 2),
        Ambient(21, 5, kYoYo, 56, 56, hands, 1U << 3),
        // The crest of spines flicks to one side and the other.
        Ambient(26, 2, kYoYoAtRestForTalk, 56, 56, hands, 1U << 0 | 1U << 1),
        Ambient(28, 2, kYoYoAtRestForTalk, 56, 56, hands, 1U << 0 | 1U << 1),
        // The six amber braziers of the hall flicker.
        Ambient(30, 3, kYoYo, 28, 28, kFlicker, 0),
        Ambient(33, 3, kYoYo, 28, 28, kFlicker, 0),
        Ambient(36, 3, kYoYo, 28, 28, kFlicker, 0),
        Ambient(39, 3, kYoYo, 28, 28, kFlicker, 0),
        Ambient(42, 3, kYoYo, 28, 28, kFlicker, 0),
        Ambient(45, 3, kYoYo, 28, 28, kFlicker, 0),
        // The left claw points at the listener, and comes back to rest to speak.
        Ambient(48, 4, kYoYoAtRestForTalk, 28, 0, kLong, 1U << 2 | 1U << 4),
    }};
}

constexpr CommAnimation kTalk{.firstFrame = 1, .frameCount = 3, .frameDelay = 56, .restartDelay = 70};

} // namespace

void SetCorraskAnimations(ConversationDescriptor& descriptor, CorraskTemper temper) {
    const auto hall =
        temper == CorraskTemper::Loyal ? HallAnimations({210, 420}, {5040, 2520}) : HallAnimations(kLong, {8400, 2520});
    descriptor.ambientCount = hall.size();
    std::copy(hall.begin(), hall.end(), descriptor.ambient.begin());
    descriptor.talk = kTalk;
}

void SetCorraskTextBox(ConversationDescriptor& descriptor) {
    descriptor.textAnchor = {(2 * ScreenWidth - 156) / 3, 60};
    descriptor.textWidth = static_cast<std::uint16_t>((2 * ScreenWidth - 192) / 3);
}
