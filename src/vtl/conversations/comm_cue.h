#pragma once

// A page callback runs as its page starts to play, on the stream decoder task or the game thread, under the speech
// mutex: it may neither draw nor take GraphicsMutex, since the game thread holds that while it waits for the speech.
// What such a callback wants changed on the comm screen it leaves as a cue, which the screen runs on the game thread,
// under GraphicsMutex, before the subtitle and the animations follow the new page.

using CommCue = void (*)();

/// Leaves a cue to run; one that is still waiting is replaced, so only the latest change is made. Any thread.
void PostCommCue(CommCue cue);

/// Runs the waiting cue, if any, and forgets it; true when one ran. On the game thread, with GraphicsMutex held.
bool RunPostedCommCue();

/// Forgets the waiting cue without running it: a talk that sets its picture anew does not want an old one.
void ForgetCommCue();
