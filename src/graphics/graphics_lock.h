#pragma once

#include "support/locks.h"

/// The "Graphics" mutex: game-side threads hold it while they use the current context or draw; the main thread
/// never takes it. It comes before "DCQ", and exists for the whole life of the process.
extern NamedMutex* const GraphicsMutex;
