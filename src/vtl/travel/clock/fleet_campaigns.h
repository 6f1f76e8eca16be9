#pragma once

// The campaigns of the race fleets that the story starts: migrations, wars and the Nexari hunt. Each step is an event
// that sets the next course and is run again when that course ends.

void MoveWelliboFleet();
void MoveEmrokaiFleet();
void MoveBrannocDabroneFleets();
void AdvanceNexariHunt();
void StartKaprethEmrokaiWar();
void MoveReshpaFleet();
