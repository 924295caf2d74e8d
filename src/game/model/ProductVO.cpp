/*
 * Reads a store product from its XML element and chooses the price text to show.
 */
#include "game/model/ProductVO.h"

#include "game/util/DecimalText.h"

namespace game {

void ProductVO::fromXML(const pugi::xml_node& element) {
    const auto text = [&element](const char* child) {
        return std::string(element.child(child).text().get());
    };
    id = text("id");
    pid = text("pid");
    displayName = text("dname");
    name = text("name");
    price = text("price");
    // Tested apart from its text, so that only a missing element is sure to give NaN here.
    num = element.child("num") ? DecimalText::read(text("num")) : NAN;
    hasOff = element.child("st") && DecimalText::read(text("st")) == 1;
}

std::string ProductVO::formattedPrice() const {
    return priceFormatter ? priceFormatter(*this) : price;
}

}  // namespace game
