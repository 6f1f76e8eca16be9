#pragma once

#include <cstdio>

struct StartupOptions;

/// Logs the list of options to `stream`, and keeps all its lines for the exit box.
void PrintUsage(std::FILE* stream, const StartupOptions& defaults);
