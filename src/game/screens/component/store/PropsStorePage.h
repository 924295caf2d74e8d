#pragma once

#include <memory>

#include "game/screens/component/store/StorePageBase.h"

namespace platform {
class Scale9Image;
}

namespace game {

class PropsList;

// The store page's second tab: the props catalogue as a scrolling list of rows that unfold for their
// description and the player's remaining count; each row buys its prop.
class PropsStorePage : public StorePageBase {
  public:
    PropsStorePage();
    ~PropsStorePage() override;

    PropsList* list() const { return list_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    std::shared_ptr<platform::Scale9Image> viewport_;
    std::shared_ptr<PropsList> list_;
};

}  // namespace game
