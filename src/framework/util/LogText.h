#pragma once

#include <concepts>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace framework {

class Value;
std::string toLogText(const Value& value);

// Renders one value of a log call as text: texts as they are, numbers, flags, failures (their message, then
// ", stacktrace:"), Values and anything that can be streamed.
std::string toLogText(const std::exception& failure);
std::string toLogText(const std::exception_ptr& failure);
inline std::string toLogText(const std::string& text) {
    return text;
}
inline std::string toLogText(std::string_view text) {
    return std::string(text);
}
inline std::string toLogText(const char* text) {
    return text ? std::string(text) : std::string("null");
}
inline std::string toLogText(bool flag) {
    return flag ? "true" : "false";
}
inline std::string toLogText(std::nullptr_t) {
    return "null";
}

template <typename T>
requires(!std::convertible_to<const T&, std::string_view> && !std::derived_from<T, std::exception> &&
         !std::same_as<T, bool> && !std::same_as<T, Value> &&
         !std::same_as<T, std::exception_ptr>) std::string toLogText(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace framework
