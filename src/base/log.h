// The client's log, "VeylClient.log", and the trace calls of its error paths (which write nothing).
// Any thread may write: the lines are whole and in the order they were written.
#pragma once

#include <cstdarg>
#include <string_view>

// Opens the log for appending and writes the dashed line and the banner. False when it cannot.
bool OpenLog(const char* file_name);
// printf-style; the formatted text is cut to 1023 bytes. Returns -1 when the log is not open, the
// commit's result (0) when every byte was written, else the number of bytes written.
int WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// For the steps of the start that run before the log is open (the deployment settings are read
// first): written at once when the log is open, else kept (up to 4 KiB) and written right after the
// banner when it opens.
void WriteLogWhenOpen(const char* format, ...) __attribute__((format(printf, 1, 2)));
void CloseLog();

// A start, or a run, that cannot go on says why where the player looks: the line (given without a
// line end) goes to standard error and, when it is open, to the log; the process then ends with a
// non-zero exit code (FailureExitCode).
void ReportFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool FatalReported();
// How a file that a fatal step needed failed: "missing" when the program folder has no such file,
// else "its content was refused".
const char* FileFailureWords(const char* game_path);
// `exit_code`, or 1 when it is 0 and a fatal failure was reported.
int FailureExitCode(int exit_code);
// Forgets reported failures (a new start).
void ClearFatalReport();

// One line per message box, whoever answers it: "Message box "caption": text".
void LogMessageBox(std::string_view caption, std::string_view text);

// Trace calls of the error paths: they take their arguments and do nothing.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TraceNoOp2(const char* text);
void ReportError(unsigned code);
void ReportRaisedError(unsigned code);
void ReportSystemError(unsigned code, unsigned detail);
