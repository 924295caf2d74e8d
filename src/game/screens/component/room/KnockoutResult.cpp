/*
 * Shows a player's final place and prize and offers two ways on. The record may arrive before or
 * after the controls exist: setData stores it, and renew writes it into the labels and the
 * picture, called from setData once the popup is initialized and otherwise at the end of
 * initialize. renew only changes content and asks for a layout; draw then measures the labels and
 * places them. Either button closes the popup and passes the choice to the screen, which is held
 * as a plain pointer and may be null.
 */
#include "game/screens/component/room/KnockoutResult.h"

#include <algorithm>
#include <cmath>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/screens/component/room/RoomScreenContext.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"

namespace game {

namespace {

using framework::layoutScale;

DynamicHitAreaButtonPtr choiceButton(const char* up, const char* down, const std::string& label,
                                     const TextFormatPtr& format) {
    auto button = std::make_shared<DynamicHitAreaButton>(DefaultPopUp::nineSliceSkin(up),
                                                         DefaultPopUp::nineSliceSkin(down), label);
    TextFormatManager::instance().tryUseTextField(*button, format);
    return button;
}

// The width is fixed and the text wraps, so the height follows the text; draw relies on that
// height to centre the labels.
std::shared_ptr<platform::Label> wrappedLabel(const TextFormatPtr& format, double width) {
    auto label = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseTextField(*label, format);
    label->setWordWrap(true);
    label->setWidth(width);
    label->setTouchable(false);
    return label;
}

}  // namespace

KnockoutResult::KnockoutResult(RoomScreenContext* screen)
    : DefaultPopUp(POPUP_WIDTH_UNITS, POPUP_HEIGHT_UNITS, DEFAULT_HEADER_HEIGHT), screen_(screen) {
    setName("KnockoutResult");
}

KnockoutResult::~KnockoutResult() = default;

void KnockoutResult::setData(std::shared_ptr<UserOutKData> data) {
    data_ = std::move(data);
    invalidate(INVALIDATION_FLAG_DATA);
    // Before initialization there are no labels to fill, so the record is only kept and initialize
    // picks it up.
    if (isInitialized()) {
        renew();
    }
}

void KnockoutResult::open() {
    // A second call while the popup is already shown adds nothing.
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
}

void KnockoutResult::returnToHall() {
    const auto keep = shared_from_this();  // the popup layer may hold the last reference
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
    if (screen_) {
        screen_->returnToHall();
    }
}

void KnockoutResult::playAgain() {
    const auto keep = shared_from_this();  // the popup layer may hold the last reference
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
    if (screen_) {
        screen_->playAgain();
    }
}

const std::string& KnockoutResult::rankingText() const {
    // The method returns a reference, so the empty text must outlive the call; it serves while the
    // label does not exist yet.
    static const std::string none;
    return rankingLabel_ ? rankingLabel_->text() : none;
}

const std::string& KnockoutResult::rewardText() const {
    static const std::string none;
    return rewardLabel_ ? rewardLabel_->text() : none;
}

void KnockoutResult::initialize() {
    DefaultPopUp::initialize();
    TextFormatManager& formats = TextFormatManager::instance();
    auto text = [](const char* key) { return framework::Localization::getText(key).value_or(""); };

    titleLabel_ = addTitleLabel(text("ROOM.KNOCKOUT_RESULT_TITLE"));

    iconFrame_ = std::make_shared<platform::Image>(MainAtlas::texture("knockout-icon-background"),
                                                   "knockout-icon-background");
    iconFrame_->setTouchable(false);
    iconFrame_->setPosition(layoutScale(EDGE), HEADER_HEIGHT);
    addChild(iconFrame_);
    // The first place is only a starting picture; the renew call below sets the right one or hides
    // the icon.
    rankingIcon_ = std::make_shared<platform::Image>(MainAtlas::texture("knockout-result-ranking-1"),
                                                     "knockout-result-ranking-1");
    rankingIcon_->setTouchable(false);
    addChild(rankingIcon_);

    // In design units this is 600 - (4 * 16 + 194) = 342. draw starts the labels at 2 * 16 + 194 =
    // 226, so they end at 568 and leave 32 free on the right.
    const double labelWidth = POPUP_WIDTH - layoutScale(EDGE * 4 + ICON_AREA_WIDTH);
    rankingLabel_ = wrappedLabel(formats.knockoutResultRankingFmt, labelWidth);
    rewardLabel_ = wrappedLabel(formats.knockoutResultRewardFmt, labelWidth);
    addChild(rankingLabel_);
    addChild(rewardLabel_);

    returnButton_ = choiceButton("common-green-btn-up", "common-green-btn-down",
                                 text("ROOM.KNOCKOUT_RESULT_RETURN"), formats.dialogCancelTextFormat);
    returnButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { returnToHall(); }, this);
    playAgainButton_ = choiceButton("common-blue-btn-up", "common-blue-btn-down",
                                    text("ROOM.KNOCKOUT_RESULT_PALY_AGAIN"), formats.dialogConfirmTextFormat);
    playAgainButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { playAgain(); }, this);
    // In design units a button is 300 - 60 = 240 wide and side is (300 - 240) / 2 = 30, so the
    // buttons start at 30 and 330, each centred in its half. Their top is 390 - 40 - 76 = 274.
    const double buttonWidth = POPUP_WIDTH / 2.0 - layoutScale(BUTTON_SHORTER);
    const double buttonHeight = layoutScale(BUTTON_HEIGHT);
    const double buttonY = POPUP_HEIGHT - layoutScale(BUTTON_BOTTOM) - buttonHeight;
    const double side = (POPUP_WIDTH / 2.0 - buttonWidth) / 2;
    for (const auto& button : {returnButton_, playAgainButton_}) {
        button->setSize(buttonWidth, buttonHeight);
        // The touch area is larger than the picture: at least 260 by 96 units for a button of 240
        // by 76.
        button->setMinTouchWidth(buttonWidth + layoutScale(TOUCH_GROWTH));
        button->setMinTouchHeight(buttonHeight + layoutScale(TOUCH_GROWTH));
        button->setY(std::round(buttonY));
        addChild(button);
    }
    returnButton_->setX(std::round(side));
    playAgainButton_->setX(std::round(POPUP_WIDTH / 2.0 + side));
    if (closeButton) {
        addChild(closeButton);  // above the content
    }
    renew();
}

void KnockoutResult::renew() {
    if (!rankingLabel_) {
        return;
    }
    // A missing record counts as place 0 with no chips: the texts are still written, and the icon
    // is hidden.
    const int ranking = data_ ? data_->ranking : 0;
    const double chip = data_ ? data_->chip : 0;
    rankingLabel_->setText(
        framework::Localization::getText("ROOM.KNOCKOUT_RESULT_RANKING", {ranking}).value_or(""));
    rewardLabel_->setText(
        framework::Localization::getText("ROOM.KNOCKOUT_RESULT_REWARD", {Formatter::formatBigNumber(chip)})
            .value_or(""));
    // Pictures exist for the first three places; any other place shows the frame alone.
    if (ranking >= 1 && ranking <= 3) {
        // Place 2 gives "knockout-result-ranking-2". The name is kept for rankingPicture(), which
        // is empty whenever the icon is hidden.
        rankingPicture_ = "knockout-result-ranking-" + std::to_string(ranking);
        rankingIcon_->setTexture(MainAtlas::texture(rankingPicture_));
        rankingIcon_->setVisible(true);
    } else {
        rankingPicture_.clear();
        rankingIcon_->setVisible(false);
    }
    // New texts can wrap to other heights and the picture can change, so draw has to place them
    // again.
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void KnockoutResult::draw() {
    DefaultPopUp::draw();
    // The label is validated before it is measured; otherwise its width could still be that of an
    // earlier text.
    titleLabel_->validate();
    titleLabel_->setPosition(std::round((POPUP_WIDTH - titleLabel_->width()) / 2),
                             std::round((HEADER_HEIGHT - titleLabel_->height()) / 2));
    const double areaX = layoutScale(EDGE);
    const double areaY = HEADER_HEIGHT;
    const double areaW = layoutScale(ICON_AREA_WIDTH);
    const double areaH = layoutScale(ICON_AREA_HEIGHT);
    iconFrame_->setPosition(std::round(areaX + (areaW - iconFrame_->width()) / 2),
                            std::round(areaY + (areaH - iconFrame_->height()) / 2));
    if (rankingIcon_->visible()) {
        // Takes the size from the current texture before centring, since renew may have put in a
        // picture of another size.
        rankingIcon_->readjustSize();
        rankingIcon_->setPosition(std::round(areaX + (areaW - rankingIcon_->width()) / 2),
                                  std::round(areaY + (areaH - rankingIcon_->height()) / 2));
    }
    rankingLabel_->validate();
    rewardLabel_->validate();
    // Both labels and their gap are centred as one block beside the icon. With heights of 40 and
    // 60 units the block is 116 of the 170, so it starts 27 below the header, and the reward label
    // begins 56 below that.
    const double pair = rankingLabel_->height() + layoutScale(LABEL_GAP) + rewardLabel_->height();
    const double labelX = layoutScale(EDGE * 2 + ICON_AREA_WIDTH);
    const double top = std::round(areaY + (areaH - pair) / 2);
    rankingLabel_->setPosition(labelX, top);
    rewardLabel_->setPosition(labelX, top + rankingLabel_->height() + layoutScale(LABEL_GAP));
}

}  // namespace game
