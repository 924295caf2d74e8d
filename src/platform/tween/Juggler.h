#pragma once

#include <memory>
#include <vector>

#include "platform/tween/Animatable.h"

namespace platform {

// Advances a set of animatables by the frame's elapsed time (the display list's animation clock).
// Objects added during a step start at the next one; objects removed during a step are not advanced again.
class Juggler : public Animatable {
  public:
    void add(std::shared_ptr<Animatable> object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;
    // Removes everything.
    void purge();
    void advanceTime(double seconds) override;
    double elapsedTime() const { return elapsed_; }
    int size() const;

  protected:
    const std::vector<std::shared_ptr<Animatable>>& objects() const { return objects_; }

  private:
    std::vector<std::shared_ptr<Animatable>> objects_;  // removed entries are nulled, compacted after a step
    double elapsed_ = 0;
    int advancing_ = 0;
};

}  // namespace platform
