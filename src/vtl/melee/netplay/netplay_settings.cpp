/*
 * Defines the one settings object that netplay code shares, with its defaults.
 */
#include "vtl/melee/netplay/netplay_settings.h"

NetplaySettings netplaySettings;
