#include "game/screens/component/room/BuyInPopUp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"
#include "game/util/SoundManager.h"
#include "platform/ui/PopUpManager.h"

namespace game {

namespace {

constexpr const char* kAutoBuyInCookie = "ROOM.AUTO_BUY_IN";

std::string threeDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

BuyInPopUp::BuyInPopUp() : DefaultPopUp(720, 464, 68, 108) {}

double BuyInPopUp::playerChips() {
    return framework::Model::instance().getData(ModelKeys::USER_DATA)["money"].asNumber();
}

double BuyInPopUp::getDefaultBuyInChips() const {
    const double chips = playerChips();
    if (chips < _minBuyInChips) {
        return 0;
    }
    const double half = _maxBuyInChips / 2;
    return std::max(_minBuyInChips, chips < half ? chips : half);
}

void BuyInPopUp::initialize() {
    DefaultPopUp::initialize();
    slider_ = std::make_shared<platform::Slider>();
    slider_->setMinimum(0);
    slider_->setMaximum(100);
    slider_->setLiveDragging(true);
    slider_->setPosition(framework::layoutScale(236 - 176.0 / 2), framework::layoutScale(250));
    slider_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { onSliderChange(); }, this);
    slider_->addEventListener(
        platform::Slider::BEGIN_INTERACTION, [this](platform::Event&) { _beginInteraction = true; }, this);
    slider_->addEventListener(
        platform::Slider::END_INTERACTION, [this](platform::Event&) { _beginInteraction = false; }, this);
    addChild(slider_);
    // A box never written shows ticked; writing that state keeps the room controller in step with it.
    if (framework::ICookieService* cookies = framework::ServiceLocator::cookieService()) {
        if (!cookies->isPropertyExists(kAutoBuyInCookie)) {
            cookies->writeBoolean(kAutoBuyInCookie, true);
        }
        autoBuyIn_ = cookies->readBoolean(kAutoBuyInCookie, true);
    }
}

void BuyInPopUp::addToStageHandler(platform::Event& e) {
    DefaultPopUp::addToStageHandler(e);
    prepare();
}

void BuyInPopUp::prepare() {
    if (!slider_) {
        return;  // the controls come with the first showing
    }
    const double chips = playerChips();
    _buyInChips = getDefaultBuyInChips();
    _validMaxBuyIn = chips < _maxBuyInChips ? chips : _maxBuyInChips;
    _currentBuyInChips = _buyInChips;
    double position = 0;
    if (_buyInChips <= _minBuyInChips || _minBuyInChips <= 0) {
        sliderEnabled_ = false;
    } else {
        sliderEnabled_ = true;
        const double maximum = (_validMaxBuyIn / _minBuyInChips - 1) * U_RATE;
        slider_->setMaximum(maximum);
        slider_->setWidth(framework::layoutScale(maximum * TRUE_SLIDE_LENGTH / 100 + 176));
        position = (_buyInChips - _minBuyInChips) / (_maxBuyInChips - _minBuyInChips) * 100;
    }
    slider_->setEnabled(sliderEnabled_);
    moveThumb(position);
}

void BuyInPopUp::moveThumb(double position) {
    const bool dragging = _beginInteraction;
    _beginInteraction = false;
    slider_->setValue(std::clamp(position, slider_->minimum(), slider_->maximum()));
    onSliderChange();
    _beginInteraction = dragging;
}

void BuyInPopUp::onSliderChange() {
    const double value = slider_->value();
    readoutCenterX_ = framework::layoutScale(236 + value * TRUE_SLIDE_LENGTH / 100);
    if (!sliderEnabled_) {
        return;
    }
    double amount = _minBuyInChips * (std::floor(value / U_RATE + 0.5) + 1);
    if (threeDecimals(value) == threeDecimals(slider_->maximum())) {
        amount = _validMaxBuyIn;
    } else if (value == slider_->minimum()) {
        amount = _minBuyInChips;
    }
    if (amount == 0) {
        return;
    }
    if (amount != _currentBuyInChips && _beginInteraction) {
        SoundManager::playSound(SoundManager::WheelTick);
    }
    _currentBuyInChips = amount;
    _buyInChips = amount;
}

void BuyInPopUp::minButtonHandler() {
    _buyInChips = _currentBuyInChips = _minBuyInChips;
    moveThumb(slider_->minimum());
}

void BuyInPopUp::maxButtonHandler() {
    _buyInChips = _currentBuyInChips = _validMaxBuyIn;
    moveThumb(slider_->maximum());
}

void BuyInPopUp::sit() {
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
    _requestBuyIn->seatId = _seatId;
    _requestBuyIn->buyinChips = _buyInChips;
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith("USER_BUY_IN", false, framework::Value(_requestBuyIn));
    }
}

}  // namespace game
