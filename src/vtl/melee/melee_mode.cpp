#include "vtl/melee/melee_mode.h"

void MeleeModeEntry() {}
