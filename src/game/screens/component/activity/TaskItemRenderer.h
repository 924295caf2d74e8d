#pragma once

#include <functional>
#include <memory>

#include "game/model/TaskVO.h"
#include "game/screens/component/activity/TaskItemProgress.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListItemRenderer.h"

namespace game {

// One task row of the daily-tasks popup: from left to right the task's picture, its name over its
// description, the reward, and a status column showing exactly one of: the detail button (the daily
// sign-in task, id 100, whatever its status), the in-progress text (under way without a goal), the progress
// widget (under way towards a goal), the get-reward button (reward waiting), the finished text; any other
// status shows nothing. The get-reward button hands its task to the row's reward handler (the popup claims
// the reward); the detail button runs the detail handler (the popup opens the daily sign-in). The special
// row is drawn over the popup's highlighted band, without a divider, and marks its picture. Rows never
// select.
class TaskItemRenderer : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double ICON_SIZE = 76;
    static constexpr double REWARD_WIDTH = 180;
    static constexpr double STATUS_WIDTH = 160;
    static constexpr double BUTTON_WIDTH = 160;
    static constexpr double BUTTON_HEIGHT = 76;
    static constexpr double PADDING = 12;

    enum class Status { None, Detail, InProgress, Progress, GetReward, Finished };

    // The row and column sizes of every row (pixels), and the one detail button they share.
    static void init(double width, double height);
    static DynamicHitAreaButton* detailButton() { return detailButton_.get(); }
    // Lets the detail button go with the popup that made the rows.
    static void releaseDetailButton();
    // What a tap on the detail button does; none: only the click.
    static void setDetailHandler(std::function<void()> handler);

    explicit TaskItemRenderer(bool special = false);

    // A TaskVOPtr: fills the row. The record it already has, or no record, changes nothing.
    void setData(std::any data) override;
    // Empties the row: no picture, texts, status or mark.
    void clear();
    // What a tap on the get-reward button does with the row's task; none: only the click.
    void setRewardHandler(std::function<void(const TaskVOPtr&)> handler) {
        rewardHandler_ = std::move(handler);
    }
    bool isSelected() const override { return false; }
    void setSelected(bool) override {}

    const TaskVOPtr& task() const { return task_; }
    bool isSpecial() const { return special_; }
    Status status() const { return status_; }
    platform::Sprite& iconHolder() { return *iconHolder_; }
    const platform::Label& nameLabel() const { return *name_; }
    const platform::Label& describeLabel() const { return *describe_; }
    const platform::Label& rewardLabel() const { return *reward_; }
    // What the status column shows, or nullptr.
    platform::DisplayObject* statusShown() const;
    TaskItemProgress* progress() const { return progress_.get(); }
    DynamicHitAreaButton* getRewardButton() const { return getReward_.get(); }
    bool showsMark() const { return mark_ && mark_->visible(); }

  private:
    void fill(const TaskVOPtr& task);
    void fillStatus(const TaskVO& task);
    platform::Label& statusText(const char* key);
    void layoutColumns();

    static double rowWidth_, rowHeight_, nameWidth_;
    static std::shared_ptr<DynamicHitAreaButton> detailButton_;
    static std::function<void()> detailHandler_;
    std::function<void(const TaskVOPtr&)> rewardHandler_;

    bool special_;
    TaskVOPtr task_;
    Status status_ = Status::None;
    std::shared_ptr<platform::Sprite> iconHolder_;
    std::shared_ptr<platform::Image> mark_;
    std::shared_ptr<platform::Label> name_, describe_, reward_, statusText_;
    std::shared_ptr<platform::Sprite> statusColumn_;
    TaskItemProgressPtr progress_;
    std::shared_ptr<DynamicHitAreaButton> getReward_;
};

using TaskItemRendererPtr = std::shared_ptr<TaskItemRenderer>;

}  // namespace game
