#pragma once

/// Makes random groups of the races whose spheres cover the CurrentStar, or of the race whose home it is, writes
/// them to "RANDGRPINFO" and loads them into the SystemGroupQueue. What LoadSystemGroups gives for all groups.
bool GenerateRandomGroups();
