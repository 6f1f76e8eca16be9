#include "vtl/planets/lander/lander.h"

// No lander flies yet, so no trip runs and no crew are lost.

LanderState* EndLanderTrip() {
    return nullptr;
}

bool LoseLanderCrew(int /*count*/, int /*intervalTicks*/) {
    return true;
}
