#pragma once

#include <string>

#include "game/util/SoundManager.h"

namespace testsupport {

// Counts the button clicks the sound manager starts while it lives; it holds the sound manager's play
// observer meanwhile. One tap on a control should make exactly one.
class ClickCounter {
  public:
    ClickCounter() {
        game::SoundManager::setPlayObserver([this](const std::string& name, double) {
            if (name == game::SoundManager::ButtonClick) {
                ++clicks_;
            }
        });
    }
    ~ClickCounter() { game::SoundManager::setPlayObserver(nullptr); }
    ClickCounter(const ClickCounter&) = delete;
    ClickCounter& operator=(const ClickCounter&) = delete;

    int clicks() const { return clicks_; }

  private:
    int clicks_ = 0;
};

}  // namespace testsupport
