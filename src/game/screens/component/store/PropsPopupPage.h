#pragma once

#include <memory>

#include "platform/ui/Control.h"

namespace game {

class PropsList;

// The store popup's props content: the prop rows of "STORE_PRODUCT_LIST_PROPS" filling the content area.
class PropsPopupPage : public platform::Control {
  public:
    PropsPopupPage();
    ~PropsPopupPage() override;

    PropsList* list() const { return list_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    std::shared_ptr<PropsList> list_;
};

}  // namespace game
