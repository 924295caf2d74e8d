#pragma once

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/core/OrvelaInternal.h"
#include "framework/core/module/IModule.h"
#include "framework/util/ILogger.h"

namespace framework {

// Creates each module when it is registered and initializes them all, in registration order, once the
// assets have loaded; a module registered later is initialized at once.
class ModuleManager {
  public:
    ModuleManager();
    ~ModuleManager();

    // The module is made with `args` (none for most modules).
    template <typename ModuleClass, typename... Args>
    void addModule(Args&&... args) {
        if (has(typeid(ModuleClass))) {
            reportDuplicate(typeid(ModuleClass));
            return;
        }
        append(std::make_unique<ModuleClass>(std::forward<Args>(args)...));
    }

    void initialize(OrvelaInternal);
    bool initialized() const { return initialized_; }
    std::size_t moduleCount() const { return modules_.size(); }
    // The registered module of that class, or nullptr.
    template <typename ModuleClass>
    ModuleClass* module() const {
        for (const auto& m : modules_) {
            const IModule& registered = *m;
            if (typeid(registered) == typeid(ModuleClass)) {
                return static_cast<ModuleClass*>(m.get());
            }
        }
        return nullptr;
    }

  private:
    bool has(const std::type_info& type) const;
    void reportDuplicate(const std::type_info& type);
    void append(std::unique_ptr<IModule> module);
    void initializeModule(IModule& module);

    std::vector<std::unique_ptr<IModule>> modules_;
    bool initialized_ = false;
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
