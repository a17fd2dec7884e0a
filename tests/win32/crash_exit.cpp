// Linked into every unit test program of the Windows build. Under wine a crash can end
// with exit code 0 (the default debugger reports the fault and exits cleanly), so a test
// that crashed would pass. The C runtime of mingw-w64 turns an unhandled access violation,
// illegal instruction or arithmetic fault into SIGSEGV, SIGILL or SIGFPE; these handlers
// end the program at once with 128 + the signal number, as a shell reports a signal.
// Faults the runtime does not map (a stack overflow) reach the debugger that the wine
// prefix names, which does not exist, so they fail as well.
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void ExitOnFatalSignal(int signal) {
    std::fprintf(stderr, "fatal signal %d: the test program crashed\n", signal);
    std::fflush(stderr);
    std::_Exit(128 + signal);
}

const bool kInstalled = [] {
    std::signal(SIGSEGV, ExitOnFatalSignal);
    std::signal(SIGILL, ExitOnFatalSignal);
    std::signal(SIGFPE, ExitOnFatalSignal);
    return true;
}();

}  // namespace
