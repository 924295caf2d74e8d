#include "game/module/MessageModule.h"

#include <algorithm>
#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/IModel.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/IRemoteCacheService.h"
#include "framework/util/JsonValue.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "game/screens/component/message/MessagePage.h"
#include "game/util/UserDataUtil.h"
#include "game/util/ValueReading.h"
#include "platform/ui/Control.h"

namespace game {

using framework::Value;

namespace {

std::string text(const char* key) {
    return framework::Localization::getText(key).value_or("");
}

double timeOf(const MessageVOPtr& message) {
    return message->date && std::isfinite(*message->date) ? *message->date : 0;
}

Value listOf(const std::vector<MessageVOPtr>& messages) {
    framework::List items;
    items.reserve(messages.size());
    for (const auto& message : messages) {
        items.emplace_back(message);
    }
    return Value(std::move(items));
}

void newestFirst(std::vector<MessageVOPtr>& messages) {
    std::stable_sort(messages.begin(), messages.end(),
                     [](const MessageVOPtr& a, const MessageVOPtr& b) { return timeOf(a) > timeOf(b); });
}

// Removes the message from a list under `key`, in place; true when it was there.
bool removeFrom(framework::IModel& model, const char* key, const MessageVOPtr& message) {
    const auto items = model.getData(key).asList();
    if (!items) {
        return false;
    }
    const auto at = std::find_if(items->begin(), items->end(),
                                 [&message](const Value& item) { return item.as<MessageVO>() == message; });
    if (at == items->end()) {
        return false;
    }
    items->erase(at);
    return true;
}

}  // namespace

MessageModule::MessageModule() = default;

MessageModule::~MessageModule() {
    framework::detachOwner(this);
    BottomTabMenuGroup::registerTabCategoryCallback(MainMenuIds::MESSAGE_PAGE, {});
}

void MessageModule::initialize() {
    page_ = std::make_shared<MessagePage>();
    if (auto* bus = context()) {
        using Listener = framework::FrameworkContext::Listener;
        bus->addEventListener(CommandEventNames::USER_LOGGED_IN,
                              Listener(this, &MessageModule::onUserLoggedIn));
        bus->addEventListener(CommandEventNames::PREPARE_MESSAGE_PAGE,
                              Listener(this, &MessageModule::onPrepare));
        bus->addEventListener(CommandEventNames::ENTER_MESSAGE_PAGE, Listener(this, &MessageModule::onEnter));
        bus->addEventListener(CommandEventNames::MESSAGE_I_KNOW, Listener(this, &MessageModule::onIKnow));
        bus->addEventListener(CommandEventNames::MESSAGE_DELETE, Listener(this, &MessageModule::onDelete));
    }
    BottomTabMenuGroup::registerTabCategoryCallback(MainMenuIds::MESSAGE_PAGE,
                                                    [this](int index) { chooseTab(index); });
}

// [SECTION] Templates and messages

std::string MessageModule::fillTemplate(std::string templ, const std::string& params) {
    std::size_t at = 0;
    while ((at = params.find("<#", at)) != std::string::npos) {
        const std::size_t nameStart = at + 2;
        const std::size_t nameEnd = params.find_first_of('#', nameStart);
        if (nameEnd == std::string::npos || nameEnd == nameStart || params.compare(nameEnd, 2, "##") != 0) {
            at = nameStart;
            continue;
        }
        const std::size_t valueStart = nameEnd + 2;
        const std::size_t valueEnd = params.find_first_of('#', valueStart);
        if (valueEnd == std::string::npos || valueEnd == valueStart ||
            params.compare(valueEnd, 2, "#>") != 0) {
            at = nameStart;
            continue;
        }
        const std::string placeholder = "{" + params.substr(nameStart, nameEnd - nameStart) + "}";
        if (const std::size_t place = templ.find(placeholder); place != std::string::npos) {
            templ.replace(place, placeholder.size(), params.substr(valueStart, valueEnd - valueStart));
        }
        at = valueEnd + 2;
    }
    return templ;
}

std::string MessageModule::templateOf(const pugi::xml_document& document, const std::string& type,
                                      const std::string& subType) {
    const pugi::xml_node root = document.document_element();
    for (pugi::xml_node messageType : root.children("msgtype")) {
        if (type != messageType.attribute("id").value()) {
            continue;
        }
        for (pugi::xml_node sub : messageType.children("a")) {
            if (subType == sub.attribute("id").value()) {
                return sub.child("b").text().get();
            }
        }
        return "";
    }
    return "";
}

MessageVOPtr MessageModule::messageOf(const Value& element, const pugi::xml_document* document) {
    auto message = std::make_shared<MessageVO>();
    message->id = ValueReading::textOf(element["a"]);
    message->img = ValueReading::textOf(element["img"]);
    if (const auto seconds = ValueReading::numberOf(element["d"])) {
        message->date = *seconds * 1000;
    }
    message->hasReaded = ValueReading::numberOf(element["c"]) == 1.0;
    const Value& type = element["b"];
    const auto typeNumber = ValueReading::numberOf(type);
    message->type =
        typeNumber && *typeNumber > SYSTEM_TYPE_ABOVE ? MessageVO::TYPE_SYSTEM : MessageVO::TYPE_FRIEND;
    if (document && !type.isNone()) {
        const std::string templ =
            templateOf(*document, ValueReading::textOf(type), ValueReading::textOf(element["f"]));
        message->message = fillTemplate(templ, ValueReading::textOf(element["e"]));
    }
    return message;
}

// [SECTION] Page, tab and row events

void MessageModule::onUserLoggedIn(const framework::BusEvent&) {
    ++session_;
    loading_ = false;
    model().clearData(ModelKeys::MESSAGE_TEMPLATE);
    clearLists();
    setStrip(text("LOGIN.MSG_LOADING"));
    loadTemplate();
}

void MessageModule::onPrepare(const framework::BusEvent& e) {
    setStrip(text("LOGIN.MSG_LOADING"));
    clearLists();
    currentTab_ = TAB_ALL;
    if (auto container = e.data.as<platform::Control>()) {
        container->addChild(page_);
    } else {
        logger().error("PREPARE_MESSAGE_PAGE without a page container");
    }
}

void MessageModule::onEnter(const framework::BusEvent&) {
    loadTemplate();
}

void MessageModule::chooseTab(int index) {
    currentTab_ = index;
    publishDisplayed();
}

void MessageModule::onIKnow(const framework::BusEvent& e) {
    const auto message = e.data.as<MessageVO>();
    if (!message) {
        return;
    }
    message->hasReaded = true;
    model().notifyDataChange(ModelKeys::USER_MESSAGE_DISPLAYING);
    if (auto* http = httpService()) {
        http->POST(Value::record({{"mod", "user"}, {"act", "readmsg"}, {"id", message->id}}));
    }
}

void MessageModule::onDelete(const framework::BusEvent& e) {
    const auto message = e.data.as<MessageVO>();
    if (!message) {
        return;
    }
    for (const char* key : {ModelKeys::USER_MESSAGE_LIST_FRIEND, ModelKeys::USER_MESSAGE_LIST_SYSTEM,
                            ModelKeys::USER_MESSAGE_LIST_ALL}) {
        removeFrom(model(), key, message);
    }
    model().notifyDataChange(ModelKeys::USER_MESSAGE_DISPLAYING);
    setStripToFirstMessage();
    if (auto* http = httpService()) {
        http->POST(Value::record({{"mod", "user"}, {"act", "deletemsg"}, {"id", message->id}}));
    }
}

// [SECTION] Loading

void MessageModule::loadTemplate() {
    if (loading_) {
        return;
    }
    if (model().hasData(ModelKeys::MESSAGE_TEMPLATE)) {
        loadList();
        return;
    }
    framework::IRemoteCacheService* cache = remoteCacheService();
    if (!cache) {
        onFailure();
        return;
    }
    loading_ = true;
    const int session = session_;
    cache->cacheXML(
        UserDataUtil::text(userData()["MSGTPL_ROOT"]),
        [this, session](const framework::IRemoteCacheService::XmlPtr& document) {
            if (session != session_) {
                return;
            }
            loading_ = false;
            if (!document) {
                // A stored copy that cannot be read is no template: the next page entry asks again.
                logger().error("the message templates could not be read");
                onFailure();
                return;
            }
            model().setData(ModelKeys::MESSAGE_TEMPLATE, Value(document));
            loadList();
        },
        [this, session] {
            if (session == session_) {
                onFailure();
            }
        });
}

void MessageModule::loadList() {
    if (loading_) {
        return;
    }
    loading_ = true;
    setStrip(text("LOGIN.MSG_LOADING"));
    clearLists();
    framework::IHttpService* http = httpService();
    if (!http) {
        onFailure();
        return;
    }
    const int session = session_;
    http->POST(
        Value::record({{"mod", "user"}, {"act", "getmsg"}}),
        [this, session](const framework::HttpReply& reply) {
            if (session == session_) {
                onListReply(reply);
            }
        },
        [this, session](const Value&) {
            if (session == session_) {
                onFailure();
            }
        },
        [this, session] {
            if (session == session_) {
                onFailure();
            }
        });
}

void MessageModule::onListReply(const framework::HttpReply& reply) {
    loading_ = false;
    const std::optional<Value>& parsed = reply.json();
    if (!parsed) {
        logger().error("the message list is no JSON; shown as an empty inbox");
    }
    const auto document = model().getData(ModelKeys::MESSAGE_TEMPLATE).as<pugi::xml_document>();
    std::vector<MessageVOPtr> all, friends, system;
    if (parsed && parsed->isList()) {
        for (const Value& element : *parsed->asList()) {
            if (element.isNone() || element.isEmpty() || (element.isRecord() && element.size() == 0)) {
                continue;
            }
            MessageVOPtr message = messageOf(element, document.get());
            all.push_back(message);
            (message->type == MessageVO::TYPE_SYSTEM ? system : friends).push_back(message);
        }
    }
    newestFirst(friends);
    newestFirst(system);
    model().setData(ModelKeys::USER_MESSAGE_LIST_FRIEND, listOf(friends));
    model().setData(ModelKeys::USER_MESSAGE_LIST_SYSTEM, listOf(system));
    model().setData(ModelKeys::USER_MESSAGE_LIST_ALL, listOf(all));
    setStripToFirstMessage();
    publishDisplayed();
}

void MessageModule::onFailure() {
    loading_ = false;
    setStrip(text("LOGIN.NO_MESSAGE_HINT"));
    model().setData(ModelKeys::USER_MESSAGE_DISPLAYING, text("COMMON.PHP_REQUEST_ERROR_MSG"));
}

void MessageModule::publishDisplayed() {
    const char* key = currentTab_ == TAB_FRIEND   ? ModelKeys::USER_MESSAGE_LIST_FRIEND
                      : currentTab_ == TAB_SYSTEM ? ModelKeys::USER_MESSAGE_LIST_SYSTEM
                                                  : ModelKeys::USER_MESSAGE_LIST_ALL;
    if (model().hasData(key)) {
        model().setData(ModelKeys::USER_MESSAGE_DISPLAYING, model().getData(key));
    }
}

void MessageModule::clearLists() {
    for (const char* key : {ModelKeys::USER_MESSAGE_LIST_ALL, ModelKeys::USER_MESSAGE_LIST_FRIEND,
                            ModelKeys::USER_MESSAGE_LIST_SYSTEM, ModelKeys::USER_MESSAGE_DISPLAYING}) {
        model().clearData(key);
    }
}

void MessageModule::setStrip(const std::string& text) {
    model().setData(ModelKeys::LATEST_NOT_READED_MESSAGE, text);
}

void MessageModule::setStripToFirstMessage() {
    const auto all = model().getData(ModelKeys::USER_MESSAGE_LIST_ALL).asList();
    const auto first = all && !all->empty() ? all->front().as<MessageVO>() : nullptr;
    setStrip(first ? first->message : text("LOGIN.NO_MESSAGE_HINT"));
}

}  // namespace game
