#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Value.h"
#include "framework/core/service/HttpReply.h"
#include "game/model/TaskVO.h"
#include "game/screens/component/activity/TaskItemRenderer.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollContainer.h"

namespace game {

// The daily tasks popup: a modal popup listing the player's tasks of the day as the web CGI reports them
// (task/list), the first special task in a highlighted row above the scrolling list of the others. The
// raw reply lives under "TASK_LIST", which the popup watches; each showing asks for the list again under a
// spinner. A row's get-reward button claims the task's reward (task/reward with its `id`, one claim at a
// time): the answer's `msg` shows as a notice and the list is asked for again, so the row turns finished;
// the web CGI pays the reward and the balance comes with the broadcast. The detail button of the daily
// sign-in task closes the popup and opens the sign-in. Only the corner button closes it with its animation;
// the back key and a tap on the overlay take it away as they do every modal popup.
class ActivityTaskPopupPage : public platform::Control {
  public:
    static constexpr double POPUP_WIDTH = 860;
    static constexpr double POPUP_HEIGHT = 560;
    static constexpr double HEADER_HEIGHT = 84;
    static constexpr double ROW_WIDTH = 828;
    static constexpr double ROW_HEIGHT = 100;
    static constexpr double LIST_GAP = 8;
    static constexpr double GROW_DELAY = 0.05;
    static constexpr double GROW_SECONDS = 0.6;
    static constexpr double SHRINK_SECONDS = 0.3;
    static constexpr double START_SCALE = 0.1;
    static constexpr double END_SCALE = 0.3;
    // Rows built at the most: a day's tasks are a handful; a list beyond this is cut, with a logged error.
    static constexpr std::size_t MAX_TASKS = 100;

    ActivityTaskPopupPage();
    ~ActivityTaskPopupPage() override;

    // Asks the web CGI for the task list and keeps a non-empty reply under "TASK_LIST"; a failure keeps
    // nothing and shows nothing.
    static void advanceRequest();
    // Opens the popup with its growing animation and asks for the list again.
    void show();
    // Shrinks the popup away.
    void hide();

    // None before the first showing.
    TaskItemRenderer* specialRow() const { return special_.get(); }
    const std::vector<TaskItemRendererPtr>& rows() const { return rows_; }
    platform::ScrollContainer* list() const { return list_.get(); }
    DynamicHitAreaButton* closeButton() const { return close_.get(); }
    // How many accepted lists have been turned into rows.
    int builds() const { return builds_; }
    // Claims the task's reward, unless a claim waits for its answer.
    void claimReward(const TaskVOPtr& task);
    bool isClaiming() const { return claiming_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void build();
    void onTaskList(const framework::Value& value);
    void showTasks(const TaskVOPtr& special, const std::vector<TaskVOPtr>& others);
    void requestList();
    void onListReply(const framework::HttpReply& reply);
    void onListFailed();
    void onClaimAnswer(const framework::HttpReply* reply);
    void openSignIn();
    // A scale that keeps the popup centred on the stage.
    void placeAt(double scale);
    void animateTo(double scale, double alpha, double seconds, const char* transition, double delay,
                   std::function<void()> done);

    bool built_ = false;
    bool claiming_ = false;
    std::string accepted_;
    int builds_ = 0;
    std::shared_ptr<platform::Sprite> background_;
    std::shared_ptr<platform::Label> title_;
    DynamicHitAreaButtonPtr close_;
    TaskItemRendererPtr special_;
    std::shared_ptr<platform::ScrollContainer> list_;
    std::vector<TaskItemRendererPtr> rows_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
