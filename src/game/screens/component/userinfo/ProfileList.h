#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Value.h"
#include "platform/ui/GroupedList.h"

namespace game {

// The grouped list of the achievements and statistics pages: headers drawn by the tab header renderer,
// rows by the page's renderer, the vertical scroll bar always shown, and the state of the list's Model key
// shown over it.
class ProfileList : public platform::GroupedList {
  public:
    explicit ProfileList(RendererFactory rowFactory);

    // Shows a value of the list's key: none a spinner, a text its hint, a list of groups {header, children}
    // the rows (each child handed to the renderers as the typed object it holds). An empty list shows
    // `emptyHint`, or nothing when that is empty.
    void showState(const framework::Value& value, const std::string& emptyHint = {});
    // Tells every row on view to draw its record again (the same records come back with new values).
    void redrawRows();
};

}  // namespace game
