/*
 * Hands out display objects from a vector used as a stack, with counter_ marking the top of the
 * ready ones.
 */
#include "framework/util/ObjectPool.h"

namespace framework {

ObjectPool::ObjectPool(unsigned maxPoolSize, unsigned growthValue, Maker objectClass)
    : MAX_VALUE(maxPoolSize),
      GROWTH_VALUE(growthValue < 1 ? 1 : growthValue),
      counter_(maxPoolSize),
      pool_(maxPoolSize),
      objectClass_(std::move(objectClass)) {
    for (unsigned i = maxPoolSize; i-- > 0;) {
        pool_[i] = objectClass_();
    }
}

std::shared_ptr<platform::DisplayObject> ObjectPool::getDisplayObject() {
    // New objects go in front, pushing the used slots up. With 2 used slots and a growth of 3,
    // there are 5 slots, slot 2 is returned and counter_ ends at 2.
    if (counter_ == 0) {
        for (unsigned i = 0; i < GROWTH_VALUE; ++i) {
            pool_.insert(pool_.begin(), objectClass_());
        }
        counter_ = GROWTH_VALUE;
    }
    --counter_;
    return pool_[counter_];
}

// The object goes into the first slot above the ready ones, replacing the pointer left there when
// an object was taken.
void ObjectPool::disposeDisplayObject(std::shared_ptr<platform::DisplayObject> disposedSprite) {
    if (counter_ >= pool_.size()) {
        pool_.push_back(std::move(disposedSprite));
    } else {
        pool_[counter_] = std::move(disposedSprite);
    }
    ++counter_;
}

}  // namespace framework
