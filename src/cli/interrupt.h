#pragma once
// Ctrl-C, and the other signals that end a program politely (SIGTERM, SIGHUP, SIGPIPE), stop the
// work in hand instead of killing it where it stands: a split finishes, prunes and closes the
// output in progress, as the Stop button does; a convert removes its unfinished file. A second
// signal ends the program at once. On Windows the console's Ctrl-C and Ctrl-Break do the same
// (interrupt_windows.cpp).

namespace cli {

class InterruptStops {
public:
    InterruptStops();   // catches the signals until the outermost one is destroyed
    ~InterruptStops();  // restores what was there before
    InterruptStops(const InterruptStops&) = delete;
    InterruptStops& operator=(const InterruptStops&) = delete;

    // A signal arrived since the outermost InterruptStops was made.
    static bool Interrupted();
};

}  // namespace cli
