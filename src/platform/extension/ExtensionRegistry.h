#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/extension/ExtensionContext.h"

namespace platform {

class Application;
class EncryptedLocalStore;

// What the desktop sides take from the program: where they keep the identity they generate, and the push
// token granted on registration (none: registration is refused, as there is no push service here).
struct DesktopExtensionOptions {
    EncryptedLocalStore* store = nullptr;
    std::string pushToken;
};

// The native extensions built into this program, by id. Opening an id that was not registered gives none, so
// that callers take their missing-extension paths. Only extensions compiled into the program exist: nothing
// is ever loaded from a file or from the network.
class ExtensionRegistry {
  public:
    using Factory = std::function<std::shared_ptr<ExtensionContext>()>;

    explicit ExtensionRegistry(Application& app);
    ~ExtensionRegistry();
    ExtensionRegistry(const ExtensionRegistry&) = delete;
    ExtensionRegistry& operator=(const ExtensionRegistry&) = delete;

    void add(const std::string& id, Factory factory);
    bool has(const std::string& id) const { return factories_.count(id) != 0; }
    // A new context of the extension, or nullptr when the program has none of that id.
    std::shared_ptr<ExtensionContext> open(const std::string& id);

    // Registers the desktop sides of the system's extensions (common utilities, ad service, vibration,
    // push, image picker).
    void addDesktopExtensions(DesktopExtensionOptions options = {});

  private:
    void deliver();

    Application& app_;
    int pollHook_ = 0;
    std::map<std::string, Factory> factories_;
    std::vector<std::weak_ptr<ExtensionContext>> opened_;
};

}  // namespace platform
