/*
 * Reads an activity from an XML element and works out its progress in percent. The constructor
 * trims each text it takes, then turns width and height into whole numbers, so blanks around a
 * value don't matter. A missing child or attribute reads as the empty text and so gives "" or 0.
 */
#include "game/model/ActivityVO.h"

#include <cmath>
#include <cstdlib>

#include <pugixml.hpp>

namespace game {
namespace {

// The whole text must be a number: "640" gives 640 and "12.9" gives 12, but "640px" gives 0
// because strtod stops before the end.
std::int32_t wholeNumberOf(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Limited before the cast, since converting a double outside the 32-bit range is undefined;
    // "1e10" becomes 2147483647.
    return static_cast<std::int32_t>(std::trunc(std::fmin(std::fmax(value, lowest), highest)));
}

}  // namespace

std::string ActivityVO::trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    // The unsigned cast keeps UTF-8 bytes above 127 from turning negative and being cut off as
    // blanks.
    while (first < last && static_cast<unsigned char>(text[first]) <= 32) {
        ++first;
    }
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) {
        --last;
    }
    return text.substr(first, last - first);
}

ActivityVO::ActivityVO(const pugi::xml_node& element) {
    const auto child = [&element](const char* name) { return trimmed(element.child(name).text().get()); };
    id = trimmed(element.attribute("id").value());
    img = child("img");
    bimg = child("bimg");
    title = child("title");
    desc = child("desc");
    time = child("time");
    plan = child("plan");
    win = child("win");
    url = child("url");
    show = child("show");
    width = wholeNumberOf(child("width"));
    height = wholeNumberOf(child("height"));
}

int ActivityVO::percent() const {
    // Written as a negated comparison so that a not-a-number target is refused along with zero and
    // negative ones.
    if (plan != "1" || !(target > 0) || !std::isfinite(count)) {
        return 0;
    }
    // Rounds halves up: 1 of 8 is 12.5 and gives 13. The result isn't held to 100, so 3 of 2 gives
    // 150.
    const double ratio = std::floor(count * 100 / target + 0.5);
    return std::isfinite(ratio) ? static_cast<int>(std::fmin(std::fmax(ratio, -2147483648.0), 2147483647.0))
                                : 0;
}

}  // namespace game
