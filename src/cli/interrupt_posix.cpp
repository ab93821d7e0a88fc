#include "cli/interrupt.h"

#include <array>
#include <csignal>

namespace cli {
namespace {

constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

volatile std::sig_atomic_t g_interrupted = 0;
int g_depth = 0;
std::array<struct sigaction, kSignals.size()> g_previous{};

extern "C" void OnSignal(int signal) {
    g_interrupted = 1;
    // The next one of the same kind does what it would have done; SIGPIPE stays ignored, since a
    // closed pipe is answered by the failed writes themselves.
    if (signal != SIGPIPE) std::signal(signal, SIG_DFL);
}

}  // namespace

InterruptStops::InterruptStops() {
    if (g_depth++ != 0) return;
    g_interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &g_previous[i]);
}

InterruptStops::~InterruptStops() {
    if (--g_depth != 0) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
}

bool InterruptStops::Interrupted() { return g_interrupted != 0; }

}  // namespace cli
