/*
 * Builds and lays out a rules page in a scroll container. Coming on the stage runs build(), which
 * creates the labels and example hands once without placing them, and then scrolls to the top. The
 * invalidation at the end of build() leads to draw(), which measures the texts and places
 * everything from top to bottom: heading and text rows, three prize columns, tips and a spacer.
 * The member arrays share one index, so entry i of each belongs to the same section or prize
 * class.
 */
#include "game/screens/component/room/SuperLottoRule.h"

#include <algorithm>
#include <cmath>

#include "framework/util/Layout.h"
#include "framework/util/NumberText.h"
#include "game/screens/component/room/SuperLotto.h"
#include "game/screens/component/room/SuperLottoParts.h"
#include "game/util/CardType.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollContainer.h"

namespace game {

namespace {

using framework::layoutScale;
using Parts = SuperLottoParts;

// Design units, passed through layoutScale() before use; CARD_SCALE alone is a plain factor.
constexpr double INSET = 16;
constexpr double PADDING = 16;
constexpr double SCROLL_BAR_ROOM = 24;
constexpr double COLUMN_GAP = 12;
constexpr double ROW_GAP = 12;
constexpr double CARD_SCALE = 0.5;
constexpr double CARD_OVERLAP = 12;

// A value that is not finite shows as a dash.
std::string plainNumber(double value) {
    return std::isfinite(value) ? framework::shortestDecimal(value) : "-";
}

}  // namespace

// Read by the header's formula, 1034 = 4 × 256 + 10, so the first hand is suit 4 from 10 to 14,
// the second suit 3 from 8 to 12, and the third four cards of rank 14 with a 12.
const std::array<std::array<int, 5>, 3> SuperLottoRule::CARD_TYPE = {{
    {1034, 1035, 1036, 1037, 1038},
    {776, 777, 778, 779, 780},
    {1038, 782, 526, 270, 1036},
}};

SuperLottoRule::SuperLottoRule(double width, double height) : width_(width), height_(height) {
    setName("SuperLottoRule");
    setSize(width, height);
    addEventListener(
        platform::Event::ADDED_TO_STAGE,
        [this](platform::Event&) {
            build();
            resetPosition();
        },
        this);
}

void SuperLottoRule::resetPosition() {
    if (scroller_) {
        scroller_->stopScrolling();
        scroller_->scrollToPosition(0, 0);
    }
}

std::string SuperLottoRule::attendText() const {
    return texts_[0] ? texts_[0]->text() : std::string();
}

void SuperLottoRule::build() {
    // The scroller doubles as the mark that the content is built.
    if (scroller_) {
        return;
    }
    TextFormatManager& formats = TextFormatManager::instance();
    scroller_ = std::make_shared<platform::ScrollContainer>();
    scroller_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    scroller_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    scroller_->setScrollBarDisplayMode(platform::ScrollBarDisplayMode::Fixed);
    scroller_->setX(layoutScale(INSET));
    // Narrowed by its own offset, so that its right edge stays at `width_`.
    scroller_->setSize(width_ - layoutScale(INSET), height_);
    addChild(scroller_);
    content_ = std::make_shared<platform::Sprite>();
    scroller_->addContent(content_);

    const char* headings[] = {"LOTTO.RULE_ATTEND", "LOTTO.RULE_BUY", "LOTTO.RULE_REWARD"};
    const char* texts[] = {"LOTTO.RULE_ATTEND_TEXT", "LOTTO.RULE_BUY_TEXT", "LOTTO.RULE_REWARD_TEXT"};
    for (std::size_t i = 0; i < 3; ++i) {
        headings_[i] = Parts::label(formats.lottoRuleContentFmt);
        headings_[i]->setText(Parts::text(headings[i]));
        content_->addChild(headings_[i]);
        texts_[i] = Parts::label(formats.lottoRuleContentFmt, true);
        texts_[i]->setText(i == 0 ? Parts::text(texts[i], {plainNumber(SuperLotto::minSmallBlind())})
                                  : Parts::text(texts[i]));
        content_->addChild(texts_[i]);

        // The text keys count the classes from 1, the arrays from 0.
        const std::string n = std::to_string(i + 1);
        hands_[i] = std::make_shared<CardType>(CARD_SCALE, -layoutScale(CARD_OVERLAP));
        hands_[i]->setTouchable(false);
        // Each hand gets a card array of its own; the largest code, 1038, fits the 16 bits.
        auto cards = std::make_shared<CalculateCardType::Cards>();
        for (std::size_t c = 0; c < cards->size(); ++c) {
            (*cards)[c] = static_cast<std::uint16_t>(CARD_TYPE[i][c]);
        }
        hands_[i]->setCards(cards);
        content_->addChild(hands_[i]);
        names_[i] = Parts::label(formats.lottoRuleContentFmt);
        names_[i]->setText(Parts::text("LOTTO.REWARD_TYPE_POT_" + n));
        content_->addChild(names_[i]);
        shares_[i] = Parts::label(formats.lottoRuleRewardFmt);
        shares_[i]->setText(Parts::text("LOTTO.REWARD_PERCENTAGE_POT_" + n));
        content_->addChild(shares_[i]);
    }
    tips_ = Parts::label(formats.lottoRuleTipsFmt, true);
    tips_->setText(Parts::text("LOTTO.RULE_TIPS"));
    content_->addChild(tips_);
    spacer_ = std::make_shared<platform::Quad>(1, layoutScale(PADDING), 0x000000);
    spacer_->setAlpha(0);
    spacer_->setTouchable(false);
    content_->addChild(spacer_);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void SuperLottoRule::draw() {
    // A redraw before the first showing has nothing to place.
    if (!content_) {
        return;
    }
    const double usable = width_ - layoutScale(INSET) - layoutScale(SCROLL_BAR_ROOM);
    double headingWidth = 0;
    for (const auto& heading : headings_) {
        // A label's width is read only after validate() has measured it.
        heading->validate();
        headingWidth = std::max(headingWidth, heading->width());
    }
    const double textX = headingWidth + layoutScale(COLUMN_GAP);
    double y = layoutScale(PADDING);
    for (std::size_t i = 0; i < 3; ++i) {
        headings_[i]->setPosition(0, std::round(y));
        // The wrap width must be set before validating, since the height used below depends on it.
        texts_[i]->setMaxWidth(usable - textX);
        texts_[i]->validate();
        texts_[i]->setPosition(std::round(textX), std::round(y));
        y += std::max(headings_[i]->height(), texts_[i]->height()) + layoutScale(ROW_GAP);
    }
    // Three columns spread over the width with equal gaps.
    double columnsWidth = 0;
    std::array<double, 3> widths{};
    for (std::size_t i = 0; i < 3; ++i) {
        names_[i]->validate();
        shares_[i]->validate();
        widths[i] = std::max({hands_[i]->width(), names_[i]->width(), shares_[i]->width()});
        columnsWidth += widths[i];
    }
    // Three columns have four gaps around them: 560 usable and three columns of 120 give (560 -
    // 360) / 4 = 50, so they start at 50, 220 and 390. Columns too wide for the space get no gap
    // and run past it.
    const double gap = std::max(0.0, (usable - columnsWidth) / 4);
    double x = gap;
    double bottom = y;
    for (std::size_t i = 0; i < 3; ++i) {
        const double centre = x + widths[i] / 2;
        hands_[i]->setPosition(std::round(centre - hands_[i]->width() / 2), std::round(y));
        double at = y + hands_[i]->height() + layoutScale(ROW_GAP) / 2;
        names_[i]->setPosition(std::round(centre - names_[i]->width() / 2), std::round(at));
        at += names_[i]->height();
        shares_[i]->setPosition(std::round(centre - shares_[i]->width() / 2), std::round(at));
        // The tips go below the longest column, whichever it is.
        bottom = std::max(bottom, at + shares_[i]->height());
        x += widths[i] + gap;
    }
    tips_->setMaxWidth(usable);
    tips_->validate();
    tips_->setPosition(0, std::round(bottom + layoutScale(ROW_GAP)));
    // The padding under the content: an invisible strip that the scroller measures.
    spacer_->setPosition(0, tips_->y() + tips_->height());
}

}  // namespace game
