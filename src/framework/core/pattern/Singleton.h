#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace framework {

// The per-type instance registry behind every shared object's static `instance`: one instance per type,
// made with no arguments on its first request and kept for the whole run.
class Singleton {
  public:
    template <typename T>
    static T& getInstance() {
        auto& map = instances();
        auto it = map.find(typeid(T));
        if (it == map.end()) {
            it = map.emplace(typeid(T), std::shared_ptr<void>(std::make_shared<T>())).first;
        }
        return *static_cast<T*>(it->second.get());
    }

    // Whether the type's instance exists yet.
    template <typename T>
    static bool hasInstance() {
        return instances().count(typeid(T)) != 0;
    }

    // Drops every instance. Only a test harness between cases, or the process's end, may do this.
    static void destroyAll();

  private:
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& instances();
};

}  // namespace framework
