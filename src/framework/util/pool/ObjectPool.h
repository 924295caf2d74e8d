/*
 * Keeps given-back objects for reuse and falls back on a factory when it has none. An object
 * passes through recycle, which checks its class, clears its state and then keeps it or lets it
 * go, and later leaves through retrive. Clearing happens on the way in, so retrive hands out held
 * objects without touching them.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "framework/util/Logger.h"
#include "framework/util/pool/IFactory.h"
#include "framework/util/pool/IObjectPool.h"
#include "framework/util/pool/IRecyclable.h"
#include "platform/display/DisplayObject.h"

namespace framework::pool {

// A bounded stack of objects ready for reuse, most recently given back on top, with a factory that makes
// a new object whenever the stack is empty. The pool does not know the objects it has handed out.
template <typename T>
class ObjectPool : public IObjectPool<T> {
  public:
    // The factory must not be null, since its class is read here. The initialisers read factory_
    // because the parameter has been moved from, so factory_ must stay declared before the fields
    // derived from it. With lazyCreation left true, initObjectNum has no effect.
    explicit ObjectPool(std::unique_ptr<IFactory<T>> factory, int initObjectNum = 0, int maxObjectHolden = 10,
                        bool lazyCreation = true)
        : factory_(std::move(factory)),
          maxObjectHolden_(maxObjectHolden),
          objectClass_(&factory_->objectClass()),
          objectClassName_(Logger::className(factory_->objectClass())),
          classTag_(Logger::classTag(objectClassName_)),
          logger_(Logger::getLogger<ObjectPool>()) {
        if (!lazyCreation) {
            for (int i = 0; i < initObjectNum; ++i) {
                if (auto object = factory_->create()) {
                    held_.push_back(std::move(object));
                }
            }
        }
    }

    std::shared_ptr<T> retrive() override {
        if (!held_.empty()) {
            auto object = std::move(held_.back());
            held_.pop_back();
            return object;
        }
        return factory_->create();
    }

    void recycle(std::shared_ptr<T> object) override {
        // The class must match exactly: for a polymorphic T, an object of a class derived from the
        // factory's class is ignored, not pooled.
        if (!object || typeid(*object) != *objectClass_) {
            return;
        }
        if constexpr (std::is_base_of_v<IRecyclable, T>) {
            static_cast<IRecyclable&>(*object).recycle();
        } else if constexpr (std::is_polymorphic_v<T>) {
            // T itself may know nothing of recycling while the class the factory makes does, which
            // only shows at run time.
            if (auto* recyclable = dynamic_cast<IRecyclable*>(object.get())) {
                recyclable->recycle();
            }
        }
        if constexpr (std::is_base_of_v<platform::DisplayObject, T>) {
            // Undoes what the last user did to the look of the object, so the next one starts at
            // normal scale, visible and opaque.
            object->setScale(1);
            object->setVisible(true);
            object->setAlpha(1);
        }
        // A maximum of zero or less makes this false even for an empty stack, so nothing is kept.
        if (static_cast<int>(held_.size()) < maxObjectHolden_) {
            if (std::find(held_.begin(), held_.end(), object) != held_.end()) {
                logger_->error(classTag_, "OBJECT HAS ALREADY RECYCLED");
                return;
            }
            held_.push_back(std::move(object));
            return;
        }
        if constexpr (std::is_base_of_v<platform::DisplayObject, T>) {
            object->dispose();
        }
    }

    int maxObjectHolden() const override { return maxObjectHolden_; }
    void setMaxObjectHolden(int maximum) override {
        maxObjectHolden_ = maximum;
        // Trims from the top, so the most recently returned objects go first: with five held and a
        // new maximum of three, the last two leave. A negative maximum counts as zero.
        while (!held_.empty() && static_cast<int>(held_.size()) > std::max(maximum, 0)) {
            held_.pop_back();
        }
    }
    std::size_t heldCount() const { return held_.size(); }

  private:
    std::unique_ptr<IFactory<T>> factory_;
    int maxObjectHolden_;
    std::vector<std::shared_ptr<T>> held_;
    const std::type_info* objectClass_;
    std::string objectClassName_;
    std::string classTag_;
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework::pool
