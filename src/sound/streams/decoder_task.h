#pragma once

// The task "audio stream decoder", which keeps the music and the speech fed and moves the music fade on.

/// Returns 0, or -1 when the task cannot start.
int InitStreamDecoder();
void UninitStreamDecoder();

/// Tells the task to end, without waiting for it or freeing anything: for the end of the process.
void AbandonStreamDecoder();

/// What the streams that play need of the task, from the least to the most.
enum class StreamNeed {
    None,
    Feeding, ///< Plain music.
    Timing,  ///< Subtitles or a video follow the buffers as they are played.
};

/// One turn of the task.
StreamNeed RunStreamDecoderTurn();
