#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "game/screens/component/common/Panel.h"
#include "platform/ui/TabBar.h"

namespace game {

class ProfileList;

// The statistics tab: a bar of the seven time scopes in the header band and the six groups of counts and
// percentages of the chosen scope under it. A change of the bar's selection raises
// "USER_STAT_TIME_SCOPE_CHANGE"; the list follows "USER_STAT_INFO_DISPLAYING", watched from two frames after
// the page is first set up.
class StatisticsPage : public Panel {
  public:
    static constexpr int HEADER_HEIGHT = 72;

    StatisticsPage();
    ~StatisticsPage() override;

    ProfileList* list() const { return list_.get(); }
    platform::TabBar* scopeBar() const { return bar_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onDisplaying(const framework::Value& v);

    std::shared_ptr<platform::TabBar> bar_;
    std::shared_ptr<ProfileList> list_;
    bool built_ = false;
};

}  // namespace game
