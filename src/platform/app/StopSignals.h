#pragma once

namespace platform {

// SIGTERM and SIGINT ask the client to end as a quit from the window does. The handler only notes the
// signal; the frame loop sees it before its next frame and quits with the normal exit code (0), so the
// normal tear-down runs and saves what it saves, and work that may run long within a frame (the task pass)
// gives way as soon as it is noted. A second signal, while the first is being handled, ends the process at
// once as it would have without the handler.
class StopSignals {
  public:
    // Installs the handlers of SIGTERM and SIGINT (again after a signal has reset them).
    static void install();
    // Puts the default actions back and forgets a noted signal.
    static void uninstall();
    // Whether a stop was asked for, and by which signal (0 for none).
    static bool requested();
    static int signal();
};

}  // namespace platform
