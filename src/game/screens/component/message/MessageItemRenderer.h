#pragma once

#include <memory>

#include "game/model/MessageVO.h"
#include "game/screens/component/common/RowHighlight.h"
#include "game/screens/component/ranking/RankingImageLoader.h"
#include "game/util/TouchHelper.h"
#include "platform/display/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// One row of the message list: from the left the delete button's place, the sender's photo (friend messages
// only), the message text with its date under it, and the accept button at the top right. An unread message
// offers only the accept button; a read one only the delete button. The row grows with its wrapped text.
class MessageItemRenderer : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double PHOTO_SIZE = 50;

    MessageItemRenderer();
    ~MessageItemRenderer() override;

    // The row's MessageVOPtr held in the std::any; anything else counts as no message.
    void setData(std::any data) override;
    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override;

    const MessageVOPtr& message() const { return message_; }
    platform::Button* acceptButton() const { return accept_.get(); }
    platform::Button* deleteButton() const { return delete_.get(); }
    RankingImageLoader* photo() const { return photo_.get(); }
    platform::Image* photoFrame() const { return frame_.get(); }
    platform::Label* messageLabel() const { return text_.get(); }
    platform::Label* dateLabel() const { return date_.get(); }
    bool highlighted() const { return highlight_.shown(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void drawMessage();
    void drawSelection();
    void layoutRow();
    void onAccept();
    void onDelete();
    void onTouch(platform::TouchEvent& event);
    double rowWidth() const;

    MessageVOPtr message_;
    bool selected_ = false;
    std::shared_ptr<platform::Scale9Image> dark_;
    RowHighlight highlight_;
    std::shared_ptr<platform::Image> frame_;
    RankingImageLoaderPtr photo_;
    platform::LabelPtr text_, date_;
    std::shared_ptr<platform::Button> accept_, delete_;
    TouchHelper touch_;
    bool touchOnButton_ = false;
};

}  // namespace game
