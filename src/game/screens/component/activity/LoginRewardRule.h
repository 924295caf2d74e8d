#pragma once

#include <memory>
#include <vector>

#include "game/model/LoginRewardVO.h"
#include "game/screens/component/activity/RuleItemRenderer.h"
#include "platform/ui/Control.h"

namespace platform {
class List;
class ListCollection;
}  // namespace platform

namespace game {

// The rule page of the login-reward popup: a table of the six tiers (days, chips, extra reward) under a
// header row, in a list that scrolls vertically.
class LoginRewardRule : public platform::Control {
  public:
    LoginRewardRule(double width, double height);

    const std::shared_ptr<const LoginRewardVO>& data() const { return data_; }
    // Rebuilds the seven rows at once.
    void setData(std::shared_ptr<const LoginRewardVO> record);
    // The table's rows as they stand (header first).
    static std::vector<RuleItemRenderer::Row> rows(const LoginRewardVO& record);
    platform::List& list() const { return *list_; }

  protected:
    void initialize() override;

  private:
    double width_, height_;
    std::shared_ptr<const LoginRewardVO> data_;
    std::shared_ptr<platform::List> list_;
    std::shared_ptr<platform::ListCollection> collection_;
};

}  // namespace game
