#pragma once
// Crash reports. After Install(folder), a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) writes FOLDER/crash-report.txt before the process dies: the version, the signal, the
// faulting address and the stack of the thread that crashed. Save files are written atomically
// by their own thread, so the handler lets that thread finish what is queued (for at most two
// seconds, and never when the writer itself crashed); game state not yet handed to the store is
// not touched, because the code that would gather it may be what broke. The signal then takes
// its default course (exit status, core dump).
//
// The next start calls TakePreviousReport(folder): a report left there is renamed to
// last-crash-report.txt and its path returned once, so the game can say the last run crashed.
#include <string>

namespace Engine {

class CrashReport {
public:
    static constexpr const char* FileName = "crash-report.txt";
    static constexpr const char* SeenFileName = "last-crash-report.txt";

    // Installs the handlers; the report goes into `folder` (nothing is installed for "").
    // `version` heads the report. Calling it again moves the report to the new folder.
    static void Install(const std::string& folder, const std::string& version);
    // Puts the default handlers back (tests).
    static void Uninstall();
    // The path of the report a crashed run left in `folder`, moved aside so it is told once;
    // "" when there is none.
    static std::string TakePreviousReport(const std::string& folder);
};

}  // namespace Engine
