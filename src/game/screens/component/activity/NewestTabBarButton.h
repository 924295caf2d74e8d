#pragma once

#include <memory>

#include "game/model/ActivityNewestVO.h"
#include "game/util/TouchHelper.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

// One tab of the newest-events bar: a flattened strip, a word-wrapped label ("loading" with an event,
// "empty" without), the event's tab picture over the label and, while selected, the event's arrow picture
// over the top edge. Only a tab that holds an event takes touches; a completed tap raises "triggered".
class NewestTabBarButton : public platform::Control {
  public:
    static constexpr double BUTTON_WIDTH = 268;
    static constexpr double BUTTON_HEIGHT = 100;

    NewestTabBarButton();
    ~NewestTabBarButton() override;

    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    const ActivityNewestVOPtr& data() const { return data_; }
    // The same event again changes nothing; another one reloads both pictures.
    void setData(ActivityNewestVOPtr data);

    const platform::Label& label() const { return *label_; }
    const platform::Sprite& pictureLayer() const { return *picture_; }
    const platform::Sprite& arrowLayer() const { return *arrow_; }

  protected:
    void draw() override;

  private:
    void onTouch(platform::TouchEvent& event);

    int index_ = 0;
    bool selected_ = false;
    ActivityNewestVOPtr data_;
    ActivityNewestVOPtr loaded_;  // the event whose pictures the layers hold or await
    std::shared_ptr<platform::Sprite> strip_;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::Sprite> picture_, arrow_;
    TouchHelper touchHelper_;
};

using NewestTabBarButtonPtr = std::shared_ptr<NewestTabBarButton>;

}  // namespace game
