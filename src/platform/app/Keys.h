#pragma once

namespace platform {

// Keys the app reacts to. On desktop, Escape is the device's back key and F1 its menu key.
enum class KeyCode { Unknown = 0, Back, Menu, Enter, Backspace, Delete, Left, Right, Home, End, Tab };

struct KeyEventData {
    KeyCode key = KeyCode::Unknown;
    bool shift = false;
    bool ctrl = false;
};

// The lifecycle of the app, as the mobile runtime reports it. On desktop: window focus lost → deactivate,
// minimised → suspend, restored or focus gained → activate.
enum class LifecycleEvent { Activate, Deactivate, Suspend };

}  // namespace platform
