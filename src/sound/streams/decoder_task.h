#pragma once

// The task "audio stream decoder", which keeps the music and the speech fed and moves the music fade on.

/// Returns 0, or -1 when the task cannot start.
int InitStreamDecoder();
void UninitStreamDecoder();

/// Tells the task to end, without waiting for it or freeing anything: for the end of the process.
void AbandonStreamDecoder();

/// One turn of the task. True when a stream was active.
bool RunStreamDecoderTurn();
