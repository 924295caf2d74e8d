/*
 * Extends the common product reading with a description, which it rebuilds as one bullet line per
 * piece of the source text.
 */
#include "game/model/PropsProductVO.h"

#include <string_view>

namespace game {
namespace {

constexpr std::string_view DIAMOND = "\xE2\x97\x86";  // U+25C6

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // A non-blank character exists here, so the search from the end cannot fail.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

void PropsProductVO::fromXML(const pugi::xml_node& element) {
    ProductVO::fromXML(element);
    description = bulletLines(element.child("desc").text().get());
}

std::string PropsProductVO::bulletLines(const std::string& desc) {
    std::string lines;
    std::string_view rest = desc;
    // "a◆◆ b " gives the pieces "a", "" and "b", so the result is "◆ a", a carriage return and "◆
    // b". The text after the last marker is handled before the loop ends.
    while (true) {
        const auto at = rest.find(DIAMOND);
        const std::string_view piece = trimmed(rest.substr(0, at));
        if (!piece.empty()) {
            if (!lines.empty()) {
                lines += '\r';
            }
            lines.append(DIAMOND).append(" ").append(piece);
        }
        if (at == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(at + DIAMOND.size());
    }
    return lines;
}

}  // namespace game
