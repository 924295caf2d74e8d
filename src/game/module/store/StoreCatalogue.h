#pragma once

#include <vector>

#include <pugixml.hpp>

#include "game/model/ProductVO.h"

namespace game {

class IPurchaseService;

// The store's three product lists read from the catalogue document: under its root (whatever its name),
// `props`/`prop`, `chips`/`chip` and `orvelas`/`orvela`, each in document order; a missing section gives an
// empty list.
struct StoreCatalogue {
    std::vector<ProductVOPtr> chips;
    std::vector<ProductVOPtr> orvela;
    std::vector<ProductVOPtr> props;

    // Reads props first, then chips, then premium cash, passing every record and its element to the
    // service's `postProductConstruct` (when there is a service).
    static StoreCatalogue read(const pugi::xml_document& document, IPurchaseService* service);
};

}  // namespace game
