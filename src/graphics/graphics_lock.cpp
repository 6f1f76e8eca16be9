/*
 * Creates the mutex during static initialisation; nothing here destroys it.
 */
#include "graphics/graphics_lock.h"

NamedMutex* const GraphicsMutex = Mutex_Create("Graphics", kLockClassTraced | kLockClassVideo);
