#pragma once
// Ctrl-C during a split stops it as the Stop button does: the output in progress is finished,
// pruned and closed. A second Ctrl-C ends the program at once.

namespace cli {

class InterruptStops {
public:
    InterruptStops();   // catches SIGINT until destroyed
    ~InterruptStops();  // restores what was there before
    InterruptStops(const InterruptStops&) = delete;
    InterruptStops& operator=(const InterruptStops&) = delete;

    static bool Interrupted();
};

}  // namespace cli
