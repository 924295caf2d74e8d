/*
 * Captures the framework's log lines for one test and clears shared state when the test ends. A
 * FrameworkScope points a process-wide target at its own CapturedLog, and a single forwarding
 * output registered with Logger passes lines on to whichever log is current. Two scopes must not
 * overlap: the later one takes over the target, and the first to end clears it for both.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/OrvelaInternal.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/ILoggerOutput.h"
#include "framework/util/Logger.h"

namespace testsupport {

// Collects the framework's log lines of one test.
class CapturedLog : public framework::ILoggerOutput {
  public:
    void log(const std::string& line) override { lines.push_back(line); }
    bool contains(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Counts lines, not occurrences: a line that holds the part twice adds one.
    int count(const std::string& part) const {
        int n = 0;
        for (const std::string& line : lines) {
            n += line.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> lines;
};

// Turns diagnostics on and captures them for one test; every shared instance is dropped at the end.
class FrameworkScope {
  public:
    FrameworkScope() : log(std::make_shared<CapturedLog>()) {
        target().current = log.get();
        // The flag outlives the scope, so a second test in the same process adds no second
        // Forward, which would record every line twice.
        static bool added = false;
        if (!added) {
            framework::Logger::addOutputFunc(std::make_shared<Forward>());
            added = true;
        }
        framework::Logger::setDiagnostics(true);
    }
    ~FrameworkScope() {
        // Shared instances go first, while the target is still set, so what they log as they are
        // destroyed is still captured.
        framework::Singleton::destroyAll();
        framework::Logger::setDiagnostics(false);
        target().current = nullptr;
    }

    std::shared_ptr<CapturedLog> log;

  private:
    struct Target {
        CapturedLog* current = nullptr;
    };
    static Target& target() {
        static Target t;
        return t;
    }
    struct Forward : framework::ILoggerOutput {
        void log(const std::string& line) override {
            if (target().current) {
                target().current->log(line);
            }
        }
    };
};

}  // namespace testsupport

namespace framework {

// The framework-only members, for the framework's own tests.
struct InternalTestAccess {
    static OrvelaInternal key() { return {}; }
};

}  // namespace framework
