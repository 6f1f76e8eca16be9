#pragma once

// The three back ends, and the steps of starting and stopping that they share.

#include "sound/audio.h"
#include "support/log.h"

// Each fills the table and returns 0, or logs, undoes its work and returns -1. The table's `uninit` stops it again.
int mixSDL_Init(AudioDriver& table, AudioQuality quality);
int noSound_Init(AudioDriver& table, AudioQuality quality);
int openAL_Init(AudioDriver& table, AudioQuality quality);

/// Logs its success at the given level.
bool BackEnd_StartDecoders(AudioQuality quality, LogLevel successLevel = LogLevel::Info);

/// Gives every source its handle, its stream mutex and its first gain. The driver's table is already the live one.
void BackEnd_CreateSources(const char* mutexName);

/// When the task cannot start, this logs and stops the whole back end.
bool BackEnd_StartStreamDecoder();

/// Stops the stream decoder and everything that plays, deletes the sources and retires the live table.
void BackEnd_DestroySources();

/// The name in [first, last] for which the live table holds that value; else audio_DRIVER_FAILURE, after a debug line
/// if a caller is named.
AudioEnum BackEnd_NameOf(AudioInt value, AudioEnum first, AudioEnum last, const char* caller);
