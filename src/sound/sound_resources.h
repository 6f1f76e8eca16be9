#pragma once

/// Installs the resource types "SNDRES" and "MUSICRES". Sound need not be running yet.
bool RegisterAudioResourceTypes();
