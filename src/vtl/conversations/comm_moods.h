#pragma once

// Colour moods of the alien's picture: the same frames shown through another entry of the conversation's colour-map
// table. Without a colour table in the content both do nothing. For the game thread, during a talk.

/// Before the screen is first drawn: it comes up in entry `entry` of the table.
void ShowColorMapFirst(int entry);

/// While the talk goes on: the picture fades to entry `entry` over `ticks`. Takes GraphicsMutex.
void FadeToColorMap(int entry, int ticks);
