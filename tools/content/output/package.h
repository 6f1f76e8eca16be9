#pragma once

#include "sources.h"

/// Writes a content directory: "version", the add-ons' files loose, and all others in the base package.
void WriteContentDirectory(const std::filesystem::path& directory, const Files& files);
