/*
 * Answers the match hall's tab events from stored data where there is some and by a web request
 * where there is none. A tab change records the tab and either shows the stored list or goes
 * through requestTab; a refresh goes straight to requestTab. The knockout reply is read by
 * readKnockoutList, then stored and published through the data object the handlers share. The
 * current tab links the two halves: it is set when the tab changes and tested again when the reply
 * arrives.
 */
#include "game/module/matchHall/MatchHallModule.h"

#include <pugixml.hpp>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/service/IHttpService.h"
#include "game/data/hall/MatchHallData.h"
#include "game/events/CommandEventNames.h"
#include "game/model/KnockoutVO.h"

namespace game {

using framework::Value;

namespace {

// The tab number an event carries; -1 for anything that is not a number.
int tabOf(const framework::BusEvent& e) {
    return e.data.isNumber() ? static_cast<int>(e.data.asInteger(-1)) : -1;
}

// Empty text counts as blank, since the loop then never runs.
bool isBlankText(const char* text) {
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') {
            return false;
        }
    }
    return true;
}

}  // namespace

MatchHallModule::MatchHallModule() = default;

MatchHallModule::~MatchHallModule() {
    *alive_ = false;
    framework::detachOwner(this);
}

void MatchHallModule::initialize() {
    // Created before the listeners are registered, because the handlers use data_ without a null
    // check.
    data_ = std::make_unique<MatchHallData>();
    if (auto* bus = context()) {
        bus->addEventListener(CommandEventNames::MATCH_HALL_TAB_CHANGE,
                              framework::FrameworkContext::Listener(this, &MatchHallModule::onTabChange));
        bus->addEventListener(CommandEventNames::MATCH_HALL_REFRESH,
                              framework::FrameworkContext::Listener(this, &MatchHallModule::onRefresh));
    }
}

void MatchHallModule::onTabChange(const framework::BusEvent& e) {
    const int tab = tabOf(e);
    // Recorded before any request goes out, because onKnockoutList compares against it. An event
    // without a number records -1.
    currentTab_ = tab;
    const Value stored = data_->getData(tab);
    // A stored list is shown under its tab and no request is sent.
    if (stored.holdsData()) {
        data_->setCurrentMatchData(Value::record({{"tab", tab}, {"data", stored}}));
        return;
    }
    requestTab(tab);
}

void MatchHallModule::onRefresh(const framework::BusEvent& e) {
    // Skips the stored list, so a refresh of the knockout tab sends a request even while that list
    // could still be shown. currentTab_ is not changed here.
    requestTab(tabOf(e));
}

void MatchHallModule::requestTab(int tab) {
    switch (tab) {
        case MatchHallData::MATCH_KNOCKOUT: {
            data_->setIsLoading(true);
            framework::IHttpService* http = httpService();
            if (!http) {
                logger().error("no http service for the knockout list");
                return;
            }
            // A reply that comes after the controller is gone (a shutdown with the request in flight) is
            // dropped.
            const std::weak_ptr<bool> alive = alive_;
            http->POST(
                Value::record({{"mod", "knockout"}, {"act", "list"}}),
                [this, alive](const framework::HttpReply& reply) {
                    if (alive.lock()) {
                        onKnockoutList(reply);
                    }
                },
                [this, alive](const Value& error) {
                    if (alive.lock()) {
                        badNetworkHandler(error);
                    }
                },
                [this, alive] {
                    if (alive.lock()) {
                        badNetworkHandler();
                    }
                });
            return;
        }
        case MatchHallData::MATCH_TOURNAMENT:
        case MatchHallData::MATCH_PROMOTION:
            data_->setCurrentMatchData(MatchHallData::notFoundState());
            return;
        default:
            return;
    }
}

void MatchHallModule::onKnockoutList(const framework::HttpReply& reply) {
    // A reply that arrives after the user has moved to another tab is neither stored nor shown, so
    // it cannot overwrite that tab's state.
    if (currentTab_ != MatchHallData::MATCH_KNOCKOUT) {
        return;
    }
    data_->setIsLoading(false);
    std::optional<Value> list = readKnockoutList(reply);
    // The not-found state is shown but not stored, so it does not replace a list kept earlier.
    if (!list) {
        data_->setCurrentMatchData(MatchHallData::notFoundState());
        return;
    }
    data_->storeData(MatchHallData::MATCH_KNOCKOUT, *list, MatchHallData::VALID_TIME_OF_KNOCKOUT);
    data_->setCurrentMatchData(MatchHallData::knockoutState(*list));
}

std::optional<Value> MatchHallModule::readKnockoutList(const framework::HttpReply& reply) {
    const std::string& text = reply.text();
    // Tested before the markup check further down, which would read "0" as text without markup and
    // return an empty list instead of none.
    if (text == "0") {
        return std::nullopt;
    }
    // The reply reads as a fragment, so the top level is checked by hand; nothing outside the text is ever
    // loaded. A text that does not begin with markup is a list without matches when it holds no markup at
    // all (the empty text too), and text beside markup otherwise.
    const std::shared_ptr<pugi::xml_document>& document = reply.xml();
    if (!document) {
        // For example, an empty reply gives an empty list, while "x<a/>" gives none.
        return text.find('<') == std::string::npos ? std::optional<Value>(Value(framework::List{}))
                                                   : std::nullopt;
    }
    pugi::xml_node root;
    // Counts top-level elements and non-blank texts. One element with line breaks around it counts
    // 1 and is accepted; "<a/><b/>" and "<a/>tail" both count 2 and are refused.
    int topLevel = 0;
    for (const pugi::xml_node& node : document->children()) {
        switch (node.type()) {
            case pugi::node_element:
                root = node;
                ++topLevel;
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                topLevel += isBlankText(node.value()) ? 0 : 1;
                break;
            default:  // declaration, comment, processing instruction, document type
                break;
        }
    }
    if (topLevel > 1) {
        return std::nullopt;
    }
    framework::List matches;
    // A document with only a declaration or comments has no root and gives an empty list, not
    // none. Only direct "match" children of the root are read; deeper ones are passed over.
    if (root) {
        for (const pugi::xml_node& match : root.children("match")) {
            matches.emplace_back(KnockoutVO::parseXML(match));
        }
    }
    return Value(std::move(matches));
}

}  // namespace game
