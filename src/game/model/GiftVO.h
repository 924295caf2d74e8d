#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "framework/core/Value.h"

namespace game {

// One gift of the popup's tiles: an entry of the gift catalogue or one of the player's own gifts.
struct GiftVO {
    // The gift id in decimal digits.
    std::string id;
    // Catalogue: the gift's name. Owned: the sender text ("present:" and the giver's nick).
    std::string name;
    // Catalogue: days of validity (0 = without end). Owned: the end of validity, Unix seconds.
    double expire = 0;
    double price = 0;
    std::string tag;
    // Catalogue: "1" or "3" hot, "2", "4" or "5" the second list. Owned: "2" = bought by the player himself.
    std::string type;
    std::string itemTag;
    double time = 0;
    bool isOwn = false;
    bool isHot = false;

    // The record of a catalogue entry (an `a` element): only the texts of its children `b` to `h`; a missing
    // or non-numeric number reads as 0.
    static GiftVO fromCatalogue(const pugi::xml_node& entry);
    // The record of an item of the owned-gift reply.
    static GiftVO fromOwned(const framework::Value& item);

    // The sender line of an owned gift's tile: "GIFT.GIFT_BUY_BY_SELF" for one bought by the player, else
    // "GIFT.GIFT_FROM" of the part after the first ':' (cut to 5 characters and "..", never inside a
    // character), else "".
    std::string fromName() const;
};

using GiftVOPtr = std::shared_ptr<GiftVO>;

}  // namespace game
