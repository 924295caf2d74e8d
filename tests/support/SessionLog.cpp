/*
 * Collects the warnings and errors of one play session and lists those a normal run does not log.
 * One shared output takes the framework's lines for the whole run and is emptied when a session
 * starts, so two sessions alive at once would share its lines. The platform's lines come from the
 * session's own capture. `unexpected` joins both, the framework's first.
 */
#include "support/SessionLog.h"

#include "framework/util/ILoggerOutput.h"
#include "framework/util/Logger.h"

namespace testsupport {
namespace {

// The framework's lines at warning level and above. The logger keeps its outputs for the run, so one is
// added once and emptied for each session.
class ErrorLines : public framework::ILoggerOutput {
  public:
    static ErrorLines& attached() {
        // A function-local static, so the output is added on the first call only and a later call
        // finds the same object.
        static const auto shared = [] {
            auto lines = std::make_shared<ErrorLines>();
            framework::Logger::addOutputFunc(lines);
            return lines;
        }();
        return *shared;
    }
    void log(const std::string& line) override {
        for (const char* level : {" WARN ", " ERROR ", " FATAL "}) {
            if (line.find(level) != std::string::npos) {
                lines.push_back(line);
                return;
            }
        }
    }
    std::vector<std::string> lines;
};

}  // namespace

// The diagnostics switch is saved before it is turned on, so that the destructor can put back what
// was there.
SessionLog::SessionLog() : diagnostics_(framework::Logger::diagnostics()) {
    framework::Logger::setDiagnostics(true);
    ErrorLines::attached().lines.clear();
}

SessionLog::~SessionLog() {
    framework::Logger::setDiagnostics(diagnostics_);
}

std::string SessionLog::unexpected() const {
    std::string out;
    for (const std::string& line : ErrorLines::attached().lines) {
        if (line.find("no preferred analytics back end") == std::string::npos) {
            out += line + "\n";
        }
    }
    for (const auto& line : platform_.lines) {
        if (line.level >= platform::LogLevel::Warn && line.tag != "FontRegistry") {
            out += line.text() + "\n";
        }
    }
    return out;
}

}  // namespace testsupport
