/*
 * Builds the error line for a watched value that holds data but is not a record of the expected
 * type. The record delivery in the header calls it as its last branch, once the typed read has
 * failed and an empty value has been ruled out.
 */
#include "framework/core/model/RecordWatcher.h"

#include "framework/util/Logger.h"

namespace framework::detail {
namespace {

const char* kindName(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::None:
            return "none";
        case Value::Kind::Flag:
            return "flag";
        case Value::Kind::Number:
            return "number";
        case Value::Kind::Text:
            return "text";
        case Value::Kind::List:
            return "list";
        case Value::Kind::Record:
            return "record";
        case Value::Kind::Object:
            return "object of another type";
    }
    // Reached only by a number outside the enumerators; leaving out a default lets the compiler
    // warn when a new kind has no case.
    return "?";
}

}  // namespace

void reportForeignValue(const std::string& key, const std::type_info& expected, const Value& value) {
    static const std::unique_ptr<ILogger> logger = Logger::forClassName("framework::RecordWatcher");
    // The value itself stays out of the line: a record may carry session values.
    logger->error("the watcher of " + key + " expects a " + Logger::className(expected) + " and skips a " +
                  kindName(value.kind()));
}

}  // namespace framework::detail
