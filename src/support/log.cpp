/*
 * Formats lines into fixed arrays, writes them to the output stream and keeps the grave ones in a
 * ring for a message box at exit. LogPrint and LogFatal fill the ring under the history lock.
 * LogPrintUnlocked leaves its line in a single pending slot, which the next kept line or the box
 * picks up. Before LogCreateLock has run, the ring is used without a lock.
 */
#include "support/log.h"

#include "platform/console.h"
#include "support/locks.h"
#include "support/process_exit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

using LogLine = std::array<char, 256>;

/// The newest lines that matter, oldest first. Nothing here allocates: running out of memory is logged too.
struct LogHistory {
    std::array<LogLine, kMaxLogHistory> ring{};
    int oldest = 0;
    int count = 0;

    // Index 0 is the oldest line. With oldest at 126, index 3 wraps to slot 1 of 128.
    LogLine& at(int index) { return ring[(oldest + index) % kMaxLogHistory]; }

    void trimTo(int keep) {
        const int surplus = std::max(count - keep, 0);
        oldest = (oldest + surplus) % kMaxLogHistory;
        count -= surplus;
    }

    void add(const LogLine& line, int limit) {
        // Makes room for one: at a limit of 10, ten lines are trimmed to nine before the new one
        // goes in behind them.
        trimTo(limit - 1);
        at(count++) = line;
    }
};

struct BoxText {
    std::array<char, 16384> bytes{};
    size_t length = 0;

    // One byte stays unused, so the zero-filled array always ends in a terminator.
    size_t room() const { return bytes.size() - 1 - length; }
    void append(std::string_view text) { length += text.copy(&bytes[length], room()); }

    void appendLine(std::string_view line) {
        if (room() == 0)
            return;
        // Leaves a place for the newline; the check above keeps room() - 1 from wrapping.
        append(line.substr(0, room() - 1));
        append("\n");
    }
};

std::atomic<std::FILE*> LogOutput{stderr};

NamedMutex* historyLock; // Never destroyed: a thread may log while another ends the process.
LogHistory history;
int historyLineLimit = 10;
std::atomic<std::uint32_t> keptLines{0};

LogLine pendingLine;
std::atomic<bool> linePending;

std::atomic<bool> showBox{true};
std::atomic<bool> boxIsError{true};

std::optional<MutexGuard> LockHistory() {
    // The caller must keep the result in a variable, since its destruction unlocks.
    return historyLock ? std::make_optional<MutexGuard>(historyLock) : std::nullopt;
}

bool IsKept(LogLevel level) {
    // Lower numbers are graver: Fatal and User are 1, Error is 2.
    return level <= LogLevel::Error;
}

[[gnu::format(printf, 1, 0)]] LogLine WriteLine(const char* format, std::va_list arguments) {
    // Formatting and writing may change errno, which the caller may still want to read.
    const int callersErrno = errno;
    LogLine line{};
    std::vsnprintf(line.data(), line.size(), format, arguments);
    std::fprintf(LogOutput, "%s\n", line.data());
    errno = callersErrno;
    return line;
}

void KeepLine(const LogLine& line) {
    const auto lock = LockHistory();
    // The pending line was logged earlier, so it goes in first. The exchange clears the flag, so
    // it is counted once.
    if (linePending.exchange(false)) {
        history.add(pendingLine, historyLineLimit);
        ++keptLines;
    }
    history.add(line, historyLineLimit);
    ++keptLines;
}

void ShowBoxAtExit() {
    // The exchange lets the box appear at most once by this route.
    if (showBox.exchange(false) && (boxIsError || !StandardOutputIsTerminal()))
        LogShowBox(boxIsError);
}

} // namespace

void LogInit(int historyLimit) {
    LogOutput = stderr;
    LogSetHistoryLimit(historyLimit);
    AtProcessExit(ShowBoxAtExit);
}

void LogCreateLock() {
    if (!historyLock)
        historyLock = Mutex_Create("Logging Lock", kLockClassResource);
}

void LogPrint(LogLevel level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const LogLine line = WriteLine(format, arguments);
    va_end(arguments);
    if (IsKept(level))
        KeepLine(line);
}

void LogPrintUnlocked(LogLevel level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const LogLine line = WriteLine(format, arguments);
    va_end(arguments);
    if (IsKept(level)) {
        pendingLine = line;
        // Raised after the text is stored, so whoever sees the flag finds the line written.
        linePending = true;
    }
}

void LogFatal(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    KeepLine(WriteLine(format, arguments));
    va_end(arguments);
    EndProcess(EXIT_FAILURE);
}

std::FILE* LogSetOutput(std::FILE* stream) {
    return LogOutput.exchange(stream);
}

std::uint32_t LogKeptLineCount() {
    return keptLines.load();
}

void LogSetHistoryLimit(int count) {
    const auto lock = LockHistory();
    // At least 1, because add() trims to one less than the limit; 500 becomes 128, the size of the
    // ring.
    historyLineLimit = std::clamp(count, 1, kMaxLogHistory);
    history.trimTo(historyLineLimit);
}

void LogSetExitBox(bool show, bool isError) {
    // The form is set before the switch, so an exit in between does not show a newly enabled box
    // in the old form.
    boxIsError = isError;
    showBox = show;
}

void LogShowBox(bool isError) {
    BoxText text;
    if (isError)
        text.append("Vantrel encountered a fatal error.\nPart of the log follows:\n\n");

    const auto lock = LockHistory();
    for (int i = 0; i < history.count; ++i)
        text.appendLine(history.at(i).data());
    // Still pending means that no line was kept since, so it belongs at the end.
    if (linePending.exchange(false))
        text.append(pendingLine.data());
    ShowMessageBox("Vantrel", isError, text.bytes.data());
}
