#include "vtl/conversations/comm_animation.h"

#include <gtest/gtest.h>

#include "graphics/graphics_lock.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/conversations/comm_descriptor.h"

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
        for (int steps = 1; steps <= kPatience; ++steps) {
            Thread_Sleep(kStep);
            MutexGuard graphics{GraphicsMutex};
            StepCommAnimations(false, false);
            if (done())
                return steps;
        }
        return kPatience;
    }

    int startTalking() {
        CommAnimation& transition = ActiveConversation.transition;
        if (transition.frameCount != 0)
            transition.set(CommAnimFlag::OneShot);
        ActiveConversation.talk.set(CommAnimFlag::RestsForTalk);
        return stepsUntil([&] { return !transition.has(CommAnimFlag::OneShot); });
    }

    int stopTalking() {
        ActiveConversation.talk.set(CommAnimFlag::Back);
        return stepsUntil([] { return !ActiveConversation.talk.has(CommAnimFlag::RestsForTalk); });
    }
};

constexpr CommAnimation kMouth{.firstFrame = 4, .frameCount = 3, .frameDelay = 30, .restartDelay = 30};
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
    ActiveConversation.ambient[0].restartDelay = 0;
    StartCommAnimations();
    stepsUntil([] { return true; }); // the gesture begins its cycle
    EXPECT_GT(startTalking(), 3);
}

TEST_F(CommAnimations, AOneShotRunsOneCycleOnlyWhenItIsDueAtOnce) {
    ActiveConversation.ambientCount = 2;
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
    stepsUntil([] { return true; });
    EXPECT_TRUE(ActiveConversation.ambient[0].has(CommAnimFlag::Disabled));
}

TEST_F(CommAnimations, WithoutTalkFramesOrWhenNotAllowedTheMouthNeverMoves) {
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
