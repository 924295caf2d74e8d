#include "framework/core/pattern/Singleton.h"

#include <vector>

namespace framework {

std::unordered_map<std::type_index, std::shared_ptr<void>>& Singleton::instances() {
    static std::unordered_map<std::type_index, std::shared_ptr<void>> map;
    return map;
}

void Singleton::destroyAll() {
    // Instances may reach each other while they go: move them out first, release them afterwards.
    std::vector<std::shared_ptr<void>> doomed;
    for (auto& [type, instance] : instances()) {
        doomed.push_back(std::move(instance));
    }
    instances().clear();
    doomed.clear();
}

}  // namespace framework
