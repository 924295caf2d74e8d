#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

namespace game {

// One product of the store's catalogue. Its kind (chips, premium cash, props) is its class. Records travel
// on the bus and in the Model as `std::shared_ptr<ProductVO>` whatever their kind.
class ProductVO {
  public:
    using PriceFormatter = std::function<std::string(const ProductVO&)>;

    virtual ~ProductVO() = default;

    // Fills the fields from one product element: each from the text of its first child element of that
    // name; a missing child leaves a text empty, `num` NaN and `hasOff` false.
    virtual void fromXML(const pugi::xml_node& element);
    // The shown price: the formatter's text when one is set, else the catalogue price.
    std::string formattedPrice() const;

    std::string id;   // the catalogue id
    std::string pid;  // the store product id
    std::string displayName;
    std::string name;
    std::string price;
    bool hasOff = false;
    double num = NAN;
    PriceFormatter priceFormatter;
};

using ProductVOPtr = std::shared_ptr<ProductVO>;

}  // namespace game
