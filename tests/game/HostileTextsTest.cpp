#include <gtest/gtest.h>

#include <string>

#include "framework/core/FrameworkGlobal.h"
#include "framework/util/JsonValue.h"
#include "framework/util/Layout.h"
#include "game/LobbyTestSupport.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/home/HomePage.h"
#include "platform/display/DisplayText.h"
#include "platform/display/FontRegistry.h"
#include "platform/ui/Label.h"
#include "support/LongText.h"
#include "support/OffscreenLobby.h"

using framework::FrameworkGlobal;
using testsupport::LobbyHarness;

namespace {

using testsupport::repeatedText;

bool endsWithCut(const std::string& shown) {
    return shown.size() > 2 && shown.compare(shown.size() - 2, 2, "..") == 0;
}

// A nick cut to one line: a start of it, with ".." unless the start alone fills the room exactly.
bool cutNick(const std::string& shown, const std::string& nick) {
    const std::string head = endsWithCut(shown) ? shown.substr(0, shown.size() - 2) : shown;
    return !head.empty() && head.size() < nick.size() && nick.compare(0, head.size(), head) == 0;
}

game::HomePage* homePage() {
    auto* screen = dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    return screen && screen->page()->numChildren() > 0
               ? dynamic_cast<game::HomePage*>(screen->page()->getChildAt(0))
               : nullptr;
}

// A login reply just under the 4 MiB web cap whose title is one text of 4 MB and whose nick is 100 KB
// (once froze the home page for minutes, one measurement per character): the lobby comes up and frames go
// on; both are cut with ".." to their room. Then the title and the nick change to texts of every kind.
TEST(HostileTexts, ALoginReplyWithMegabytesOfTitleAndNickReachesTheLobbyAndDrawsFrames) {
    // The device fonts, as the client's start-up registers them: the nick and the title are measured
    // with them.
    ASSERT_GT(platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts"), 0);
    LobbyHarness lobby;
    const std::string title(4000000, 'T');
    const std::string nick = repeatedText("\xe2\x82\xac", 100000);
    lobby.login.setFields({{"title", title}, {"nick", nick}});
    lobby.start();
    const auto hereBefore = framework::JsonValue::parsedOnThisThread();
    const auto allBefore = framework::JsonValue::parsedOnAllThreads();
    FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
    ASSERT_TRUE(lobby.pump([&] { return lobby.activeScreen() == "mainPage"; }));
    // The reply was parsed once, by the worker: the frame thread took in only short texts meanwhile.
    const auto here = framework::JsonValue::parsedOnThisThread();
    const auto all = framework::JsonValue::parsedOnAllThreads();
    EXPECT_LT(here.bytes - hereBefore.bytes, title.size() / 4);
    EXPECT_GE(all.bytes - allBefore.bytes - (here.bytes - hereBefore.bytes), title.size());
    EXPECT_LT(all.bytes - allBefore.bytes - (here.bytes - hereBefore.bytes), 2 * title.size())
        << "parsed once";
    const long frames = lobby.h.app.framesRendered();
    lobby.h.driver.advance(2000);  // the slide to the lobby and its settling, on the manual clock
    EXPECT_GT(lobby.h.app.framesRendered(), frames + 50);

    game::HomePage* page = homePage();
    ASSERT_NE(page, nullptr);
    page->validate();
    EXPECT_EQ(page->titleText(), title);
    EXPECT_EQ(page->nickText(), nick);
    const double s = framework::layoutScale(1);
    const auto expectFitted = [&](const std::string& what) {
        const platform::Label& value = page->titleValueLabel();
        EXPECT_LE(value.x() + value.width(), page->bankButton()->x() - 8 * s + 0.5) << what;
        EXPECT_LE(page->nickLabel().width(), page->width())
            << what << " [" << page->nickLabel().text() << "]";
    };
    EXPECT_TRUE(endsWithCut(page->titleValueLabel().text())) << page->titleValueLabel().text();
    EXPECT_TRUE(cutNick(page->nickLabel().text(), nick)) << "[" << page->nickLabel().text() << "]";
    expectFitted("the login's texts");

    for (const std::string& text :
         {std::string(), std::string("W"), std::string("Ace"), repeatedText("nice hand ", 20000),
          repeatedText("\xe6\xbc\xa2", 4u << 20), repeatedText("W", 4u << 20)}) {
        const auto before = platform::DisplayText::measured();
        lobby.userData().set("title", text);
        lobby.userData().set("nick", text);
        page->validate();
        const auto after = platform::DisplayText::measured();
        const std::string what = text.substr(0, 12) + " (" + std::to_string(text.size()) + " bytes)";
        EXPECT_EQ(page->titleText(), text);
        if (text.size() > 1000) {
            EXPECT_TRUE(endsWithCut(page->titleValueLabel().text())) << what;
            EXPECT_TRUE(cutNick(page->nickLabel().text(), text))
                << what << " [" << page->nickLabel().text() << "]";
        } else {
            EXPECT_EQ(page->titleValueLabel().text(), text) << what;
            EXPECT_EQ(page->nickLabel().text(), text) << what;
        }
        expectFitted(what);
        // The page's whole layout, both texts cut included, measures a few thousand characters at most.
        EXPECT_LE(after.characters - before.characters, 20000) << what;
    }
}

}  // namespace

namespace {

// The lobby of that login at 1280 × 720, written into the build folder (hostile-shots/) to be judged by
// eye: the nick and the title cut with ".." before the chip box and the bank button.
TEST(HostileTextsScreenshot, TheLobbyOfAMegabyteTitleAndALongNick) {
    testsupport::OffscreenLobby lobby(1280, 720);
    ASSERT_TRUE(lobby.app);
    lobby.login.setFields({{"title", repeatedText("Grand Master of the River ", 4000000)},
                           {"nick", repeatedText("Annabelle\xe2\x82\xac", 100000)}});
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(lobby.logIn());
    lobby.shoot("lobby-long-title-and-nick.png", "hostile-shots");
}

}  // namespace

namespace {

// A nick in the letters players choose beyond English (accents, Greek, Cyrillic, signs), written into
// hostile-shots/ to be judged by eye: every letter as typed, none as "?".
TEST(HostileTextsScreenshot, TheLobbyOfANickInManyScripts) {
    testsupport::OffscreenLobby lobby(1280, 720);
    ASSERT_TRUE(lobby.app);
    lobby.login.setFields({{"title", "\u0395\u03bb\u03ad\u03bd\u03b7 \u20ac \u00c7a\u011flar"},
                           {"nick", "\u0141ukasz \u0418\u0432\u0430\u043d \u2660\u20ac"}});
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(lobby.logIn());
    lobby.shoot("lobby-nick-in-many-scripts.png", "hostile-shots");
}

}  // namespace
