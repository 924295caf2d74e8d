/*
 * Steers a login from the stored or chosen type to the main screen, and back to the login screen
 * on logout. The bus drives it: a login service sends the request and raises LOGIN_RESULT, and the
 * handler here either schedules the move to the main screen or shows a tip. The type used last
 * lives in a cookie, the player in USER_DATA. Delayed steps carry a copy of generation_, which
 * each login and logout raises, so a step that has been overtaken drops out.
 */
#include "game/module/login/LoginModule.h"

#include <algorithm>
#include <cctype>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/IModel.h"
#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"
#include "game/module/login/LoginResultTypes.h"
#include "game/module/login/LoginTypes.h"
#include "game/screens/ScreenNames.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/util/UserDataUtil.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/ScreenNavigator.h"

namespace game {
namespace {

// Removes whitespace everywhere, not just at the ends, and ignores case: " True " counts as true,
// while "1", "yes" and an empty text do not. The lambdas take unsigned char because isspace and
// tolower are undefined for negative values.
bool isTrue(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }),
               text.end());
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
}

}  // namespace

using framework::BusEvent;
using framework::FrameworkContext;

LoginModule::LoginModule() = default;
LoginModule::~LoginModule() {
    // The listeners, watchers and delayed tasks in this class are registered with this as their
    // owner, the same key that is passed here. A new callback should name it too.
    framework::detachOwner(this);
}

void LoginModule::initialize() {
    // The ids are collected once, here, so the login services have to be registered before this
    // runs to appear in SUPPORTED_LOGIN_TYPE. With none registered, an empty list is published.
    framework::List ids;
    if (const auto* list = framework::ServiceLocator::findService<framework::ILoginService>()) {
        for (const auto& service : *list) {
            if (auto login = std::dynamic_pointer_cast<framework::ILoginService>(service)) {
                ids.push_back(login->id());
            }
        }
    }
    model().setData(ModelKeys::SUPPORTED_LOGIN_TYPE, framework::Value(ids));
    framework::AnalysisUtil::init();

    FrameworkContext* bus = context();
    auto on = [this, bus](const char* name, void (LoginModule::*handler)(const BusEvent&)) {
        bus->addEventListener(name, FrameworkContext::Listener(this, handler));
    };
    on(framework::FrameworkEventTypes::INITIALIZE_COMPLETE, &LoginModule::onInitializeComplete);
    on(CommandEventNames::DO_LOGIN, &LoginModule::onDoLogin);
    on(UIEventNames::DISPLAY_LOGIN_LOADING, &LoginModule::onDisplayLoginLoading);
    on(UIEventNames::REMOVE_LOGIN_LOADING, &LoginModule::onRemoveLoginLoading);
    on(CommandEventNames::LOGIN_RESULT, &LoginModule::onLoginResult);
    on(CommandEventNames::USER_LOGGED_IN, &LoginModule::onUserLoggedIn);
    on(CommandEventNames::LOGOUT, &LoginModule::onLogout);
    on(framework::FrameworkEventTypes::SERVER_STOP, &LoginModule::onServerStop);

    // Both parts of the total are watched, but totalMoney itself is not, so the write in
    // onBalanceChange does not trigger the watcher again.
    model().watchProperty(ModelKeys::USER_DATA, "money",
                          framework::IModel::Watcher(this, &LoginModule::onBalanceChange));
    model().watchProperty(ModelKeys::USER_DATA, "bank_money",
                          framework::IModel::Watcher(this, &LoginModule::onBalanceChange));
}

// Searches the registered services on each call and returns the first whose id matches exactly, or
// null, which callers take as "do nothing".
std::shared_ptr<framework::ILoginService> LoginModule::findService(const std::string& id) const {
    if (const auto* list = framework::ServiceLocator::findService<framework::ILoginService>()) {
        for (const auto& service : *list) {
            auto login = std::dynamic_pointer_cast<framework::ILoginService>(service);
            if (login && login->id() == id) {
                return login;
            }
        }
    }
    return nullptr;
}

void LoginModule::raise(const char* name, framework::Value data) {
    context()->dispatchEventWith(name, false, std::move(data));
}

// An empty text stands both for no stored type and for no cookie service.
std::string LoginModule::storedLoginType() const {
    framework::ICookieService* cookies = cookieService();
    return cookies ? cookies->readString(CookieKeys::LOGIN_TYPE).value_or("") : "";
}

void LoginModule::setEditableFlags(const framework::ILoginService& service) {
    // pugixml reads a missing attribute as empty text, which isTrue turns into false, so editing
    // stays off unless the provider's configuration says "true".
    model().setData(ModelKeys::NICK_EDITABLE, isTrue(service.config().attribute("nickEditable").value()));
    model().setData(ModelKeys::HEAD_IMAGE_EDITABLE,
                    isTrue(service.config().attribute("headImageEditable").value()));
}

void LoginModule::onInitializeComplete(const BusEvent&) {
    model().setData(ModelKeys::STORE_SUPPORT_ORVELA, isTrue(runtimeInfo().getConfigText("supported_orvela")));
    const std::string type = storedLoginType();
    auto service = type.empty() ? nullptr : findService(type);
    // With no stored type, or one that no registered service answers to, start-up ends here
    // without a login.
    if (!service) {
        return;
    }
    setEditableFlags(*service);
    ++generation_;
    loggingIn_ = service;
    if (service->autoLogin()) {
        raise(UIEventNames::DISPLAY_LOGIN_LOADING);
    }
}

void LoginModule::onDoLogin(const BusEvent& e) {
    const std::string id = e.data.asText();
    auto service = findService(id);
    if (!service) {
        return;
    }
    setEditableFlags(*service);
    // Has to come before userLogin: afterwards it would hit the login's own request as well.
    if (framework::IHttpService* http = httpService()) {
        http->cancelAllRequest(false);
    }
    // Both are set before userLogin because a provider may raise its result before that call
    // returns, as Facebook does on a device without it. onLoginResult then needs loggingIn_ to
    // find the right notice.
    ++generation_;
    loggingIn_ = service;
    service->userLogin();
    if (framework::ICookieService* cookies = cookieService()) {
        cookies->writeString(CookieKeys::LOGIN_TYPE, id);
    }
}

// Can be raised repeatedly during one login. An overlay already on the active screen stays where
// it is, one left on another screen is moved, and with no usable screen it ends up without a
// parent.
void LoginModule::onDisplayLoginLoading(const BusEvent&) {
    if (!loading_) {
        loading_ = std::make_shared<LabelLoading>(false);
    }
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    auto* screen =
        navigator ? dynamic_cast<platform::DisplayObjectContainer*>(navigator->activeScreen()) : nullptr;
    if (loading_->parent() && loading_->parent() != screen) {
        loading_->removeFromParent();
    }
    if (!loading_->parent() && screen) {
        screen->addChild(loading_);
    }
    loading_->loginGame();
}

// Only takes the overlay off the screen; the object is kept for the next login.
void LoginModule::onRemoveLoginLoading(const BusEvent&) {
    if (loading_ && loading_->parent()) {
        loading_->removeFromParent();
    }
}

void LoginModule::onLoginResult(const BusEvent& e) {
    const std::string code = e.data.asText();
    if (code == LoginResultTypes::SUCCESS) {
        if (auto native = nativeService()) {
            native->initPushNotification();
        }
        // The copy identifies this login. If it is 3 and the player logs out during the delay,
        // generation_ becomes 4 and enterMainPage drops the step.
        const long generation = generation_;
        taskExecutor().callLater(
            framework::TaskFunction(
                this, [this, generation](const framework::TaskArguments&) { enterMainPage(generation); }),
            MAIN_PAGE_DELAY_FRAMES);
        return;
    }
    raise(UIEventNames::REMOVE_LOGIN_LOADING);
    // A SERVER_STOP outcome removes the overlay but shows no tip, since blaming the network would
    // be wrong.
    if (code != LoginResultTypes::SERVER_STOP) {
        // A provider that knows why it failed (no Facebook on this device) says so; else the network.
        std::string notice;
        if (auto service = loggingIn_.lock(); service && code == LoginResultTypes::PROVIDER_ERROR) {
            notice = service->failureNoticeKey();
        }
        raise(UIEventNames::SHOW_TOP_TIP,
              framework::Localization::getText(notice.empty() ? "COMMON.BAD_NETWORK" : notice).value_or(""));
    }
    const std::string type = storedLoginType();
    if (type == LoginTypes::LOGIN_TYPE_FACEBOOK) {
        framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::LOGIN_FACEBOOK_FAIL);
    } else if (type == LoginTypes::LOGIN_TYPE_GUEST) {
        framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::LOGIN_GUEST_FAIL);
    }
}

// Runs MAIN_PAGE_DELAY_FRAMES after a success, with the generation_ value of that moment. It also
// needs USER_DATA, which the login service stores before it raises the result.
void LoginModule::enterMainPage(long generation) {
    // A logout, a server stop or a newer login since the success leaves the move to them.
    if (generation != generation_ || !model().hasData(ModelKeys::USER_DATA)) {
        logger().debug("a delayed login step was dropped");
        return;
    }
    raise(UIEventNames::REMOVE_LOGIN_LOADING);
    if (const auto& navigator = framework::FrameworkGlobal::screenNavigator()) {
        navigator->showScreen(ScreenNames::MAIN_PAGE);
    }
    // Raised after showScreen, so the ENTER_MAIN_PAGE that onUserLoggedIn derives from it follows
    // the change of screen.
    raise(CommandEventNames::USER_LOGGED_IN);
    // Seconds become frames because callLater counts frames: at 30 frames per second the report
    // waits 20 * 30 = 600. It is skipped if the player has logged out or begun another login by
    // then.
    const int frames = SUCCESS_REPORT_SECONDS * runtimeInfo().frameRate();
    taskExecutor().callLater(
        framework::TaskFunction(this,
                                [this, generation](const framework::TaskArguments&) {
                                    if (generation == generation_) {
                                        framework::AnalysisUtil::onEvent(
                                            framework::AnalysisEventIds::EVT_LOGIN_SUCCESS,
                                            storedLoginType());
                                    }
                                }),
        frames);
}

void LoginModule::onUserLoggedIn(const BusEvent&) {
    raise(UIEventNames::ENTER_MAIN_PAGE);
}

void LoginModule::onLogout(const BusEvent&) {
    logout();
}

// Shared by the LOGOUT event and the server stop. Raising generation_ first makes pending delayed
// steps drop out. The stored type is read before the cookie is cleared, because it is what finds
// the service to log out.
void LoginModule::logout() {
    ++generation_;
    const std::string type = storedLoginType();
    if (auto service = type.empty() ? nullptr : findService(type)) {
        service->logout();
    }
    if (framework::ICookieService* cookies = cookieService()) {
        cookies->clearProperty(CookieKeys::LOGIN_TYPE);
    }
    model().clearData(ModelKeys::USER_DATA);
    if (framework::IHttpService* http = httpService()) {
        http->cancelAllRequest(false);
        // Takes away the uid and session keys that the login service added as default parameters,
        // so they do not outlast the player's session.
        http->clearDefaultParams();
    }
    raise(UIEventNames::REMOVE_ALL_POPUP);
    if (const auto& navigator = framework::FrameworkGlobal::screenNavigator()) {
        navigator->showScreen(ScreenNames::LOGIN_PAGE);
    }
    // Raised last, when the record, the cookie and the default parameters are already cleared and
    // listeners see the logged-out state.
    raise(CommandEventNames::USER_LOGGED_OUT);
}

void LoginModule::onServerStop(const BusEvent& e) {
    // The logout comes first because it raises REMOVE_ALL_POPUP, which would otherwise follow the
    // opening of this dialog.
    logout();
    raise(UIEventNames::OPEN_DIALOG,
          framework::Value::record(
              {{"message", e.data.asText()},
               {"confirm", framework::Localization::getText("COMMON.CONFIRM").value_or("")}}));
}

// Ignores the value passed in and reads the whole record again, since either part may have
// changed. Money 1200 and bank_money 300 give 1500; without a readable bank_money the total is
// 1200.
void LoginModule::onBalanceChange(const framework::Value&) {
    const framework::Value record = userData();
    if (!record.isRecord()) {
        return;
    }
    const double money = UserDataUtil::leadingNumber(record["money"]).value_or(0);
    const std::optional<double> bank = UserDataUtil::leadingNumber(record["bank_money"]);
    const double total = bank ? money + *bank : money;
    // Writes only a total that differs, so an unchanged sum causes no change to the record.
    if (!(record["totalMoney"] == framework::Value(total))) {
        record.set("totalMoney", total);
    }
}

}  // namespace game
