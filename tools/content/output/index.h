#pragma once

#include "plan.h"

/// Throws when a key or a sound bank names a file that was not made.
void CheckReferences(const Index& index, const Files& files);

/// One index file for the base package, and one in the folder of each add-on that defines keys.
Files IndexFiles(const Index& index);

/// What network peers must have alike, a sorted line for each key: the frame sets' lines and the size of each bank.
std::string BattleDigest(const Index& index, const Product& product);

/// The keys whose lines differ between two digests.
std::vector<std::string> DigestDifferences(std::string_view a, std::string_view b);
