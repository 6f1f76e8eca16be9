#include "vtl/planets/lander/lander.h"

// No lander flies yet: a landing comes straight back, no trip runs, no crew are lost, the status column shows no
// lander and nothing on the surface moves.

void RunLanderTrip(std::uint32_t /*landingPoint*/) {}

LanderState* EndLanderTrip() {
    return nullptr;
}

bool LoseLanderCrew(int /*count*/, int /*intervalTicks*/) {
    return true;
}

const std::array<CreatureKind, kCreatureKinds> CreatureKindTable{{
    {0, 17},    {0, 22},   {64, 19}, {128, 53}, {0, 162},   {18, 33},   {21, 88},  {80, 34},   {146, 131},
    {212, 250}, {100, 51}, {37, 18}, {98, 34},  {168, 100}, {226, 201}, {120, 19}, {57, 17},   {176, 135},
    {121, 47},  {113, 17}, {82, 38}, {89, 36},  {64, 88},   {192, 17},  {18, 16},  {216, 255},
}};

void DrawLanderPanel(std::uint8_t /*preview*/) {}

void SurfaceObjectPreprocess(Element& /*element*/) {}
