/*
 * Shows one field's rooms in either of two interchangeable views, a list or a set of tables, under
 * a shared header and above a shared bottom bar. A tab or an arrival sends a field number over the
 * bus; the answer comes back through the model to onRoomList(), which keeps it in store_ and fills
 * whichever view current_ points to. inView_ gates taps and keys and turns false when the screen
 * leaves the stage. The room list watcher lives only from a finished arrival to that removal,
 * while the other listeners stay. Entering a room, quick play and returning end alike, with a
 * screen move raised one frame later.
 */
#include "game/screens/NormalHallScreen.h"

#include <algorithm>
#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/model/RecordWatcher.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/data/hall/RoomFlag.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"
#include "game/screens/ScreenMoveLater.h"
#include "game/screens/ScreenNames.h"
#include "game/screens/ScreenNavEventNames.h"
#include "game/screens/component/common/GameBackground.h"
#include "game/screens/component/common/HeaderMultiStatusButton.h"
#include "game/screens/component/common/HeaderSmallButton.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/normalHall/BottomButtonGroup.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/screens/component/normalHall/Setting/SettingPanel.h"
#include "game/screens/component/normalHall/createRoom/CreateRoomPopUp.h"
#include "game/screens/component/normalHall/listMode/ListRenderContainer.h"
#include "game/screens/component/normalHall/roomFlag/RoomFlagPanel.h"
#include "game/screens/component/normalHall/tableMode/TableRenderContainer.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/TableLimit.h"
#include "game/util/TextFormatManager.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"
#include "platform/app/Keys.h"
#include "platform/display/Image.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScreenNavigator.h"

namespace game {

using framework::layoutScale;
using framework::Value;

namespace {

constexpr const char* kScreen = "normalHall";
// Indexed by tab, so the order must follow the tabs and there must be an entry for each index
// onTabChange() lets through.
const char* const kFieldEvents[] = {
    framework::AnalysisEventIds::NORMAL_HALL_JUNIOR, framework::AnalysisEventIds::NORMAL_HALL_MIDDLE,
    framework::AnalysisEventIds::NORMAL_HALL_SENIOR, framework::AnalysisEventIds::NORMAL_HALL_FAST};

framework::ILogger& log() {
    // Created on first use, which avoids depending on the order of static initialisation.
    static auto logger = framework::Logger::getLogger<NormalHallScreen>();
    return *logger;
}

void raiseOnBus(const char* name, Value data = {}) {
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(name, false, std::move(data));
    }
}

Value userData() {
    return framework::Model::instance().getData(ModelKeys::USER_DATA);
}

std::string listMode() {
    framework::ICookieService* cookies = framework::ServiceLocator::cookieService();
    // No cookie service, no saved value and a failed read all end in list mode, so building the
    // screen never depends on the cookie.
    if (!cookies) {
        return NormalHallScreen::LIST_MODE;
    }
    try {
        return cookies->readString(CookieKeys::ROOM_LIST_MODE, std::string(NormalHallScreen::LIST_MODE))
            .value_or(NormalHallScreen::LIST_MODE);
    } catch (const std::exception&) {
        return NormalHallScreen::LIST_MODE;
    }
}

void saveListMode(const char* mode) {
    if (framework::ICookieService* cookies = framework::ServiceLocator::cookieService()) {
        try {
            cookies->writeString(CookieKeys::ROOM_LIST_MODE, mode);
        } catch (const std::exception& error) {
            // A failed write costs only the memory of the choice. The view has already been
            // switched by then, so the error is logged and goes no further.
            log().error("could not save the list mode:", error.what());
        }
    }
}

std::shared_ptr<HeaderSmallButton> headerButton(const char* up, const char* down) {
    return std::make_shared<HeaderSmallButton>(MainAtlas::texture(up), MainAtlas::texture(down));
}

}  // namespace

NormalHallScreen::NormalHallScreen() {
    setName(ScreenNames::NORMAL_HALL);
    // Can be hooked before initialize(), because its handler touches only a flag and the model and
    // none of the child views.
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);
}

NormalHallScreen::~NormalHallScreen() {
    *alive_ = false;
    framework::detachOwner(this);
    // initialize() gave both of these objects callbacks over a raw this, which must not outlive
    // the screen.
    if (const auto& navigator = framework::FrameworkGlobal::screenNavigator()) {
        navigator->removeEventListenersOf(this);
    }
    if (platform::Application* app = platform::Application::current()) {
        app->removeEventListenersOf(this);
    }
}

int NormalHallScreen::requestField() const {
    // -1 means that no tab has been chosen yet; after that the player's choice wins over the user
    // data.
    if (currentField_ != -1) {
        return currentField_;
    }
    const auto tab = ValueReading::numberOf(userData()["DEFAULT_TAB"]);
    // Fractions are cut off, and a result outside 2 to 5 is replaced: 3 stays 3, while 7 becomes
    // DEFAULT_FIELD. The range matches tab indexes 0 to 3 plus 2.
    const int field = tab ? static_cast<int>(*tab) : DEFAULT_FIELD;
    return field >= 2 && field <= 5 ? field : DEFAULT_FIELD;
}

bool NormalHallScreen::isSettingPanelShown() const {
    // The panel is kept after it closes, so its parent, not its existence, tells whether it is
    // open.
    return settingPanel_ && settingPanel_->parent() == this;
}

void NormalHallScreen::initialize() {
    // The transition bringing the screen in may have started before the navigator listeners below
    // exist, so the flag is set by hand. While it is false, the tab selection that
    // buildBottomBar() schedules would be ignored.
    inView_ = true;
    // Must precede buildHeader(), which reads current_ to choose the switch button's state.
    buildViews();
    buildHeader();
    // The panel publishes the saved filter now, before the first list request.
    settingPanel_ = std::make_shared<SettingPanel>(this);
    buildBottomBar();

    if (const auto& navigator = framework::FrameworkGlobal::screenNavigator()) {
        navigator->addEventListener(
            platform::ScreenNavigator::TRANSITION_START, [this](platform::Event&) { onTransitionStart(); },
            this);
        navigator->addEventListener(
            platform::ScreenNavigator::TRANSITION_COMPLETE,
            [this](platform::Event&) { onTransitionComplete(); }, this);
    }
    if (platform::Application* app = platform::Application::current()) {
        app->addEventListener(
            platform::Event::KEY_DOWN, [this](platform::Event& e) { onKey(e); }, this);
    }
    framework::Model& model = framework::Model::instance();
    model.watchProperty(ModelKeys::USER_DATA, "nick", {this, [this](const Value&) { refreshUser(); }});
    model.watchProperty(ModelKeys::USER_DATA, "money", {this, [this](const Value&) { refreshUser(); }});
    // Fills the labels from what the model already holds, without waiting for a change.
    refreshUser();
}

void NormalHallScreen::buildViews() {
    const double W = framework::RuntimeInfo::currentStageWidth();
    const double H = framework::RuntimeInfo::currentStageHeight();
    background_ = std::make_shared<GameBackground>();
    listView_ = std::make_shared<ListRenderContainer>();
    tableView_ = std::make_shared<TableRenderContainer>();
    // Both views are sized and hooked now although one is shown, so switching later only has to
    // exchange children.
    for (IRenderContainer* view : {static_cast<IRenderContainer*>(listView_.get()),
                                   static_cast<IRenderContainer*>(tableView_.get())}) {
        view->setPosition(0, layoutScale(BAR_HEIGHT));
        // The view fills the space between the two bars: a stage of 640 with bars of 80 leaves
        // 480, from y 80 to 560. A stage too low for both bars gives 0 instead of a negative
        // height.
        view->setSize(W, std::max(0.0, H - 2 * layoutScale(BAR_HEIGHT)));
        view->addEventListener(
            UIEventNames::START_ENTER_ROOM,
            [this](platform::Event& e) {
                // An event that does not carry a Value is ignored.
                if (const Value* record = std::any_cast<Value>(&e.data())) {
                    onEnterRoom(*record);
                }
            },
            this);
    }
    tableView_->addEventListener(
        TableRenderContainer::OPEN_CREATE_ROOM_POPUP, [this](platform::Event&) { openCreateRoom(); }, this);
    const bool list = listMode() == LIST_MODE;
    if (list) {
        current_ = listView_.get();
        addChild(listView_);
    } else {
        // The background goes with table mode only and has to be added first to lie beneath the
        // tables. onSwitchView() adds and removes it along with the mode.
        addChild(background_);
        current_ = tableView_.get();
        addChild(tableView_);
    }
    // Remembers the view's depth so that putView() can place the other one there. The header and
    // the bottom bar are added later and so lie above it.
    viewIndex_ = getChildIndex(current_);

    const auto& flags = RoomFlag::supportFlags();
    // Without supported flags neither the button nor the legend panel exists, which is why
    // openFlagLegend() tests the panel.
    if (!flags.empty()) {
        auto up = MainAtlas::texture("room-flag-btn-up");
        flagButton_ = std::make_shared<DynamicHitAreaButton>(
            std::make_shared<platform::Image>(up, "room-flag-btn-up"),
            std::make_shared<platform::Image>(MainAtlas::texture("room-flag-btn-down"),
                                              "room-flag-btn-down"));
        // The button is a child of the list view, so y counts from the view's top. With a view 480
        // high, a texture of 48 and a margin of 16, y is 480 - 48 - 16 = 416. A missing texture
        // counts as height 0.
        flagButton_->setPosition(layoutScale(16), std::max(0.0, H - 2 * layoutScale(BAR_HEIGHT)) -
                                                      (up ? up->height() : 0) - layoutScale(16));
        flagButton_->addEventListener(
            platform::Event::TRIGGERED, [this](platform::Event&) { openFlagLegend(); }, this);
        listView_->addChild(flagButton_);
        // Covers the button and the margin under it, 48 + 16 = 64 in the same example.
        listView_->setClearanceBelow((up ? up->height() : 0) + layoutScale(16));
        roomFlagPanel_ = std::make_shared<RoomFlagPanel>(flags, flagButton_);
    }
}

void NormalHallScreen::buildHeader() {
    const TextFormatManager& formats = TextFormatManager::instance();
    returnButton_ = headerButton("common-return-icon-up", "common-return-icon-down");
    returnButton_->setName("returnButton");
    // The one header position that depends on no measured width; draw() places the labels, the
    // title and the right-hand buttons.
    returnButton_->setX(layoutScale(8));
    returnButton_->addEventListener(
        platform::Event::TRIGGERED,
        [this](platform::Event&) {
            if (inView_) {
                framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::NORMAL_HALL_RETURN);
                // Passing true skips the step that closes an open popup, which only the back key
                // takes.
                onReturn(true);
            }
        },
        this);
    addChild(returnButton_);

    nameLabel_ = HallText::label(formats.smallLightTextFormat);
    addChild(nameLabel_);
    chipsLabel_ = HallText::label(HallText::bitmapFormat("NUMBER_FONT", 24, 0xFFB400, "left"));
    addChild(chipsLabel_);

    // The title plate, as the match hall's: the title stands on it, and it grows with a longer title (its
    // rounded ends keep their shape).
    const platform::TexturePtr plate = MainAtlas::texture("hall-title-icon");
    const double cap = layoutScale(TITLE_PLATE_CAP);
    // The stretchable middle is what the two caps leave: a texture of 100 with caps of 30 gives
    // 40. A texture narrower than its caps, or none at all, still gives 1, so the middle is never
    // empty or negative.
    titleIcon_ = std::make_shared<platform::Scale3Image>(plate, cap,
                                                         plate ? std::max(1.0, plate->width() - 2 * cap) : 1);
    titleIcon_->setName("hall-title-icon");
    titleIcon_->setTouchable(false);
    addChild(titleIcon_);
    titleLabel_ = HallText::label(HallText::bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 32, 0xFFFFFF));
    titleLabel_->setText(HallText::text("HALL.NORMAL_HALL_TITLE"));
    addChild(titleLabel_);

    settingButton_ = headerButton("common-setting-icon-up", "common-setting-icon-down");
    settingButton_->addEventListener(
        platform::Event::TRIGGERED,
        [this](platform::Event&) {
            if (inView_) {
                framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::NORMAL_HALL_SETTING);
                toggleSettingPanel();
            }
        },
        this);
    addChild(settingButton_);

    // The icon shows where a tap leads, not the present mode: state 0 stands for the list and
    // carries the table icon, state 1 the reverse.
    switchButton_ = std::make_shared<HeaderMultiStatusButton>(std::vector<platform::TexturePtr>{
        MainAtlas::texture("common-switch-table-icon-up"), MainAtlas::texture("common-switch-list-icon-up")});
    const bool list = current_ == listView_.get();
    // Set before the CHANGE listener is added, so choosing the initial state cannot reach
    // onSwitchView().
    switchButton_->setStatus(list ? 0 : 1);
    switchButton_->addEventListener(
        platform::Event::CHANGE,
        [this](platform::Event& e) {
            if (const int* state = std::any_cast<int>(&e.data()); state && inView_) {
                onSwitchView(*state);
            }
        },
        this);
    addChild(switchButton_);

    NewerTipManager& tips = NewerTipManager::instance();
    // The tip points at the way to table mode, so it is registered only when the hall opens as a
    // list and marked finished when it opens with tables.
    if (list) {
        tips.registerNewerTip(kScreen, "tableMultiStatus", "UP", switchButton_);
    } else {
        tips.finishNewerTip(kScreen, "tableMultiStatus");
    }
    tips.registerNewerTip(kScreen, "tableSetting", "UP", settingButton_);
}

void NormalHallScreen::buildBottomBar() {
    const double W = framework::RuntimeInfo::currentStageWidth();
    const double H = framework::RuntimeInfo::currentStageHeight();
    bottomBar_ = std::make_shared<BottomButtonGroup>();
    bottomBar_->setWidth(W);
    // The bar starts exactly where the room views end.
    bottomBar_->setY(H - layoutScale(BAR_HEIGHT));
    bottomBar_->addEventListener(
        CommonTabBar::TAB_CHANGE,
        [this](platform::Event& e) {
            if (const int* index = std::any_cast<int>(&e.data()); index && inView_) {
                onTabChange(*index);
            }
        },
        this);
    bottomBar_->addEventListener(
        CommonTabBar::RIGHT_BUTTON_TRIGGERD,
        [this](platform::Event&) {
            if (inView_) {
                onPlayNow();
            }
        },
        this);
    addChild(bottomBar_);
    // The default field's tab, two frames after the bar is built.
    const std::weak_ptr<platform::DisplayObject> bar = bottomBar_;
    // Turns the field back into a tab index, so field 3 selects tab 1. The value is fixed now, not
    // when the callback runs.
    const int tab = requestField() - 2;
    // The callback holds the bar weakly: it neither keeps the bar alive for two frames nor touches
    // one that is gone. The pointer was stored as the base type, hence the cast before
    // selectTab().
    framework::TaskExecutor::instance().callLater(
        framework::FrameCallback(this,
                                 [bar, tab] {
                                     if (auto b = std::dynamic_pointer_cast<BottomButtonGroup>(bar.lock())) {
                                         b->selectTab(tab);
                                     }
                                 }),
        2);
}

void NormalHallScreen::draw() {
    const double W = framework::RuntimeInfo::currentStageWidth();
    // The widths of both buttons are used right below, so they are settled first.
    settingButton_->validate();
    switchButton_->validate();
    // Placed from the right edge inwards, and the switch needs the settings button's new x. On a
    // stage of 960 with buttons 64 wide at scale 1, they land at 888 and 816.
    settingButton_->setX(W - settingButton_->width() - layoutScale(8));
    switchButton_->setX(settingButton_->x() - switchButton_->width() - layoutScale(8));
    returnButton_->validate();
    const double nameX = returnButton_->x() + returnButton_->width() + layoutScale(12);
    nameLabel_->setPosition(nameX, layoutScale(6));
    chipsLabel_->setPosition(nameX, layoutScale(38));
    titleLabel_->validate();
    // A title of 150 with caps of 30 asks for 210, and the plate takes that unless its standard
    // width is larger. The title must be validated before this, since its width goes into the sum.
    titleIcon_->setSize(
        std::max(layoutScale(TITLE_PLATE_WIDTH), titleLabel_->width() + 2 * layoutScale(TITLE_PLATE_CAP)),
        layoutScale(TITLE_PLATE_HEIGHT));
    titleIcon_->setPosition(std::round((W - titleIcon_->width()) / 2),
                            std::round((layoutScale(BAR_HEIGHT) - titleIcon_->height()) / 2));
    // Centred on the plate, so it has to follow the plate's size and position.
    titleLabel_->setPosition(
        std::round(titleIcon_->x() + (titleIcon_->width() - titleLabel_->width()) / 2),
        std::round(titleIcon_->y() + (titleIcon_->height() - titleLabel_->height()) / 2));
}

void NormalHallScreen::refreshUser() {
    // Both labels are made in buildHeader(), so testing one of them covers the other.
    if (!nameLabel_) {
        return;
    }
    const Value user = userData();
    nameLabel_->setText(user["nick"].isNone() ? "" : ValueReading::textOf(user["nick"]));
    const auto money = ValueReading::numberOf(user["money"]);
    // Without a readable amount the line stays blank, currency mark included, so that an unknown
    // balance does not look like 0.
    chipsLabel_->setText(money ? HallText::text("COMMON.CURRENCY_LABEL") +
                                     Formatter::formatNumberWithSplit(*money)
                               : std::string());
}

// ---- coming into view and leaving --------------------------------------------------------------------

void NormalHallScreen::onTransitionStart() {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    if (!navigator) {
        return;
    }
    // At the start of a slide the navigator already names the incoming screen, so this branch is
    // the arrival. The loading mark goes up now although the request waits for the slide to end.
    if (navigator->activeScreenID() == ScreenNames::NORMAL_HALL) {
        inView_ = true;
        if (current_) {
            current_->addLoading();
        }
        return;
    }
    // Another screen is coming: the panel goes at once, without its slide.
    if (isSettingPanelShown()) {
        if (platform::Application* app = platform::Application::current()) {
            // A slide still running on the panel would otherwise go on after the panel has been
            // taken off.
            app->juggler().removeTweens(settingPanel_.get());
        }
        settingPanel_->removeFromParent();
    }
}

void NormalHallScreen::onTransitionComplete() {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    // The hall may have been left again, or taken off the stage, by the time this runs.
    if (!navigator || navigator->activeScreenID() != ScreenNames::NORMAL_HALL || !stage()) {
        return;
    }
    inView_ = true;
    refreshUser();
    // Watching starts before the request, so an answer published at once is not missed. It is set
    // up on each arrival because onRemovedFromStage() clears it.
    framework::watchRecord<RoomListDataProvider>(framework::Model::instance(), ModelKeys::HALL_ROOM_LIST,
                                                 this, &NormalHallScreen::onRoomList);
    raiseOnBus(CommandEventNames::GET_ROOM_INFO_LIST, Value::record({{"field", requestField()}}));
}

void NormalHallScreen::onRemovedFromStage() {
    inView_ = false;
    framework::Model& model = framework::Model::instance();
    // Rebuilds the watcher from the same key, owner and method as in onTransitionComplete(), so
    // that the model can match the entry. The two places must be changed together.
    model.clearWatcher(ModelKeys::HALL_ROOM_LIST,
                       framework::recordWatcher<RoomListDataProvider>(ModelKeys::HALL_ROOM_LIST, this,
                                                                      &NormalHallScreen::onRoomList));
    // Emptied after the watcher is gone, so clearing the list does not come back as a call to
    // onRoomList().
    model.setData(ModelKeys::HALL_ROOM_LIST, Value());
}

// ---- lists, fields and entering --------------------------------------------------------------------------

void NormalHallScreen::onRoomList(const std::shared_ptr<RoomListDataProvider>& store) {
    // Kept beyond this call so that a view switch and the create-room popup can use the rooms
    // without another request.
    store_ = store;
    if (current_) {
        current_->addItems(store_->currentIndexList(), store_->currentRoomInfoList());
    }
}

void NormalHallScreen::onTabChange(int index) {
    // Protects the lookup in kFieldEvents; an index outside the field tabs neither changes the
    // field nor sends a request.
    if (index < 0 || index >= BottomButtonGroup::FIELD_TABS) {
        return;
    }
    framework::AnalysisUtil::onEvent(kFieldEvents[index]);
    // Tabs 0 to 3 stand for fields 2 to 5. From now on requestField() returns this value, so
    // coming back to the hall asks for the same field.
    currentField_ = index + 2;
    current_->addLoading();
    current_->removeItems();
    // Dropped before the request goes out: a view switch during the wait then finds no store and
    // cannot bring back the previous field's rooms, and an immediate answer is not wiped out.
    store_.reset();
    raiseOnBus(CommandEventNames::GET_ROOM_INFO_LIST, Value::record({{"field", currentField_}}));
}

void NormalHallScreen::onEnterRoom(const Value& record) {
    if (!inView_ || !record.isRecord()) {
        return;
    }
    const int field = static_cast<int>(RoomListDataProvider::numberOf(record, "fld"));
    // A refusal returns before anything is cleared, so the rooms stay on show.
    if (!TableLimit::checkAccess(field, 1, true)) {
        return;
    }
    current_->removeItems();
    // The command with the chosen room goes first and the move follows a frame later, so the login
    // is requested before the hall starts to leave.
    raiseOnBus(CommandEventNames::PREPARE_LOGIN_ROOM,
               Value::record({{"playNow", false}, {"enterFrom", 2}, {"roomInfo", record}}));
    raiseScreenMoveNextFrame(*this, ScreenNavEventNames::NORMAL_HALL_2_GAME_ROOM);
}

void NormalHallScreen::onPlayNow() {
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::NORMAL_HALL_PLAY_NOW);
    current_->removeItems();
    // Carries no roomInfo, because no particular room was picked.
    raiseOnBus(CommandEventNames::PREPARE_LOGIN_ROOM, Value::record({{"playNow", true}, {"enterFrom", 2}}));
    raiseScreenMoveNextFrame(*this, ScreenNavEventNames::NORMAL_HALL_2_GAME_ROOM);
}

// ---- the view switch, the panel, the picker and the legend ------------------------------------------------

void NormalHallScreen::putView(IRenderContainer& view) {
    // Read before removeLoading() below, so that a load in progress shows its mark on the new view
    // as well.
    const bool loading = current_ && current_->isLoading();
    if (current_) {
        current_->removeLoading();
        removeChild(current_);
    }
    // The index was taken while the old view was still a child. With that view removed there is
    // one child fewer, so the index is capped at the end of the list. shared_from_this() is needed
    // because current_ is a plain pointer; listView_ and tableView_ keep both views alive while
    // off the stage.
    addChildAt(view.shared_from_this(), std::min(viewIndex_, numChildren()));
    current_ = &view;
    if (loading) {
        view.addLoading();
    }
}

void NormalHallScreen::onSwitchView(int state) {
    if (state == 1 && current_ == listView_.get()) {
        // The background goes in at 0 first, which pushes the list from 0 to 1. The index has to
        // be taken after that, or the tables would end up beneath the background.
        addChildAt(background_, 0);
        viewIndex_ = getChildIndex(listView_.get());
        listView_->resumeTabGroup();
        putView(*tableView_);
        saveListMode(TABLE_MODE);
        framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::NORMAL_HALL_LIST_VIEW_MODE, TABLE_MODE);
    } else if (current_ == tableView_.get()) {
        // The reverse order of steps: taking the background out moves the tables from 1 to 0, and
        // the list then takes that place.
        background_->removeFromParent();
        viewIndex_ = getChildIndex(tableView_.get());
        putView(*listView_);
        saveListMode(LIST_MODE);
        framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::NORMAL_HALL_LIST_VIEW_MODE, LIST_MODE);
    } else {
        // Reached for state 0 while the list is already up; nothing is saved or refilled.
        return;
    }
    // The incoming view gets the rooms of the current field at once. While an answer is still due
    // store_ is empty, and onRoomList() fills the view instead.
    if (store_) {
        current_->addItems(store_->currentIndexList(), store_->currentRoomInfoList());
    }
}

void NormalHallScreen::onReturn(bool fromButton) {
    // The back key undoes one layer at a time: first a popup, then the settings panel, and only
    // then the hall itself.
    if (!fromButton && UIControl::instance().removeTopPopup()) {
        return;
    }
    if (isSettingPanelShown()) {
        settingPanel_->hide();
        return;
    }
    current_->removeItems();
    raiseScreenMoveNextFrame(*this, ScreenNavEventNames::NORMAL_HALL_2_MAIN_PAGE);
}

void NormalHallScreen::toggleSettingPanel() {
    if (isSettingPanelShown()) {
        settingPanel_->hide();
    } else {
        // Added without an index, so the panel lies above the views and both bars.
        addChild(settingPanel_);
    }
}

void NormalHallScreen::openCreateRoom() {
    if (!inView_) {
        return;
    }
    // Built on first use and then reused. Its enter event runs through the same onEnterRoom() as
    // the room views, with the same checks.
    if (!createRoomPopUp_) {
        createRoomPopUp_ = std::make_shared<CreateRoomPopUp>();
        createRoomPopUp_->addEventListener(
            UIEventNames::START_ENTER_ROOM,
            [this](platform::Event& e) {
                if (const Value* record = std::any_cast<Value>(&e.data())) {
                    onEnterRoom(*record);
                }
            },
            this);
    }
    // Handed over on each opening, because a tab change replaces the store. While a list is still
    // loading the popup keeps the one it had.
    if (store_) {
        createRoomPopUp_->setRoomListDataProvider(store_);
    }
    // Asking again while the popup is open does not add it a second time.
    if (!platform::PopUpManager::isPopUp(createRoomPopUp_.get())) {
        platform::PopUpManager::addPopUp(createRoomPopUp_, true, true);
    }
}

void NormalHallScreen::openFlagLegend() {
    if (roomFlagPanel_ && inView_ && !platform::PopUpManager::isPopUp(roomFlagPanel_.get())) {
        platform::PopUpManager::addPopUp(roomFlagPanel_, true, false);
    }
}

void NormalHallScreen::onKey(platform::Event& e) {
    const auto* key = std::any_cast<platform::KeyEventData>(&e.data());
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    // Keys reach this handler from the application even when another screen is up, so all these
    // conditions must hold before one is acted on.
    if (!key || !stage() || !inView_ || !navigator ||
        navigator->activeScreenID() != ScreenNames::NORMAL_HALL || navigator->isTransitionActive()) {
        return;
    }
    // While native views are open the key is neither used nor stopped here.
    if (platform::Application* app = platform::Application::current(); app && app->nativeLayer().hasViews()) {
        return;
    }
    // The hall takes its keys: the screen shown next must not take them too.
    if (key->key == platform::KeyCode::Back) {
        e.stopImmediatePropagation();
        // False marks the back key, so open popups are closed before the hall is left.
        onReturn(false);
    } else if (key->key == platform::KeyCode::Menu) {
        e.stopImmediatePropagation();
        toggleSettingPanel();
    }
}

}  // namespace game
