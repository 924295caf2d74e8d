#pragma once

#include <memory>

#include "game/model/RankingVO.h"
#include "game/screens/component/common/RowHighlight.h"
#include "game/screens/component/ranking/RankingImageLoader.h"
#include "game/screens/component/ranking/RankingNo.h"
#include "game/util/TouchHelper.h"
#include "platform/display/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// One row of the ranking list, 100 units high: medal or number badge by list position, photo, nick, chips
// and trend arrow; a selected row unfolds the player's level, win rate and title. Rows are reused as the
// list scrolls, so everything is drawn again from the record and the position.
class RankingItemRenderer : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double ROW_HEIGHT = 100;
    static constexpr double PHOTO_SIZE = 50;

    RankingItemRenderer();
    ~RankingItemRenderer() override;

    // The row record is a RankingVOPtr held in the std::any; anything else counts as no record.
    void setData(std::any data) override;
    void setIndex(int index) override;
    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override;

    // The right edge of the rank column and the left edge of the chips column, in pixels from the list
    // box's left edge; the page sets them as it lays itself out.
    static void setColumnBounds(double rankRight, double chipsLeft);

    const RankingVOPtr& record() const { return record_; }
    RankingImageLoader* photo() const { return photo_.get(); }
    platform::Label* nickLabel() const { return nick_.get(); }
    platform::Label* firstLine() const { return line1_.get(); }
    platform::Label* secondLine() const { return line2_.get(); }
    platform::Label* chipsLabel() const { return chips_.get(); }
    // The badge shown: a medal image or the number badge (the other is nullptr).
    platform::Image* medal() const { return medal_ && medal_->parent() == this ? medal_.get() : nullptr; }
    RankingNo* numberBadge() const { return number_.get(); }
    platform::Image* arrow() const { return arrow_.get(); }
    bool arrowIsUp() const { return arrowUp_; }
    bool unfolded() const { return unfolded_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void releaseParts();
    void drawRecord();
    void drawSelection();
    void unfold();
    void fold();
    void layoutRow();
    void onTouch(platform::TouchEvent& event);

    RankingVOPtr record_;
    bool selected_ = false;
    bool unfolded_ = false;
    std::shared_ptr<platform::Scale9Image> dark_;
    RowHighlight highlight_;
    std::shared_ptr<platform::Image> split1_, split2_;
    std::shared_ptr<platform::Image> frame_;
    RankingImageLoaderPtr photo_;
    platform::LabelPtr nick_, line1_, line2_, chips_;
    std::shared_ptr<platform::Image> medal_;
    RankingNoPtr number_;
    std::shared_ptr<platform::Image> arrow_;
    bool arrowUp_ = false;
    std::string nickText_;
    TouchHelper touch_;
    bool heldLong_ = false;
};

}  // namespace game
