#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace framework {

// A pre-filled store of display objects of one class that grows by a fixed step when it runs dry. Ready
// objects occupy the slots below `counter`. Only objects taken from this pool may be given back, each once.
class ObjectPool {
  public:
    using Maker = std::function<std::shared_ptr<platform::DisplayObject>()>;

    ObjectPool(unsigned maxPoolSize, unsigned growthValue, Maker objectClass);
    // A pool of T made with no arguments.
    template <typename T>
    static ObjectPool of(unsigned maxPoolSize, unsigned growthValue) {
        return ObjectPool(maxPoolSize, growthValue, [] { return std::make_shared<T>(); });
    }

    std::shared_ptr<platform::DisplayObject> getDisplayObject();
    void disposeDisplayObject(std::shared_ptr<platform::DisplayObject> disposedSprite);

    unsigned counter() const { return counter_; }
    std::size_t slots() const { return pool_.size(); }

  private:
    [[maybe_unused]] unsigned MAX_VALUE;  // the number made at construction, kept as the pool records it
    unsigned GROWTH_VALUE;
    unsigned counter_;
    std::vector<std::shared_ptr<platform::DisplayObject>> pool_;
    Maker objectClass_;
};

}  // namespace framework
