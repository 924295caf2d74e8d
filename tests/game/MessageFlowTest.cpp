#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "SocialTestSupport.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/module/ModuleManager.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/util/JsonValue.h"
#include "game/events/CommandEventNames.h"
#include "game/model/MessageVO.h"
#include "game/module/MessageModule.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/home/HomePage.h"
#include "game/screens/component/message/MessageItemRenderer.h"
#include "game/screens/component/message/MessagePage.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/List.h"

using framework::Value;
using game::MessageItemRenderer;
using game::MessageModule;
using game::MessagePage;
using game::MessageVO;
using testsupport::AccountStore;
using testsupport::SocialRoutes;
using testsupport::WebCgiServer;

namespace {

// [SECTION] Reading one message and filling its template

pugi::xml_document templates() {
    pugi::xml_document document;
    document.load_string(SocialRoutes::DEFAULT_TEMPLATES);
    return document;
}

// The json must be valid, as the parse result is dereferenced directly. The template document is a
// local that ends with the call, so the message returned has to own its text.
game::MessageVOPtr messageOf(const std::string& json) {
    const pugi::xml_document document = templates();
    return MessageModule::messageOf(*framework::JsonValue::parse(json), &document);
}

// Runs one reply entry per case through the parser with the default templates. In these entries b
// is the type, f the sub-type, c the read flag and e the items that fill the template.
TEST(MessageReading, TypesReadFlagsAndTemplatesOfOneMessage) {
    struct Case {
        const char* json;
        const char* type;
        bool read;
        const char* text;
    };
    // The second and third cases mark the border between the lists: 200 is still a friend message
    // and 201 a system one. The fourth shows that numbers sent as text count like plain numbers.
    // In the last, the extra "#" inside the chips value spoils that item, so {chips} stays in the
    // text while the nick before it is filled.
    for (const Case c : {
             Case{R"({"b":1,"f":1,"e":"<#nick##Bo#><#chips##5#>"})", MessageVO::TYPE_FRIEND, false,
                  "Bo sent you 5 chips"},
             Case{R"({"b":200,"f":1,"e":"<#nick##Bo#>"})", MessageVO::TYPE_FRIEND, false, ""},  // no type 200
             Case{R"({"b":201,"f":1,"c":1})", MessageVO::TYPE_SYSTEM, true,
                  "Welcome {nick}! {nick}, your daily bonus of {chips} chips is here."},
             Case{R"({"b":"201","f":"1","c":"1","e":"<#nick##Al#>"})", MessageVO::TYPE_SYSTEM, true,
                  "Welcome Al! {nick}, your daily bonus of {chips} chips is here."},
             Case{R"({"b":"201","f":1,"e":"<#nick##Al#><#nick##Bea#>"})", MessageVO::TYPE_SYSTEM, false,
                  "Welcome Al! Bea, your daily bonus of {chips} chips is here."},
             Case{R"({"c":0,"f":1})", MessageVO::TYPE_FRIEND, false, ""},          // no type: no template
             Case{R"({"b":1,"f":9,"c":"0"})", MessageVO::TYPE_FRIEND, false, ""},  // no such sub-type
             Case{R"({"b":1,"f":1,"e":"<#nick##<b>x</b>#><#chips##1#2#>"})", MessageVO::TYPE_FRIEND, false,
                  "<b>x</b> sent you {chips} chips"},  // values stay plain text; a "#" ends no item well
         }) {
        const auto message = messageOf(c.json);
        EXPECT_EQ(message->type, c.type) << c.json;
        EXPECT_EQ(message->hasReaded, c.read) << c.json;
        EXPECT_EQ(message->message, c.text) << c.json;
    }
    // The id and the picture become text even when sent as numbers. The date goes from seconds to
    // milliseconds, 1700000000 to 1700000000000, and stays unset if the entry has none.
    const auto dated = messageOf(R"({"a":77,"d":"1700000000","img":7})");
    EXPECT_EQ(dated->id, "77");
    EXPECT_EQ(dated->img, "7");
    EXPECT_EQ(dated->date, 1700000000000.0);
    EXPECT_FALSE(messageOf("{}")->date);
}

TEST(MessageReading, EachItemFillsOnlyTheFirstPlaceholderLeft) {
    // The first item turns the first {a} into 1 and the second turns {b} into 2; no item is left
    // for the last {a}, which stays as it is.
    EXPECT_EQ(MessageModule::fillTemplate("{a}{b}{a}", "<#a##1#><#b##2#>"), "12{a}");
    // A repeated name moves on to the next placeholder of that name, so 1 and 3 fill the two {a}
    // and {b} is left alone.
    EXPECT_EQ(MessageModule::fillTemplate("{a}{b}{a}", "<#a##1#><#a##3#>"), "1{b}3");
    // An item without a placeholder, text between items and an item that is cut off all leave the
    // template unchanged.
    EXPECT_EQ(MessageModule::fillTemplate("{a}", "<#z##1#>garbage<#a#"), "{a}");
    EXPECT_EQ(MessageModule::fillTemplate("{a}", ""), "{a}");
}

// [SECTION] The inbox through the client

class MessageFlowTest : public testsupport::SocialLobby {
  protected:
    static constexpr const char* kTemplates = "msgtpl.xml";
    MessageModule* module() {
        return framework::FrameworkGlobal::context()->moduleManager()->module<MessageModule>();
    }
    // The text of the home strip. Despite the key's name it can belong to a message already read,
    // as it follows the first entry of the list.
    std::string strip() { return model().getData(game::ModelKeys::LATEST_NOT_READED_MESSAGE).asText(); }
    // The ids of a list in the Model, in its order. Gives an empty result when the key holds no
    // list, for example the text of a failure.
    std::vector<std::string> ids(const char* key) {
        std::vector<std::string> out;
        if (const auto list = model().getData(key).asList()) {
            for (const Value& item : *list) {
                out.push_back(item.as<MessageVO>()->id);
            }
        }
        return out;
    }
    // Null while the message page is not open or has no renderer for that row, so it can be used
    // as a condition to wait for.
    MessageItemRenderer* row(int i) {
        auto* p = page<MessagePage>();
        return p ? dynamic_cast<MessageItemRenderer*>(p->list()->rendererForRow(i)) : nullptr;
    }
    // Gives -1 when there is no message page, which keeps that apart from a page with an empty
    // list.
    int rowsShown() {
        auto* p = page<MessagePage>();
        return p ? p->list()->dataProvider()->length() : -1;
    }
    // Both parts must hold: a strip that still shows the loading text counts as unfinished even if
    // the module reports no load.
    bool loaded() { return !module()->isLoading() && strip() != text("LOGIN.MSG_LOADING"); }
    // Every file write handed to the file system's worker has landed.
    static bool diskWritesDone() {
        return framework::ServiceLocator::platformServices()->files().pendingCount() == 0;
    }
    // Replaces the player's inbox on the server only; the client has to ask for the list before it
    // sees the change.
    void inbox(std::vector<AccountStore::Message> messages) {
        store().update(kPlayer, [&](AccountStore::Account& a) { a.inbox = std::move(messages); });
    }
    std::vector<AccountStore::Message> storedInbox() { return store().get(kPlayer).inbox; }
    // A finger's tap on the middle of an object.
    void tap(platform::DisplayObject* target) {
        // Goes through the touch input, so what lies under the point decides who receives it.
        // Began and Ended fall into separate steps, and 30 frames follow for the reaction.
        const platform::Point at = target->localToGlobal({target->width() / 2, target->height() / 2});
        lobby.h.driver.touch(at.x, at.y, platform::TouchPhase::Began);
        lobby.h.driver.step();
        lobby.h.driver.touch(at.x, at.y, platform::TouchPhase::Ended);
        lobby.h.driver.advanceFrames(30);
    }
    void trigger(platform::DisplayObject* button) {
        // Skips the touch input and fires the button's event directly, then runs a single step.
        // Checks right after it therefore see what the client does before it could wait long for a
        // reply.
        button->dispatchEventWith(platform::Event::TRIGGERED);
        lobby.h.driver.step();
    }
};

TEST_F(MessageFlowTest, TheInboxIsFilledFromTemplatesAcceptedDeletedAndReloadedFromTheServer) {
    start();
    // Taken once, so that the date expected in the first row is computed from the same second as
    // the stored one.
    const long long now = std::time(nullptr);
    // The second message is the newest, yet the page below shows the rows as 11, 12, 13: the full
    // list keeps the order of the reply and is not sorted by time.
    inbox({{"11", 1, 1, false, now - 60, "<#nick##Bob#><#chips##500#>", lobby.web.pictureUrl(80, 80, "bob")},
           {"12", 201, 1, false, now, "<#nick##Ann#><#chips##1,000#>", ""},
           {"13", 1, 2, true, now - 3600, "<#nick##Cy#>", "7"}});
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return loaded(); }));
    EXPECT_EQ(strip(), "Bob sent you 500 chips");
    EXPECT_EQ(ids(game::ModelKeys::USER_MESSAGE_LIST_FRIEND), (std::vector<std::string>{"11", "13"}));
    EXPECT_EQ(ids(game::ModelKeys::USER_MESSAGE_LIST_SYSTEM), (std::vector<std::string>{"12"}));

    openPage(game::MainMenuIds::MESSAGE_PAGE);
    ASSERT_TRUE(lobby.pump([&] { return loaded() && row(2); }));
    ASSERT_EQ(rowsShown(), 3);
    EXPECT_EQ(row(0)->messageLabel()->text(), "Bob sent you 500 chips");
    EXPECT_EQ(row(0)->dateLabel()->text(), *game::Formatter::formatDate(static_cast<std::time_t>(now - 60)));
    // The two buttons exclude each other: an unread message offers accepting, a read one offers
    // deleting.
    EXPECT_TRUE(row(0)->acceptButton()->visible());
    EXPECT_FALSE(row(0)->deleteButton()->visible());
    EXPECT_TRUE(row(0)->photoFrame()->visible());
    EXPECT_EQ(row(1)->messageLabel()->text(),
              "Welcome Ann! {nick}, your daily bonus of 1,000 chips is here.");
    EXPECT_FALSE(row(1)->photoFrame()->visible());
    EXPECT_TRUE(row(2)->deleteButton()->visible());
    EXPECT_FALSE(row(2)->acceptButton()->visible());
    // Must hold before the texture is read through the pointer. The picture value "7" names an
    // atlas face and not an address.
    ASSERT_TRUE(row(2)->photo()->image());
    EXPECT_EQ(row(2)->photo()->image()->texture(), game::MainAtlas::texture("imgface_7"));
    // The system row's text starts where the friend row's photo would be: after the delete button's place.
    EXPECT_LT(row(1)->messageLabel()->x(), row(0)->messageLabel()->x());
    EXPECT_GT(row(1)->messageLabel()->x(), row(1)->deleteButton()->x() + row(1)->deleteButton()->width());

    // Accepting shows the delete button at once, selects nothing, and marks the message read on the server.
    trigger(row(0)->acceptButton());
    EXPECT_TRUE(row(0)->deleteButton()->visible());
    EXPECT_FALSE(row(0)->acceptButton()->visible());
    EXPECT_EQ(page<MessagePage>()->list()->selectedIndex(), -1);
    // The row has already changed by now; the server's copy follows with the request, so it is
    // waited for.
    ASSERT_TRUE(lobby.pump([&] { return storedInbox().at(0).read; }));
    EXPECT_EQ(strip(), "Bob sent you 500 chips");

    // Deleting takes the row out and moves the home strip to the next message.
    trigger(row(0)->deleteButton());
    EXPECT_EQ(rowsShown(), 2);
    EXPECT_EQ(row(0)->message()->id, "12");
    EXPECT_EQ(strip(), "Welcome Ann! {nick}, your daily bonus of 1,000 chips is here.");
    // Waiting for the server's removal also matters further on: only then is entry 0 of the stored
    // inbox message 12, whose read flag is awaited after the next accept.
    ASSERT_TRUE(lobby.pump([&] { return storedInbox().size() == 2; }));

    // A tap on a row selects it and a second one clears it; a tap on its button selects nothing.
    platform::List* list = page<MessagePage>()->list();
    tap(row(0)->messageLabel());
    EXPECT_EQ(list->selectedIndex(), 0);
    EXPECT_TRUE(row(0)->highlighted());
    tap(row(0)->messageLabel());
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_FALSE(row(0)->highlighted());
    // A real touch and not trigger(), since the point is that a touch on the button does not also
    // reach the row and select it.
    tap(row(0)->acceptButton());
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_TRUE(row(0)->deleteButton()->visible());
    ASSERT_TRUE(lobby.pump([&] { return storedInbox().at(0).read; }));

    // The next visit shows the server's state; the template stays the one fetched at login.
    openPage(game::MainMenuIds::HOME_PAGE);
    auto* home = page<game::HomePage>();
    ASSERT_TRUE(home);
    openPage(game::MainMenuIds::MESSAGE_PAGE);
    ASSERT_TRUE(lobby.pump([&] { return loaded() && rowsShown() == 2 && row(1); }));
    EXPECT_EQ(row(0)->message()->id, "12");
    EXPECT_TRUE(row(1)->message()->hasReaded);
    // Counted since the start of the test: the login fetched the template once, and opening the
    // page twice added no download.
    EXPECT_EQ(lobby.web.fileRequests(kTemplates), 1);

    // A new run logs in again: the template comes from its stored copy.
    lobby.restart();
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return loaded(); }));
    EXPECT_EQ(strip(), "Welcome Ann! {nick}, your daily bonus of 1,000 chips is here.");
    EXPECT_EQ(lobby.web.fileRequests(kTemplates), 1);
}

TEST_F(MessageFlowTest, FriendAndSystemListsAreNewestFirstAndTheAllListKeepsTheReplyOrder) {
    start();
    // The reply has eight entries but yields seven messages: the empty object between 4 and 5 gets
    // no place in any list. Types and flags come both as numbers and as text, and 6 has a date
    // that is no number.
    lobby.web.script("user", "getmsg",
                     WebCgiServer::body(R"([{"a":"1","b":201,"f":1,"c":1,"d":1000},)"
                                        R"({"a":"2","b":"201","f":1,"d":1060},)"
                                        R"({"a":"3","b":200,"f":1,"c":"1","d":500},)"
                                        R"({"a":"4"},{},)"
                                        R"({"a":"5","b":202,"d":31537000},)"
                                        R"({"a":"6","b":1,"f":1,"d":"soon"},{"a":"7","b":2,"d":500}])"));
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return loaded(); }));
    EXPECT_EQ(ids(game::ModelKeys::USER_MESSAGE_LIST_ALL),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    // A minute and a year apart; equal times keep the reply order; no time (or no number) comes last.
    EXPECT_EQ(ids(game::ModelKeys::USER_MESSAGE_LIST_SYSTEM), (std::vector<std::string>{"5", "2", "1"}));
    // Messages 3 and 7 share the date 500 and keep their order in the reply; 4 has no date and 6
    // no usable one, so they follow.
    EXPECT_EQ(ids(game::ModelKeys::USER_MESSAGE_LIST_FRIEND), (std::vector<std::string>{"3", "7", "4", "6"}));
    // The strip shows the reply's first message though it is read.
    EXPECT_EQ(strip(), "Welcome {nick}! {nick}, your daily bonus of {chips} chips is here.");
    // The tabs show their lists (the same arrays).
    module()->chooseTab(2);
    // Compares identity and not content: the tab has to show the stored list itself and not a copy
    // of it.
    EXPECT_TRUE(model()
                    .getData(game::ModelKeys::USER_MESSAGE_DISPLAYING)
                    .same(model().getData(game::ModelKeys::USER_MESSAGE_LIST_SYSTEM)));
}

TEST_F(MessageFlowTest, FailuresAndEmptyInboxesShowTheirHints) {
    start();
    const std::string failure = text("COMMON.PHP_REQUEST_ERROR_MSG");
    const std::string none = text("LOGIN.NO_MESSAGE_HINT");
    // Each case arranges one condition on the server, and shown says whether the page is to
    // display the failure text or an empty list. The strip is expected to give the same hint in
    // all of them.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* shown;  // "failure" or "none"
    };
    std::vector<Case> cases = {
        {"list error", [&] { lobby.web.script("user", "getmsg", WebCgiServer::status(500)); }, "failure"},
        {"template error",
         [&] {
             lobby.web.changeSocial([](SocialRoutes& s) { s.templateStatus = 500; });
             // The stored copy of an earlier download may still be on its way to the disk.
             ASSERT_TRUE(lobby.pump([] { return diskWritesDone(); }));
             // A stored copy would be used in place of a download, and the status 500 would never
             // be met.
             std::filesystem::remove_all(framework::RuntimeInfo::instance().applicationStoragePath() /
                                         "xmlcache");
         },
         "failure"},
        {"empty inbox", [] {}, "none"},
        {"not JSON", [&] { lobby.web.script("user", "getmsg", WebCgiServer::notJson()); }, "none"},
        {"list time-out", [&] { lobby.web.script("user", "getmsg", WebCgiServer::delayed(25000, "[]")); },
         "failure"},
    };
    logIn();
    openPage(game::MainMenuIds::MESSAGE_PAGE);
    ASSERT_TRUE(lobby.pump([&] { return loaded(); }));  // the page's own load, before any scripted reply
    for (const Case& c : cases) {
        c.arrange();
        model().clearData(game::ModelKeys::MESSAGE_TEMPLATE);  // as at a login: the template is asked again
        // The page stays open throughout; this event alone starts the load for the case.
        framework::FrameworkGlobal::context()->dispatchEventWith(game::CommandEventNames::ENTER_MESSAGE_PAGE,
                                                                 false);
        // Wrapped in a std::string to compare the text, since two char pointers would be compared
        // by address. The clock is moved only once the load is under way, or the time-out would
        // have nothing to end. The reply is held back for 25000, longer than the 21000 advanced
        // here, and this case stands last, so no other case runs while that reply is outstanding.
        if (std::string(c.name) == "list time-out") {
            ASSERT_TRUE(lobby.pump([&] {
                return lobby.web.count("user", "getmsg") > 0 && module()->isLoading() &&
                       strip() == text("LOGIN.MSG_LOADING");
            }));
            lobby.h.driver.advance(21000);  // past the web request's time-out on the client's clock
        }
        ASSERT_TRUE(lobby.pump([&] { return loaded(); })) << c.name;
        EXPECT_EQ(strip(), none) << c.name;
        auto* p = page<MessagePage>();
        ASSERT_TRUE(p);
        EXPECT_EQ(game::JuhuaAndHintManager::status(p->list()), game::JuhuaAndHintManager::STATUS_HINT)
            << c.name;
        // A failure puts a text into this key where a list stands otherwise; an inbox that is
        // empty or a reply that is not JSON leaves a list of length 0.
        const Value displayed = model().getData(game::ModelKeys::USER_MESSAGE_DISPLAYING);
        if (std::string(c.shown) == "failure") {
            EXPECT_EQ(displayed, Value(failure)) << c.name << " " << displayed.toString();
        } else {
            EXPECT_TRUE(displayed.isList() && displayed.size() == 0) << c.name;
        }
        // Must be 0 and not -1, so the page has to be open with its rows cleared even when a text
        // is displayed.
        EXPECT_EQ(rowsShown(), 0);
        // Undone after every case, so the status set by the template case does not reach the ones
        // after it.
        lobby.web.changeSocial([](SocialRoutes& s) { s.templateStatus = 200; });
    }
}

TEST_F(MessageFlowTest, AStoredTemplateThatCannotBeReadIsATemplateFailure) {
    start();
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return loaded(); }));
    // The downloads are stored by the file system's worker after they are handed over: spoiled before that
    // write has landed, a copy could still be missing or be written whole over the spoiling.
    ASSERT_TRUE(lobby.pump([] { return diskWritesDone(); }));
    namespace fs = std::filesystem;
    const fs::path folder = framework::RuntimeInfo::instance().applicationStoragePath() / "xmlcache";
    int spoiled = 0;
    for (const auto& file : fs::directory_iterator(folder)) {
        // Opening with trunc drops the old content, so each stored file holds nothing but this
        // broken start of a tag.
        std::ofstream(file.path(), std::ios::trunc) << "<not xml";
        ++spoiled;
    }
    // If nothing had been spoiled, the second login would load normally and the failure below
    // would not be tested.
    ASSERT_GT(spoiled, 0);
    // The first run holds the template in memory; the restart makes the second login go to the
    // spoiled copy on disk.
    lobby.restart();
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return loaded(); }));
    EXPECT_EQ(strip(), text("LOGIN.NO_MESSAGE_HINT"));
    // A template that cannot be parsed must not enter the Model, where later loads would take it
    // as present.
    EXPECT_FALSE(model().hasData(game::ModelKeys::MESSAGE_TEMPLATE));
    EXPECT_EQ(model().getData(game::ModelKeys::USER_MESSAGE_DISPLAYING),
              Value(text("COMMON.PHP_REQUEST_ERROR_MSG")));
    // The list is requested only once a template is there, so the second run ends before it asks.
    EXPECT_EQ(lobby.web.count("user", "getmsg"), 1);  // only the first run's
}

}  // namespace
