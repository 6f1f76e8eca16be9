/*
 * Steps the conversation animations by hand and checks when they start, wait and stop, and which
 * frames they stamp. The tests fill the shared ActiveConversation, call StartCommAnimations to
 * begin from that state, then alternate a sleep with StepCommAnimations under GraphicsMutex.
 * Results are read either from the flags that the steps set and clear, through stepsUntil, or from
 * the screen, where NumberedFrames gives each frame its own colour and StampsOver collects the
 * numbers seen. ActiveConversation is global, so the fixture blanks it before and after each test.
 */
#include "vtl/conversations/comm_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/screen/screen_drawing.h"

namespace {

constexpr Ticks kStep = 21;
constexpr int kPatience = 200;

class CommAnimations : public ScreenTest {
protected:
    CommAnimations() { ActiveConversation = ConversationDescriptor{}; }
    ~CommAnimations() override { ActiveConversation = ConversationDescriptor{}; }

    /// Steps every 21 ticks until the condition holds, and gives the number of steps; kPatience when it never does.
    template <class Done>
    int stepsUntil(Done done) {
        // A step is taken before the condition is first looked at, so a condition that already
        // holds gives 1, not 0.
        for (int steps = 1; steps <= kPatience; ++steps) {
            Thread_Sleep(kStep);
            // Taken after the sleep and dropped at the end of the pass, so the lock is not held
            // while sleeping. The condition is judged under the same lock as the step.
            MutexGuard graphics{GraphicsMutex};
            StepCommAnimations(false, false);
            if (done())
                return steps;
        }
        return kPatience;
    }

    // Asks for the talk and waits until the transition's OneShot flag has been cleared by the
    // steps. Without transition frames the flag is not set here, so the wait ends after a single
    // step.
    int startTalking() {
        CommAnimation& transition = ActiveConversation.transition;
        if (transition.frameCount != 0)
            transition.set(CommAnimFlag::OneShot);
        ActiveConversation.talk.set(CommAnimFlag::RestsForTalk);
        return stepsUntil([&] { return !transition.has(CommAnimFlag::OneShot); });
    }

    // Back asks the talk to end; the steps clear RestsForTalk once it has, after running the
    // transition in reverse if there is one.
    int stopTalking() {
        ActiveConversation.talk.set(CommAnimFlag::Back);
        return stepsUntil([] { return !ActiveConversation.talk.has(CommAnimFlag::RestsForTalk); });
    }
};

constexpr CommAnimation kMouth{.firstFrame = 4, .frameCount = 3, .frameDelay = 30, .restartDelay = 30};
// No frame delay is given, so each step moves on by one frame: three frames take the three steps
// the tests expect.
constexpr CommAnimation kTurnToSpeak{.firstFrame = 7, .frameCount = 3};

TEST_F(CommAnimations, TheTransitionRunsIntoTalkingAndBackOneFrameAStep) {
    ActiveConversation.talk = kMouth;
    ActiveConversation.transition = kTurnToSpeak;
    StartCommAnimations();
    EXPECT_EQ(startTalking(), 3);
    EXPECT_TRUE(ActiveConversation.talk.has(CommAnimFlag::RestsForTalk));
    EXPECT_EQ(stopTalking(), 3);
    EXPECT_FALSE(ActiveConversation.transition.has(CommAnimFlag::Back));

    // Without a transition the talk stops at once.
    ActiveConversation.transition = CommAnimation{};
    StartCommAnimations();
    startTalking();
    EXPECT_EQ(stopTalking(), 1);
}

TEST_F(CommAnimations, AGestureThatRestsForTalkKeepsTheTalkWaitingUntilItIsAtRest) {
    ActiveConversation.talk = kMouth;
    ActiveConversation.transition = kTurnToSpeak;
    ActiveConversation.ambientCount = 1;
    ActiveConversation.ambient[0] = {.firstFrame = 1,
                                     .frameCount = 3,
                                     .flags = AnimBit(CommAnimFlag::Circular),
                                     .frameDelay = 100,
                                     .restartDelay = 5000};
    StartCommAnimations();
    // A gesture that does not rest for the talk does not hold it up.
    EXPECT_EQ(startTalking(), 3);
    stopTalking();

    ActiveConversation.ambient[0].set(CommAnimFlag::RestsForTalk);
    // With no restart delay the gesture is due at the first step, so one step puts it in mid-cycle
    // before the talk is asked for. The talk then has to wait for it on top of the transition's
    // own 3 steps.
    ActiveConversation.ambient[0].restartDelay = 0;
    StartCommAnimations();
    stepsUntil([] { return true; }); // the gesture begins its cycle
    EXPECT_GT(startTalking(), 3);
}

TEST_F(CommAnimations, AOneShotRunsOneCycleOnlyWhenItIsDueAtOnce) {
    ActiveConversation.ambientCount = 2;
    // This one has no restart delay and is due at the first step; the other would have to wait
    // 1000 ticks, and is disabled on that step instead of being kept waiting.
    ActiveConversation.ambient[0] = {
        .firstFrame = 1, .frameCount = 2, .flags = CommAnimFlag::Circular | CommAnimFlag::OneShot};
    ActiveConversation.ambient[1] = {.firstFrame = 1,
                                     .frameCount = 2,
                                     .flags = CommAnimFlag::Circular | CommAnimFlag::OneShot,
                                     .restartDelay = 1000};
    StartCommAnimations();
    stepsUntil([] { return true; });
    EXPECT_FALSE(ActiveConversation.ambient[0].has(CommAnimFlag::Disabled));
    EXPECT_TRUE(ActiveConversation.ambient[1].has(CommAnimFlag::Disabled));
    // The second step ends the two-frame cycle, and the one-shot that ran is disabled as well.
    stepsUntil([] { return true; });
    EXPECT_TRUE(ActiveConversation.ambient[0].has(CommAnimFlag::Disabled));
}

/// Frames of one pixel that show their own number in its red, stamped at the screen's corner as the alien's frames.
class NumberedFrames {
public:
    explicit NumberedFrames(int count) : set{FrameSet_New({FrameSetFlag::Pixmap}, 1, 1, count)} {
        for (int i = 0; i < count; ++i) {
            // Frame 0 gets red 20 and frame 5 gets red 120. Starting above zero keeps frame 0
            // distinct from the black corner, and the red must stay within 255, which allows at
            // most 12 frames.
            const Color number{static_cast<std::uint8_t>(kFirstRed + kRedStep * i), 0, 0, 255};
            Frame_WriteColors(&set->frames[static_cast<std::size_t>(i)], std::span{&number, 1}, 1, 1);
        }
        ActiveConversation.frames = FrameSet_FirstFrame(set);
        MutexGuard graphics{GraphicsMutex};
        ClearToColor(kBlack);
    }
    ~NumberedFrames() {
        // Cleared before the set is destroyed, so that ActiveConversation does not keep a pointer
        // into freed frames.
        ActiveConversation.frames = nullptr;
        FrameSet_Destroy(set);
    }
    NumberedFrames(const NumberedFrames&) = delete;
    NumberedFrames& operator=(const NumberedFrames&) = delete;

    /// The frame stamped since the last look, or -1; the corner is blacked out again.
    static int stamped() {
        const Color seen = ScreenPixel(0, 0);
        if (seen == kBlack)
            return -1;
        MutexGuard graphics{GraphicsMutex};
        ClearToColor(kBlack);
        // Undoes the numbering of the constructor: red 80 gives (80 - 20) / 20 = 3.
        return (seen.r - kFirstRed) / kRedStep;
    }

private:
    static constexpr int kFirstRed = 20;
    static constexpr int kRedStep = 20;
    FrameSet* set;
};

/// The frames stamped, counted from the animation's first, over that many steps.
std::vector<int> StampsOver(int steps, int firstFrame) {
    std::vector<int> stamps;
    for (int step = 0; step < steps; ++step) {
        Thread_Sleep(kStep);
        {
            // The inner scope releases the lock before stamped() takes it for itself.
            MutexGuard graphics{GraphicsMutex};
            StepCommAnimations(false, false);
        }
        // Steps that stamp nothing add no entry, so the result shows the order of the frames but
        // not their timing.
        if (const int frame = NumberedFrames::stamped(); frame >= 0)
            stamps.push_back(frame - firstFrame);
    }
    return stamps;
}

TEST_F(CommAnimations, AmbientFramesComeInTheOrderOfTheirKind) {
    NumberedFrames frames{6};
    // Four frames from frame 1, a change every 42 ticks and a pause of 200 between cycles: two cycles in 40 steps.
    const auto gesture = [](CommAnimFlag kind) {
        return CommAnimation{
            .firstFrame = 1, .frameCount = 4, .flags = AnimBit(kind), .frameDelay = 41, .restartDelay = 200};
    };
    ActiveConversation.ambientCount = 1;

    ActiveConversation.ambient[0] = gesture(CommAnimFlag::YoYo);
    StartCommAnimations();
    // The yo-yo climbs to the last frame and returns to the first, which closes the cycle; the
    // first frame is therefore not stamped at the start.
    EXPECT_EQ(StampsOver(40, 1), (std::vector{1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0}));

    ActiveConversation.ambient[0] = gesture(CommAnimFlag::Circular);
    StartCommAnimations();
    EXPECT_EQ(StampsOver(40, 1), (std::vector{0, 1, 2, 3, 0, 1, 2, 3}));

    // Three random frames, then the first, and the pause.
    ActiveConversation.ambient[0] = gesture(CommAnimFlag::Random);
    StartCommAnimations();
    const std::vector<int> random = StampsOver(40, 1);
    // The size is asserted, not just expected, because entries 3 and 7 are read next. The other
    // entries are random, so only their range can be checked.
    ASSERT_EQ(random.size(), 8U) << testing::PrintToString(random);
    EXPECT_EQ(random[3], 0);
    EXPECT_EQ(random[7], 0);
    EXPECT_TRUE(std::ranges::all_of(random, [](int frame) { return frame >= 0 && frame < 4; }));
}

TEST_F(CommAnimations, WithoutTalkFramesOrWhenNotAllowedTheMouthNeverMoves) {
    // One case for each reason to keep still: not allowed although there are frames, a single
    // frame, and no frames at all.
    const struct {
        CommAnimation talk;
        bool allowed;
    } cases[] = {{kMouth, false}, {CommAnimation{.frameCount = 1}, true}, {CommAnimation{}, true}};
    for (const auto& c : cases) {
        ActiveConversation.talk = c.talk;
        AllowTalkAnimation(c.allowed);
        EXPECT_FALSE(TalkAnimationWanted()) << int{c.talk.frameCount};
    }
    ActiveConversation.talk = kMouth;
    AllowTalkAnimation(true);
    EXPECT_TRUE(TalkAnimationWanted());
}

} // namespace
