#pragma once

namespace platform {

class Application;

// The desktop's stand-in for a vibration of the device, which a desktop cannot make: for the vibration's
// length the edges of the picture glow, above everything on the stage (popups included), in two pulses, and
// a window that is not in front asks for attention. A new request starts the glow again.
class AttentionGlow {
  public:
    static void show(Application& app, double ms);
    // The glow is on the stage now.
    static bool showing();
    // The glow's strength now, 0 to 1 (tests and pictures).
    static double strength();
    // Takes the glow away at once.
    static void stop();
};

}  // namespace platform
