#pragma once

// The task "audio stream decoder", which keeps the music and the speech fed and moves the music fade on.

/// Returns 0, or -1 when the task cannot start.
int InitStreamDecoder();
void UninitStreamDecoder();

/// Has the task look at the streams now: one has started, the music fade has, or the back end has played a buffer.
void WakeStreamDecoder();

/// Whether the back end wakes the task when it has played a buffer, so that the task need not look every millisecond
/// for the buffers that subtitles and videos follow.
void StreamDecoder_WakeOnPlayedBuffers(bool woken);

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
