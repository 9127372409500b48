// The client's log, "VeylClient.log", and the trace calls of its error paths (which write nothing).
#pragma once

#include <cstdarg>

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

// Trace calls of the error paths: they take their arguments and do nothing.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TraceNoOp2(const char* text);
void ReportError(unsigned code);
void ReportRaisedError(unsigned code);
void ReportSystemError(unsigned code, unsigned detail);
