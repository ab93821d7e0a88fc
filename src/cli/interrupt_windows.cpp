#include "cli/interrupt.h"

#include <windows.h>

#include <atomic>

namespace cli {
namespace {

std::atomic<bool> g_interrupted{false};
int g_depth = 0;

// The console calls this on a thread of its own. The first Ctrl-C or Ctrl-Break stops the work
// in hand; the next one goes on to the handler below (the system's: the program ends). Closing
// the window, logging off and shutting down cannot be held off: the system ends the program
// soon after whatever is answered.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    return g_interrupted.exchange(true) ? FALSE : TRUE;
}

}  // namespace

InterruptStops::InterruptStops() {
    if (g_depth++ != 0) return;
    g_interrupted = false;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

InterruptStops::~InterruptStops() {
    if (--g_depth != 0) return;
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

bool InterruptStops::Interrupted() { return g_interrupted; }

}  // namespace cli
