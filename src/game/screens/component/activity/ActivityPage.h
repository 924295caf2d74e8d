#pragma once

#include <memory>

#include "game/screens/component/common/NickListPage.h"

namespace game {

// The main screen's activity page: the player's nick in the header band over the list of the server's
// activities that the activity controller publishes under "ACT_LIST_DISPLAYING" (a spinner while it holds
// nothing, a hint for a failure text or an empty list). Built when first shown; its watchers stay for the
// whole run.
class ActivityPage : public NickListPage {
  public:
    ActivityPage();

  protected:
    std::shared_ptr<platform::Control> createRenderer() const override;
    void showRows(const std::shared_ptr<framework::List>& activities) override;
};

}  // namespace game
