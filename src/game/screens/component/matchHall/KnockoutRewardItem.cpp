/*
 * Builds one prize row out of MatchHallParts pieces and keeps it arranged as its width or amount
 * changes. The constructor creates the children and runs layout() once; setFrameWidth() and
 * setRewardText() change their one value and run it again. Within layout() the stars and the medal
 * are placed first, because the two labels are centred in the stretches between them.
 */
#include "game/screens/component/matchHall/KnockoutRewardItem.h"

#include <algorithm>
#include <cmath>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/screens/component/matchHall/MatchHallParts.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"

namespace game {

using framework::layoutScale;

namespace {

constexpr const char* kMedals[] = {"icon_glory_gold", "icon_glory_silver", "icon_glory_copper"};
constexpr double kStarSize = 21;
constexpr double kStarInset = 12;
constexpr double kMedalWidth = 49;
constexpr double kMedalHeight = 35;

}  // namespace

// The clamp keeps index_ valid for kMedals, so an index of 5 gives the copper medal and the text
// of place 3.
KnockoutRewardItem::KnockoutRewardItem(int index) : index_(std::clamp(index, 0, 2)) {
    setName("KnockoutRewardItem");
    setTouchable(false);
    background_ = MatchHallParts::threeSlice("knockout-reward-background");
    addChild(background_);
    leftStar_ = MatchHallParts::picture("knockout-reward-star", kStarSize, kStarSize);
    rightStar_ = MatchHallParts::picture("knockout-reward-star", kStarSize, kStarSize);
    medal_ = MatchHallParts::picture(kMedals[index_], kMedalWidth, kMedalHeight);
    addChild(leftStar_);
    addChild(rightStar_);
    addChild(medal_);
    placeLabel_ = MatchHallParts::titleLabel(MatchHallParts::ROW_FONT_SIZE);
    placeLabel_->setText(
        framework::Localization::getText("HALL.KNOCKOUT_RANKING_TEXT", {index_ + 1}).value_or(""));
    // Left without text here; it still has to exist before layout(), which measures both labels.
    amountLabel_ = MatchHallParts::titleLabel(MatchHallParts::ROW_FONT_SIZE);
    addChild(placeLabel_);
    addChild(amountLabel_);
    layout();
}

KnockoutRewardItem::~KnockoutRewardItem() = default;

void KnockoutRewardItem::setFrameWidth(double designWidth) {
    frameWidth_ = designWidth;
    layout();
}

const std::string& KnockoutRewardItem::rewardText() const {
    return amountLabel_->text();
}

void KnockoutRewardItem::setRewardText(const std::string& text) {
    amountLabel_->setText(text);
    layout();
}

void KnockoutRewardItem::layout() {
    const double width = layoutScale(frameWidth_);
    const double height = layoutScale(ROW_HEIGHT);
    background_->setSize(width, height);
    const double star = layoutScale(kStarSize);
    const double inset = layoutScale(kStarInset);
    leftStar_->setPosition(inset, std::round((height - star) / 2));
    rightStar_->setPosition(width - inset - star, std::round((height - star) / 2));
    medal_->setPosition(std::round((width - medal_->width()) / 2),
                        std::round((height - medal_->height()) / 2));
    // Each label is centred in its stretch: from the left star to the medal, from the medal to the right
    // star.
    const auto centreBetween = [&](platform::Label& label, double from, double to) {
        // Validated before measuring, so that width() and height() belong to the text just set.
        label.validate();
        // At scale 1 and width 360 the medal lies at round(155.5) = 156, so the left stretch runs
        // from 33 to 156; a label 63 wide goes to 33 + (123 - 63) / 2 = 63. A label wider than its
        // stretch is not shrunk but sticks out equally at both ends.
        label.setPosition(std::round(from + (to - from - label.width()) / 2),
                          std::round((height - label.height()) / 2));
    };
    centreBetween(*placeLabel_, inset + star, medal_->x());
    centreBetween(*amountLabel_, medal_->x() + medal_->width(), width - inset - star);
}

}  // namespace game
