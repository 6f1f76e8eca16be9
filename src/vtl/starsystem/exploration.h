#pragma once

/// Explores the star system of the CurrentStar until the flagship leaves it, or an encounter, a load or an abort ends
/// the visit. ActivityWord then says what comes next.
void ExploreSolarSys();
