#pragma once

// The generators of the special systems that this folder builds, by the special index of their star.

#include "vtl/starsystem/system_visit.h"

/// The home system.
extern const SystemGeneratorTable SpecialSystem1;
/// The Garnuk court.
extern const SystemGeneratorTable SpecialSystem2;
/// The Hushwater world.
extern const SystemGeneratorTable SpecialSystem4;
/// The trader systems, 7 to 15.
extern const SystemGeneratorTable SpecialSystem7;
/// The stronghold.
extern const SystemGeneratorTable SpecialSystem29;
/// The Himbalo home.
extern const SystemGeneratorTable SpecialSystem30;

// The sites of the story, by the special index of their star.

/// The Jeel: the Maidens' world (3), the tally-hound's world (28) and their home (39).
extern const SystemGeneratorTable SpecialSystem3;
/// The Safe Ones' world, with the Tizzek caster on its moon.
extern const SystemGeneratorTable SpecialSystem5;
/// The Himbalo home world, watched by a Nexari ship once their ships are due.
extern const SystemGeneratorTable SpecialSystem6;
/// The Tizzek home and the TalkingPet.
extern const SystemGeneratorTable SpecialSystem16;
/// The Syllox world.
extern const SystemGeneratorTable SpecialSystem17;
/// The Olvasti world.
extern const SystemGeneratorTable SpecialSystem18;
/// The Naddrin world, with the Naddrin caster on its moon.
extern const SystemGeneratorTable SpecialSystem19;
/// The Vaspeen home.
extern const SystemGeneratorTable SpecialSystem20;
/// The Kapreth post and the Sphere.
extern const SystemGeneratorTable SpecialSystem21;
/// The Brannoc: the bomb moon (22) and their home (36).
extern const SystemGeneratorTable SpecialSystem22;
/// The Emrokai: the Vandrope course (23) and their home (41).
extern const SystemGeneratorTable SpecialSystem23;
/// The Reshpa: the sun device outpost (24), their home (31) and the egg-case worlds (32, 33, 34).
extern const SystemGeneratorTable SpecialSystem24;
/// The Yib: the Umbrith site (25) and their home (40).
extern const SystemGeneratorTable SpecialSystem25;
/// The Olvasti vault.
extern const SystemGeneratorTable SpecialSystem26;
/// The Velgor wreck.
extern const SystemGeneratorTable SpecialSystem27;
/// The Wellibo home.
extern const SystemGeneratorTable SpecialSystem35;
/// The Dabrone home.
extern const SystemGeneratorTable SpecialSystem37;
/// The Corrask home.
extern const SystemGeneratorTable SpecialSystem38;
/// The rainbow worlds.
extern const SystemGeneratorTable SpecialSystem42;
/// The Zuvenne shrine.
extern const SystemGeneratorTable SpecialSystem43;
/// The Quelvin world.
extern const SystemGeneratorTable SpecialSystem44;
/// The Cradle.
extern const SystemGeneratorTable SpecialSystem45;

/// The Velgor take the flagship from the Tizzek home to one of their fleets in hyperspace, fifteen days on.
void AbductFlagship();
