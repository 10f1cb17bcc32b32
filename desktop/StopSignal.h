#pragma once

namespace zx::desktop {

// SIGTERM and SIGINT ask the run to stop. The handler only notes the signal;
// the run loop sees it between frames and ends the way closing the window
// does (the background hook saves everything), and the program exits 0.
class StopSignal final {
public:
    static void install();
    static bool requested();
    // The signal that asked, 0 for none.
    static int signalNumber();
};

} // namespace zx::desktop
