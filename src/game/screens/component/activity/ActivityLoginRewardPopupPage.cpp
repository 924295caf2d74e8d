/*
 * Fetches the player's monthly login record and shows it as one of three pages inside a popup. The
 * record can arrive before or after the controls are built, so handOver and chooseVisible do
 * nothing until initialize has run, and initialize then catches up with what came earlier. The
 * page number, the loading flag and the held record decide what is seen: a change to either of the
 * first two runs chooseVisible, which works out the visibility of pages and header buttons from
 * scratch. A login raises generation_, and replies that carry an older number are dropped.
 */
#include "game/screens/component/activity/ActivityLoginRewardPopupPage.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/screens/component/activity/ActivityViewParts.h"
#include "game/screens/component/activity/LoginFinalReward.h"
#include "game/screens/component/activity/LoginRewardActPush.h"
#include "game/screens/component/activity/LoginRewardPage.h"
#include "game/screens/component/activity/LoginRewardRule.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/common/Tiled9Image.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"
#include "platform/ui/PopUpManager.h"

namespace game {

namespace {

double L(double units) {
    return framework::layoutScale(units);
}

// Layout units, which L() turns into pixels. The body fills the popup's 744 by 466 exactly: 16 +
// 712 + 16 across, and 54 + 396 + 16 down.
constexpr double HEADER = 54, EDGE = 16, TITLE_W = 240, TITLE_H = 44, BUTTON_W = 88, BUTTON_H = 40;

}  // namespace

ActivityLoginRewardPopupPage::ActivityLoginRewardPopupPage() {
    setSize(L(WIDTH), L(HEIGHT));
    // The listener is set here and not in initialize because a load can start, and a login can
    // overtake it, before the controls exist.
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->addEventListener(
            CommandEventNames::USER_LOGGED_IN,
            framework::FrameworkContext::Listener(this, &ActivityLoginRewardPopupPage::onUserLoggedIn));
    }
}

ActivityLoginRewardPopupPage::~ActivityLoginRewardPopupPage() {
    framework::detachOwner(this);
}

void ActivityLoginRewardPopupPage::initialize() {
    frame_ = std::make_shared<Tiled9Image>(MainAtlas::get(), "login-reward-bg-");
    frame_->setSize(L(WIDTH), L(HEIGHT));
    frame_->setTouchable(false);
    addChild(frame_);

    title_ = ActivityViewParts::picture("login-reward-title", L(TITLE_W), L(TITLE_H));
    title_->setPosition(std::floor((L(WIDTH) - title_->width()) / 2),
                        std::floor((L(HEADER) - title_->height()) / 2 + L(4)));
    addChild(title_);
    auto icon = ActivityViewParts::picture("login-reward-title-icon");
    // The icons are added only if the title, with an icon and an 8-unit gap on either side, leaves
    // room for a button and an edge margin at both ends. In units that is 240 + 2 * (icon + 8) <=
    // 744 - 2 * 104 = 536, so an icon up to 140 wide passes.
    if (title_->width() + 2 * (icon->width() + L(8)) <= L(WIDTH) - 2 * L(BUTTON_W + EDGE)) {
        icon->setPosition(title_->x() + title_->width() + L(8),
                          title_->y() + (title_->height() - icon->height()) / 2);
        auto turned = ActivityViewParts::picture("login-reward-title-icon");
        // The pivot in the middle makes the half turn rotate the icon in place. Its position then
        // names its centre, hence the half width and half height in the coordinates below.
        turned->setPivotX(turned->width() / 2);
        turned->setPivotY(turned->height() / 2);
        turned->setRotation(M_PI);
        turned->setPosition(title_->x() - L(8) - turned->width() / 2, title_->y() + title_->height() / 2);
        addChild(icon);
        addChild(turned);
    }

    // Both header buttons take the same spot at the left, which works because chooseVisible shows
    // at most one of them at a time.
    auto button = [&](const char* up, const char* down, void (ActivityLoginRewardPopupPage::*handler)()) {
        auto b = std::make_shared<DynamicHitAreaButton>(
            ActivityViewParts::picture(up, L(BUTTON_W), L(BUTTON_H)),
            ActivityViewParts::picture(down, L(BUTTON_W), L(BUTTON_H)));
        b->addEventListener(
            platform::Event::TRIGGERED, [this, handler](platform::Event&) { (this->*handler)(); }, this);
        b->setPosition(L(EDGE), std::floor((L(HEADER) - L(BUTTON_H)) / 2) + L(4));
        addChild(b);
        return b;
    };
    ruleButton_ = button("login-reward-rule-btn-up", "login-reward-rule-btn-down",
                         &ActivityLoginRewardPopupPage::showRulePage);
    ruleButton_->setMinTouchWidth(L(BUTTON_W + 20));
    ruleButton_->setMinTouchHeight(L(BUTTON_H + 20));
    returnButton_ = button("login-reward-return-btn-up", "login-reward-return-btn-down",
                           &ActivityLoginRewardPopupPage::showRecordPage);
    closeButton_ =
        std::make_shared<DynamicHitAreaButton>(ActivityViewParts::picture("common-close-btn-up"),
                                               ActivityViewParts::picture("common-close-btn-down"));
    closeButton_->validate();
    closeButton_->setPosition(L(WIDTH) - closeButton_->width() / 2, -closeButton_->height() / 2);
    closeButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { hide(); }, this);

    const double pageX = L(EDGE), pageY = L(HEADER);
    rewardPage_ = std::make_shared<LoginRewardPage>(L(PAGE_WIDTH), L(PAGE_HEIGHT));
    finalPage_ = std::make_shared<LoginFinalReward>(L(PAGE_WIDTH), L(PAGE_HEIGHT));
    rulePage_ = std::make_shared<LoginRewardRule>(L(PAGE_WIDTH), L(RULE_HEIGHT));
    // The callback is held by a child, so it refers to the popup weakly: with a strong pointer the
    // popup and its child would own each other.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    actPush_ = std::make_shared<LoginRewardActPush>(L(PAGE_WIDTH), L(PUSH_HEIGHT), [weak] {
        if (auto self = weak.lock()) {
            static_cast<ActivityLoginRewardPopupPage&>(*self).hide();
        }
    });
    for (const std::shared_ptr<platform::Control>& page :
         {std::static_pointer_cast<platform::Control>(rewardPage_),
          std::static_pointer_cast<platform::Control>(finalPage_),
          std::static_pointer_cast<platform::Control>(rulePage_)}) {
        page->setPosition(pageX, pageY);
        addChild(page);
    }
    // The strip begins below the shortened page: 54 + 320 + 8 = 382. With its height of 60 it ends
    // at 442, inside the popup's 466.
    actPush_->setPosition(pageX, pageY + L(PAGE_HEIGHT_WITH_PUSH) + L(8));
    addChild(actPush_);
    addChild(closeButton_);
    built_ = true;
    // A record that came before the build was held back by handOver, so it is passed on now.
    if (record_) {
        handOver();
    }
    chooseVisible();
}

void ActivityLoginRewardPopupPage::show() {
    // When onReply opens the popup, record_ is already set, so this does not start a second
    // request.
    if (!record_ && !isLoading_) {
        loadTodayDay();
    }
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
}

void ActivityLoginRewardPopupPage::hide() {
    platform::PopUpManager::removePopUp(this);
}

void ActivityLoginRewardPopupPage::loadTodayDay() {
    setIsLoading(true);
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        onReply(generation_, nullptr);
        return;
    }
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    const long generation = generation_;
    // Reply, failure and time-out all end in onReply, the last two as a null reply, with the
    // generation as it was when the request started.
    auto deliver = [weak, generation](const framework::HttpReply* reply) {
        if (auto self = weak.lock()) {
            static_cast<ActivityLoginRewardPopupPage&>(*self).onReply(generation, reply);
        }
    };
    http->POST(
        framework::Value::record({{"mod", "mobilesign"}, {"act", "get"}}),
        [deliver](const framework::HttpReply& reply) { deliver(&reply); },
        [deliver](const framework::Value&) { deliver(nullptr); }, [deliver] { deliver(nullptr); });
}

void ActivityLoginRewardPopupPage::onReply(long generation, const framework::HttpReply* reply) {
    // This test comes before anything else, since a stale reply must not clear the loading flag of
    // a newer load. A request sent at generation 0 and answered after one login finds 1 here and
    // is ignored.
    if (generation != generation_) {
        return;
    }
    setIsLoading(false);
    if (!reply || reply->text().empty() || reply->text() == "0" || reply->text() == "-1") {
        failed();
        return;
    }
    auto record = std::make_shared<LoginRewardVO>();
    if (!reply->json() || !record->parse(*reply->json())) {
        failed();  // the record held before stays
        return;
    }
    record_ = record;
    // record_ is set before this because setPage decides visibility from it. 30 logins in a 30-day
    // month select the final page, 29 the reward page.
    setPage(record->loginDays == record->monthDays ? FINAL : REWARD);
    handOver();
    if (record->isTodayFirstLogin && !stage()) {
        show();
    }
}

void ActivityLoginRewardPopupPage::failed() {
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // The dialog can outlive the popup, so the retry holds it weakly. An answer other than CONFIRM
    // leaves things as they are.
    DialogCallbackFn retry = [weak](const std::string& result) {
        if (result != DialogCallback::CONFIRM) {
            return;
        }
        if (auto self = weak.lock()) {
            static_cast<ActivityLoginRewardPopupPage&>(*self).loadTodayDay();
        }
    };
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(
            UIEventNames::OPEN_DIALOG, false,
            framework::Value::record(
                {{"message", ActivityViewParts::text("ACTIVITY.ACT_LOGIN_GET_ERROR")},
                 {"confirm", ActivityViewParts::text("COMMON.RETRY")},
                 {"callback", framework::Value(std::make_shared<DialogCallbackFn>(retry))}}));
    }
}

void ActivityLoginRewardPopupPage::handOver() {
    // Called from both initialize and onReply; the first reply and the build can come in either
    // order, and the later of the two passes this test and fills the pages.
    if (!built_ || !record_) {
        return;
    }
    // With the push strip the pages shrink from 396 to 320 units to make room for it.
    const double height = L(record_->hasActPush ? PAGE_HEIGHT_WITH_PUSH : PAGE_HEIGHT);
    rewardPage_->setPageHeight(height);
    finalPage_->setPageHeight(height);
    rewardPage_->setData(record_);
    finalPage_->setData(record_);
    rulePage_->setData(record_);
    actPush_->setData(record_);
}

void ActivityLoginRewardPopupPage::setIsLoading(bool loading) {
    isLoading_ = loading;
    if (loading) {
        JuhuaAndHintManager::showJuhua(this);
    } else {
        JuhuaAndHintManager::clear(this);
    }
    chooseVisible();
}

void ActivityLoginRewardPopupPage::setPage(int page) {
    page_ = page;
    chooseVisible();
}

void ActivityLoginRewardPopupPage::showRulePage() {
    setPage(RULE);
}

void ActivityLoginRewardPopupPage::showRecordPage() {
    setPage(record_ && record_->loginDays == record_->monthDays ? FINAL : REWARD);
}

void ActivityLoginRewardPopupPage::chooseVisible() {
    if (!built_) {
        return;
    }
    for (platform::DisplayObject* control : std::initializer_list<platform::DisplayObject*>{
             returnButton_.get(), ruleButton_.get(), rewardPage_.get(), rulePage_.get(), finalPage_.get(),
             actPush_.get()}) {
        control->setVisible(false);
    }
    // While loading, or without a record, only the frame, the title with its icons and the close
    // button remain.
    if (isLoading_ || !record_) {
        return;
    }
    const bool push = record_->hasActPush;
    switch (page_) {
        case REWARD:
            ruleButton_->setVisible(true);
            rewardPage_->setVisible(true);
            actPush_->setVisible(push);
            break;
        case RULE:
            returnButton_->setVisible(true);
            rulePage_->setVisible(true);
            break;
        case FINAL:
            ruleButton_->setVisible(true);
            finalPage_->setVisible(true);
            actPush_->setVisible(push);
            break;
        default:
            break;
    }
}

void ActivityLoginRewardPopupPage::onUserLoggedIn(const framework::BusEvent&) {
    // The logout cancelled any load without an answer; without this `show` would never load again.
    ++generation_;
    if (isLoading_) {
        setIsLoading(false);
    }
}

}  // namespace game
