/*
 * Animates the alien's picture: ambient animations that run by themselves, a talk animation, and a
 * transition that leads into talk and back. The conversation's descriptor is both input and
 * output, as its flags carry requests and are cleared once these are met. Each step first advances
 * the ambient animations, and only when those that rest for talk have come to rest does it advance
 * the transition or the talk. Drawing follows and stamps what has changed, or everything on a
 * repaint. Starting must come first, since it fills the engine state from the descriptor.
 */
#include "vtl/conversations/comm_animation.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "graphics/color_map.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "resources/string_table.h"
#include "support/clock.h"
#include "support/random.h"
#include "vtl/conversations/comm_descriptor.h"

namespace {

struct AnimState {
    Ticks ticks = 0;   ///< To the next change.
    int direction = 0; ///< +1 or -1 within a cycle; 0 paused (ambient) or idle (talk, transition).
    int current = 0;   ///< Frames from the first frame.
    // The frame that the next change will show.
    int next = 0;
    // Changes left in the cycle, or for a yo-yo in the current direction.
    int framesLeft = 0;
    bool colorMap = false;
    // Set by a step, and cleared when the frame is stamped or the color transform started.
    bool changed = false;
    bool idle = true;         ///< Talk and transition: waiting to be started.
    bool runningBack = false; ///< Transition: towards rest.
};

struct Engine {
    CommAnimation transition; ///< The engine's own copies: a script may switch speakers between talks.
    CommAnimation talk;
    AnimState transitionState;
    AnimState talkState;
    std::array<AnimState, kMaxAmbientAnimations> ambient{};
    int ambientCount = 0;
    Ticks lastStep = 0;
    std::uint32_t running = 0; ///< Bit i: ambient animation i is in mid-cycle.
};

Engine engine;

/// 0 to `most`, both included.
Ticks RandomUpTo(std::uint16_t most) {
    if (most == 0)
        return 0;
    return Random_next() % (static_cast<Ticks>(most) + 1);
}

int RandomFrame(int count) {
    return count <= 1 ? 0 : static_cast<int>(Random_next() % static_cast<std::uint32_t>(count));
}

Ticks RestartDelay(const CommAnimation& anim) {
    const Ticks random = RandomUpTo(anim.restartDelayRandom);
    // The extra 1 keeps the delay from being zero.
    return anim.restartDelay + random + 1;
}

Ticks FrameDelay(const CommAnimation& anim) {
    const Ticks random = RandomUpTo(anim.frameDelayRandom);
    return anim.frameDelay + random;
}

bool IsStill(const CommAnimation& anim) {
    return !anim.has(CommAnimFlag::Random) && !anim.has(CommAnimFlag::Circular) && !anim.has(CommAnimFlag::YoYo);
}

/// An animation with no frames to show, or a yo-yo that could not turn, never moves.
bool CannotRun(const CommAnimation& anim) {
    return anim.frameCount == 0 || (anim.has(CommAnimFlag::YoYo) && anim.frameCount < 2);
}

bool TalkHasFrames(const CommAnimation& talk) {
    return talk.frameCount >= 2;
}

bool AlienTalking() {
    // On the talk animation this flag means that a talk is on; on an ambient one, that it pauses
    // meanwhile.
    return ActiveConversation.talk.has(CommAnimFlag::RestsForTalk);
}

void StartAmbient(AnimState& state, const CommAnimation& anim) {
    const int count = anim.frameCount;
    state = AnimState{.direction = 1, .current = 0, .framesLeft = count};
    if (anim.has(CommAnimFlag::Random)) {
        state.next = RandomFrame(count);
    } else if (anim.has(CommAnimFlag::YoYo)) {
        // The first frame is already showing, so one direction takes one change less than there
        // are frames.
        state.framesLeft = count - 1;
        state.next = 1;
    } else if (anim.has(CommAnimFlag::Circular)) {
        // Starts as if a cycle had just ended on the last frame, so that the first change shows
        // frame 0.
        state.current = count - 1;
        state.next = 0;
    }
    state.colorMap = anim.has(CommAnimFlag::ColorMap);
    state.ticks = RestartDelay(anim);
}

/// One change of an ambient animation; true while the cycle goes on.
bool AdvanceAmbient(AnimState& state, const CommAnimation& anim) {
    // After the start, a circular animation of 4 frames shows 0, 1, 2, 3 and then pauses on 3. A
    // yo-yo of 3 shows 1, 2, 1, 0 and pauses on 0. A random one ends its cycle on frame 0.
    const int count = anim.frameCount;
    const bool yoYo = anim.has(CommAnimFlag::YoYo);
    const bool random = anim.has(CommAnimFlag::Random);
    --state.framesLeft;
    bool inCycle = true;
    // A yo-yo runs out of frames at both ends, but only the end at frame 0 closes the cycle.
    if (state.framesLeft == 0 && (!yoYo || state.next == 0)) {
        inCycle = false;
        state.ticks = RestartDelay(anim);
        if (random)
            state.next = 0;
    } else {
        state.ticks = FrameDelay(anim) + 1;
    }
    state.current = state.next;
    state.changed = true;
    if (state.framesLeft == 0) {
        state.framesLeft = count;
        if (yoYo) {
            state.framesLeft = count - 1;
            state.direction = -state.direction;
        } else if (anim.has(CommAnimFlag::Circular)) {
            // The direction added below turns this into 0.
            state.next = -1;
        }
    }
    state.next = random ? RandomFrame(count) : state.next + state.direction;
    return inCycle;
}

/// Steps the ambient animations; false while one that rests for the alien's talk is still on its way to rest.
bool StepAmbient(Ticks elapsed) {
    bool allAtRest = true;
    // Gathered and cleared after the loop, so an animation that ends in this pass still blocks the
    // later ones until the next.
    std::uint32_t ended = 0;
    const bool talking = AlienTalking();
    for (int i = 0; i < engine.ambientCount; ++i) {
        CommAnimation& anim = ActiveConversation.ambient[static_cast<std::size_t>(i)];
        AnimState& state = engine.ambient[static_cast<std::size_t>(i)];
        const std::uint32_t bit = 1U << i;
        if (anim.has(CommAnimFlag::Disabled) || CannotRun(anim))
            continue;
        if (state.direction == 0) {
            // Once the talk is over it moves on again, with the delay that was left when it
            // paused.
            if (!anim.has(CommAnimFlag::RestsForTalk) || !talking)
                state.direction = 1;
        } else if (state.ticks > elapsed) {
            state.ticks -= elapsed;
        } else if ((anim.blockMask & engine.running) != 0) {
            // A blocked animation makes no change now and tries again after a fresh restart delay.
            state.ticks = RestartDelay(anim);
            continue;
        } else if (AdvanceAmbient(state, anim)) {
            engine.running |= bit;
        } else {
            ended |= bit;
        }
        if (!state.colorMap && state.direction != 0 && anim.has(CommAnimFlag::RestsForTalk) && talking) {
            // A circular animation rests on its last frame, when frame 0 comes next; the others
            // rest on frame 0. Color map animations are not paused, nor does the talk wait for
            // them.
            const bool atRest = anim.has(CommAnimFlag::Circular) ? state.next == 0 : state.current == 0;
            if (atRest) {
                ended |= bit;
                state.direction = 0;
            } else {
                allAtRest = false;
            }
        }
    }
    engine.running &= ~ended;
    return allAtRest;
}

void ResetTalkToRest() {
    engine.talkState.current = 0;
    engine.talkState.direction = 0;
    // Makes sure that frame 0 is stamped over the last talking frame.
    engine.talkState.changed = true;
    engine.talkState.idle = true;
}

void StepTalk(Ticks elapsed) {
    AnimState& state = engine.talkState;
    CommAnimation& copy = engine.talk;
    if (state.idle) {
        // Takes over the descriptor's animation when a talk begins, in case the speaker has
        // changed since the last one.
        if (copy.firstFrame != ActiveConversation.talk.firstFrame)
            copy = ActiveConversation.talk;
        state.idle = false;
        state.ticks = 0;
        copy.clear(CommAnimFlag::Disabled);
    }
    if (state.ticks > elapsed) {
        state.ticks -= elapsed;
        return;
    }
    state.changed = true;
    state.ticks = FrameDelay(copy);
    // Alternates between frame 0 and a random other one: with 4 frames, 1 to 3. The other frame
    // also stays for the restart delay, less the 1 that RestartDelay adds. At least 2 frames are
    // needed, which StepTalking checks.
    if (state.current == 0) {
        state.current = 1 + RandomFrame(copy.frameCount - 1);
        state.ticks += RestartDelay(copy) - 1;
    } else {
        state.current = 0;
    }
}

/// True when a run back to rest has ended.
bool StepTransition(Ticks elapsed) {
    AnimState& state = engine.transitionState;
    CommAnimation& copy = engine.transition;
    CommAnimation& wanted = ActiveConversation.transition;
    if (state.idle && state.direction == 0) {
        state.ticks = 0;
        // The copy has to be enabled, or DrawState would skip it.
        copy.clear(CommAnimFlag::Disabled);
    }
    if (state.ticks > elapsed) {
        state.ticks -= elapsed;
        return false;
    }
    state.changed = true;
    if (state.idle) {
        state.idle = false;
        state.runningBack = wanted.has(CommAnimFlag::Back);
        if (state.runningBack) {
            state.direction = -1;
            // Runs back on the engine's copy, so the speaker who was led in is also led out, even
            // if the descriptor names another by now.
            state.current = copy.frameCount - 1;
        } else {
            state.direction = 1;
            state.current = 0;
            if (copy.firstFrame != wanted.firstFrame) {
                copy = wanted;
                copy.clear(CommAnimFlag::Disabled);
            }
        }
        state.framesLeft = copy.frameCount;
    }
    // The starting call already moves on by one frame. With 3 frames a run in shows 1 and 2, a run
    // back 1 and 0, and the third change only ends the run. A transition without frames ends at
    // once.
    if (--state.framesLeft > 0) {
        state.current += state.direction;
        state.ticks = FrameDelay(copy);
        return false;
    }
    state.idle = true;
    state.direction = 0;
    if (!state.runningBack) {
        // Clearing the request lets StepTalking go on to the talk. The copy stays enabled, so
        // repaints keep stamping its last frame.
        wanted.clear(CommAnimFlag::OneShot);
        return false;
    }
    wanted.clear(CommAnimFlag::Back);
    // Back at rest, the transition is no longer drawn.
    copy.set(CommAnimFlag::Disabled);
    return true;
}

void StepTalking(bool allAtRest, Ticks elapsed) {
    CommAnimation& talk = ActiveConversation.talk;
    CommAnimation& transition = ActiveConversation.transition;
    // Nothing is advanced until the ambient animations are at rest, so a talk can start some
    // passes after it was requested.
    if (!allAtRest || !TalkHasFrames(talk) || !talk.has(CommAnimFlag::RestsForTalk)) {
        if (engine.talkState.idle)
            engine.talk.set(CommAnimFlag::Disabled);
        return;
    }
    // On the talk animation, Back asks for the talk to stop.
    const bool stopRequested = talk.has(CommAnimFlag::Back);
    // A stop during the run in lets that run finish first; the run back starts in a later pass.
    // Without transition frames the talk just returns to its first frame.
    if (stopRequested && transition.frameCount != 0)
        transition.set(CommAnimFlag::Back);
    bool finished = false;
    if (!transition.has(CommAnimFlag::OneShot) && !transition.has(CommAnimFlag::Back)) {
        if (stopRequested) {
            ResetTalkToRest();
            finished = true;
        } else {
            StepTalk(elapsed);
        }
    } else {
        // Brings the talk frame back to rest once, before the run back begins.
        if (transition.has(CommAnimFlag::Back) && engine.transitionState.idle && !engine.talkState.idle)
            ResetTalkToRest();
        finished = StepTransition(elapsed);
    }
    if (stopRequested && finished) {
        // Ends the talk for the ambient animations as well, which resume in the next pass.
        talk.clear(CommAnimFlag::RestsForTalk);
        talk.clear(CommAnimFlag::Back);
    }
}

Frame* AlienFrame(int index) {
    return Frame_AtIndex(ActiveConversation.frames, index);
}

void StampFrame(int index) {
    if (Frame* frame = AlienFrame(index))
        Draw_Stamp({{0, 0}, frame});
}

void ApplyColorMapAnimations() {
    for (int i = 0; i < engine.ambientCount; ++i) {
        AnimState& state = engine.ambient[static_cast<std::size_t>(i)];
        if (!state.colorMap || !state.changed)
            continue;
        // Cleared even when there are no color maps.
        state.changed = false;
        const CommAnimation& anim = ActiveConversation.ambient[static_cast<std::size_t>(i)];
        if (ActiveConversation.colormaps == nullptr)
            continue;
        const StringEntry* map = StringEntry_AtIndex(ActiveConversation.colormaps, anim.firstFrame + state.current);
        // The transform's time is read as signed 16 bits.
        const int duration = static_cast<int>(std::min<Ticks>(state.ticks > 0 ? state.ticks - 1 : 0, 0x7FFF));
        // The transform ends one tick before the next change: 21 ticks left give a duration of 20.
        CMap_StartTransform(CMap_DataOf(map), duration);
    }
}

void DrawStillOverlays() {
    // From last to first, so that lower indices end up on top.
    for (int i = engine.ambientCount - 1; i >= 0; --i) {
        CommAnimation& anim = ActiveConversation.ambient[static_cast<std::size_t>(i)];
        if (!IsStill(anim) || anim.frameCount == 0)
            continue;
        // Stills are stamped on every repaint, though marked disabled so that they are never stepped.
        if (!anim.has(CommAnimFlag::ColorMap))
            StampFrame(anim.firstFrame);
        anim.set(CommAnimFlag::Disabled);
    }
}

void DrawState(AnimState& state, const CommAnimation& anim, bool repaintAll) {
    if (anim.has(CommAnimFlag::Disabled) || state.colorMap || anim.frameCount == 0)
        return;
    if (state.changed || repaintAll) {
        StampFrame(anim.firstFrame + state.current);
        state.changed = false;
    }
}

bool DrawAnimations(bool repaintAll) {
    bool drawn = repaintAll;
    if (repaintAll) {
        // The base picture covers everything, so it goes first. Stills, ambient animations, talk
        // and transition follow in that order, each over the ones before.
        StampFrame(0);
        DrawStillOverlays();
    }
    for (int i = engine.ambientCount - 1; i >= 0; --i) {
        AnimState& state = engine.ambient[static_cast<std::size_t>(i)];
        const CommAnimation& anim = ActiveConversation.ambient[static_cast<std::size_t>(i)];
        // Has to be worked out before DrawState, which clears the changed mark.
        drawn = drawn || (state.changed && !state.colorMap && !anim.has(CommAnimFlag::Disabled));
        DrawState(state, anim, repaintAll);
    }
    drawn = drawn || (engine.talkState.changed && !engine.talk.has(CommAnimFlag::Disabled)) ||
            (engine.transitionState.changed && !engine.transition.has(CommAnimFlag::Disabled));
    DrawState(engine.talkState, engine.talk, repaintAll);
    DrawState(engine.transitionState, engine.transition, repaintAll);
    return drawn;
}

void DisableFinishedOneShots() {
    for (int i = 0; i < engine.ambientCount; ++i) {
        CommAnimation& anim = ActiveConversation.ambient[static_cast<std::size_t>(i)];
        if (anim.has(CommAnimFlag::OneShot) && (engine.running & (1U << i)) == 0)
            anim.set(CommAnimFlag::Disabled);
    }
}

} // namespace

void StartCommAnimations() {
    engine = Engine{};
    engine.transition = ActiveConversation.transition;
    engine.talk = ActiveConversation.talk;
    // Neither copy is drawn until its own step enables it.
    engine.transition.set(CommAnimFlag::Disabled);
    engine.talk.set(CommAnimFlag::Disabled);
    engine.ambientCount = std::min<int>(ActiveConversation.ambientCount, kMaxAmbientAnimations);
    for (int i = 0; i < engine.ambientCount; ++i)
        StartAmbient(engine.ambient[static_cast<std::size_t>(i)],
                     ActiveConversation.ambient[static_cast<std::size_t>(i)]);
    // Keeps the first step from counting the time before the start.
    engine.lastStep = Time_Now();
}

bool StepCommAnimations(bool repaintAll, bool seeking) {
    // While seeking, only the color transform moves on. The time of the last step stays as it was,
    // so the next normal step counts the whole gap, though each animation still makes at most one
    // change.
    if (seeking) {
        XFormColorMap_step();
        return false;
    }
    const Ticks now = Time_Now();
    const Ticks elapsed = now - engine.lastStep;
    engine.lastStep = now;

    const bool allAtRest = StepAmbient(elapsed);
    StepTalking(allAtRest, elapsed);

    DrawBatch batch;
    // A transform step alters colors over the whole picture, so everything is stamped again.
    if (XFormColorMap_step())
        repaintAll = true;
    ApplyColorMapAnimations();
    const bool drawn = DrawAnimations(repaintAll);
    // Comes after the drawing, because DrawState skips disabled animations and the frame that
    // closes a cycle must still be stamped.
    DisableFinishedOneShots();
    return drawn;
}

void DrawCommBasePicture() {
    StampFrame(0);
    DrawStillOverlays();
}

void AllowTalkAnimation(bool allowed) {
    // On the talk animation the ColorMap flag stands for a ban and has nothing to do with colors.
    // It is only recorded here for TalkAnimationWanted to report; the stepping does not look at
    // it.
    if (allowed)
        ActiveConversation.talk.clear(CommAnimFlag::ColorMap);
    else
        ActiveConversation.talk.set(CommAnimFlag::ColorMap);
}

bool TalkAnimationWanted() {
    const CommAnimation& talk = ActiveConversation.talk;
    return !talk.has(CommAnimFlag::ColorMap) && TalkHasFrames(talk);
}
