/*
 * Turns a fatal signal into a text report on disk, then lets the process die of that same signal.
 * Install fills fixed global buffers (path, version, binary, load address) and points the signals
 * at OnFatalSignal, which reads them. The handler writes the plain facts through Put and
 * PutNumber, then the stack trace, then the state of the save queue. TakePreviousReport belongs to
 * the next run and shares only the file name with the rest; it has to run before a new crash
 * overwrites that file.
 */
#include "engine/platform/CrashReport.h"

#ifdef __EMSCRIPTEN__
// The browser has no signals to catch: a crash there is the page's own error report.
namespace Engine {
void CrashReport::Install(const std::string&, const std::string&) {}
void CrashReport::Uninstall() {}
std::string CrashReport::TakePreviousReport(const std::string&) { return ""; }
}  // namespace Engine
#else

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <backward.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/storage/SaveStore.h"

namespace Engine {

namespace {

// The position in this list is also the index into g_previous.
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler needs is ready before a crash: it allocates nothing of its own.
char g_reportPath[4096];
char g_version[64];
char g_binary[4096];
unsigned long long g_loadBase = 0;
volatile sig_atomic_t g_inHandler = 0;
bool g_installed = false;
struct sigaction g_previous[sizeof(FatalSignals) / sizeof(FatalSignals[0])];
// A stack of its own, so a stack overflow can still be reported.
alignas(16) char g_altStack[64 * 1024];

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGFPE: return "SIGFPE (arithmetic error)";
        case SIGILL: return "SIGILL (illegal instruction)";
        case SIGABRT: return "SIGABRT (aborted)";
        default: return "a fatal signal";
    }
}

// write() of a whole string, async-signal-safe.
void Put(int fd, const char* s) {
    size_t left = std::strlen(s);
    while (left > 0) {
        ssize_t n = ::write(fd, s, left);
        // Interrupted before a byte was taken: the same bytes go again. A short write moves s on
        // by n instead.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        s += n;
        left -= static_cast<size_t>(n);
    }
}

// Fills buf from the end, lowest digit first: 255 in base 16 gives f, then f, and prints 0xff. The
// do loop runs once even for 0. In base 10 a 64-bit value needs at most 20 digits.
void PutNumber(int fd, unsigned long long v, int base) {
    char buf[32];
    int i = sizeof(buf) - 1;
    buf[i] = '\0';
    do {
        buf[--i] = "0123456789abcdef"[v % static_cast<unsigned>(base)];
        v /= static_cast<unsigned>(base);
    } while (v > 0 && i > 0);
    if (base == 16) Put(fd, "0x");
    Put(fd, buf + i);
}

// Reads the program counter saved when the signal struck. Null on other platforms, and
// OnFatalSignal then walks the stack from inside the handler.
void* FaultingInstruction(void* context) {
    auto* uc = static_cast<ucontext_t*>(context);
    if (!uc) return nullptr;
#if defined(__x86_64__) && defined(REG_RIP)
    return reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__) && !defined(__APPLE__)
    return reinterpret_cast<void*>(uc->uc_mcontext.pc);
#else
    return nullptr;
#endif
}

// Lets the save writer put what is queued on the disk; false when it could not.
bool LetSavesFinish() {
    // The writer thread cannot wait for itself: its queue would never move while it sits in this
    // handler.
    if (SaveStore::OnWriterThread()) return SaveStore::WritesInFlight() == 0;
    for (int i = 0; i < 200 && SaveStore::WritesInFlight() > 0; ++i) {
        struct timespec ten{0, 10 * 1000 * 1000};
        nanosleep(&ten, nullptr);
    }
    return SaveStore::WritesInFlight() == 0;
}

extern "C" void OnFatalSignal(int sig, siginfo_t* info, void* context) {
    if (g_inHandler) {
        // A crash while reporting one: stop at once.
        signal(sig, SIG_DFL);
        // The signal is blocked while its own handler runs, so this one stays pending and takes
        // the default action on return.
        raise(sig);
        return;
    }
    g_inHandler = 1;
    int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        // The plain facts first, with write() alone: they are there even if the stack walk fails.
        Put(fd, "Slurp ");
        Put(fd, g_version);
        Put(fd, " crashed: ");
        Put(fd, SignalName(sig));
        // On Linux a positive si_code comes from the kernel, and only then is si_addr the address
        // to print.
        if (info && info->si_code > 0 && (sig == SIGSEGV || sig == SIGBUS)) {
            Put(fd, " at address ");
            PutNumber(fd, reinterpret_cast<unsigned long long>(info->si_addr), 16);
        }
        // On Linux zero or less means kill(), raise() or abort(); after an abort this is the
        // process's own id.
        if (info && info->si_code <= 0) {
            Put(fd, ", sent by process ");
            PutNumber(fd, static_cast<unsigned long long>(info->si_pid), 10);
        }
        Put(fd, "\ntime: ");
        PutNumber(fd, static_cast<unsigned long long>(::time(nullptr)), 10);
        Put(fd, " (seconds since 1970, UTC)\nprocess: ");
        PutNumber(fd, static_cast<unsigned long long>(::getpid()), 10);
        Put(fd, "\nbinary: ");
        Put(fd, g_binary);
        Put(fd, " loaded at ");
        PutNumber(fd, g_loadBase, 16);
        Put(fd, " (an address in it minus this is what addr2line -e takes)\n\n");
        // The stack of the crashed thread (addresses resolve with addr2line -e BINARY).
        if (FILE* f = ::fdopen(::dup(fd), "w")) {
            backward::StackTrace trace;
            // Starting at the faulting instruction drops the handler's own frames from the top of
            // the trace. Both calls stop at 32 frames.
            if (void* at = FaultingInstruction(context)) trace.load_from(at, 32, context, info ? info->si_addr : nullptr);
            else trace.load_here(32, context, info ? info->si_addr : nullptr);
            backward::Printer printer;
            printer.color_mode = backward::ColorMode::never;
            printer.address = true;
            printer.object = true;
            printer.snippet = false;
            printer.print(trace, f);
            std::fflush(f);
            std::fclose(f);
        }
        // Comes last because it may wait two seconds, with the rest of the report already written.
        Put(fd, LetSavesFinish() ? "\nsaves: every queued write reached the disk\n"
                                 : "\nsaves: some queued writes did not finish (the files keep their last whole version)\n");
        ::close(fd);
    }
    const char* line = "slurp: crashed; a report was written to ";
    Put(STDERR_FILENO, line);
    Put(STDERR_FILENO, g_reportPath);
    Put(STDERR_FILENO, "\n");
    // The default action now: the exit status says which signal, a core dump where enabled.
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void CrashReport::Install(const std::string& folder, const std::string& version) {
    if (folder.empty()) return;
    const std::string path = folder + "/" + FileName;
    // A path that does not fit with its terminator is refused before anything changes, so an
    // earlier path stays in use.
    if (path.size() >= sizeof(g_reportPath)) return;
    std::snprintf(g_version, sizeof(g_version), "%s", version.c_str());
    std::memcpy(g_reportPath, path.c_str(), path.size() + 1);
    // The rest is done once: a second pass would store OnFatalSignal in g_previous, and Uninstall
    // could not restore the earlier handlers.
    if (g_installed) return;
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&OnFatalSignal), &self) && self.dli_fname) {
        std::snprintf(g_binary, sizeof(g_binary), "%s", self.dli_fname);
        g_loadBase = reinterpret_cast<unsigned long long>(self.dli_fbase);
    }
    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof(g_altStack);
    sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Other fatal signals stay unblocked, so a different one raised during the report reaches the
    // g_inHandler branch.
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof(FatalSignals) / sizeof(FatalSignals[0]); ++i)
        sigaction(FatalSignals[i], &action, &g_previous[i]);
    g_installed = true;
}

void CrashReport::Uninstall() {
    if (!g_installed) return;
    for (size_t i = 0; i < sizeof(FatalSignals) / sizeof(FatalSignals[0]); ++i) sigaction(FatalSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

std::string CrashReport::TakePreviousReport(const std::string& folder) {
    if (folder.empty()) return "";
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path report = fs::path(folder) / FileName;
    if (!fs::is_regular_file(report, ec)) return "";
    const fs::path seen = fs::path(folder) / SeenFileName;
    // Replaces an older seen report. With the first name gone, the next call returns an empty
    // string.
    fs::rename(report, seen, ec);
    if (ec) {
        // Told anyway; removed so it is told once.
        fs::remove(report, ec);
        return report.string();
    }
    return seen.string();
}

}  // namespace Engine

#endif  // __EMSCRIPTEN__
