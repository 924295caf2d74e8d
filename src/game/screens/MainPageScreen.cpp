/*
 * Builds the lobby and switches its pages. A selection enters through selectMenuById() and comes
 * back from the menu as MENU_CHANGE; onMenuChange() then slides the page container up, and
 * onSlideOutComplete() swaps the content through bus events and slides it down again. curtPageId_
 * names the page in the container and nextPageId_ the one asked for, so they differ only while the
 * old page slides out. During that slide the model's CURRENT_PAGE_ID is set to -1, which the Back
 * handling relies on. initialize() and ENTER_MAIN_PAGE skip the slides and reset straight to the
 * home page.
 */
#include "game/screens/MainPageScreen.h"

#include "framework/core/DetachOwner.h"
#include "game/screens/component/main/MainMenu.h"

#include <algorithm>
#include <cmath>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/ScreenNavEventNames.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "game/util/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/app/Keys.h"
#include "platform/display/Quad.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {

using framework::Value;

// Each page's bus events, by page id.
struct PageEvents {
    std::string prepare, enter, leave;
};

// The member pointer picks the column and the id picks the row: &PageEvents::leave with id 1 gives
// LEAVE_STORE_PAGE. An id outside the table gives an empty string. Both results are function
// statics, so the returned reference stays valid.
const std::string& eventName(std::string PageEvents::*which, int id) {
    using C = CommandEventNames;
    // Rows must stand in page id order, because the id is used directly as the index.
    static const std::array<PageEvents, MainMenuIds::PAGE_COUNT> pages = {{
        {C::PREPARE_HOME_PAGE, C::ENTER_HOME_PAGE, C::LEAVE_HOME_PAGE},
        {C::PREPARE_STORE_PAGE, C::ENTER_STORE_PAGE, C::LEAVE_STORE_PAGE},
        {C::PREPARE_RANKING_PAGE, C::ENTER_RANKING_PAGE, C::LEAVE_RANKING_PAGE},
        {C::PREPARE_SYSTEM_PAGE, C::ENTER_SYSTEM_PAGE, C::LEAVE_SYSTEM_PAGE},
        {C::PREPARE_ACTIVITY_PAGE, C::ENTER_ACTIVITY_PAGE, C::LEAVE_ACTIVITY_PAGE},
        {C::PREPARE_MESSAGE_PAGE, C::ENTER_MESSAGE_PAGE, C::LEAVE_MESSAGE_PAGE},
        {C::PREPARE_USERINFO_PAGE, C::ENTER_USERINFO_PAGE, C::LEAVE_USERINFO_PAGE},
    }};
    static const std::string none;
    return id >= 0 && id < MainMenuIds::PAGE_COUNT ? pages[static_cast<std::size_t>(id)].*which : none;
}

std::string textOf(const std::string& key) {
    return framework::Localization::getText(key).value_or("");
}

// A null key stands for a tab the page lacks and gives no label; the table in initialize() pads
// its shorter rows that way.
std::optional<std::string> labelOf(const char* key) {
    if (!key) {
        return std::nullopt;
    }
    return framework::Localization::getText(key);
}

framework::ILogger& log() {
    static auto logger = framework::Logger::getLogger<MainPageScreen>();
    return *logger;
}

// Does nothing without a framework context, so callers need no check of their own.
void raiseOnBus(const std::string& name, Value data = {}) {
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(name, false, std::move(data));
    }
}

// Null when there is no current application, so callers must check it; slideBar() then sets the
// end position at once.
platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

}  // namespace

const std::string& MainPageScreen::pageLeaveEventName(int id) {
    return eventName(&PageEvents::leave, id);
}
const std::string& MainPageScreen::pagePrepareEventName(int id) {
    return eventName(&PageEvents::prepare, id);
}
const std::string& MainPageScreen::pageEnterEventName(int id) {
    return eventName(&PageEvents::enter, id);
}

// Only listeners are set up here. The children are made in initialize(), so a handler that runs
// earlier must expect null members.
MainPageScreen::MainPageScreen() {
    setName("mainPage");
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { removeFromStageHandler(); }, this);
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onStage_ = true; }, this);
}

// The page tween's completion callback and the key listener capture a raw this, so they must be
// dropped here or they could call into a destroyed object. The children are null if initialize()
// never ran, hence the checks.
MainPageScreen::~MainPageScreen() {
    framework::detachOwner(this);
    if (platform::Application* app = platform::Application::current()) {
        app->removeEventListenersOf(this);
    }
    for (const auto& call : {menuTurn_, reEntry_}) {
        if (call) {
            call->cancel();
        }
    }
    if (platform::Juggler* j = juggler()) {
        for (const platform::DisplayObject* object :
             {static_cast<platform::DisplayObject*>(page_.get()),
              static_cast<platform::DisplayObject*>(bottomMenuGroup_.get()),
              static_cast<platform::DisplayObject*>(bottomTabGroup_.get())}) {
            if (object) {
                j->removeTweens(object);
            }
        }
    }
}

double MainPageScreen::stageWidth() const {
    return framework::RuntimeInfo::currentStageWidth();
}

double MainPageScreen::stageHeight() const {
    return framework::RuntimeInfo::currentStageHeight();
}

// The children come first, since playEnterMainPageAnimation() uses the container and both bars
// without null checks. The bus and key listeners come last, so events raised while the home page
// is being prepared do not reach this screen.
void MainPageScreen::initialize() {
    onStage_ = true;
    const double W = stageWidth();
    const double H = stageHeight();
    const double s = framework::layoutScale(1);

    background_ = std::make_shared<platform::Sprite>();
    auto fill = std::make_shared<platform::Quad>(W, H, 0x1c426a);
    fill->setTouchable(false);
    background_->addChild(fill);

    // The menu takes the stage height less 120 units, at most 540, and is centred above the bottom
    // 76 units. With H = 720 and s = 1 the height is min(600, 540) = 540 and y = (720 - 76 - 540)
    // / 2 = 52; with H = 600 they are 480 and 22.
    const int menuHeight = static_cast<int>(std::min(H - 120 * s, 540 * s));
    menu_ = std::make_shared<platform::Sprite>();
    menu_->setName("menu");
    menu_->setX(W - 268 * s);
    menu_->setY((H - 76 * s - menuHeight) / 2);
    menu_->addEventListener(
        MENU_CHANGE,
        [this](platform::Event& e) {
            // The cast gives null unless the data is exactly an int, so an event with other data
            // is ignored.
            if (const int* id = std::any_cast<int>(&e.data())) {
                onMenuChange(*id);
            }
        },
        this);
    mainMenu_ = std::make_shared<MainMenu>(static_cast<unsigned>(200 * s), static_cast<unsigned>(menuHeight));
    mainMenu_->addEventListener(
        MainMenu::MENU_CHANGE,
        [this](platform::Event& e) {
            // Should one selection arrive through both this listener and the slot's,
            // onMenuChange() drops the second, since nextPageId_ already holds the id.
            if (const int* id = std::any_cast<int>(&e.data())) {
                onMenuChange(*id);
            }
        },
        this);
    menu_->addChild(mainMenu_);

    bottomMenuGroup_ = std::make_shared<BottomMenuGroup>();
    bottomMenuGroup_->setWidth(W);
    bottomMenuGroup_->addEventListener(
        BottomMenuGroup::EVENT_MATCH_HALL, [this](platform::Event&) { onEnterMathHall(); }, this);
    bottomMenuGroup_->addEventListener(
        BottomMenuGroup::EVENT_NORMAL_HALL, [this](platform::Event&) { onEnterNormalHall(); }, this);
    bottomMenuGroup_->addEventListener(
        BottomMenuGroup::EVENT_PLAY_NOW, [this](platform::Event&) { onPlayNow(); }, this);

    bottomTabGroup_ = std::make_shared<BottomTabMenuGroup>();
    bottomTabGroup_->setWidth(W);
    bottomTabGroup_->setVisible(false);
    bottomTabGroup_->setY(H + 120 * s);
    bottomTabGroup_->addEventListener(
        CommonTabBar::RIGHT_BUTTON_TRIGGERD, [this](platform::Event&) { onReturnTriggerd(); }, this);

    page_ = std::make_shared<platform::Control>();
    page_->setName("page");
    page_->setX(16 * s);

    addChild(background_);
    addChild(menu_);
    addChild(bottomMenuGroup_);
    addChild(bottomTabGroup_);
    addChild(page_);

    // With no current page, the first entry raises no LEAVE_ event. Passing false keeps it from
    // rejoining the last room, which is left to ENTER_MAIN_PAGE.
    curtPageId_ = nextPageId_ = -1;
    playEnterMainPageAnimation(false);

    // Page ids start at 1 here, so the row is id - 1: the ranking page, id 2, reads row 1. Home
    // has no row because it shows the other bar. A new page id needs a row too, or the loop below
    // reads past the end.
    const char* tabs[][3] = {
        {"STORE.CHIP_STORE", "STORE.PROP_STORE", "STORE.BUY_HISOTRY"},
        {"RANKING.ALLRANKING", "RANKING.FRIENDRANKING", nullptr},
        {"SETTING.TITLE.SETTING", "SETTING.TITLE.HELP", "SETTING.TITLE.FEEDBACK"},
        {"ACTIVITY.TITLE.ACTIVITY_CENTER", nullptr, nullptr},
        {"LOGIN.ALL_MSG", "LOGIN.FRIEND_MSG", "LOGIN.SYSTEM_MSG"},
        {"LOGIN.DT_DETAIL", "LOGIN.DT_ACHI", "LOGIN.DT_STAT"},
    };
    for (int id = 1; id < MainMenuIds::PAGE_COUNT; ++id) {
        const auto& row = tabs[id - 1];
        BottomTabMenuGroup::registerTabCategoryLabel(id, labelOf(row[0]), labelOf(row[1]), labelOf(row[2]));
    }

    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->addEventListener(UIEventNames::ENTER_MAIN_PAGE,
                              framework::FrameworkContext::Listener(this, &MainPageScreen::onEnterMainPage));
        bus->addEventListener(UIEventNames::ENTER_SUB_PAGE,
                              framework::FrameworkContext::Listener(this, &MainPageScreen::onEnterSubPage));
    }
    if (platform::Application* app = platform::Application::current()) {
        app->addEventListener(
            platform::Event::KEY_DOWN,
            [this](platform::Event& e) {
                const auto* key = std::any_cast<platform::KeyEventData>(&e.data());
                // The listener sits on the application and so hears keys while this screen is off
                // the stage; the stage() check ignores Back then.
                if (key && key->key == platform::KeyCode::Back && stage()) {
                    dispatchEventWith(EVENT_REQUEST_LOGOUT, true);
                }
            },
            this);
    }
    addEventListener(
        EVENT_REQUEST_LOGOUT, [this](platform::Event&) { onRequestLogout(); }, this);
}

void MainPageScreen::draw() {
    page_->validate();
}

// This only starts a selection. The page changes later, when MENU_CHANGE reaches onMenuChange(),
// so callers can't count on curtPageId() having changed on return.
void MainPageScreen::selectMenuById(int menuId) {
    if (menuId < 0 || menuId >= MainMenuIds::PAGE_COUNT) {
        log().error("invalid menuId specified", menuId);
        return;
    }
    if (mainMenu_) {
        mainMenu_->selectMenuById(menuId);
        return;
    }
    // Without the rotating menu in its slot, the selection comes to rest after the menu's turn time.
    platform::Juggler* j = juggler();
    if (!j || !menu_) {
        return;
    }
    // A newer selection replaces the pending one, so only the last id is reported.
    if (menuTurn_) {
        menuTurn_->cancel();
    }
    std::weak_ptr<platform::DisplayObject> slot = menu_;
    menuTurn_ = j->delayCall(
        [slot, menuId] {
            if (auto menu = slot.lock()) {
                menu->dispatchEventWith(MENU_CHANGE, false, menuId);
            }
        },
        MENU_TURN_SECONDS);
}

void MainPageScreen::setCurrentPageId(int id) {
    framework::Model::instance().setData(ModelKeys::CURRENT_PAGE_ID, id);
}

// A throwing handler must not stop a switch halfway: later steps bring the container back, and
// nextPageId_ already holds the target, so choosing that page again would be ignored.
void MainPageScreen::raisePageEvent(const std::string& name, const char* failurePrefix) {
    try {
        if (auto* bus = framework::FrameworkGlobal::context()) {
            bus->dispatchEventWith(name, false, Value(std::static_pointer_cast<platform::Control>(page_)));
        }
    } catch (const std::exception& error) {
        log().error(std::string(failurePrefix) + name + " cause an error:", error.what());
    } catch (...) {
        log().error(std::string(failurePrefix) + name + " cause an error:", "unknown");
    }
}

// The bar's old tweens go first, or two would set its y at once. The bar must be owned by a
// shared_ptr for shared_from_this() to work.
void MainPageScreen::slideBar(platform::DisplayObject& bar, double y, double seconds, double delay) {
    platform::Juggler* j = juggler();
    if (!j) {
        bar.setY(y);
        return;
    }
    j->removeTweens(&bar);
    auto tween = std::make_shared<platform::Tween>(bar.shared_from_this(), std::max(0.0, seconds), "easeOut");
    tween->animate("y", y).setRoundToInt(true).setDelay(delay);
    j->add(tween);
}

// A repeat of the page already asked for is ignored, but another id may interrupt a running slide.
// The container then goes on from where it is, and curtPageId_ still names the page whose LEAVE_
// event is due.
void MainPageScreen::onMenuChange(int n) {
    if (n == nextPageId_ || !page_) {
        return;
    }
    nextPageId_ = n;
    platform::Juggler* j = juggler();
    if (j) {
        j->removeTweens(page_.get());
    }
    // No page is current during the slide, so onRequestLogout() answers Back by going home instead
    // of opening the logout dialog.
    setCurrentPageId(-1);
    const double H = stageHeight();
    const double s = framework::layoutScale(1);
    // The time shrinks with the way already covered. With H = 720 and s = 1, y = 0 gives 0.5 s and
    // y = -300 gives 0.5 * (1 - 300 / 600) = 0.25 s. At y = -720 the result is -0.1, which
    // std::max raises to 0.
    const double d = 0.5 * (1 - std::abs(page_->y()) / (H - 120 * s));
    if (!j) {
        page_->setY(-H);
        onSlideOutComplete();
        return;
    }
    auto tween = std::make_shared<platform::Tween>(page_, std::max(0.0, d), "easeOut");
    tween->animate("y", -H).setRoundToInt(true).setOnComplete([this] { onSlideOutComplete(); });
    j->add(tween);
    if (bottomMenuGroup_->visible()) {
        slideBar(*bottomMenuGroup_, H + 250 * s, d, 0);
    }
    if (bottomTabGroup_->visible()) {
        slideBar(*bottomTabGroup_, H + 84 * s, d, 0);
    }
}

// Runs with the container out of sight above the stage. LEAVE_ is raised while curtPageId_ still
// names the old page, with the container already emptied. The ids and the model move on before
// PREPARE_, so its handlers read the new page id.
void MainPageScreen::onSlideOutComplete() {
    page_->removeChildren();
    if (curtPageId_ >= 0 && curtPageId_ < MainMenuIds::PAGE_COUNT) {
        raisePageEvent(pageLeaveEventName(curtPageId_), "leave page event ");
    }
    curtPageId_ = nextPageId_;
    setCurrentPageId(curtPageId_);
    raisePageEvent(pagePrepareEventName(curtPageId_), "prepare page event ");
    SoundManager::playSwitchPageSound();

    const double H = stageHeight();
    const double s = framework::layoutScale(1);
    if (platform::Juggler* j = juggler()) {
        auto tween = std::make_shared<platform::Tween>(page_, 0.5, "easeOut");
        // ENTER_ waits until the container has reached y = 0, about 0.1 + 0.5 = 0.6 s after
        // PREPARE_.
        tween->animate("y", 0).setRoundToInt(true).setDelay(0.1).setOnComplete(
            [this] { raisePageEvent(pageEnterEventName(curtPageId_), "enter page event "); });
        j->add(tween);
    }
    // One bar shows at a time. With H = 720 and s = 1, home's bar rests at y = 600 and the tab bar
    // at 649. The tab labels are those registered under the same id in initialize().
    if (curtPageId_ == MainMenuIds::HOME_PAGE) {
        bottomMenuGroup_->setVisible(true);
        bottomTabGroup_->setVisible(false);
        slideBar(*bottomMenuGroup_, H - 120 * s, 0.5, 0.1);
    } else {
        bottomMenuGroup_->setVisible(false);
        bottomTabGroup_->setVisible(true);
        bottomTabGroup_->switchCategory(curtPageId_, 0, true);
        slideBar(*bottomTabGroup_, H - 71 * s, 0.5, 0.1);
    }
}

// Resets to home without a slide. Running tweens go first, since a leftover one would move the
// container away again. Unlike in onSlideOutComplete(), LEAVE_ is raised before the container is
// emptied, and it is raised even when the current page is home.
void MainPageScreen::playEnterMainPageAnimation(bool withEvent) {
    // Marks a waiting ENTER_MAIN_PAGE as served, so its stage listener does not run the reset
    // again.
    waitingForStage_ = false;
    platform::Juggler* j = juggler();
    if (j) {
        j->removeTweens(page_.get());
        j->removeTweens(bottomMenuGroup_.get());
        j->removeTweens(bottomTabGroup_.get());
    }
    if (curtPageId_ >= 0 && curtPageId_ < MainMenuIds::PAGE_COUNT) {
        raisePageEvent(pageLeaveEventName(curtPageId_), "leave page event1 ");
    }
    curtPageId_ = nextPageId_ = MainMenuIds::HOME_PAGE;
    setCurrentPageId(MainMenuIds::HOME_PAGE);
    page_->setY(0);
    page_->removeChildren();
    raisePageEvent(pagePrepareEventName(MainMenuIds::HOME_PAGE), "prepare page event ");
    const double H = stageHeight();
    const double s = framework::layoutScale(1);
    bottomMenuGroup_->setVisible(true);
    bottomMenuGroup_->setY(H - 120 * s);
    bottomTabGroup_->setVisible(false);
    bottomTabGroup_->setY(H + 120 * s);
    if (withEvent) {
        autoEnterLastRoom();
    }
}

// Rejoins the room named by the user record's tid. A missing or empty tid, or the text "0", means
// there is no room to return to.
void MainPageScreen::autoEnterLastRoom() {
    const Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    if (!user.isRecord()) {
        return;
    }
    const Value& tid = user["tid"];
    if (tid.isNone() || tid.isEmpty() || (tid.isText() && tid.asText() == "0")) {
        return;
    }
    const Value data = Value::record({
        {"playNow", false},
        {"enterFrom", 1},
        {"roomInfo", Value::record({{"tid", tid}, {"ip", user["ip"]}, {"port", user["port"]}})},
    });
    log().info("auto enter last room..with param:", data.toString());
    platform::Juggler* j = juggler();
    if (!j) {
        return;
    }
    // At most one rejoin is pending: another call within the 0.5 s restarts the wait. The screen
    // is held weakly, so the delayed call does not keep it alive.
    if (reEntry_) {
        reEntry_->cancel();
    }
    std::weak_ptr<platform::DisplayObject> self = shared_from_this();
    reEntry_ = j->delayCall(
        [self, data] {
            if (auto screen = self.lock()) {
                screen->dispatchEventWith(ScreenNavEventNames::MAIN_PAGE_2_GAME_ROOM);
                raiseOnBus(CommandEventNames::PREPARE_LOGIN_ROOM, data);
            }
        },
        0.5);
}

// On the stage the reset runs at once. Off the stage it is put off until the screen is added, and
// further events meanwhile add no second listener.
void MainPageScreen::onEnterMainPage(const framework::BusEvent&) {
    if (stage()) {
        playEnterMainPageAnimation(true);
        return;
    }
    if (waitingForStage_) {
        return;
    }
    waitingForStage_ = true;
    // The lambda is made before addEventListener() returns the id, so both share a holder that is
    // filled in afterwards.
    auto id = std::make_shared<platform::ListenerId>();
    *id = addEventListener(
        platform::Event::ADDED_TO_STAGE,
        [this, id](platform::Event&) {
            removeEventListener(*id);
            if (waitingForStage_) {
                playEnterMainPageAnimation(true);
            }
        },
        this);
}

// The id may come as text or as a number. Text that does not start with a number gives 0 from
// atoll and so selects home; an id such as 9 is refused by selectMenuById().
void MainPageScreen::onEnterSubPage(const framework::BusEvent& e) {
    const long long id = e.data.isText() ? std::atoll(e.data.asText().c_str()) : e.data.asInteger(0);
    selectMenuById(static_cast<int>(id));
}

void MainPageScreen::onPlayNow() {
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::MAIN_PAGE_PLAY_NOW);
    dispatchEventWith(ScreenNavEventNames::MAIN_PAGE_2_GAME_ROOM);
    raiseOnBus(CommandEventNames::PREPARE_LOGIN_ROOM, Value::record({{"playNow", true}, {"enterFrom", 1}}));
}

void MainPageScreen::onEnterNormalHall() {
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::MAIN_PAGE_NORMAL_HALL);
    dispatchEventWith(ScreenNavEventNames::MAIN_PAGE_2_NORMAL_HALL);
}

void MainPageScreen::onEnterMathHall() {
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::MAIN_PAGE_MATCH_HALL);
    dispatchEventWith(ScreenNavEventNames::MAIN_PAGE_2_MATCH_HALL);
}

// Going through the menu, not straight to the page, keeps the menu's position and the page in
// step.
void MainPageScreen::onReturnTriggerd() {
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::SEC_MENU_RETURN);
    selectMenuById(MainMenuIds::HOME_PAGE);
}

// Each request undoes one layer: native views block it, then a popup is closed, then another page
// gives way to home, and only on home is the user asked about logging out.
void MainPageScreen::onRequestLogout() {
    if (platform::Application* app = platform::Application::current()) {
        if (app->nativeLayer().hasViews()) {
            return;
        }
    }
    if (UIControl::instance().removeTopPopup()) {
        return;
    }
    if (framework::Model::instance().getData(ModelKeys::CURRENT_PAGE_ID).asInteger(-1) ==
        MainMenuIds::HOME_PAGE) {
        // The callback captures nothing of this screen, so it does not depend on the screen's
        // lifetime. Only CONFIRM raises LOGOUT.
        auto callback = std::make_shared<DialogCallbackFn>([](const std::string& result) {
            if (result == DialogCallback::CONFIRM) {
                raiseOnBus(CommandEventNames::LOGOUT);
            }
        });
        raiseOnBus(UIEventNames::OPEN_DIALOG, Value::record({
                                                  {"message", textOf("LOGIN.USER_LOGOUT_CONFIRM_MESSAGE")},
                                                  {"title", textOf("LOGIN.USER_LOGOUT_CONFIRM_TITLE")},
                                                  {"confirm", textOf("COMMON.CONFIRM")},
                                                  {"cancel", textOf("COMMON.CANCEL")},
                                                  {"callback", Value(std::move(callback))},
                                              }));
        return;
    }
    selectMenuById(MainMenuIds::HOME_PAGE);
}

// Asks for home whenever the screen leaves the stage, so a sub page is not kept for the next
// showing. menu_ is null until initialize() has run, and there is nothing to turn before that.
void MainPageScreen::removeFromStageHandler() {
    onStage_ = false;
    if (menu_) {
        selectMenuById(MainMenuIds::HOME_PAGE);
    }
}

}  // namespace game
