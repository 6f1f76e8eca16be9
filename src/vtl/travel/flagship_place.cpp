/*
 * Shows coordinates in the status title in hyperspace, or when no planet is saved and a current
 * star exists; otherwise it shows the flagship's stored location name.
 */
#include "vtl/travel/flagship_place.h"

#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/status/status_titles.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/stars/star_catalogue.h"

void DrawFlagshipPlace() {
    if (ActivityWord.code() == ActivityCode::Hyperspace)
        DrawStarCoordinates(FlagshipViewPoint());
    else if (GameState.global.location.savedPlanet == 0 && CurrentStar)
        DrawStarCoordinates({CurrentStar->x, CurrentStar->y});
    else
        DrawStatusTitleText(GameState.flagship.locationName.data());
}
