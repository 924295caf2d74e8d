#include "game/screens/component/room/SuperLotto.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/room/SuperLottoParts.h"
#include "game/screens/component/room/SuperLottoRewardList.h"
#include "game/screens/component/room/SuperLottoRule.h"
#include "game/util/MainAtlas.h"
#include "game/util/UserDataUtil.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

using framework::layoutScale;
using Parts = SuperLottoParts;

// The views lie one under the other in the slide container, this far apart (twice the edge distance).
constexpr double VIEW_GAP = 2 * SuperLotto::EDGE;

framework::Value userData() {
    return framework::Model::instance().getData(ModelKeys::USER_DATA);
}

platform::Scale9ImagePtr frame(const char* name) {
    auto image = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture(name),
        platform::Rectangle{layoutScale(16), layoutScale(16), layoutScale(8), layoutScale(8)});
    image->setTouchable(false);
    return image;
}

DynamicHitAreaButtonPtr switchButton(const char* labelKey, const char* iconName) {
    auto button = std::make_shared<DynamicHitAreaButton>(DefaultPopUp::nineSliceSkin("common-green-btn-up"),
                                                         DefaultPopUp::nineSliceSkin("common-green-btn-down"),
                                                         Parts::text(labelKey));
    TextFormatManager& formats = TextFormatManager::instance();
    formats.tryUseTextField(*button, formats.dialogConfirmTextFormat);
    button->setDefaultIcon(Parts::picture(iconName));
    button->setPadding(0, layoutScale(32), 0, layoutScale(48));
    button->setIconOffset(-layoutScale(16), 0);
    return button;
}

}  // namespace

bool SuperLotto::checkEnabled(const LoginSuccData& loginSuccData) {
    const std::optional<double> enabled = UserDataUtil::leadingNumber(userData()["superLotto"]);
    if (!enabled || *enabled == 0) {
        return false;
    }
    // A minimum that is not a number (NaN) fails the comparison.
    return loginSuccData.roomType == LoginSuccData::ROOM_TYPE_NORMAL &&
           loginSuccData.smallBlind >= minSmallBlind();
}

double SuperLotto::minSmallBlind() {
    const framework::Value& field = userData()["superLottoSB"];
    if (field.isNone()) {
        return 0;
    }
    return ValueReading::numberOf(field).value_or(std::nan(""));
}

SuperLotto::SuperLotto() {
    setName("SuperLotto");
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->addEventListener(UIEventNames::SHOW_SUPER_LOTTO,
                                  framework::FrameworkContext::Listener(this, &SuperLotto::onShowEvent));
    }
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
}

SuperLotto::~SuperLotto() {
    framework::detachOwner(this);
    if (slide_) {
        if (platform::Application* app = platform::Application::current()) {
            app->juggler().remove(slide_.get());
        }
    }
}

void SuperLotto::onShowEvent(const framework::BusEvent&) {
    show();
}

void SuperLotto::show() {
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
}

void SuperLotto::initialize() {
    const double width = layoutScale(POPUP_WIDTH);
    const double height = layoutScale(POPUP_HEIGHT);
    const double edge = layoutScale(EDGE);
    const double header = layoutScale(HEADER_HEIGHT);
    const double contentWidth = layoutScale(CONTENT_WIDTH);
    const double contentHeight = layoutScale(CONTENT_HEIGHT);

    auto back = frame("common-pop-up-background-back");
    back->setSize(width, height);
    backgroundBack_ = back;
    addChild(backgroundBack_);
    auto up = frame("common-pop-up-background-up");
    up->setPosition(edge, header);
    up->setSize(contentWidth, contentHeight);
    backgroundUp_ = up;
    addChild(backgroundUp_);

    title_ = Parts::label(TextFormatManager::instance().titleTextFormat, true, width - 4 * edge);
    addChild(title_);

    container_ = std::make_shared<platform::Sprite>();
    container_->setName("superLottoSlide");
    container_->setPosition(edge, header);
    addChild(container_);
    rule_ = std::make_shared<SuperLottoRule>(contentWidth, contentHeight);
    rewardList_ = std::make_shared<SuperLottoRewardList>(contentWidth, contentHeight);
    rewardList_->setY(contentHeight + layoutScale(VIEW_GAP));
    container_->addChild(rule_);
    setOffset(0);

    listButton_ = switchButton("LOTTO.REWARD_LIST_TITLE", "super-lotto-list-btn-icon");
    listButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { changeToRewardList(); }, this);
    addChild(listButton_);
    ruleButton_ = switchButton("LOTTO.RULE_TITLE", "super-lotto-rule-btn-icon");
    ruleButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { chanageToRule(true); }, this);
    addChild(ruleButton_);

    auto closeUp = Parts::picture("common-close-btn-up");
    closeButton_ = std::make_shared<DynamicHitAreaButton>(closeUp, Parts::picture("common-close-btn-down"));
    closeButton_->setSize(closeUp->width(), closeUp->height());
    closeButton_->setPosition(width - closeUp->width() / 2, -closeUp->height() / 2);
    closeButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { platform::PopUpManager::removePopUp(this); },
        this);
    addChild(closeButton_);
    setSize(width, height);
}

void SuperLotto::onAddedToStage() {
    validate();
    chanageToRule(false);
    rewardList_->setRefresh(true);
    rewardList_->resetPosition();
    rule_->resetPosition();
}

void SuperLotto::changeToRewardList() {
    switchTo(true, true);
}

void SuperLotto::chanageToRule(bool animation) {
    switchTo(false, animation);
}

void SuperLotto::switchTo(bool toList, bool animation) {
    if (!container_) {
        return;
    }
    // No click of its own: the switch buttons play it, and the details button that opens the popup.
    title_->setText(Parts::text(toList ? "LOTTO.REWARD_LIST_TITLE" : "LOTTO.RULE_TITLE"));
    invalidate(INVALIDATION_FLAG_LAYOUT);
    listButton_->setVisible(!toList);
    ruleButton_->setVisible(toList);
    // Both views in the container, so that both show while sliding (the winners may start loading here).
    if (!rule_->parent()) {
        container_->addChild(rule_);
    }
    if (!rewardList_->parent()) {
        container_->addChild(rewardList_);
    }
    container_->setTouchable(false);
    platform::Application* app = platform::Application::current();
    if (slide_) {
        if (app) {
            app->juggler().remove(slide_.get());
        }
        slide_.reset();
        rewardList_->unflatten();
    }
    const double target = toList ? layoutScale(CONTENT_HEIGHT + VIEW_GAP) : 0;
    if (!animation || !app) {
        setOffset(target);
        endSlide();
        return;
    }
    rewardList_->flatten();
    slide_ = std::make_shared<platform::Tween>(platform::TweenTarget::pointer(this), SLIDE_SECONDS);
    slide_->animate([this] { return offset_; }, [this](double value) { setOffset(value); }, target);
    slide_->setDelay(SLIDE_DELAY);
    slide_->setOnComplete([this] {
        slide_.reset();
        rewardList_->unflatten();
        endSlide();
    });
    app->juggler().add(slide_);
}

void SuperLotto::setOffset(double offset) {
    offset_ = offset;
    // The container moves up while the clip window moves down by as much: only the content window shows.
    container_->setY(layoutScale(HEADER_HEIGHT) - offset);
    container_->setClipRect(
        platform::Rectangle{0, offset, layoutScale(CONTENT_WIDTH), layoutScale(CONTENT_HEIGHT)});
}

void SuperLotto::endSlide() {
    if (offset_ < layoutScale(CONTENT_HEIGHT + EDGE)) {
        rewardList_->removeFromParent();
    } else {
        rule_->removeFromParent();
    }
    container_->setTouchable(true);
}

void SuperLotto::draw() {
    const double width = layoutScale(POPUP_WIDTH);
    const double header = layoutScale(HEADER_HEIGHT);
    title_->validate();
    title_->setPosition(std::round((width - title_->width()) / 2),
                        std::round((header - title_->height()) / 2));
    const double bandTop = layoutScale(POPUP_HEIGHT - EDGE - BUTTON_BAND);
    for (DynamicHitAreaButton* button : {listButton_.get(), ruleButton_.get()}) {
        button->validate();
        button->setPosition(std::round((width - button->width()) / 2),
                            std::round(bandTop + (layoutScale(BUTTON_BAND) - button->height()) / 2));
    }
}

}  // namespace game
