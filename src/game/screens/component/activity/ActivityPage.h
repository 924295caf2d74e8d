#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "game/screens/component/common/Panel.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"

namespace game {

// The main screen's activity page: the player's nick in the header band over the list of the server's
// activities that the activity controller publishes under "ACT_LIST_DISPLAYING" (a spinner while it holds
// nothing, a hint for a failure text or an empty list). Built when first shown; its watchers stay for the
// whole run.
class ActivityPage : public Panel {
  public:
    static constexpr int HEADER_HEIGHT = 56;

    ActivityPage();
    ~ActivityPage() override;

    platform::List* list() const { return list_.get(); }
    platform::Label* nickLabel() const { return nick_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onNick(const framework::Value& value);
    void onDisplaying(const framework::Value& value);
    void showActivities(const framework::List& activities);

    platform::LabelPtr nick_;
    platform::Scale9ImagePtr viewport_;
    std::shared_ptr<platform::List> list_;
    std::shared_ptr<platform::ListCollection> rows_ = std::make_shared<platform::ListCollection>();
    bool watching_ = false;
};

}  // namespace game
