/*
 * Makes gift records from two sources, the XML catalogue and the reply with the player's own
 * gifts, and builds the sender line for the latter. The same fields mean different things by
 * source, so isOwn tells which reading of name, type and expire applies. Fields that a source
 * doesn't fill keep their defaults, such as a price of 0 for an owned gift.
 */
#include "game/model/GiftVO.h"

#include "framework/core/localization/Localization.h"
#include "game/util/ValueReading.h"
#include "platform/util/Utf8.h"

namespace game {
namespace {

constexpr std::size_t kFromNameLength = 5;

std::string childText(const pugi::xml_node& entry, const char* name) {
    return entry.child(name).child_value();
}

// A missing child gives the empty text, which falls back to 0 like other texts that are no number.
double childNumber(const pugi::xml_node& entry, const char* name) {
    return ValueReading::numberOr(framework::Value(childText(entry, name)), 0);
}

}  // namespace

GiftVO GiftVO::fromCatalogue(const pugi::xml_node& entry) {
    GiftVO gift;
    gift.id = childText(entry, "b");
    gift.name = childText(entry, "c");
    gift.type = childText(entry, "d");
    gift.price = childNumber(entry, "e");
    gift.tag = childText(entry, "f");
    gift.itemTag = childText(entry, "g");
    gift.expire = childNumber(entry, "h");
    gift.isHot = gift.type == "1" || gift.type == "3";
    return gift;
}

GiftVO GiftVO::fromOwned(const framework::Value& item) {
    GiftVO gift;
    gift.id = ValueReading::textOf(item["id"]);
    gift.name = ValueReading::textOf(item["desc"]);
    gift.type = ValueReading::textOf(item["type"]);
    gift.expire = ValueReading::numberOr(item["expire"], 0);
    gift.time = ValueReading::numberOr(item["time"], 0);
    gift.isOwn = true;
    return gift;
}

std::string GiftVO::fromName() const {
    // Tested before the name is looked at, so a gift the player bought needs no ':' in it.
    if (type == "2") {
        return framework::Localization::getText("GIFT.GIFT_BUY_BY_SELF").value_or("");
    }
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos) {
        return {};
    }
    const std::size_t next = name.find(':', colon + 1);
    // Takes the part between the first and second ':', or up to the end when there is just one. In
    // "present:Anna:x" the colons are at 7 and 12, so 12 - 7 - 1 = 4 characters give "Anna".
    const std::string sender =
        name.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
    const std::string text = framework::Localization::getText("GIFT.GIFT_FROM", {sender}).value_or("");
    // The limit counts characters of the finished localized line, not of the nick alone. Decoding
    // first makes a multi-byte character count as one; a line of 9 keeps 5 and gets "..".
    const std::u32string characters = platform::Utf8::decode(text);
    if (characters.size() <= kFromNameLength) {
        return text;
    }
    return platform::Utf8::encode(characters.substr(0, kFromNameLength)) + "..";
}

}  // namespace game
