/*
 * Reads fields of loosely typed user records as numbers or text, and adapts photo addresses. A
 * value that cannot be read gives an empty optional or "", not an error.
 */
#include "game/util/UserDataUtil.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "framework/util/NumberText.h"

namespace game {

std::optional<double> UserDataUtil::leadingNumber(const framework::Value& value) {
    if (value.isNumber()) {
        const double n = value.asNumber();
        // Infinity and NaN count as no number.
        return std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
    }
    if (!value.isText()) {
        return std::nullopt;
    }
    const std::string& text = value.asText();
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    std::size_t end = at;
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) {
        ++end;
    }
    const std::size_t digitsFrom = end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
    }
    const std::string number = text.substr(at, end - at);
    // A sign or point without digits is rejected before strtod sees it. "12.5 kg" gives 12.5 and
    // ".5" gives 0.5, but "1e3" gives 1, as the scan above takes no exponent.
    if (end == digitsFrom || number == "." || number == "-." || number == "+.") {
        return std::nullopt;
    }
    return std::strtod(number.c_str(), nullptr);
}

bool UserDataUtil::isBuiltInAvatar(const std::string& picture) {
    // The length is counted in bytes, so a non-ASCII character uses up more than one of the five.
    return !picture.empty() && picture.size() <= 5;
}

std::string UserDataUtil::text(const framework::Value& value) {
    if (value.isText()) {
        return value.asText();
    }
    if (value.isNumber() && std::isfinite(value.asNumber())) {
        // Fractions are written out too; NaN and infinity fall through to "".
        return framework::shortestDecimal(value.asNumber());
    }
    return "";
}

std::string UserDataUtil::largePhotoUrl(const std::string& url, const std::string& location) {
    if (location == "LOGIN_INTERNATIONAL") {
        return url + "?width=100&height=100";
    }
    if (url.find("/50") != std::string::npos && url.size() >= 3) {
        // Cuts three characters and adds four: "p/7/50" becomes "p/7/100".
        return url.substr(0, url.size() - 3) + "/100";
    }
    return url;
}

}  // namespace game
