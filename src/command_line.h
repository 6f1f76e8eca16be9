#pragma once

struct StartupOptions;

/// Reads the arguments into `options`, opt_accel and netplaySettings, up to the first error or the help or version
/// option. Returns 0, or 1 after a message to ReportStartupError.
int ParseCommandLine(int argc, char* const* argv, StartupOptions& options);
