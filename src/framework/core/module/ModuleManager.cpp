/*
 * Owns the modules and keeps at most one per exact class. Before the initialize call a module is
 * only stored; from then on append also initializes it, so both paths meet in initializeModule.
 */
#include "framework/core/module/ModuleManager.h"

#include "framework/util/Logger.h"

namespace framework {

ModuleManager::ModuleManager() : logger_(Logger::getLogger<ModuleManager>()) {}

ModuleManager::~ModuleManager() = default;

bool ModuleManager::has(const std::type_info& type) const {
    for (const auto& m : modules_) {
        const IModule& registered = *m;
        // On a reference to a polymorphic object typeid gives the most-derived class, so a
        // subclass of a registered module does not count as a duplicate.
        if (typeid(registered) == type) {
            return true;
        }
    }
    return false;
}

void ModuleManager::reportDuplicate(const std::type_info& type) {
    logger_->error("dumplicate module definition", Logger::className(type));
}

void ModuleManager::append(std::unique_ptr<IModule> module) {
    if (initialized_) {
        initializeModule(*module);
    }
    modules_.push_back(std::move(module));
}

void ModuleManager::initializeModule(IModule& module) {
    logger_->info("initialize module -> ", Logger::className(typeid(module)));
    module.initialize();
}

void ModuleManager::initialize(OrvelaInternal) {
    initialized_ = true;
    // A module registered from inside another's initialize is initialized as it is added.
    const std::size_t registered = modules_.size();
    // With three modules, a fourth added by the second is initialized in append and not again
    // here. Indexing also survives the vector's reallocation, which an iterator would not.
    for (std::size_t i = 0; i < registered; ++i) {
        initializeModule(*modules_[i]);
    }
}

}  // namespace framework
