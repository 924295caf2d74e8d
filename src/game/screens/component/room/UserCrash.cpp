/*
 * Shows a popup about relief chips, with a reason text, a matching icon and buttons for the login
 * reward and for buying chips. A value written to the watched model key reaches open(), which
 * stores it and puts the popup on screen if it is not there yet. renewContent() turns the stored
 * record into text and icon, both from open() and at the end of initialize(), so a record that
 * arrives before the children exist is not lost. draw() then places everything, and either button
 * closes the popup.
 */
#include "game/screens/component/room/UserCrash.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "game/data/room/UserCrashData.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/DiscountLabel.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"

namespace game {

namespace {

using framework::layoutScale;

// An amount in plain digits, without separators or exponent.
std::string plainDigits(double amount) {
    // Infinity and NaN have no integer value, and llround gives no defined result for them. Finite
    // amounts are rounded, so 1234.6 becomes "1235".
    if (!std::isfinite(amount)) {
        return "0";
    }
    return std::to_string(static_cast<long long>(std::llround(amount)));
}

std::shared_ptr<platform::Image> icon(const char* name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}

DynamicHitAreaButtonPtr wideButton(const char* up, const char* down, const std::string& label) {
    auto button = std::make_shared<DynamicHitAreaButton>(DefaultPopUp::nineSliceSkin(up),
                                                         DefaultPopUp::nineSliceSkin(down), label);
    TextFormatManager& formats = TextFormatManager::instance();
    formats.tryUseTextField(*button, formats.roomUserCrashButton);
    return button;
}

}  // namespace

UserCrash::UserCrash() : DefaultPopUp(POPUP_WIDTH_UNITS, POPUP_HEIGHT_UNITS, DEFAULT_HEADER_HEIGHT) {
    setName("UserCrash");
}

UserCrash::~UserCrash() {
    // The watcher set up in create() is bound to this object's plain address, so the owner has to
    // be detached before that address goes stale.
    framework::detachOwner(this);
}

// Create the popup here, not by the constructor alone: only this step registers the watcher, and
// open() calls shared_from_this(), which needs an owning shared_ptr.
std::shared_ptr<UserCrash> UserCrash::create() {
    auto popUp = std::make_shared<UserCrash>();
    framework::Model::instance().watchData(ModelKeys::ROOM_USER_CRASH_DATA,
                                           framework::IModel::Watcher(popUp.get(), &UserCrash::onCrashData),
                                           false);
    return popUp;
}

// Any value written opens the popup (the content reads a relief record, when it is one).
void UserCrash::onCrashData(const framework::Value& value) {
    // An empty value is ignored; it does not close a popup that is already showing.
    if (value.isNone()) {
        return;
    }
    open(value);
}

void UserCrash::open(const framework::Value& value) {
    data_ = value;
    invalidate(INVALIDATION_FLAG_DATA);
    // Before initialize() there are no labels or icons to fill; the stored value is then read when
    // initialize() finishes.
    if (isInitialized()) {
        renewContent();
    }
    // A record that comes while the popup is open renews it in place: one popup with the newest values.
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
}

// The icon pointers are null until initialize() has run, and that counts as not visible.
bool UserCrash::rewardIconVisible() const {
    return rewardIcon_ && rewardIcon_->visible();
}

bool UserCrash::noRewardIconVisible() const {
    return noRewardIcon_ && noRewardIcon_->visible();
}

void UserCrash::initialize() {
    DefaultPopUp::initialize();
    TextFormatManager& formats = TextFormatManager::instance();
    auto text = [](const char* key) { return framework::Localization::getText(key).value_or(""); };

    titleLabel_ = addTitleLabel(text("ROOM.USER_CRASH_TITLE"));

    rewardIcon_ = icon("user-crash-reward-icon");
    noRewardIcon_ = icon("user-crash-no-reward-icon");
    rewardIcon_->setVisible(false);
    noRewardIcon_->setVisible(false);
    addChild(rewardIcon_);
    addChild(noRewardIcon_);

    reasonLabel_ = std::make_shared<platform::Label>();
    formats.tryUseTextField(*reasonLabel_, formats.dialogContentTextFormat);
    reasonLabel_->setWordWrap(true);
    reasonLabel_->setTouchable(false);
    // Leaves room for the icon band and both edges: a width of 600 with edges of 20 and a band of
    // 150 gives 410, so the text wraps before the right edge.
    reasonLabel_->setMaxWidth(POPUP_WIDTH - 2 * layoutScale(EDGE) - layoutScale(ICON_BAND_WIDTH));
    addChild(reasonLabel_);

    loginRewardButton_ =
        wideButton("common-blue-btn-up", "common-blue-btn-down", text("ROOM.LOGIN_REWARD_TEXT"));
    loginRewardButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onLoginReward(); }, this);
    addChild(loginRewardButton_);
    buyChipsButton_ = wideButton("common-green-btn-up", "common-green-btn-down", text("ROOM.BUY_CHIPS_TEXT"));
    buyChipsButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onBuyChips(); }, this);
    addChild(buyChipsButton_);

    discount_ = std::make_shared<DiscountLabel>(DiscountLabel::TYPE_BIG);
    addChild(discount_);

    // The close button stays above the content.
    if (closeButton) {
        addChild(closeButton);
    }
    renewContent();
}

void UserCrash::draw() {
    DefaultPopUp::draw();
    const double edge = layoutScale(EDGE);
    const double header = HEADER_HEIGHT;
    const double bandWidth = layoutScale(ICON_BAND_WIDTH);
    const double bandHeight = layoutScale(ICON_BAND_HEIGHT);

    // The title must be measured before its width and height are used for centring; the reason
    // text and the discount label need the same below.
    titleLabel_->validate();
    titleLabel_->setPosition(std::round((POPUP_WIDTH - titleLabel_->width()) / 2),
                             std::round((header - titleLabel_->height()) / 2));
    // Both icons are centred in the same band, since the record's count shows one and hides the
    // other.
    for (const auto& image : {rewardIcon_, noRewardIcon_}) {
        image->setPosition(std::round(edge + (bandWidth - image->width()) / 2),
                           std::round(header + (bandHeight - image->height()) / 2));
    }
    reasonLabel_->validate();
    reasonLabel_->setPosition(std::round(edge + bandWidth),
                              std::round(header + (bandHeight - reasonLabel_->height()) / 2));

    const double buttonWidth = POPUP_WIDTH - 4 * edge;
    const double buttonHeight = layoutScale(BUTTON_HEIGHT);
    const double free = POPUP_HEIGHT - header - bandHeight - edge;
    // The free height is split into three equal gaps, above, between and below the buttons: 200
    // free with buttons of 70 gives 20 each. When the buttons need more than there is, the gap
    // stays at 0 rather than turning negative.
    const double gap = std::max(0.0, (free - 2 * buttonHeight) / 3);
    loginRewardButton_->setSize(buttonWidth, buttonHeight);
    loginRewardButton_->setPosition(2 * edge, std::round(header + bandHeight + gap));
    buyChipsButton_->setSize(buttonWidth, buttonHeight);
    buyChipsButton_->setPosition(2 * edge, std::round(loginRewardButton_->y() + buttonHeight + gap));
    discount_->validate();
    // The label overlaps the button's top right corner, with a quarter of its width and height
    // sticking out: for a right edge at 500 and a label 80 wide, x is 440 and 20 stick out.
    discount_->setPosition(std::round(buyChipsButton_->x() + buttonWidth - discount_->width() * 0.75),
                           std::round(buyChipsButton_->y() - discount_->height() * 0.25));
}

void UserCrash::renewContent() {
    const auto record = data_.as<UserCrashData>();
    // A value that is not a relief record still opens the popup but leaves the text and icons as
    // they were.
    if (!record || !reasonLabel_) {
        return;
    }
    // The spaces keep the number apart from the words around it in the translated sentence.
    const std::string amount = " " + plainDigits(record->subsidizeChips) + " ";
    switch (record->times) {
        case 1:
            reason_ = framework::Localization::getText("ROOM.CRASH_DESC_TEXT1", {amount}).value_or("");
            break;
        case 2:
            reason_ = framework::Localization::getText("ROOM.CRASH_DESC_TEXT2", {amount}).value_or("");
            break;
        case 3:
            reason_ = framework::Localization::getText("ROOM.CRASH_DESC_TEXT3").value_or("");
            break;
        default:
            // For any other count it returns before touching text or icons, so the earlier content
            // stays; on a new popup that means no text and neither icon.
            return;
    }
    reasonLabel_->setText(reason_);
    // Counts 1 and 2 name an amount and show the reward icon; count 3 has no amount in its text
    // and shows the other icon.
    rewardIcon_->setVisible(record->times != 3);
    noRewardIcon_->setVisible(record->times == 3);
    // A new text can wrap to a different height, so draw() has to centre it again.
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void UserCrash::close() {
    // Does nothing when the popup is not showing. The watcher is not removed here, so a later
    // record can open the same object again.
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
}

void UserCrash::onLoginReward() {
    close();
}

void UserCrash::onBuyChips() {
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_CRASH_TO_STORE);
    close();
    // The popup is taken down before the store is requested. Without a framework context no
    // request goes out and the tap just closes the popup.
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(CommandEventNames::OPEN_STORE_POPUP, false, framework::Value(0));
    }
}

}  // namespace game
