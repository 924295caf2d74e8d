#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/EventDispatcher.h"

namespace platform {

// A value passed to or returned from a native call: none, a flag, a number, a text or bytes.
using ExtensionValue = std::variant<std::monostate, bool, double, std::string, std::vector<std::uint8_t>>;
using ExtensionArgs = std::vector<ExtensionValue>;

// A status report of a native side: a code and a level text.
struct ExtensionStatus {
    std::string code;
    std::string level;
};

// Raised by a call that the extension does not have, or whose arguments it cannot take.
class ExtensionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One opened native extension: named calls with value arguments and a result, and status reports raised as
// the event "status" (data: ExtensionStatus). A native side may report from any thread; reports are
// delivered on the frame thread, in order, by the registry's poll hook.
class ExtensionContext : public EventDispatcher {
  public:
    static constexpr const char* STATUS = "status";

    explicit ExtensionContext(std::string id) : id_(std::move(id)) {}

    const std::string& id() const { return id_; }
    // Throws ExtensionError for a call name the extension does not have.
    ExtensionValue call(const std::string& name, const ExtensionArgs& args = {});
    bool hasCall(const std::string& name) const { return calls_.count(name) != 0; }

    // Queues a status report (from any thread).
    void postStatus(std::string code, std::string level);
    // Raises the queued reports; the registry calls it once a frame.
    void deliverStatus();

    // The argument at `index` as text / number / flag; a missing or none argument gives the empty value,
    // any other kind throws ExtensionError.
    static std::string textArg(const ExtensionArgs& args, std::size_t index);
    static double numberArg(const ExtensionArgs& args, std::size_t index);

  protected:
    using Handler = std::function<ExtensionValue(const ExtensionArgs&)>;
    void addCall(std::string name, Handler handler) { calls_[std::move(name)] = std::move(handler); }

  private:
    std::string id_;
    std::map<std::string, Handler> calls_;
    std::mutex mutex_;
    std::vector<ExtensionStatus> pending_;
};

}  // namespace platform
