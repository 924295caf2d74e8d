#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "framework/util/ILogger.h"
#include "framework/util/ILoggerOutput.h"

namespace framework {

// One logger per class (or per object), tagged with the class's short name in square brackets. The shipped
// configuration writes nothing: lines reach the outputs only once diagnostics are switched on (development
// builds and tests do so, usually with a ConsoleLoggerOutput).
class Logger : public ILogger {
  public:
    static constexpr int LEVEL_DEBUG = 1;
    static constexpr int LEVEL_INFO = 2;
    static constexpr int LEVEL_ERROR = 3;
    static constexpr int LEVEL_FATAL = 4;
    static constexpr int LEVEL_NONE = 5;
    // The threshold of the diagnostic configuration: calls below it are dropped.
    static constexpr int logLevel = 1;

    // A new logger on every call. For a class, its tag names that class; for an object, the object's
    // most-derived class (when the class is polymorphic); for no object, "[UnknowClass]".
    template <typename T>
    static std::unique_ptr<ILogger> getLogger() {
        return forType(typeid(T));
    }
    template <typename T>
    static std::unique_ptr<ILogger> getLogger(const T* object) {
        return object ? forType(typeid(*object)) : std::make_unique<Logger>(std::string("[UnknowClass]"));
    }
    static std::unique_ptr<ILogger> forType(const std::type_info& type);
    // A logger for a class named in the runtime's form ("framework::Model", or a bare name).
    static std::unique_ptr<ILogger> forClassName(std::string_view qualifiedName);

    // "[Short]" for a qualified class name: what follows the last colon, else the last full stop.
    static std::string classTag(std::string_view qualifiedName);
    // The readable, qualified name of a type ("framework::Model").
    static std::string className(const std::type_info& type);
    // The failure report for platform::guarded that writes "<what> failed: <the exception>" (or "<what>
    // failed" for a throw of anything else) as an error line of `logger`.
    static auto failureReport(ILogger& logger) {
        return [&logger](std::string_view what, const std::exception* failure) {
            if (failure) {
                logger.error(what, "failed:", *failure);
            } else {
                logger.error(what, "failed");
            }
        };
    }

    // Appends a sink; no duplicate check, no removal.
    static void addOutputFunc(std::shared_ptr<ILoggerOutput> output);
    // The diagnostic configuration: off in the shipped build.
    static void setDiagnostics(bool on);
    static bool diagnostics();

    explicit Logger(std::string tag) : clazzNamePrefix_(std::move(tag)) {}
    const std::string& tag() const override { return clazzNamePrefix_; }

  protected:
    bool accepts(int level) const override;
    void write(int level, const std::string& message) override;

  private:
    std::string clazzNamePrefix_;
};

}  // namespace framework
