#pragma once

#include <cstdint>
#include <cstdio>

/// Every level is written out. Fatal and Error lines are also kept for the exit box.
enum class LogLevel {
    Fatal = 1,
    User = 1, ///< No failure, but addressed to the player.
    Error = 2,
    Warning = 3,
    Info = 4,
    Debug = 5,
};

constexpr int kMaxLogHistory = 128;

/// Sends the log to standard error, keeps the newest `historyLimit` lines and arms the exit box.
void LogInit(int historyLimit);

/// Makes the history safe for several threads. Call it before the second thread starts.
void LogCreateLock();

/// Writes one line, cut to 255 characters, from any thread. Leaves errno as it was.
[[gnu::format(printf, 2, 3)]] void LogPrint(LogLevel level, const char* format, ...);

/// LogPrint for the mutex code, on which LogPrint itself stands: it takes no lock.
[[gnu::format(printf, 2, 3)]] void LogPrintUnlocked(LogLevel level, const char* format, ...);

/// Logs a Fatal line and ends the process with status 1.
[[noreturn, gnu::format(printf, 1, 2)]] void LogFatal(const char* format, ...);

/// Returns the previous stream.
std::FILE* LogSetOutput(std::FILE* stream);

/// How many lines of level Error or graver have been logged since the process started, the last line of the mutex
/// code included once it is kept: what the exit box shows is the newest of them.
std::uint32_t LogKeptLineCount();

/// Keeps the newest `count` lines, 1 to kMaxLogHistory, from now on.
void LogSetHistoryLimit(int count);

/// Whether the kept lines are shown when the process ends, and in which form. Both start true, so only an orderly
/// end goes without the box. The information form is skipped when standard output is a terminal, which shows it all.
void LogSetExitBox(bool show, bool isError);

void LogShowBox(bool isError);
