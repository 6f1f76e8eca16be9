#pragma once

// Streaming a sample on a source. The caller holds the source's stream mutex.

#include <cstdint>

struct StreamSample;

struct StreamOptions {
    bool looping = false;
    bool scope = false; ///< keep a copy for the oscilloscope
    bool rewind = true; ///< else go on from where the decoder is
};

/// Stops what the source was playing, fills the sample's buffers and starts them. Does nothing for a null sample.
void PlayStream(StreamSample* sample, int index, StreamOptions options);

/// Leaves the source without a sample.
void StopStream(int index);

/// The stream's clock stands still in between.
void PauseStream(int index);
void ResumeStream(int index);

/// False while paused, and once the last buffer has been played.
bool PlayingStream(int index);

/// Restarts the stream at that time of its decoder.
void SeekStream(int index, std::uint32_t milliseconds);

/// Refills the played buffers of an active stream, restarts it if it ran dry, and notices its end.
void StreamDecoderTaskFunc(int index);
