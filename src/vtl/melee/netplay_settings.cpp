/*
 * Holds the global netplay settings, from which openPeerForSide takes a side's options.
 */
#include "vtl/melee/netplay_settings.h"

NetplaySettings netplaySettings;
