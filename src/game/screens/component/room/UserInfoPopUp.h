#pragma once

#include <memory>

#include "game/data/room/TableUserData.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "platform/ui/Label.h"

namespace game {

// The table player's profile popup, as far as the popup manager needs it: it shows the player it is given.
class UserInfoPopUp : public DefaultPopUp {
  public:
    UserInfoPopUp() : DefaultPopUp(772, 464) {}

    void setSeatData(const TableUserData& seatData);
    const TableUserData& seatData() const { return seatData_; }

  protected:
    void initialize() override;
    void addToStageHandler(platform::Event& e) override;

  private:
    void refresh();

    TableUserData seatData_;
    std::shared_ptr<platform::Label> nameLabel_;
};

}  // namespace game
