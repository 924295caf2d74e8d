#pragma once

#include <memory>
#include <string>

#include "game/model/StatisticsVO.h"
#include "game/screens/component/userinfo/SelectableRow.h"
#include "platform/ui/Label.h"

namespace game {

// One statistics row: the title at the left, the count followed by "COMMON.NUMBER" in the middle and the
// percentage at the right.
class StatisticsRowRenderer : public SelectableRow {
  public:
    static constexpr double ROW_HEIGHT = 44;
    static constexpr double SIDE_MARGIN = 16;

    StatisticsRowRenderer();

    void setData(std::any data) override;
    const std::string& titleText() const { return title_->text(); }
    const std::string& timesText() const { return times_->text(); }
    const std::string& progressText() const { return progress_->text(); }

  protected:
    void draw() override;

  private:
    std::shared_ptr<platform::Label> title_, times_, progress_;
};

}  // namespace game
