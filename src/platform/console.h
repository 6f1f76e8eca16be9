#pragma once

/// Sends standard error to a new or emptied file. On failure it stays where it was, and errno tells why.
bool RedirectStandardError(const char* path);

bool StandardOutputIsTerminal();

/// Puts a notice before the person who started the program: on the standard error that the process began with,
/// wherever the log goes by now. Never waits for an answer.
void ShowMessageBox(const char* caption, bool isError, const char* text);
