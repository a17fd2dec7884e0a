// The diagnostics log at the application's level: "--diagnostics" on the command line, and
// the log's life around one start (common/diagnostics_log.h holds the log itself).
#pragma once

#include <string>

// "--diagnostics" as a word of the command line.
bool HasDiagnosticsSwitch();
// Prints the log's folder and asks the shell to open it (the file manager), then answers
// the exit code, 0: nothing else starts, no run is counted, no report is sent.
int ShowDiagnosticsFolder();

// Opens the log for this start and writes its first lines (version, platform, start path);
// its end writes the exit code and closes the log.
class DiagnosticsSession {
  public:
    DiagnosticsSession();
    ~DiagnosticsSession();
    DiagnosticsSession(const DiagnosticsSession&) = delete;
    DiagnosticsSession& operator=(const DiagnosticsSession&) = delete;

    // Writes how the start ended.
    static int End(int exitCode);
};
