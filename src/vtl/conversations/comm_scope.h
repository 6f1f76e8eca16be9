#pragma once

// The two small displays beside the alien's speech: an oscilloscope of the sound being played, in the radar box of
// the status column, and a slider under the picture whose button travels with the speech. The caller holds
// GraphicsMutex and makes current the context to draw in.

struct Frame;

/// While nonzero, each display keeps what is on the screen (the credits hide them).
inline int CommScopeHidden = 0;
inline int CommSliderHidden = 0;

/// The first call makes the scope's drawable, of the background's size, and takes the trace colour from the
/// background's centre pixel; later calls only change the background.
void OscilloscopeInit(Frame* background);
/// Draws the trace of the speech while it plays, otherwise of the music, at (0, 0); the plain background without one.
void OscilloscopeDraw();
/// Frees the drawable.
void OscilloscopeUninit();

/// The track is stamped at (x, y) and the button centred on it vertically; the button travels `width` less its own.
void SpeechSliderInit(int x, int y, int width, Frame* track, Frame* button);
/// Changes the button's look, and draws it at the next SpeechSliderDraw even where it did not move.
void SpeechSliderSetButton(Frame* button);
/// Moves the button to the speech's position when that has changed.
void SpeechSliderDraw();
