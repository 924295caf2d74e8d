#include "framework/core/DetachOwner.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"

namespace framework {

void detachOwner(const void* owner) {
    // Model::instance() would make a new store after the singletons were dropped.
    if (Singleton::hasInstance<Model>()) {
        Model::instance().clearWatchersOf(owner);
    }
    if (FrameworkContext* bus = FrameworkGlobal::context()) {
        bus->removeEventListenersOf(owner);
    }
}

}  // namespace framework
