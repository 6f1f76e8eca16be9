#pragma once

// The alien's living picture: a base frame with up to 20 ambient animations (blinks, breaths, lights, colour moods),
// a talking mouth and the transition between rest and talk. The descriptions are ActiveConversation's; scripts may
// change their flags during a talk. Everything here runs on the game thread, and the caller holds GraphicsMutex with
// the comm window's context current.
//
// The comm screen talks through ActiveConversation's flags: to start it sets OneShot on the transition (when it has
// frames) and RestsForTalk on the talk, then steps until the transition has cleared OneShot; to stop it sets Back on
// the talk and steps until RestsForTalk has been cleared.

/// Forgets the last talk's states and starts every animation from its beginning. At the first speech of a talk.
void StartCommAnimations();

/// One step of every animation that is due. With `repaintAll` the whole picture is drawn again; while `seeking` only a
/// running colour-map transform goes on. True when anything was drawn.
bool StepCommAnimations(bool repaintAll, bool seeking);

/// Draws the base frame and the still overlays, as the picture first shows.
void DrawCommBasePicture();

/// False keeps the alien's mouth closed for the rest of the talk, or until allowed again.
void AllowTalkAnimation(bool allowed);

/// True while the talk animation has frames and is allowed, so that talking moves the mouth.
bool TalkAnimationWanted();
