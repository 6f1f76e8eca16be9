/*
 * Points standard error at a log file, and keeps the first one aside for notices.
 */
#include "platform/console.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr mode_t kLogFileMode = 0666;

int firstStandardError = STDERR_FILENO;

} // namespace

bool RedirectStandardError(const char* path) {
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kLogFileMode);
    if (file < 0)
        return false;

    std::fflush(stderr);
    // Only the first redirection makes this duplicate; a later one would save the log file
    // instead.
    if (firstStandardError == STDERR_FILENO)
        firstStandardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (file == STDERR_FILENO)
        return true; // The process was started without one.

    const bool redirected = dup2(file, STDERR_FILENO) >= 0;
    close(file);
    return redirected;
}

bool StandardOutputIsTerminal() {
    return isatty(STDOUT_FILENO) != 0;
}

void ShowMessageBox(const char* caption, bool isError, const char* text) {
    const char* rule = isError ? "!!!!" : "----";
    // dprintf bypasses the stream buffers, so text still waiting in them would otherwise appear
    // after the notice.
    std::fflush(nullptr);
    dprintf(firstStandardError, "\n%s %s %s\n%s\n", rule, caption, rule, text);
}
