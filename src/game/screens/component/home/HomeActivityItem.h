#pragma once

#include <memory>

#include "game/model/ActivityVO.h"
#include "game/util/TouchHelper.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

// One activity shortcut on the home page's desk: the activity's picture standing on the desk over its title,
// with a badge "1" when something waits there. A tap raises "triggered" with the entry.
class HomeActivityItem : public platform::Control {
  public:
    static constexpr double ITEM_HEIGHT = 120;

    HomeActivityItem();
    ~HomeActivityItem() override;

    const std::shared_ptr<ActivityVO>& data() const { return actVo_; }
    void setData(std::shared_ptr<ActivityVO> vo);

    const std::string& titleText() const { return title_->text(); }
    const std::string& badgeText() const { return badgeLabel_->text(); }
    bool badgeShown() const { return badge_->visible(); }
    // Whether the slot shows an entry (it has a title).
    bool shown() const { return shown_; }
    platform::DisplayObjectContainer* pictureContainer() const { return picture_.get(); }
    // The slot's touch area covers its picture above it too.
    platform::DisplayObject* hitTest(platform::Point localPoint, bool forTouch = true) override;

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onTouch(platform::Event& e);
    void usePressedFormat(bool pressed);

    std::shared_ptr<ActivityVO> actVo_;
    std::shared_ptr<platform::Label> title_, badgeLabel_;
    std::shared_ptr<platform::Sprite> picture_;
    std::shared_ptr<platform::Image> badge_;
    TouchHelper touch_;
    platform::Rectangle touchArea_;
    bool shown_ = false;
};

}  // namespace game
