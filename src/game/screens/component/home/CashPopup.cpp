/*
 * Runs the bank popup as a loop between the user data in the model, a BankAmount and the widgets.
 * Balance watchers and tab changes reset the slider's range, and a slider move goes through
 * refreshAmount, which updates the amount, the buttons and the marker together. Opening the popup
 * fetches a bank token when the user data has none, and confirming posts the chosen amount with
 * that token. Replies write the bank balance back to the model rather than to the labels. Network
 * callbacks hold the popup weakly, so it may be gone before an answer comes.
 */
#include "game/screens/component/home/CashPopup.h"

#include <algorithm>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/home/BankReply.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/Utils.h"
#include "platform/display/Image.h"
#include "platform/ui/PopUpManager.h"

namespace game {
namespace {

using framework::layoutScale;

constexpr const char* USER_DATA = ModelKeys::USER_DATA;

// A text id with no translation gives an empty string, so callers can join the result without a
// check.
std::string text(const std::string& id, const framework::List& args = {}) {
    return framework::Localization::getText(id, args).value_or("");
}

// The colour picks the skin pair, so "blue" uses common-blue-btn-up and common-blue-btn-down. The
// disabled skin is shared by all colours; the tabs replace it afterwards.
std::shared_ptr<DynamicHitAreaButton> button(const std::string& colour, const std::string& label,
                                             const TextFormatPtr& format) {
    auto b = std::make_shared<DynamicHitAreaButton>(
        DefaultPopUp::nineSliceSkin("common-" + colour + "-btn-up"),
        DefaultPopUp::nineSliceSkin("common-" + colour + "-btn-down"), label);
    b->setDisabledSkin(DefaultPopUp::nineSliceSkin("common-btn-disabled"));
    TextFormatManager::instance().tryUseTextField(*b, format);
    return b;
}

std::shared_ptr<platform::Label> label(const TextFormatPtr& format) {
    auto l = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseTextField(*l, format);
    // Labels take no touches, so they cannot intercept a press meant for a control beneath them.
    l->setTouchable(false);
    return l;
}

// Without a framework context the message is dropped silently; raise below does the same with its
// event.
void notice(const std::string& message) {
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false, message);
    }
}

void raise(const char* name) {
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(name, false, framework::Value());
    }
}

// The balance goes through the same rounding as the slider's maximum, so the label and the largest
// selectable amount agree: 1500.7 shows as 1500, and a value that is not a number shows as 0.
std::string balanceText(const char* id, const framework::Value& balance) {
    return text(id, {text("COMMON.CURRENCY_LABEL"),
                     Formatter::formatNumberWithSplit(static_cast<double>(BankAmount::maximumOf(balance)))});
}

}  // namespace

CashPopup::CashPopup() : DefaultPopUp(760, 460, 108, 108) {}

CashPopup::~CashPopup() {
    // The model's watchers and the widgets' listeners were given this object's raw pointer, so
    // they are detached before it goes away.
    framework::detachOwner(this);
}

// The order matters: the watchers write to the labels and the slider, so build must have made them
// before the first watcher is registered. Build popups through here, since the constructor alone
// neither creates the widgets nor watches the balances.
std::shared_ptr<CashPopup> CashPopup::create() {
    auto popUp = std::make_shared<CashPopup>();
    popUp->build();
    auto& model = framework::Model::instance();
    model.watchProperty(USER_DATA, "money", framework::IModel::Watcher(popUp.get(), &CashPopup::onMoney));
    model.watchProperty(USER_DATA, "bank_money",
                        framework::IModel::Watcher(popUp.get(), &CashPopup::onBankMoney));
    return popUp;
}

void CashPopup::initialize() {
    DefaultPopUp::initialize();
    // Does nothing for a popup that came from create, which has already built its parts.
    build();
    // The parts were built before the frame: the frame goes beneath them.
    if (background) {
        setChildIndex(background.get(), 0);
    }
}

// Lays out everything in design units passed through layoutScale. It may be called from both
// create and initialize, and built_ keeps the second call from adding every widget twice.
void CashPopup::build() {
    if (built_) {
        return;
    }
    built_ = true;
    const auto& formats = TextFormatManager::instance();
    const double width = layoutScale(POPUP_WIDTH);
    // Each tab takes a third of the inner width, and the pair is centred. With a width of 760 a
    // tab is 712 / 3, about 237 wide, so the first starts near 143 and the second at 380, the
    // middle.
    const double tabWidth = (width - layoutScale(48)) / 3;
    const char* tabTexts[] = {"LOGIN.SAVE_MONEY", "LOGIN.DRAW_MONEY"};
    for (int t = 0; t < 2; ++t) {
        tabs_[t] = button("blue", text(tabTexts[t]), formats.banklabelFmt);
        // The chosen tab is the one that cannot be pressed: it shows highlighted, not greyed.
        tabs_[t]->setDisabledSkin(DefaultPopUp::nineSliceSkin("common-orange-btn-up"));
        tabs_[t]->setSize(tabWidth, layoutScale(64));
        tabs_[t]->setPosition(width / 2 - tabWidth + t * tabWidth, layoutScale(24));
        tabs_[t]->addEventListener(
            platform::Event::TRIGGERED, [this, t](platform::Event&) { selectTab(t); }, this);
        addChild(tabs_[t]);
    }
    const platform::Rectangle inner{layoutScale(24), layoutScale(HEADER_HEIGHT), width - layoutScale(48),
                                    layoutScale(POPUP_HEIGHT - HEADER_HEIGHT - BOTTOM_HEIGHT)};
    chipLabel_ = label(formats.bankgameassetlabelFmt);
    chipLabel_->setPosition(inner.x + layoutScale(16), inner.y + layoutScale(12));
    addChild(chipLabel_);
    bankLabel_ = label(formats.bankgameassetlabelFmt);
    bankLabel_->setPosition(inner.x + inner.width / 2 + layoutScale(16), inner.y + layoutScale(12));
    addChild(bankLabel_);

    // The min button, slider and max button share one row, 76 high and 32 above the bottom of the
    // inner area.
    const double rowY = inner.bottom() - layoutScale(32) - layoutScale(76);
    minButton_ = button("blue", text("LOGIN.MIN_ASSETS"), formats.chipsbuttonFmt);
    minButton_->setSize(layoutScale(88), layoutScale(76));
    minButton_->setPosition(inner.x + layoutScale(16), rowY);
    // The buttons play their own click, so they call the handlers silently.
    minButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { minButtonHandler(); }, this);
    addChild(minButton_);
    maxButton_ = button("blue", text("LOGIN.MAX_ASSETS"), formats.chipsbuttonFmt);
    maxButton_->setSize(layoutScale(88), layoutScale(76));
    maxButton_->setPosition(inner.right() - layoutScale(16 + 88), rowY);
    maxButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { maxButtonHandler(); }, this);
    addChild(maxButton_);

    slider_ = std::make_shared<platform::Slider>();
    slider_->setMinimum(0);
    // The slider works in percent, not in money, so its range stays the same when the balance
    // changes; BankAmount converts the position.
    slider_->setMaximum(100);
    slider_->setStep(0);
    slider_->setThumbFactory([] {
        auto thumb = std::make_shared<platform::Button>();
        auto skin = std::make_shared<platform::Image>(MainAtlas::texture("common-slider-thumb-horizontal"),
                                                      "common-slider-thumb-horizontal");
        thumb->setDefaultSkin(skin);
        return thumb;
    });
    auto track =
        std::make_shared<platform::Image>(MainAtlas::texture("slider-track-middle"), "slider-track-middle");
    slider_->setTrackSkin(track);
    // The slider fills what the two buttons leave, with a gap of 24 on each side. With a width of
    // 760 the min button starts at 40, the slider runs from 152 to 608 and the max button starts
    // at 632. Being 36 high, the slider sits 20 below the row's top to be centred in it.
    const double sliderX = minButton_->x() + layoutScale(88 + 24);
    slider_->setPosition(sliderX, rowY + layoutScale(20));
    slider_->setSize(maxButton_->x() - layoutScale(24) - sliderX, layoutScale(36));
    slider_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { refreshAmount(); }, this);
    addChild(slider_);

    auto markerBack = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("common-chip-text-top"),
        platform::Rectangle{layoutScale(16), layoutScale(12), layoutScale(8), layoutScale(8)});
    markerBack->setSize(layoutScale(180), layoutScale(MARKER_HEIGHT));
    marker_ = markerBack;
    marker_->setTouchable(false);
    addChild(marker_);
    markerLabel_ = label(formats.bankconfrimbuttonFmt);
    // The popup is built off the stage, where the label cannot measure its text yet: the marker is laid out
    // again whenever the label takes its size.
    markerLabel_->addEventListener(
        platform::Event::RESIZE, [this](platform::Event&) { layOutMarker(); }, this);
    addChild(markerLabel_);

    confirmButton_ = button("green", text("LOGIN.SAVE_BANK"), formats.bankconfrimbuttonFmt);
    confirmButton_->setSize(layoutScale(284), layoutScale(76));
    confirmButton_->setPosition((width - layoutScale(284)) / 2,
                                layoutScale(POPUP_HEIGHT) - layoutScale(BOTTOM_HEIGHT) +
                                    (layoutScale(BOTTOM_HEIGHT) - layoutScale(76)) / 2);
    confirmButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { confirm(); }, this);
    addChild(confirmButton_);
    // Must stay last: it sets the tabs, the confirm button, the slider and the marker, which all
    // have to exist by now.
    selectTab(TAB_SAVE);
}

// Puts the popup on screen at once and asks for a token only afterwards, so the popup is visible
// while the request runs. Calling it while the popup is already up does not add it twice.
void CashPopup::show() {
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
    JuhuaAndHintManager::clear(this);
    const framework::Value user = framework::Model::instance().getData(USER_DATA);
    // A token in the user data is reused, so later openings send no request. A reply that brought
    // no token leaves the key unset, and the next opening asks again.
    if (user.has("bank_token")) {
        return;
    }
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        return;
    }
    JuhuaAndHintManager::showJuhua(this);
    std::weak_ptr<platform::DisplayObject> weak = shared_from_this();
    // Shared by both failure callbacks. The network message appears even if the popup has been
    // destroyed meanwhile; only the clearing of its indicator needs the popup.
    auto failed = [weak] {
        if (auto self = weak.lock()) {
            JuhuaAndHintManager::clear(self.get());
        }
        Utils::badNetworkHandler();
    };
    http->POST(
        framework::Value::record({{"mod", "mobileBank"}, {"act", "bankClick"}}),
        [weak](const framework::HttpReply& reply) {
            if (auto self = weak.lock()) {
                static_cast<CashPopup&>(*self).onBankClickReply(&reply);
            }
        },
        [failed](const framework::Value&) { failed(); }, [failed] { failed(); });
}

void CashPopup::hide() {
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
}

// Stores the token and balance before judging the tag, so they are kept whatever the outcome. Tag
// 0 leaves the popup open, tag 1 swaps it for the password prompt, and any other value, including
// NO_TAG from a reply without a readable tag, counts as a network failure.
void CashPopup::onBankClickReply(const framework::HttpReply* reply) {
    JuhuaAndHintManager::clear(this);
    if (!reply || reply->text().empty()) {
        return;
    }
    const auto bank = BankReply::read(*reply);
    if (!bank) {
        framework::Logger::getLogger(this)->error("unreadable bank reply");
        return;
    }
    const framework::Value user = framework::Model::instance().getData(USER_DATA);
    const int tag = bank->tag;
    if (bank->token) {
        user.set("bank_token", *bank->token);
    }
    // Written on every readable reply, so an earlier true does not survive a reply with another
    // tag.
    user.set("bank_password", tag == 1);
    // Every numeric balance counts, 0 included: an emptied bank must show as empty.
    if (bank->bankMoney) {
        user.set("bank_money", *bank->bankMoney);
    }
    if (tag == 1) {
        hide();
        raise(UIEventNames::SHOW_BANK_PASSWORD);
    } else if (tag != 0) {
        Utils::badNetworkHandler();
    }
}

void CashPopup::selectTab(int tab) {
    // Anything but TAB_DRAW falls back to the save tab, which keeps tab_ a valid index into tabs_;
    // selectTab(7) selects 0.
    tab_ = tab == TAB_DRAW ? TAB_DRAW : TAB_SAVE;
    onTabChange();
}

void CashPopup::onTabChange() {
    for (int t = 0; t < 2; ++t) {
        // Disabling the chosen tab both marks it through its orange disabled skin and stops a
        // second press from resetting the amount.
        tabs_[t]->setEnabled(t != tab_);
    }
    confirmButton_->setLabel(text(tab_ == TAB_SAVE ? "LOGIN.SAVE_BANK" : "LOGIN.DRAW_BANK"));
    // The two tabs draw from different balances, so an amount chosen on one means nothing on the
    // other.
    resetMaximum();
}

// A change of either balance returns the slider to 0, even when the visible tab draws from the
// other one. The label uses the value passed in, while resetMaximum reads the model again.
void CashPopup::onMoney(const framework::Value& value) {
    chipLabel_->setText(balanceText("LOGIN.GAME_ASSETS", value));
    resetMaximum();
}

void CashPopup::onBankMoney(const framework::Value& value) {
    bankLabel_->setText(balanceText("LOGIN.BANK_ASSETS", value));
    resetMaximum();
}

// Sets the new maximum first, then moves the slider, then refreshes. The explicit refresh covers a
// slider already at 0, where the position is unchanged but the max button may need to change
// state.
void CashPopup::resetMaximum() {
    const framework::Value user = framework::Model::instance().getData(USER_DATA);
    amount_.setMaximum(BankAmount::maximumOf(user[tab_ == TAB_SAVE ? "money" : "bank_money"]));
    slider_->setValue(0);
    refreshAmount();
}

void CashPopup::setSliderPosition(double position) {
    slider_->setValue(position);
    refreshAmount();
}

// The one place where slider position becomes amount, button states and marker text. With a
// maximum of 1001, position 50 gives 500.5, cut to 500. With a maximum of 0 the amount equals both
// ends, so min, max and confirm are all disabled.
void CashPopup::refreshAmount() {
    amount_.setPosition(slider_->value());
    minButton_->setEnabled(amount_.minEnabled());
    maxButton_->setEnabled(amount_.maxEnabled());
    confirmButton_->setEnabled(amount_.confirmEnabled());
    markerLabel_->setText(text("COMMON.CURRENCY_LABEL") +
                          Formatter::formatNumberWithSplit(static_cast<double>(amount_.amount())));
    // The label must measure its new text before layOutMarker reads its width and height.
    markerLabel_->validate();
    layOutMarker();
}

void CashPopup::layOutMarker() {
    const double markerWidth = std::max(layoutScale(180), markerLabel_->width() + layoutScale(32));
    const double thumbCentre = slider_->x() + slider_->value() / 100 * slider_->width();
    // The marker is centred on the thumb but kept between the min button's left edge and the max
    // button's right edge. With a width of 760 and the slider at 0, the thumb centre is 152: a
    // marker 180 wide starts at 62, while one 300 wide would start at 2 and is held at 40.
    const double left = std::clamp(thumbCentre - markerWidth / 2, minButton_->x(),
                                   maxButton_->x() + maxButton_->width() - markerWidth);
    marker_->setWidth(markerWidth);
    // The marker is 72 high and starts 84 above the slider, which leaves a gap of 12 between them.
    marker_->setPosition(left, slider_->y() - layoutScale(84));
    markerLabel_->setPosition(left + (markerWidth - markerLabel_->width()) / 2,
                              marker_->y() + (layoutScale(MARKER_HEIGHT) - markerLabel_->height()) / 2);
}

void CashPopup::minButtonHandler(platform::Event* e) {
    if (e) {
        SoundManager::playButtonClickSound();
    }
    setSliderPosition(0);
}

void CashPopup::maxButtonHandler(platform::Event* e) {
    if (e) {
        SoundManager::playButtonClickSound();
    }
    setSliderPosition(100);
}

void CashPopup::confirm() {
    // One request at a time: a second press before the answer would send the same deposit or
    // withdrawal again. The flag is set only once a service is known to exist, because onCashReply
    // is what clears it.
    if (requesting_) {
        return;
    }
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        return;
    }
    requesting_ = true;
    JuhuaAndHintManager::showJuhua(this);
    // The tab is copied because the user can switch tabs while waiting, and the reply must be read
    // as the operation that was sent.
    const int tab = tab_;
    const framework::Value user = framework::Model::instance().getData(USER_DATA);
    std::weak_ptr<platform::DisplayObject> weak = shared_from_this();
    // Success and both kinds of failure end in onCashReply, a failure as a null reply, so the flag
    // and the indicator are cleared on each path. If the popup is gone, the answer is dropped
    // without a message.
    auto handle = [weak, tab](const framework::HttpReply* reply) {
        if (auto self = weak.lock()) {
            static_cast<CashPopup&>(*self).onCashReply(tab, reply);
        }
    };
    http->POST(
        framework::Value::record({{"mod", "mobileBank"},
                                  {"act", tab == TAB_SAVE ? "bankSaveMoney" : "bankGetMoney"},
                                  {"token", user["bank_token"].asText()},
                                  {"money", BankAmount::text(amount_.amountToSend())}}),
        [handle](const framework::HttpReply& reply) { handle(&reply); },
        [handle](const framework::Value&) { handle(nullptr); }, [handle] { handle(nullptr); });
}

// Tag 1 is success and -3 has its own message for each operation. Tag 0 leads to the VIP popup for
// a deposit only; for a withdrawal it falls through to the network failure with the remaining
// values.
void CashPopup::onCashReply(int tab, const framework::HttpReply* reply) {
    // Cleared before any early return, so an empty or unreadable reply still leaves the confirm
    // button working.
    requesting_ = false;
    JuhuaAndHintManager::clear(this);
    if (!reply || reply->text().empty()) {
        Utils::badNetworkHandler();
        return;
    }
    const auto bank = BankReply::read(*reply);
    if (!bank) {
        framework::Logger::getLogger(this)->error("unreadable bank reply");
        return;
    }
    const int tag = bank->tag;
    const bool save = tab == TAB_SAVE;
    if (tag == 1) {
        notice(text(save ? "LOGIN.SAVE_MONEY_SUCCESS" : "LOGIN.DRAW_MONEY_SUCCESS"));
    } else if (tag == 0 && save) {
        hide();
        raise(UIEventNames::SHOW_BANK_VIP_POPUP);
    } else if (tag == -3) {
        notice(text(save ? "LOGIN.SAVE_BANK_MONEY_FAIL" : "LOGIN.NOT_SUFFICIEN_FUNDS"));
    } else {
        Utils::badNetworkHandler();
    }
    // A balance in the reply is stored whatever the tag was. It goes to the property onBankMoney
    // watches, not straight to the label; the `money` balance is not touched here.
    if (bank->bankMoney) {
        framework::Model::instance().getData(USER_DATA).set("bank_money", *bank->bankMoney);
    }
}

}  // namespace game
