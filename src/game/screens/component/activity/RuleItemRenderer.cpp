/*
 * Lays out a table row whose height follows its tallest wrapped text. The labels are made once,
 * while draw() does the rest: it picks the formats by row kind, fills in the texts, measures them,
 * and then places the labels and sizes the band and the row. That order matters, since each step
 * uses the result of the one before. Data and index setters only store their value and ask for a
 * redraw.
 */
#include "game/screens/component/activity/RuleItemRenderer.h"

#include <algorithm>
#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/activity/ActivityViewParts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

double L(double units) {
    return framework::layoutScale(units);
}

}  // namespace

RuleItemRenderer::RuleItemRenderer(double width) : width_(width) {
    setTouchable(false);
}

void RuleItemRenderer::initialize() {
    // Added first so that it lies behind the texts.
    band_ = ActivityViewParts::panel("login-reward-rule-item-bg");
    addChild(band_);
    // The row width is already in pixels, while the column constants are layout units and need
    // scaling. At scale 1, a width of 600 leaves 600 - 248 = 352, and a label of 336.
    const double extraWidth = width_ - L(DAY_COLUMN + CHIP_COLUMN);
    day_ = ActivityViewParts::label(TextFormatManager::instance().loginRewardRuleFmt, true,
                                    L(DAY_COLUMN) - L(8));
    chip_ = ActivityViewParts::label(TextFormatManager::instance().loginRewardRuleFmt, true,
                                     L(CHIP_COLUMN) - L(8));
    extra_ = ActivityViewParts::label(TextFormatManager::instance().loginRewardRuleExtraFmt, true,
                                      extraWidth - L(16));
    addChild(day_);
    addChild(chip_);
    addChild(extra_);
}

void RuleItemRenderer::setData(std::any data) {
    ListItemRenderer::setData(std::move(data));
    invalidate();
}

void RuleItemRenderer::setIndex(int index) {
    ListItemRenderer::setIndex(index);
    // The index decides both the header look and the band, so a moved row must be drawn again.
    invalidate();
}

bool RuleItemRenderer::hasBand() const {
    return band_ && band_->visible();
}

void RuleItemRenderer::draw() {
    // Gives null when the data is empty or of another type; the row then shows blank texts.
    const auto* row = std::any_cast<Row>(&data());
    const bool header = index() == 0;
    // Formats are set again only when the row changes between header and body; the initial -2
    // matches neither, so the first draw sets them.
    if (formatsFor_ != (header ? 0 : 1)) {
        const TextFormatManager& formats = TextFormatManager::instance();
        formats.tryUseTextField(*day_,
                                header ? formats.loginRewardRuleHeaderFmt : formats.loginRewardRuleFmt);
        formats.tryUseTextField(*chip_,
                                header ? formats.loginRewardRuleHeaderFmt : formats.loginRewardRuleFmt);
        formats.tryUseTextField(*extra_,
                                header ? formats.loginRewardRuleHeaderFmt : formats.loginRewardRuleExtraFmt);
        formatsFor_ = header ? 0 : 1;
    }
    day_->setText(row ? row->day : std::string{});
    chip_->setText(row ? row->chip : std::string{});
    extra_->setText(row ? row->extra : std::string{});
    for (const auto& label : {day_, chip_, extra_}) {
        label->validate();
    }
    const double tallest = std::max({day_->height(), chip_->height(), extra_->height()});
    // Text heights of 20, 20 and 44 at scale 1 give 44 + 24 = 68, and the shorter labels start at
    // (68 - 20) / 2 = 24.
    const double height = tallest + 2 * L(PADDING);
    const double extraX = L(DAY_COLUMN + CHIP_COLUMN);
    day_->setPosition(std::floor((L(DAY_COLUMN) - day_->width()) / 2),
                      std::floor((height - day_->height()) / 2));
    chip_->setPosition(std::floor(L(DAY_COLUMN) + (L(CHIP_COLUMN) - chip_->width()) / 2),
                       std::floor((height - chip_->height()) / 2));
    // The header is centred in its column, while body text starts 8 units in from the left.
    extra_->setPosition(header ? std::floor(extraX + (width_ - extraX - extra_->width()) / 2) : extraX + L(8),
                        std::floor((height - extra_->height()) / 2));
    band_->setVisible(index() % 2 == 1);
    band_->setSize(width_, height);
    setSize(width_, height);
}

}  // namespace game
