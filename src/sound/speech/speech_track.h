#pragma once

#include <cstdint>

// The speech track: clips and their subtitles, spliced one after another and played as a single stream on the
// speech source. Each line of a subtitle text is a page. All functions are for the game thread.

/// A stretch of one clip; those that start a subtitle page stand for that page.
struct TrackChunk;

/// Called as a page starts, possibly on the stream decoder task and always under the speech source's mutex: it must
/// not call back into the speech track.
using TrackPageCallback = void (*)();

/// Appends a clip of the content directory with its subtitle. A missing clip is silence that paces the pages.
/// The timestamps, if given, are the play times of the pages in milliseconds, separated by commas or line ends.
/// With a null file the text continues the last page. A null text does nothing.
void SpliceTrack(const char* file, const char* text, const char* timestamps, TrackPageCallback callback);

/// Appends up to 20 whole clips (a null-terminated list) and the text to the last page. The next SpliceTrack goes on
/// with that page.
void SpliceMultiTrack(const char* const* files, const char* text);

/// Plays the track from its start.
void PlayTrack();

/// Stops the track and frees it, with every chunk and text handed out.
void StopTrack();

void PauseTrack();
void ResumeTrack();

/// The 1-based number of the clip being decoded, which runs somewhat ahead of the sound; 0 when none is.
std::uint16_t CurrentTrackNumber();

/// How far the track has played, scaled to 0..units.
int GetTrackPosition(int units);

void SeekTrackBack();
void SeekTrackForward();
void SkipTrackToEnd();
void PreviousTrackPage();
void NextTrackPage();

const TrackChunk* GetFirstTrackPage();
const TrackChunk* GetNextTrackPage(const TrackChunk* page);

// Both texts may be null, and stay valid until StopTrack. A page that has grown since has a new text.
const char* GetTrackPageText(const TrackChunk* page);
const char* CurrentSubtitleText();
