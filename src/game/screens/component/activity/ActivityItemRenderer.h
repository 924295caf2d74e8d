#pragma once

#include <memory>

#include "game/model/ActivityVO.h"
#include "game/screens/component/common/UnfoldingRow.h"
#include "game/util/TouchHelper.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListItemRenderer.h"

namespace game {

// One row of the activity list (data: an ActivityVO, directly or in a Value): the activity's picture in
// the first 100 units, its title, and under it "view detail" while collapsed or, while selected (expanded),
// the description, a time caption and the activity's time. The status button at the top right is labelled
// and skinned by the status and raises "OPEN_ACTIVITY_POP_UP" with the record. A tap elsewhere on the row
// selects it (the list then collapses the row selected before) or clears the selection; the height slides
// between the two states in 0.3 s, a light background fading in over the dark one while expanded.
class ActivityItemRenderer : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double INITIAL_WIDTH = 300;
    static constexpr double INITIAL_HEIGHT = 100;
    static constexpr double PICTURE_COLUMN = 100;

    ActivityItemRenderer();
    ~ActivityItemRenderer() override;

    void setData(std::any data) override;
    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override;

    std::shared_ptr<ActivityVO> record() const;
    double collapsedHeight() const { return collapsedHeight_; }
    double expandedHeight() const { return expandedHeight_; }
    bool isAnimating() const { return unfolding_.isAnimating(); }
    platform::Sprite* pictureHolder() const { return picture_.get(); }
    platform::Label* titleLabel() const { return title_.get(); }
    platform::Label* hintLabel() const { return hint_.get(); }
    platform::Label* descLabel() const { return desc_.get(); }
    platform::Label* timeCaptionLabel() const { return caption_.get(); }
    platform::Label* timeLabel() const { return time_.get(); }
    platform::Button* statusButton() const { return button_.get(); }
    // The light background of the expanded row, while it lies over the dark one.
    platform::Scale9Image* lightBackground() const { return unfolding_.light(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void drawContent();
    void setStatusButton(const std::string& status);
    void measure();
    void layoutParts();
    void onSelectionChanged();
    void showPartsOfState();
    void hideChangingParts();
    void followHeight();
    void relayoutOwner();
    void onTouch(platform::TouchEvent& event);
    void onStatusButton();
    double rowWidth() const;

    std::shared_ptr<ActivityVO> record_;
    bool selected_ = false;
    bool selectionChanged_ = true;  // a new row slides from its first height to the collapsed one
    bool dataChanged_ = false;
    bool touchOnButton_ = false;
    double collapsedHeight_ = 0, expandedHeight_ = 0;
    double measuredWidth_ = -1;
    TouchHelper touch_;
    UnfoldingRow unfolding_{*this};
    std::shared_ptr<platform::Sprite> picture_;
    std::shared_ptr<platform::Label> title_, hint_, desc_, caption_, time_;
    std::shared_ptr<platform::Button> button_;
};

}  // namespace game
