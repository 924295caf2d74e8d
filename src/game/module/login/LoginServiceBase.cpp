/*
 * Does the server side of a login for the providers, which supply only a credential.
 * sendLoginRequest gathers device data, drops what the previous session left in the HTTP service
 * and posts to the address configured for the locale. The reply is judged by its uid: a positive
 * one fills in the user record, sets up the HTTP service for the session and publishes the record
 * in the model. Whatever happens, the outcome travels as one LOGIN_RESULT event, which the login
 * module acts on.
 */
#include "game/module/login/LoginServiceBase.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Base64.h"
#include "framework/util/JsonValue.h"
#include "framework/util/Logger.h"
#include "framework/util/NumberText.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/module/login/LoginResultTypes.h"
#include "game/util/UserDataUtil.h"
#include "platform/net/SessionAddress.h"
#include "platform/util/Guard.h"

namespace game {
namespace {

// Cuts whitespace at both ends, as around an address laid out on its own line in the XML. The
// base() of the reverse iterator is the position just after the last character to keep; a text of
// spaces alone becomes empty.
std::string trimmed(std::string text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// The text of the child of `group` (such as login_cgi/url) whose `lang` is the current locale.
std::string localized(const pugi::xml_node& config, const char* group, const char* item) {
    // The locale must match exactly and the first match wins. There is no fallback to another
    // language: a locale without an entry gives an empty text.
    const std::string& locale = framework::Localization::currentLocaleId();
    for (pugi::xml_node node : config.child(group).children(item)) {
        if (locale == node.attribute("lang").value()) {
            return node.text().get();
        }
    }
    return "";
}

}  // namespace

LoginServiceBase::LoginServiceBase() : logger_(framework::Logger::getLogger<LoginServiceBase>()) {}

LoginServiceBase::~LoginServiceBase() = default;

std::string LoginServiceBase::loginCGI() const {
    return trimmed(localized(config_, "login_cgi", "url"));
}

std::string LoginServiceBase::pay() const {
    return config_.child("pay").text().get();
}

std::string LoginServiceBase::providerKey() const {
    return trimmed(localized(config_, "enc_key", "key"));
}

bool LoginServiceBase::isAcceptedLoginAddress(const std::string& url) {
    return platform::SessionAddress::carriesKeys(url);
}

// The loading overlay is requested before anything can fail, so each early return below has to
// raise a result; that is what makes the login module take the overlay down again.
void LoginServiceBase::sendLoginRequest(const std::string& credentialName, const std::string& credential) {
    auto* context = framework::FrameworkGlobal::context();
    if (context) {
        context->dispatchEventWith(UIEventNames::DISPLAY_LOGIN_LOADING);
    }
    // Without a native service the device fields are sent empty and the login still goes ahead.
    auto native = framework::ServiceLocator::firstService<framework::ICommonNativeService>();
    const std::string mac = native ? native->getMacAddress().value_or("") : "";
    const std::string openUDID = native ? native->getOpenUDID() : "";
    const std::string deviceId = native ? native->getDeviceId() : "";
    const std::string deviceName = native ? native->getDeviceName() : "";

    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        raiseResult(LoginResultTypes::SERVER_ERROR);
        return;
    }
    http->cancelAllRequest(false);
    // The uid and session keys of an earlier login sit among the default parameters, and must not
    // accompany the request for a new one.
    http->clearDefaultParams();

    const std::string url = loginCGI();
    // Checked before the parameters are built, so a refused address is never given the credential.
    if (!isAcceptedLoginAddress(url)) {
        logger().error("the login address must be https (plain http only on loopback); no login sent");
        raiseResult(LoginResultTypes::SERVER_ERROR);
        return;
    }
    const framework::RuntimeInfo& info = framework::RuntimeInfo::instance();
    framework::Value params = framework::Value::record();
    if (!credentialName.empty()) {
        params.set(credentialName, credential);
    }
    params.set("mac", mac);
    // An empty id is sent as empty text. Encoding it would give the Base64 of "_" and the key,
    // which looks like a real id.
    params.set("openUDID",
               openUDID.empty() ? std::string() : framework::Base64::encode(openUDID + "_" + providerKey()));
    params.set("deviceId", deviceId);
    params.set("deviceName", deviceName);
    params.set("device", info.device());
    params.set("version", info.getConfigText("version"));
    // Everything that is not Android reports "ios", the desktop included.
    params.set("platform", info.isAndroid() ? "android" : "ios");
    params.set("pay", pay());
    http->POST_URL(
        url, params, [this](const framework::HttpReply& reply) { onLoginResult(reply); },
        [this](const framework::Value& event) { onLoginError(event); }, [this] { onLoginError(); });
}

void LoginServiceBase::raiseResult(const char* code) {
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(CommandEventNames::LOGIN_RESULT, false, code);
    }
}

void LoginServiceBase::onLoginResult(const framework::HttpReply& result) {
    // Starts as a failure, so a reply that is not an object, or has no usable uid, needs no
    // further assignment.
    const char* code = LoginResultTypes::SERVER_ERROR;
    const bool decided = platform::guarded("LoginServiceBase.onLoginResult", [&] {
        const std::optional<framework::Value>& reply = result.json();
        if (!reply || !reply->isRecord()) {
            logger().error("the login reply is not a JSON object");
            return;
        }
        // A uid without a leading number counts as 0 and is refused. So 42 logs in, -100 means the
        // servers have stopped, and 0 or -1 ends as SERVER_ERROR.
        const double uid = UserDataUtil::leadingNumber((*reply)["uid"]).value_or(0);
        if (uid > 0) {
            storeUserRecord(*reply);
            // Set only after storeUserRecord has returned, so success is not announced for a
            // record that could not be stored.
            code = LoginResultTypes::SUCCESS;
        } else if (uid == -100) {
            code = LoginResultTypes::SERVER_STOP;
        } else {
            logger().error("the login was refused");
        }
    });
    if (!decided) {
        // A failure while the record was made leaves no half session behind.
        framework::Model::instance().clearData(ModelKeys::USER_DATA);
        if (auto* http = framework::ServiceLocator::httpService()) {
            http->clearDefaultParams();
        }
        code = LoginResultTypes::SERVER_ERROR;
    }
    // One outcome per reply: a handler of the result that fails is its own fault, not the login's.
    if (!platform::guarded("LoginServiceBase.LOGIN_RESULT", [&] { raiseResult(code); })) {
        logger().error("a handler of the login result failed");
    }
}

void LoginServiceBase::onLoginError(const framework::Value&) {
    logger().error("the login request failed or timed out");
    if (!platform::guarded("LoginServiceBase.LOGIN_RESULT",
                           [&] { raiseResult(LoginResultTypes::SERVER_ERROR); })) {
        logger().error("a handler of the login result failed");
    }
}

// Fills in what the rest of the game expects, writing into the reply itself; storeUserRecord then
// publishes that same object.
void LoginServiceBase::completeUserRecord(const framework::Value& reply) {
    const framework::RuntimeInfo& info = framework::RuntimeInfo::instance();
    const std::string uidText = UserDataUtil::text(reply["uid"]);
    if (reply["nick"].isEmpty() || UserDataUtil::text(reply["nick"]).empty()) {
        // A player with uid 42 and no nick becomes "Android 42", or "iPhone 42" on other
        // platforms.
        reply.set("nick", (info.isAndroid() ? "Android " : "iPhone ") + uidText);
    }
    const double money = reply["money"].asNumber(UserDataUtil::leadingNumber(reply["money"]).value_or(0));
    const std::optional<double> bank = UserDataUtil::leadingNumber(reply["bank_money"]);
    // The same sum that the login module keeps up to date later; it is needed here so that the
    // record already has its total when published.
    reply.set("totalMoney", bank ? money + *bank : money);
    if (reply.has("itemDiscount")) {
        const framework::Value& discount = reply["itemDiscount"];
        std::optional<framework::Value> parsed;
        if (discount.isText() && discount.asText().size() <= framework::HttpReply::READ_IN_FRAME_BYTES) {
            // JSON text inside the reply, read here on the frame thread: no longer than a reply read here.
            parsed = framework::JsonValue::parse(discount.asText());
        } else if (discount.isRecord()) {
            parsed = discount;
        }
        // When the field is present it always ends up as a record: text that is too long, does not
        // parse or holds something else becomes an empty one. An absent field stays absent.
        reply.set("itemDiscount", parsed && parsed->isRecord() ? *parsed : framework::Value::record());
    }
}

void LoginServiceBase::storeUserRecord(const framework::Value& reply) {
    completeUserRecord(reply);
    const framework::RuntimeInfo& info = framework::RuntimeInfo::instance();
    const std::string uidText = UserDataUtil::text(reply["uid"]);
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        // Caught by the guard in onLoginResult, which clears the record and reports SERVER_ERROR.
        throw std::runtime_error("no HTTP service");
    }
    http->addDefaultParams("mtkey", UserDataUtil::text(reply["mtkey"]));
    http->addDefaultParams("skey", UserDataUtil::text(reply["skey"]));
    http->addDefaultParams("uid", uidText);
    http->addDefaultParams("version", info.getConfigText("version"));
    http->addDefaultParams("device", info.device());
    http->setDefaultURL(UserDataUtil::text(reply["CGI_ROOT"]));
    // Published last, so code that reacts to the new record finds the session parameters and the
    // default URL already in place.
    framework::Model::instance().setData(ModelKeys::USER_DATA, reply, true);
}

}  // namespace game
