#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ListItemRenderer.h"

namespace platform {
class Label;
class Scale9Image;
}  // namespace platform

namespace game {

// One row of the login-reward rule table (data: a RuleItemRenderer::Row): the day range, the chips and the
// extra reward in three word-wrapped columns. Row 0 is the header; the rows of the first, third and fifth
// tiers lie on a band. Rows are never selected.
class RuleItemRenderer : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double DAY_COLUMN = 136;
    static constexpr double CHIP_COLUMN = 112;
    static constexpr double PADDING = 12;

    struct Row {
        std::string day, chip, extra;
    };

    explicit RuleItemRenderer(double width);

    void setData(std::any data) override;
    void setIndex(int index) override;
    bool isSelected() const override { return false; }
    void setSelected(bool) override {}

    const platform::Label& dayLabel() const { return *day_; }
    const platform::Label& chipLabel() const { return *chip_; }
    const platform::Label& extraLabel() const { return *extra_; }
    bool hasBand() const;

  protected:
    void initialize() override;
    void draw() override;

  private:
    double width_;
    std::shared_ptr<platform::Scale9Image> band_;
    std::shared_ptr<platform::Label> day_, chip_, extra_;
    int formatsFor_ = -2;  // the row kind the labels' formats were set for
};

}  // namespace game
