/*
 * Turns events from the framework context, touches on the stage and the room login record into
 * dialogs, tips and popups. Nothing reacts until initialize has run, as it hooks up all three
 * sources. Closing goes through closeByKind from three sides: removeTopPopup, a tap on a popup's
 * overlay, and removeAllPopup, which repeats until no modal popup is left. The version check loops
 * through the bus: a login starts a timer, the timer sends CHECK_VERSION, and the handler here
 * compares the versions.
 */
#include "game/screens/component/common/UIControl.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/model/RecordWatcher.h"
#include "framework/core/pattern/Singleton.h"
#include "game/data/room/LoginSuccData.h"
#include "game/data/room/TableUserData.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/model/SuperLottoVO.h"
#include "game/screens/component/WebWindow.h"
#include "game/screens/component/activity/ActivityDailySignInPopupPage.h"
#include "game/screens/component/activity/ActivityNewestPopupPage.h"
#include "game/screens/component/activity/ActivityWheelPopupPage.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/MatchCountDialog.h"
#include "game/screens/component/common/NetWorkDialog.h"
#include "game/screens/component/common/PromptUpdate.h"
#include "game/screens/component/common/TopTip.h"
#include "game/screens/component/room/KnockoutResult.h"
#include "game/screens/component/room/SuperLotto.h"
#include "game/screens/component/room/SuperLottoReward.h"
#include "game/screens/component/room/UserCrash.h"
#include "game/screens/component/room/UserInfoPopUp.h"
#include "platform/app/Application.h"
#include "platform/ui/PopUpManager.h"

namespace game {

using framework::FrameworkContext;

UIControl& UIControl::instance() {
    return framework::Singleton::getInstance<UIControl>();
}

// The stage may be gone before this object, so its listeners are removed only if the weak
// reference can still be locked.
UIControl::~UIControl() {
    framework::detachOwner(this);
    if (auto stage = stageRef_.lock()) {
        stage->removeEventListenersOf(this);
    }
}

// Can be called again with another stage: the touch listener on the earlier one is taken off
// first, so that only the present stage is heard. The stage has to be held by a shared_ptr, or the
// weak reference stays empty and neither this step nor the destructor finds it.
void UIControl::initialize(platform::Stage& s) {
    if (auto old = stageRef_.lock()) {
        old->removeEventListenersOf(this);
    }
    stage_ = &s;
    stageRef_ = s.weak_from_this();
    FrameworkContext* context = framework::FrameworkGlobal::context();
    // Without a context only the bus requests go unheard; the crash popup, the login watch and the
    // touch listener below are still set up.
    if (context) {
        context->addEventListener(UIEventNames::OPEN_DIALOG,
                                  FrameworkContext::Listener(this, &UIControl::onOpenDialog));
        context->addEventListener(UIEventNames::OPEN_NETWORK_DIALOG,
                                  FrameworkContext::Listener(this, &UIControl::onOpenNetworkDialog));
        context->addEventListener(UIEventNames::SHOW_MATCH_COUNTS_DIALOG,
                                  FrameworkContext::Listener(this, &UIControl::onShowMatchCountsDialog));
        context->addEventListener(UIEventNames::SHOW_TOP_TIP,
                                  FrameworkContext::Listener(this, &UIControl::onShowTopTip));
        context->addEventListener(UIEventNames::REMOVE_ALL_POPUP,
                                  FrameworkContext::Listener(this, &UIControl::onRemoveAllPopup));
        context->addEventListener(CommandEventNames::CHECK_VERSION,
                                  FrameworkContext::Listener(this, &UIControl::onCheckVersion));
        context->addEventListener(CommandEventNames::USER_LOGGED_IN,
                                  FrameworkContext::Listener(this, &UIControl::onUserLoggedIn));
        context->addEventListener(UIEventNames::SHOW_USER_INFO,
                                  FrameworkContext::Listener(this, &UIControl::onShowUserInfo));
        context->addEventListener(UIEventNames::SHOW_SUPER_LOTTO_REWARD,
                                  FrameworkContext::Listener(this, &UIControl::onShowSuperLottoReward));
    }
    // Made here at once, while the user info and lotto reward popups wait for their first use.
    userCrash_ = UserCrash::create();
    framework::watchRecord<LoginSuccData>(framework::Model::instance(), ModelKeys::ROOM_LOGIN_SUCC_DATA, this,
                                          &UIControl::onRoomLoginSucc, false);
    s.addTouchListener([this](platform::TouchEvent& e) { onStageTouch(e); }, this);
}

// Popups with a close or hide of their own must go through it, so that they can run their own
// ending, which may be animated. For those the popup can therefore still be in the manager when
// this returns. A kind not named here is simply removed, so a new popup that needs its own ending
// has to get a branch before the last one.
void UIControl::closeByKind(platform::DisplayObject* popUp) {
    if (auto* dialog = dynamic_cast<Dialog*>(popUp)) {
        dialog->close();
    } else if (dynamic_cast<KnockoutResult*>(popUp)) {
        // stays until one of its own buttons is used
    } else if (auto* web = dynamic_cast<WebWindow*>(popUp)) {
        web->close();
    } else if (auto* wheel = dynamic_cast<ActivityWheelPopupPage*>(popUp)) {
        wheel->hide();
    } else if (auto* signIn = dynamic_cast<ActivityDailySignInPopupPage*>(popUp)) {
        signIn->hide();
    } else if (auto* newest = dynamic_cast<ActivityNewestPopupPage*>(popUp)) {
        newest->hide();
    } else {
        platform::PopUpManager::removePopUp(popUp);
    }
}

// The result says that a modal popup was there, not that it has gone: with a KnockoutResult on top
// nothing closes and the answer is still true.
bool UIControl::removeTopPopup() {
    auto [popUp, overlay] = platform::PopUpManager::topModalPopUp();
    if (!popUp) {
        return false;
    }
    closeByKind(popUp);
    return true;
}

// Takes the top modal popup afresh on each pass. Whatever closeByKind leaves in the manager is
// removed by force, a KnockoutResult included, so each pass gets past the popup it started with
// and the loop can end.
void UIControl::removeAllPopup() {
    while (true) {
        auto [popUp, overlay] = platform::PopUpManager::topModalPopUp();
        if (!popUp) {
            return;
        }
        // Closing may drop the last other reference to the popup, and the lines below still use
        // the pointer, so it is kept alive until the end of the pass.
        auto keep = popUp->shared_from_this();
        closeByKind(popUp);
        if (platform::PopUpManager::isPopUp(popUp)) {
            // An animated close that has not finished: at once, at the popup's own size.
            if (platform::Application* app = platform::Application::current()) {
                // The tweens go first, so that none keeps changing the popup after the scale has
                // been reset and it has left the manager.
                app->juggler().removeTweens(popUp);
            }
            popUp->setScale(1);
            platform::PopUpManager::removePopUp(popUp);
        }
    }
}

// Accepts two forms of data: a plain text becomes a dialog with just that message, and a record
// gives the message, title, button texts, callback and flag. Empty data or any other kind opens
// nothing.
void UIControl::onOpenDialog(const framework::BusEvent& e) {
    const framework::Value& data = e.data;
    if (data.isEmpty()) {
        return;
    }
    if (data.isText()) {
        std::make_shared<Dialog>(data.asText())->open();
        return;
    }
    if (!data.isRecord()) {
        return;
    }
    // Stays an empty function when the record holds no callback of exactly this type; the dialog
    // is opened all the same.
    DialogCallbackFn callback;
    if (auto fn = data["callback"].as<DialogCallbackFn>()) {
        callback = *fn;
    }
    auto dialog =
        std::make_shared<Dialog>(data["message"].asText(), data["title"].asText(), data["confirm"].asText(),
                                 data["cancel"].asText(), callback, data["cancelSP"].asFlag());
    dialog->open();
}

// Unlike onOpenDialog this takes a record only, so a plain text is ignored. The record may also
// carry a texture for the dialog under "myTexture".
void UIControl::onOpenNetworkDialog(const framework::BusEvent& e) {
    const framework::Value& data = e.data;
    if (!data.isRecord()) {
        return;
    }
    DialogCallbackFn callback;
    if (auto fn = data["callback"].as<DialogCallbackFn>()) {
        callback = *fn;
    }
    std::make_shared<NetWorkDialog>(data["message"].asText(), data["title"].asText(),
                                    data["confirm"].asText(), data["cancel"].asText(), callback,
                                    data["cancelSP"].asFlag(), data["myTexture"].as<platform::Texture>())
        ->open();
}

// The whole record is handed on unread; its fields are the dialog's business.
void UIControl::onShowMatchCountsDialog(const framework::BusEvent& e) {
    if (e.data.isRecord()) {
        std::make_shared<MatchCountDialog>(e.data)->open();
    }
}

// A plain text is shown with no image, key or type. A record can add all three, and anything else
// is dropped.
void UIControl::onShowTopTip(const framework::BusEvent& e) {
    const framework::Value& data = e.data;
    if (data.isEmpty()) {
        return;
    }
    if (data.isText()) {
        TopTip::instance().show(data.asText());
        return;
    }
    if (!data.isRecord()) {
        return;
    }
    // Left unset when the record lacks the field, so that the tip can tell a missing key or type
    // from an empty one.
    std::optional<std::string> key, type;
    if (data.has("key")) {
        key = data["key"].asText();
    }
    if (data.has("type")) {
        type = data["type"].asText();
    }
    platform::DisplayObjectPtr image = TopTip::imageOf(data["image"]);
    TopTip::instance().show(data["message"].asText(), image, key, type);
}

// One popup serves all seats. When it is already open, only its seat data changes and it is not
// added a second time; after it was closed, the same object is filled again and put back.
void UIControl::onShowUserInfo(const framework::BusEvent& e) {
    auto seat = e.data.as<TableUserData>();
    if (!seat) {
        return;
    }
    if (!userInfoPopUp_) {
        userInfoPopUp_ = std::make_shared<UserInfoPopUp>();
    }
    // The data is set before the popup is added, so it never comes up with the seat of an earlier
    // call.
    userInfoPopUp_->setSeatData(seat);
    if (!platform::PopUpManager::isPopUp(userInfoPopUp_.get())) {
        platform::PopUpManager::addPopUp(userInfoPopUp_, true, true);
    }
}

// Both the bus request and the room login come through here, so whichever is first creates the
// popup and the other gets the same one.
SuperLottoReward& UIControl::superLottoReward() {
    if (!superLottoReward_) {
        superLottoReward_ = std::make_shared<SuperLottoReward>();
    }
    return *superLottoReward_;
}

void UIControl::onShowSuperLottoReward(const framework::BusEvent& e) {
    superLottoReward().show(e.data);
}

// Runs when the watched login record reports a change. The automatic reward starts only if the
// lotto is enabled for that login; otherwise this handler creates no popup.
void UIControl::onRoomLoginSucc(const std::shared_ptr<LoginSuccData>& login) {
    if (SuperLotto::checkEnabled(*login)) {
        superLottoReward().autoReward();
    }
}

void UIControl::onRemoveAllPopup(const framework::BusEvent&) {
    removeAllPopup();
}

void UIControl::onUserLoggedIn(const framework::BusEvent&) {
    // This stops only the check after login; a CHECK_VERSION sent from elsewhere is still handled.
    if (PromptUpdate::checkNotPrompt()) {
        return;
    }
    if (platform::Application* app = platform::Application::current()) {
        // The check waits 3000 ms after login. The callback holds no pointer to this object and
        // looks up the context when it fires, so neither has to outlive the wait.
        app->timers().setTimeout(3000, [] {
            if (auto* context = framework::FrameworkGlobal::context()) {
                context->dispatchEventWith(CommandEventNames::CHECK_VERSION);
            }
        });
    }
}

// Compares the version in the user data with the installed one. A lower installed version opens
// the update prompt; an equal or higher one does not, and then a tip appears only if the event's
// data is a true flag. A check sent without asking for an answer thus ends silently.
void UIControl::onCheckVersion(const framework::BusEvent& e) {
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    if (!user.isRecord()) {
        return;
    }
    const framework::Value& current = user["curVersion"];
    // The version may arrive as a number or as text; both are brought to text, because
    // getVersionNumber reads text.
    const std::string server =
        current.isNumber() ? framework::TextResource::argumentText(current) : current.asText();
    const long long serverNumber = PromptUpdate::getVersionNumber(server);
    const long long installed =
        PromptUpdate::getVersionNumber(framework::RuntimeInfo::instance().getConfigText("version"));
    if (installed < serverNumber) {
        auto prompt = std::make_shared<PromptUpdate>(user["verTitle"].asText(), user["verMessage"].asText(),
                                                     user["updateUrl"].asText());
        prompt->show();
    } else if (e.data.asFlag()) {
        TopTip::instance().show(
            framework::Localization::getText("COMMON.UPDATE_LASTEST_VERSION").value_or(""));
    }
}

void UIControl::onStageTouch(platform::TouchEvent& e) {
    auto [popUp, overlay] = platform::PopUpManager::topModalPopUp();
    // The helper is asked first, before the overlay is looked at, so that it sees each touch event
    // even while no popup is open. It needs the whole course of a touch to recognise a click.
    if (touchHelper_.check(e, stage_) != TouchHelper::CLICK || !overlay) {
        return;
    }
    auto touch = e.getTouch(stage_);
    // A click inside the popup has another target than the overlay and closes nothing here. A
    // click on the overlay goes by kind, so a KnockoutResult stays.
    if (touch && touch->target.lock().get() == overlay) {
        closeByKind(popUp);
    }
}

}  // namespace game
