/*
 * Runs the lobby's home page against a test login, web and photo server, from the bank popups to
 * the avatar. Each test starts on the main page after a guest login, changes user data or the
 * shared model, or operates a control, and then checks the popups, the page's parts or the
 * recorded bus events. Work that depends on a reply is awaited with pump, while slides and timers
 * are passed by advancing the driver's clock. The recorded events are in order and keep growing
 * within a test, so loops clear them before each case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/ICookieService.h"
#include "game/ClickCounter.h"
#include "game/LobbyTestSupport.h"
#include "game/model/ActivityVO.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/HeadImageFrame.h"
#include "game/screens/component/home/CashPopup.h"
#include "game/screens/component/home/HomeActivityItem.h"
#include "game/screens/component/home/HomePage.h"
#include "game/screens/component/home/PassWordPopup.h"
#include "game/screens/component/tutorial/TutorialPage.h"
#include "game/util/MainAtlas.h"
#include "game/util/Md5.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/PopUpManager.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

using namespace framework;
using testsupport::LobbyHarness;

namespace {

// A key without a translation yields the key itself, so an expectation always has a text to
// compare.
std::string text(const std::string& key) {
    return Localization::getText(key).value_or(key);
}

// The lobby after a guest login, with the bus events the home page raises recorded in order.
class HomePageTest : public ::testing::Test {
  protected:
    LobbyHarness lobby;
    std::vector<std::string> raised;

    // The order matters: the main page appears first and the bank reply comes separately, so both
    // are awaited before a test may change bank data. Otherwise a late reply could overwrite what
    // the test has set.
    void SetUp() override {
        lobby.start();
        FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        ASSERT_TRUE(lobby.pump([&] { return lobby.activeScreen() == "mainPage"; }));
        ASSERT_TRUE(lobby.pump([&] { return lobby.userData().has("bank_token"); }))
            << "the login's bank query";
        lobby.h.driver.advance(1000);  // the navigator's slide to the lobby
        // Listening starts only after the login and the slide, so each test begins with an empty
        // record.
        for (const char* name : {"ENTER_SUB_PAGE", "STORE_SET_NEXT_ENTER_SUB_PAGE",
                                 "SYSTEM_SET_NEXT_ENTER_SUB_PAGE", "OPEN_ACTIVITY_POP_UP"}) {
            // The fixture is the listeners' owner, which lets TearDown drop them all in one call;
            // left behind, they would write into a destroyed fixture.
            FrameworkGlobal::context()->addEventListener(
                name, FrameworkContext::Listener(this, [this, name](const BusEvent& e) {
                    // Only numeric data is written out. An event with other data, or none, still
                    // gets the separating space, which is why a test expects "OPEN_ACTIVITY_POP_UP
                    // " with a blank at its end.
                    raised.push_back(std::string(name) + " " + (e.data.isNumber() ? e.data.toString() : ""));
                }));
        }
    }
    void TearDown() override { FrameworkGlobal::context()->removeEventListenersOf(this); }

    // Gives null when another screen is active, when its page has no child yet, or when the first
    // child is a different page, so callers assert the result before using it.
    game::HomePage* home() {
        auto* screen =
            dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
        return screen && screen->page()->numChildren() > 0
                   ? dynamic_cast<game::HomePage*>(screen->page()->getChildAt(0))
                   : nullptr;
    }
    // Raises the event on the button directly, without a touch or hit test; tests that care about
    // the touch area use the driver's tap instead.
    void trigger(platform::DisplayObject* button) { button->dispatchEventWith(platform::Event::TRIGGERED); }
    bool shown(platform::DisplayObject* popup) { return popup && platform::PopUpManager::isPopUp(popup); }
    // Null when no modal popup is open and also when the top one is not a Dialog, so null by
    // itself does not prove that the screen is free of popups.
    game::Dialog* topDialog() {
        return dynamic_cast<game::Dialog*>(platform::PopUpManager::topModalPopUp().first);
    }
    // The built-in avatar the head shows, or none.
    platform::TexturePtr builtInFace(const game::HeadImageFrame& frame) {
        // Exactly one visible child counts as an avatar. A hidden container, an empty one or one
        // with a leftover second picture all give null, so a failure to replace the old face shows
        // up too.
        const platform::Sprite& faces = frame.imgContainer();
        const auto* face = faces.visible() && faces.numChildren() == 1
                               ? dynamic_cast<const platform::Image*>(faces.getChildAt(0))
                               : nullptr;
        return face ? face->texture() : nullptr;
    }
};

// A server of one small photo that notes the address of every request.
class PhotoServer {
  public:
    PhotoServer() {
        // The picture is encoded by way of a file because the encoder writes to a path. The buffer
        // holds four bytes for each of the 64 * 48 pixels, 12288 in all.
        platform::PixelBuffer pixels;
        pixels.width = 64;
        pixels.height = 48;
        pixels.rgba.assign(64 * 48 * 4, 0x90);
        const std::string path = (folder.path() / "photo.png").string();
        platform::ImageDecoder::writePng(pixels, path);
        std::ifstream in(path, std::ios::binary);
        const std::string png{std::istreambuf_iterator<char>(in), {}};
        // One request per connection, so that stopping need not wait out an idle kept-alive one.
        http.server().set_keep_alive_max_count(1);
        for (const char* route : {"/small.png", "/big.png"}) {
            // The handlers run after this constructor has returned, so the picture's bytes are
            // captured by value and not by reference.
            http.server().Get(route, [this, png](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard<std::mutex> lock(mutex_);
                // The target keeps the query string, which lets a test tell "/small.png" from
                // "/small.png?width=100&height=100".
                targets_.push_back(req.target);
                res.set_content(png, "image/png");
            });
        }
    }
    std::string url(const std::string& path) const { return http.url(path); }
    // Returns a copy made under the lock, since handler threads may append while the test reads.
    std::vector<std::string> targets() {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }

  private:
    testsupport::TempFolder folder;
    std::mutex mutex_;  // with targets_, outlives the server's handler threads
    std::vector<std::string> targets_;
    testsupport::TestHttpServer http;
};

TEST_F(HomePageTest, APasswordFoundByTheBanksOwnQueryGuardsEveryLaterOpening) {
    game::HomePage* page = home();
    ASSERT_NE(page, nullptr);
    const int uid = lobby.login.lastUid();
    // The password has a space at each end on purpose: a field that trimmed its input would send a
    // different digest and be refused.
    lobby.web.setBank(uid, {125000, 900, " secret ", false, ""});
    // As if the login's query had never succeeded: the cash popup asks the bank itself.
    lobby.userData().asRecord()->remove("bank_token");
    trigger(page->bankButton());
    ASSERT_TRUE(lobby.pump([&] { return shown(page->passWordPopup()); }));
    EXPECT_FALSE(shown(page->cashPopup())) << "the cash popup closes once it finds a password";
    game::PassWordPopup* password = page->passWordPopup();
    EXPECT_TRUE(password->showsHint());
    EXPECT_EQ(password->input()->text(), text("LOGIN.CLICK_INPUT_PASSWORD"));
    EXPECT_EQ(password->promptText(), text("LOGIN.INPUT_PASSWORD"));

    // Confirmed with the hint still showing: its digest is sent, and it is wrong.
    password->confirmTriggeredHandler();
    ASSERT_TRUE(lobby.pump([&] { return password->errorShown(); }));
    // The last recorded call must be the password check, so this is read right after the error
    // appears, before anything else makes a request.
    EXPECT_EQ(lobby.web.calls().back().params.at("password"),
              game::Md5::doubleHex(text("LOGIN.CLICK_INPUT_PASSWORD")));
    EXPECT_EQ(password->promptText(), text("LOGIN.PASSWORD_ERROR"));
    EXPECT_TRUE(shown(password)) << "open for another try";

    // Focus empties the hint and masks; spaces alone bring the hint back; the spaces of a password count.
    password->input()->setFocus();
    EXPECT_EQ(password->input()->text(), "");
    EXPECT_FALSE(password->showsHint());
    lobby.h.driver.typeText("   ");
    password->input()->clearFocus();
    EXPECT_TRUE(password->showsHint());
    password->input()->setFocus();
    // Typed exactly as the bank stores it, with both outer spaces.
    lobby.h.driver.typeText(" secret ");
    // displayText is what the field draws, while text is what it holds; only the drawn one must
    // hide the letters.
    EXPECT_EQ(password->input()->displayText().find("secret"), std::string::npos) << "masked";
    lobby.h.driver.pressKey(platform::KeyCode::Enter);
    ASSERT_TRUE(lobby.pump([&] { return shown(page->cashPopup()); }));
    EXPECT_FALSE(shown(password));

    // The bank now has a password: the bank button goes to the password popup, reset on every arrival.
    page->cashPopup()->hide();
    trigger(page->bankButton());
    // Checked without pumping: the password is known by now, so the popup opens at once and needs
    // no reply from the bank.
    EXPECT_TRUE(shown(password));
    EXPECT_FALSE(password->errorShown());
    EXPECT_TRUE(password->showsHint());
    EXPECT_FALSE(shown(page->cashPopup()));

    // A forgotten password leads to the feedback tab of the system page.
    trigger(password->forgetButton());
    EXPECT_FALSE(shown(password));
    // The tab is chosen before the page is entered. In the reverse order the system page could
    // open before it knew which tab to show.
    EXPECT_EQ(raised, (std::vector<std::string>{"SYSTEM_SET_NEXT_ENTER_SUB_PAGE 2", "ENTER_SUB_PAGE 3"}));
    lobby.h.driver.advance(1500);
    // The fallback of -9 keeps an absent page id from being taken for page 3.
    EXPECT_EQ(Model::instance().getData("CURRENT_PAGE_ID").asInteger(-9), 3);
}

TEST_F(HomePageTest, TheVipDialogOffersTheStoresPropsOnlyWhereVipIsSold) {
    ASSERT_NE(home(), nullptr);
    struct Case {
        Value supportVip;
        const char* confirm;
        std::vector<std::string> afterConfirm;
    };
    // The flag counts the same as a number or as a text. Both 0 and an absent value give a plain
    // confirmation, after which no event may be raised.
    const Case cases[] = {
        {Value(1), "LOGIN.BECOME_VIP", {"STORE_SET_NEXT_ENTER_SUB_PAGE 1", "ENTER_SUB_PAGE 1"}},
        {Value("1"), "LOGIN.BECOME_VIP", {"STORE_SET_NEXT_ENTER_SUB_PAGE 1", "ENTER_SUB_PAGE 1"}},
        {Value(0), "COMMON.CONFIRM", {}},
        {Value(), "COMMON.CONFIRM", {}},
    };
    for (const Case& c : cases) {
        // Events of the previous case would otherwise be counted in this one.
        raised.clear();
        lobby.userData().set("supportVip", c.supportVip);
        FrameworkGlobal::context()->dispatchEventWith("SHOW_BANK_VIP_POPUP");
        game::Dialog* dialog = topDialog();
        ASSERT_NE(dialog, nullptr) << c.supportVip.toString();
        EXPECT_EQ(dialog->message(), text("LOGIN.VIP_PROMPT"));
        EXPECT_EQ(dialog->confirmText(), text(c.confirm)) << c.supportVip.toString();
        lobby.h.driver.advance(100);
        trigger(dialog->confirmButton().get());
        lobby.h.driver.advance(100);
        EXPECT_EQ(raised, c.afterConfirm) << c.supportVip.toString();
        // Gives a page switch started by the confirm button time to finish before the next case
        // asks for a dialog.
        lobby.h.driver.advance(1500);
    }
}

TEST_F(HomePageTest, TheActivityStripShowsTheFirstThreeEntriesAndTapsOpenThem) {
    game::HomePage* page = home();
    ASSERT_NE(page, nullptr);
    lobby.h.driver.advanceFrames(2);
    // The activity controller's three built-in entries, in its order.
    EXPECT_EQ(page->activityItem(0)->titleText(), text("ACTIVITY.ACT_NEWEST_TITLE"));
    EXPECT_EQ(page->activityItem(1)->titleText(), text("ACTIVITY.ACT_DAILY_SIGN_IN_MAIN_TITLE"));
    EXPECT_EQ(page->activityItem(2)->titleText(), text("ACTIVITY.ACT_WHEEL_TITLE"));
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(page->activityItem(k)->shown());
        EXPECT_FALSE(page->activityItem(k)->badgeShown()) << "built-in entries have no status";
    }

    int opened = 0;
    auto special = std::make_shared<game::ActivityVO>();
    special->id = "static_2";
    special->title = "Spin";
    special->isSpecial = true;
    // The two weights make one number tell both how often and how it was called: 1 is a single
    // call with false, 100 a single call with true, 2 a double call.
    special->specialProc = [&](bool inMain) { opened += inMain ? 100 : 1; };
    auto remote = std::make_shared<game::ActivityVO>();
    remote->id = "77";
    remote->title = "Weekend bonus";
    remote->status = "1";
    auto untitled = std::make_shared<game::ActivityVO>();
    untitled->id = "78";
    untitled->status = "2";
    // Replaces the built-in three with two entries, one that runs its own procedure and one that
    // is opened through the bus.
    Model::instance().setData("ACT_LIST_IN_MAIN_PAGE", Value::list({Value(special), Value(remote)}));
    // The slots are read only after two frames, which gives the strip time to take in the new
    // list.
    lobby.h.driver.advanceFrames(2);
    EXPECT_TRUE(page->activityItem(1)->shown());
    EXPECT_EQ(page->activityItem(1)->badgeText(), "1");
    EXPECT_FALSE(page->activityItem(1)->badgeShown()) << "no picture, no badge";
    EXPECT_FALSE(page->activityItem(2)->shown()) << "a list of two leaves the third slot empty";

    lobby.h.driver.tap(*page->activityItem(0));
    EXPECT_EQ(opened, 1) << "a built-in entry opens itself, not from the main screen";
    lobby.h.driver.tap(*page->activityItem(1));
    // The event's data is not a number, so the record holds only the name and the blank. The
    // special entry tapped before it must have left no record at all.
    EXPECT_EQ(raised, std::vector<std::string>{"OPEN_ACTIVITY_POP_UP "});
    lobby.h.driver.tap(*page->activityItem(2));
    EXPECT_EQ(raised.size(), 1u) << "an empty slot does nothing";

    Model::instance().setData("ACT_LIST_IN_MAIN_PAGE", Value::list({Value(untitled)}));
    lobby.h.driver.advanceFrames(2);
    EXPECT_FALSE(page->activityItem(0)->shown()) << "an entry without a title hides its slot";
    Model::instance().clearData("ACT_LIST_IN_MAIN_PAGE");
    // Compares the pointer: the slot still holds the very entry set before the list was cleared.
    EXPECT_EQ(page->activityItem(0)->data(), untitled) << "an absent list leaves the slots as they are";
}

TEST_F(HomePageTest, TheTutorialCoversTheLobbySwipeBySwipeAndTheBackKeyWaits) {
    game::HomePage* page = home();
    ASSERT_NE(page, nullptr);
    platform::Application& app = lobby.h.app;
    {
        // The counter lives only in this block, so clicks made by later taps and swipes are not
        // counted.
        testsupport::ClickCounter sound;
        lobby.h.driver.tap(*page->tutorialButton());
        EXPECT_EQ(sound.clicks(), 1) << "one tap, one click";
    }
    ASSERT_TRUE(app.nativeLayer().hasViews());
    // The tutorial lies in the native layer above the display, which stays paused as long as it
    // shows.
    EXPECT_TRUE(app.displayPaused());
    lobby.h.driver.pressKey(platform::KeyCode::Back);
    EXPECT_EQ(topDialog(), nullptr) << "no logout question while the tutorial shows";

    int swipes = 0;
    // Capturing starts after the tutorial is open, so a warning counted below comes from the
    // swiping or the closing.
    testsupport::LogCapture logs;
    // The limit of 20 ends the loop if the tutorial never closes; the count check then fails
    // instead of the test hanging.
    while (app.nativeLayer().hasViews() && swipes < 20) {
        lobby.h.driver.tapAt(200, 150);  // a tap away from the close mark turns no page
        // Moves 300 points to the left in six steps, then the wait lets the page turn settle
        // before the next swipe. With five pages the first four swipes turn to pages 2 to 5 and
        // the fifth closes.
        lobby.h.driver.drag({400, 150}, {100, 150}, 6);
        lobby.h.driver.advance(600);
        ++swipes;
    }
    EXPECT_EQ(swipes, 5) << "one swipe per page; the one past the last closes";
    EXPECT_EQ(logs.count(platform::LogLevel::Warn), 0) << logs.joined();
    EXPECT_FALSE(app.displayPaused());
    lobby.h.driver.pressKey(platform::KeyCode::Back);
    EXPECT_NE(topDialog(), nullptr) << "the lobby takes the back key again";
}

TEST_F(HomePageTest, TheHeadShowsABuiltInAvatarOrThePhotoOfTheLoginType) {
    game::HomePage* page = home();
    ASSERT_NE(page, nullptr);
    game::HeadImageFrame& frame = *page->headImageFrame();
    EXPECT_EQ(builtInFace(frame), game::MainAtlas::texture("imgface_3")) << "the stand-in's s_picture 3";
    EXPECT_FALSE(frame.imageLoader().visible());
    lobby.userData().set("s_picture", 7);
    // Read straight after the change, without a frame in between: the head answers the data change
    // itself.
    EXPECT_EQ(builtInFace(frame), game::MainAtlas::texture("imgface_7")) << "a number as well as a text";

    PhotoServer photos;
    framework::ICookieService& cookies = *ServiceLocator::cookieService();
    struct Case {
        const char* loginType;
        std::string sPicture, bPicture;
        const char* served;  // the request the photo comes from; none for an address that is refused
    };
    const std::string small = photos.url("/small.png");
    const std::string big = photos.url("/big.png");
    // A guest's photo comes from b_picture and falls back to s_picture when that is empty; a
    // Facebook login takes s_picture with a size added. An address with a scheme such as file or
    // ftp is refused without falling back, as the third row shows: its small photo would have been
    // available.
    const Case cases[] = {
        {"LOGIN_TYPE_GUEST", small, big, "/big.png"},
        {"LOGIN_TYPE_FACEBOOK", small, big, "/small.png?width=100&height=100"},
        {"LOGIN_TYPE_GUEST", small, "file:///etc/passwd", nullptr},
        {"LOGIN_TYPE_GUEST", small, "", "/small.png"},  // no big photo: the small one
        {"LOGIN_TYPE_GUEST", "not-a-number", "ftp://127.0.0.1/big.png", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loginType) + " " + c.bPicture);
        // Each case starts from a built-in avatar, so the later check for its absence proves that
        // this case removed it.
        lobby.userData().set("s_picture", "3");
        ASSERT_NE(builtInFace(frame), nullptr);
        // Counted per case because the server's record keeps growing over all of them.
        const std::size_t requests = photos.targets().size();
        cookies.writeString("LOGIN.TYPE", c.loginType);
        lobby.userData().set("b_picture", c.bPicture);
        // s_picture goes last. While it is still "3" the head has a built-in avatar to show, and
        // when it changes, the login type and b_picture that decide the address are already in
        // place, so one request is enough.
        lobby.userData().set("s_picture", c.sPicture);
        EXPECT_EQ(builtInFace(frame), nullptr) << "the built-in avatar is gone";
        EXPECT_EQ(frame.imgContainer().numChildren(), 0);
        if (c.served) {
            ASSERT_TRUE(lobby.pump([&] { return frame.imageLoader().isLoaded(); }));
            EXPECT_TRUE(frame.imageLoader().visible());
            EXPECT_EQ(photos.targets().back(), c.served);
        } else {
            // A refused address raises no event to wait for, so some time is given in which a
            // wrong request would show.
            lobby.h.driver.advance(300);
            EXPECT_FALSE(frame.imageLoader().isLoaded()) << "the picture area stays empty";
            EXPECT_FALSE(frame.isLoading());
        }
        // One request for a served photo, none for a refused address. A second load of the same
        // picture would fail here even though it looked right.
        EXPECT_EQ(photos.targets().size(), requests + (c.served ? 1 : 0));
    }
}

TEST_F(HomePageTest, TheHeadFollowsSexAndEditableAndATapOpensTheUserInfo) {
    game::HomePage* page = home();
    ASSERT_NE(page, nullptr);
    game::HeadImageFrame& frame = *page->headImageFrame();
    // Only "f" makes the head female; an empty or unknown value counts as male. "f" comes twice to
    // show that the head also changes back from male.
    for (const auto& [sex, male] : std::vector<std::pair<std::string, bool>>{
             {"f", false}, {"m", true}, {"", true}, {"f", false}, {"x", true}}) {
        lobby.userData().set("sex", sex);
        EXPECT_EQ(frame.isMale(), male) << "sex '" << sex << "'";
    }

    // Going back to true checks that the corner mark returns after it was taken away.
    for (const bool editable : {true, false, true}) {
        SCOPED_TRACE(editable);
        Model::instance().setData("HEAD_IMAGE_EDITABLE", editable);
        // Cleared so that the flag read after the tap was written by this tap and not by the
        // previous round.
        Model::instance().clearData("USER_INFO_EDIT_FLAG");
        // Applies the pending change now, so the mark can be read without waiting for a frame.
        frame.validate();
        EXPECT_EQ(frame.editable(), editable);
        EXPECT_EQ(frame.cornerMark(), editable ? "edit" : "") << "no corner mark once not editable";
        raised.clear();
        lobby.h.driver.tap(frame);
        EXPECT_EQ(raised, std::vector<std::string>{"ENTER_SUB_PAGE 6"});
        EXPECT_EQ(Model::instance().getData("USER_INFO_EDIT_FLAG").asFlag(), editable);
        lobby.h.driver.advance(1500);  // the switch to the user-info page
        // Page 0 is the home page. This event is recorded as well, which is one more reason for
        // clearing the record in each round.
        FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 0);
        lobby.h.driver.advance(1500);
        // The same page object must come back, since the next round goes on using the frame
        // reference taken from it.
        ASSERT_EQ(home(), page);
    }
}

}  // namespace
