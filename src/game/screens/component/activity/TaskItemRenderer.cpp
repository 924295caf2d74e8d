/*
 * Builds and fills the rows of the task list. init() must run before any row is constructed,
 * because rows take their sizes from the static fields it sets. setData() passes a new record to
 * fill(), which sets the picture, texts and status part and ends with layoutColumns(), since the
 * positions depend on the finished contents. The detail button is one static object lent to a
 * status column, whereas each row creates its own progress widget and reward button when first
 * needed and keeps them.
 */
#include "game/screens/component/activity/TaskItemRenderer.h"

#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/activity/TaskIconCache.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/util/Formatter.h"
#include "game/util/TextFormatManager.h"
#include "game/util/ViewParts.h"
#include "platform/display/Event.h"

namespace game {
namespace {

using framework::layoutScale;

// The colour completes the skin names: "green" gives "common-green-btn-up" and
// "common-green-btn-down".
std::shared_ptr<DynamicHitAreaButton> taskButton(const char* colour, const char* labelKey) {
    auto button = std::make_shared<DynamicHitAreaButton>(
        DefaultPopUp::nineSliceSkin(std::string("common-") + colour + "-btn-up"),
        DefaultPopUp::nineSliceSkin(std::string("common-") + colour + "-btn-down"));
    TextFormatManager::instance().tryUseTextField(*button, TextFormatManager::instance().taskButtonFmt);
    button->setLabel(ViewParts::text(labelKey));
    button->setSize(layoutScale(TaskItemRenderer::BUTTON_WIDTH),
                    layoutScale(TaskItemRenderer::BUTTON_HEIGHT));
    return button;
}

}  // namespace

double TaskItemRenderer::rowWidth_ = 0;
double TaskItemRenderer::rowHeight_ = 0;
double TaskItemRenderer::nameWidth_ = 0;
std::shared_ptr<DynamicHitAreaButton> TaskItemRenderer::detailButton_;
std::function<void()> TaskItemRenderer::detailHandler_;

void TaskItemRenderer::init(double width, double height) {
    rowWidth_ = width;
    rowHeight_ = height;
    // The name gets what the fixed columns leave: 4 * 12 + 76 + 180 + 160 = 464 units. At a layout
    // scale of 1, a row 900 wide leaves 436. The four paddings lie before the picture, after it,
    // before the reward column and at the right edge.
    nameWidth_ = width - layoutScale(4 * PADDING + ICON_SIZE + REWARD_WIDTH + STATUS_WIDTH);
    // This also drops the detail handler, so setDetailHandler() has to be called after init().
    releaseDetailButton();
    detailButton_ = taskButton("green", "ACTIVITY.ACTIVITY_BTN_DETAIL");
    detailButton_->addEventListener(platform::Event::TRIGGERED, [](platform::Event&) {
        if (detailHandler_) {
            // A copy: the handler may let the popup, and with it this handler, go.
            const std::function<void()> handler = detailHandler_;
            handler();
        }
    });
}

void TaskItemRenderer::releaseDetailButton() {
    detailHandler_ = nullptr;
    if (detailButton_) {
        // A status column may still hold the button as a child, so resetting the static pointer
        // alone would leave it on show.
        detailButton_->removeFromParent();
        detailButton_.reset();
    }
}

void TaskItemRenderer::setDetailHandler(std::function<void()> handler) {
    detailHandler_ = std::move(handler);
}

TaskItemRenderer::TaskItemRenderer(bool special) : special_(special) {
    TextFormatManager& formats = TextFormatManager::instance();
    if (!special_) {
        auto divider = ViewParts::picture("task-division");
        divider->setWidth(rowWidth_);
        divider->setY(rowHeight_ - divider->height());
        addChild(divider);
    }
    iconHolder_ = std::make_shared<platform::Sprite>();
    iconHolder_->setTouchable(false);
    iconHolder_->setPosition(layoutScale(PADDING), std::trunc((rowHeight_ - layoutScale(ICON_SIZE)) / 2));
    addChild(iconHolder_);
    // A picture arrives now or later: it is centred on the holder.
    iconHolder_->addEventListener(
        platform::Event::ADDED,
        [this](platform::Event&) {
            const double box = layoutScale(ICON_SIZE);
            // Every child is placed again at each addition. At a layout scale of 1, a picture 60
            // wide in the box of 76 gets x = 8.
            for (int i = 0; i < iconHolder_->numChildren(); ++i) {
                platform::DisplayObject* picture = iconHolder_->getChildAt(i);
                picture->setPosition(std::trunc((box - picture->width()) / 2),
                                     std::trunc((box - picture->height()) / 2));
            }
        },
        this);
    name_ = ViewParts::deviceFontLabel(special_ ? formats.taskNameSPFmt : formats.taskNameFmt);
    describe_ = ViewParts::deviceFontLabel(special_ ? formats.taskDescribeSPFmt : formats.taskDescribeFmt);
    describe_->setWordWrap(true);
    describe_->setWidth(nameWidth_);
    reward_ = ViewParts::deviceFontLabel(special_ ? formats.taskRewardSPFmt : formats.taskRewardFmt);
    for (const auto& label : {name_, describe_, reward_}) {
        addChild(label);
    }
    statusColumn_ = std::make_shared<platform::Sprite>();
    // The column's own x carries the row offset, so layoutColumns() positions the shown part
    // relative to the column alone.
    statusColumn_->setX(rowWidth_ - layoutScale(PADDING + STATUS_WIDTH));
    addChild(statusColumn_);
    setSize(rowWidth_, rowHeight_);
}

void TaskItemRenderer::setData(std::any data) {
    const TaskVOPtr* task = std::any_cast<TaskVOPtr>(&data);
    // Records are compared by pointer, not by content: a record whose fields changed in place is
    // skipped unless clear() ran in between.
    if (!task || !*task || *task == task_) {
        return;
    }
    platform::ListItemRenderer::setData(std::move(data));
    fill(*task);
}

void TaskItemRenderer::fill(const TaskVOPtr& task) {
    task_ = task;
    // Emptied before the request, because addIcon() only adds and may do so at once.
    iconHolder_->removeChildren(0, -1, true);
    TaskIconCache::instance().addIcon(task, *iconHolder_);
    Formatter::spliceSingleLineLongString(task->name, static_cast<int>(nameWidth_), *name_, "left");
    describe_->setText(task->describe);
    reward_->setText(task->reward);
    fillStatus(*task);
    // The mark is created at the first fill of a special row and then reused; clear() merely hides
    // it.
    if (special_ && !mark_) {
        mark_ = ViewParts::picture("task-sp-mark");
        addChild(mark_);
    }
    if (mark_) {
        mark_->setVisible(true);
    }
    layoutColumns();
}

void TaskItemRenderer::clear() {
    // With no task held, the same record counts as new and fills the row again.
    task_.reset();
    // The base method is called directly, as this class's own setData() returns early on empty
    // data.
    platform::ListItemRenderer::setData({});
    iconHolder_->removeChildren(0, -1, true);
    for (const auto& label : {name_, describe_, reward_}) {
        label->setText("");
    }
    // Removed but not disposed, since the child may be the shared detail button or a widget this
    // row will use again.
    statusColumn_->removeChildren(0, -1, false);
    status_ = Status::None;
    if (mark_) {
        mark_->setVisible(false);
    }
}

// The order of the tests matters. The sign-in id comes first, so that task shows the detail button
// even when finished. Under way with a goal of 0 then gives the text, and under way with 3 of 5
// gives the progress widget.
void TaskItemRenderer::fillStatus(const TaskVO& task) {
    statusColumn_->removeChildren(0, -1, false);  // the shared detail button is only lent
    status_ = Status::None;
    platform::DisplayObjectPtr shown;
    if (task.id == TaskVO::ID_DAILY_SIGN_IN) {
        status_ = Status::Detail;
        // Null before init() and after releaseDetailButton(); the status is then Detail while the
        // column stays empty.
        shown = detailButton_;
    } else if (task.status == TaskVO::STATUS_UNDER_WAY && task.progressAll <= 0) {
        status_ = Status::InProgress;
        shown = statusText("ACTIVITY.ACTIVITY_BTN_IN_PROGRESS").shared_from_this();
    } else if (task.status == TaskVO::STATUS_UNDER_WAY) {
        status_ = Status::Progress;
        if (!progress_) {
            progress_ = std::make_shared<TaskItemProgress>(layoutScale(STATUS_WIDTH));
        }
        // The goal is above 0 here, as the branch before took the others.
        progress_->setProgress(task.progress, task.progressAll);
        shown = progress_;
    } else if (task.status == TaskVO::STATUS_CAN_REWARD) {
        status_ = Status::GetReward;
        if (!getReward_) {
            getReward_ = taskButton("orange", "ACTIVITY.ACTIVITY_BTN_GET_REWARD");
            getReward_->addEventListener(
                platform::Event::TRIGGERED,
                [this](platform::Event&) {
                    // Handler and task are read at the tap, so the button made once serves
                    // whichever record the row holds by then.
                    if (rewardHandler_ && task_) {
                        rewardHandler_(task_);
                    }
                },
                this);
        }
        shown = getReward_;
    } else if (task.status == TaskVO::STATUS_FINISHED) {
        status_ = Status::Finished;
        shown = statusText("ACTIVITY.ACTIVITY_BTN_MISSION_COMPLETE").shared_from_this();
    }
    if (shown) {
        statusColumn_->addChild(shown);
    }
}

// Makes a new label at each call, because the format depends on the key. `statusText_` owns it,
// and the caller takes a shared reference from the result.
platform::Label& TaskItemRenderer::statusText(const char* key) {
    TextFormatManager& formats = TextFormatManager::instance();
    const bool finished = std::string(key) == "ACTIVITY.ACTIVITY_BTN_MISSION_COMPLETE";
    statusText_ = ViewParts::deviceFontLabel(finished ? formats.taskFinishedFmt : formats.taskUnderWayFmt);
    statusText_->setText(ViewParts::text(key));
    return *statusText_;
}

platform::DisplayObject* TaskItemRenderer::statusShown() const {
    return statusColumn_->numChildren() > 0 ? statusColumn_->getChildAt(0) : nullptr;
}

void TaskItemRenderer::layoutColumns() {
    // Text starts after two paddings and the picture: 2 * 12 + 76 = 100 units.
    const double left = layoutScale(2 * PADDING + ICON_SIZE);
    name_->validate();
    describe_->validate();
    const double textHeight = name_->height() + describe_->height();
    // Name and description are centred as one block. In a row 120 high, heights of 30 and 50 give
    // a top of 20, and the description starts at 50.
    const double top = std::trunc((rowHeight_ - textHeight) / 2);
    name_->setPosition(left, top);
    describe_->setPosition(left, top + name_->height());

    reward_->validate();
    // The reward column begins 12 + 160 + 180 = 352 units from the right edge. At a layout scale
    // of 1 and a row width of 900 that is 548, and a label 100 wide is centred at x = 588.
    const double rewardLeft = rowWidth_ - layoutScale(PADDING + STATUS_WIDTH + REWARD_WIDTH);
    reward_->setPosition(rewardLeft + std::trunc((layoutScale(REWARD_WIDTH) - reward_->width()) / 2),
                         std::trunc((rowHeight_ - reward_->height()) / 2));

    if (statusColumn_->numChildren() > 0) {
        platform::DisplayObject* shown = statusColumn_->getChildAt(0);
        // A control is validated first so that the centring below uses its current size.
        if (auto* control = dynamic_cast<platform::Control*>(shown)) {
            control->validate();
        }
        shown->setPosition(std::trunc((layoutScale(STATUS_WIDTH) - shown->width()) / 2),
                           std::trunc((rowHeight_ - shown->height()) / 2));
    }
    if (mark_) {
        // The mark is centred on the top right corner of the picture box, whatever the size of the
        // picture inside.
        const platform::Point corner{iconHolder_->x() + layoutScale(ICON_SIZE), iconHolder_->y()};
        mark_->setPosition(corner.x - mark_->width() / 2, corner.y - mark_->height() / 2);
    }
}

}  // namespace game
