/*
 * Turns log calls into tagged lines and hands them to the registered sinks. The sinks and the
 * diagnostics switch are one process-wide state shared by all loggers, while a logger itself holds
 * only its tag. The factories derive that tag from a type or a class name. A line is filtered by
 * accepts, and write sends whatever it is given without checking again.
 */
#include "framework/util/Logger.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace framework {
namespace {

struct Outputs {
    std::vector<std::shared_ptr<ILoggerOutput>> sinks;
    bool diagnostics = false;
};

// Built on first use, so a sink may be added even during static initialisation elsewhere.
Outputs& outputs() {
    static Outputs o;
    return o;
}

const char* levelName(int level) {
    switch (level) {
        case Logger::LEVEL_DEBUG:
            return "DEBUG";
        case Logger::LEVEL_INFO:
            return "INFO";
        case Logger::LEVEL_ERROR:
            return "ERROR";
        case Logger::LEVEL_FATAL:
            return "FATAL";
    }
    return "?";
}

}  // namespace

std::string toLogText(const std::exception& failure) {
    // No stack trace is kept for C++ failures; the marker stays so that lines read alike.
    return std::string(failure.what()) + ", stacktrace:";
}

// Rethrowing is how the stored exception's type is recovered; the catch clauses then pick the
// text.
std::string toLogText(const std::exception_ptr& failure) {
    if (!failure) {
        return "null";
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return toLogText(e);
    } catch (...) {
        return "unknown failure, stacktrace:";
    }
}

std::unique_ptr<ILogger> Logger::forType(const std::type_info& type) {
    return forClassName(className(type));
}

std::unique_ptr<ILogger> Logger::forClassName(std::string_view qualifiedName) {
    return std::make_unique<Logger>(classTag(qualifiedName));
}

// "framework::Model" has its last colon at index 10, so the text from 11 gives "[Model]"; a bare
// name is kept whole.
std::string Logger::classTag(std::string_view name) {
    std::string_view shortName = name;
    if (auto colon = name.rfind(':'); colon != std::string_view::npos) {
        shortName = name.substr(colon + 1);
    } else if (auto dot = name.rfind('.'); dot != std::string_view::npos) {
        shortName = name.substr(dot + 1);
    }
    return "[" + std::string(shortName) + "]";
}

std::string Logger::className(const std::type_info& type) {
    int status = 0;
    // The returned buffer is malloc'ed and owned by the caller, so it is copied into a string
    // before being freed; on failure the raw type name is used.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

void Logger::addOutputFunc(std::shared_ptr<ILoggerOutput> output) {
    // Null sinks are dropped here, which lets write call each sink without a check.
    if (output) {
        outputs().sinks.push_back(std::move(output));
    }
}

void Logger::setDiagnostics(bool on) {
    outputs().diagnostics = on;
}

bool Logger::diagnostics() {
    return outputs().diagnostics;
}

bool Logger::accepts(int level) const {
    return outputs().diagnostics && level >= logLevel && level < LEVEL_NONE;
}

void Logger::write(int level, const std::string& message) {
    const std::string line = clazzNamePrefix_ + " " + levelName(level) + " " + message;
    // A copy: a sink may add another sink while the line is handed out.
    auto sinks = outputs().sinks;
    for (const auto& sink : sinks) {
        // Each sink has its own try, so one that throws neither keeps the line from the others nor
        // fails the caller; stderr is used because logging the failure would come back here.
        try {
            sink->log(line);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Logger error %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "Logger error unknown failure\n");
        }
    }
}

}  // namespace framework
