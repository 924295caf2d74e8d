#pragma once

#include <memory>

#include "game/model/FeedbackVO.h"
#include "game/screens/component/common/UnfoldingRow.h"
#include "game/util/TouchHelper.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListItemRenderer.h"

namespace platform {
class Image;
class Label;
class Scale9Image;
}  // namespace platform

namespace game {

// One feedback of the feedback list (data: a FeedbackVOPtr): collapsed, the player's name, the status and
// the beginning of the text on one line with "view detail" under them; expanded (while selected), the whole
// text with its date and, once answered, the administrators' reply with its date. A tap expands a row and
// collapses the one expanded before; the height slides between the two in 0.3 s.
class FeedBackItemRenderer : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double INITIAL_HEIGHT = 100;

    FeedBackItemRenderer();
    ~FeedBackItemRenderer() override;

    void setData(std::any data) override;
    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override;

    FeedbackVOPtr record() const;
    double collapsedHeight() const { return collapsedHeight_; }
    double expandedHeight() const { return expandedHeight_; }
    bool isAnimating() const { return unfolding_.isAnimating(); }
    platform::Label* nameLabel() const { return name_.get(); }
    platform::Label* statusLabel() const { return status_.get(); }
    platform::Label* feedbackLabel() const { return feedback_.get(); }
    platform::Label* sendDateLabel() const { return sendDate_.get(); }
    platform::Label* viewDetailLabel() const { return viewDetail_.get(); }
    platform::Label* replyLabel() const { return reply_.get(); }
    platform::Label* replyDateLabel() const { return replyDate_.get(); }
    // The light background of a selected row, while laid over.
    platform::Scale9Image* lightBackground() const { return unfolding_.light(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void measure();
    void onSelectionChanged();
    void onStartAnimation();
    void onCompleteAnimation();
    void applyLook();
    void collapsedLook();
    void expandedLook();
    void onTouch(platform::TouchEvent& e);
    double rowWidth() const;
    void relayoutOwner();

    bool selected_ = false;
    bool selectionChanged_ = true;  // a new row slides from its first height to the collapsed one
    bool dataChanged_ = false;
    bool selectedAtTouch_ = false;
    double collapsedHeight_ = 0, expandedHeight_ = 0;
    double fullWidth_ = 0, clipWidth_ = 0;
    double measuredWidth_ = -1;
    unsigned cutGeneration_ = 0;
    TouchHelper touch_;
    UnfoldingRow unfolding_{*this};
    std::shared_ptr<platform::Image> icon_, adminIcon_, split_;
    std::shared_ptr<platform::Label> name_, status_, feedback_, sendDate_, viewDetail_, admin_, reply_,
        replyDate_;
};

}  // namespace game
