#pragma once

#include <memory>

#include "game/screens/component/common/NickListPage.h"

namespace game {

// The main screen's message page: the player's nick in the header band over the list of message rows that
// the message controller publishes under "USER_MESSAGE_DISPLAYING" (a spinner while it holds nothing, a
// hint for a failure text or an empty list). Created once; its watchers stay for the whole run.
class MessagePage : public NickListPage {
  public:
    MessagePage();

  protected:
    std::shared_ptr<platform::Control> createRenderer() const override;
    void showRows(const std::shared_ptr<framework::List>& messages) override;
    void clearRows() override;

  private:
    std::shared_ptr<framework::List> shown_;  // the array the rows were taken from
};

}  // namespace game
