#pragma once

// The talks' tests fight no battle: a battle that a talk ends in is only counted.

inline int BattlesFought = 0;
