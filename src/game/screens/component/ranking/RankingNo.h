#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

// The number badge of a ranking row below the medals: the number centred on "ranking_num_background",
// flattened into one cached picture two frames after each redraw.
class RankingNo : public platform::Control {
  public:
    // The badge's size in layout units.
    static constexpr double BADGE_WIDTH = 64;
    static constexpr double BADGE_HEIGHT = 44;

    RankingNo();
    ~RankingNo() override;

    // An absent text counts as empty.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    const platform::LabelPtr& label() const { return label_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void flattenLater();

    std::string text_;
    std::shared_ptr<platform::Image> background_;
    platform::LabelPtr label_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using RankingNoPtr = std::shared_ptr<RankingNo>;

}  // namespace game
