#pragma once

#include "framework/core/Value.h"
#include "platform/ui/List.h"

namespace game {

// The list of prop rows that the props page and the store popup share: PropsItemRenderer rows of varying
// height stacked from the top, inner margin 2 units, vertical scrolling always on, at most one row
// selected (unfolded).
class PropsList : public platform::List {
  public:
    PropsList();

    // Binds the rows to a value of "STORE_PRODUCT_LIST_PROPS": a non-empty text shows as the hint over an
    // empty list, any other present value is bound (an array of records; anything else as empty), nothing
    // shows the spinner over an empty list. A value bound again (the same array) redraws the rows in place.
    void bind(const framework::Value& value);

  private:
    framework::Value bound_;
};

}  // namespace game
