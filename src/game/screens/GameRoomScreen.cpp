/*
 * Runs the table screen from entry to departure: it stacks the background, table, header and
 * manager layers, covers them with a loading overlay until a login record arrives, and clears the
 * table when the visit ends. The login record drives roomLoginSuccHandler, which binds the hand's
 * watchers and then fills seats, cards, pots and action bar. Leaving and switching both clean up,
 * send LEAVE_GAME_ROOM and wait for the table link to close, with a timeout as fallback;
 * leavePending_ and switchPending_ tell onRoomSocketClose which one has ended. The managers are
 * reached through static calls, so initialize has to run before a login is handled.
 * USER_LOGINED_ROOM and USER_IN_ROOM in the model carry the state of the visit, and placement work
 * waits for draw through invalidation flags.
 */
#include "game/screens/GameRoomScreen.h"
#include "framework/core/BusEvent.h"
#include "game/data/room/GameOverData.h"
#include "game/data/room/GameStartData.h"
#include "game/data/room/LoginSuccData.h"
#include "game/data/room/RequestLoginData.h"
#include "game/data/room/UserPlayGameData.h"
#include "game/screens/GameRoomScreenSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/localization/XmlResource.h"
#include "framework/core/model/Model.h"
#include "framework/core/model/RecordWatcher.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/data/room/ChatData.h"
#include "game/data/room/ExpressionData.h"
#include "game/data/room/HddjData.h"
#include "game/data/room/SendChipsData.h"
#include "game/data/room/SendGiftsData.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"
#include "game/screens/ScreenNames.h"
#include "game/screens/ScreenNavEventNames.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/DiscountLabel.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/GameBackground.h"
#include "game/screens/component/common/HeaderSmallButton.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/screens/component/common/PokerTable.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/BetInZone.h"
#include "game/screens/component/room/CalculatorPanel.h"
#include "game/screens/component/room/CardsShownGate.h"
#include "game/screens/component/room/ChatBubble.h"
#include "game/screens/component/room/ChatButtonGroup.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/DealerButtonGroup.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/KnockoutResult.h"
#include "game/screens/component/room/KnockoutTip.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SeatTimer.h"
#include "game/screens/component/room/SignalLabel.h"
#include "game/screens/component/room/SuperLotto.h"
#include "game/screens/component/room/SuperLottoIcon.h"
#include "game/screens/component/room/TimeLabel.h"
#include "game/screens/component/room/TreasureBox.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/CalculateCardType.h"
#include "game/util/CommonFunction.h"
#include "game/util/DealerUtil.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/app/Keys.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"

namespace game {
namespace {

using framework::Value;
using tableview::log;
using tableview::model;
using tableview::raise;

// Apart from kShowSeconds, the positions, sizes and distances down to kBubbleAbove are layout
// units and go through scaled before use. Offsets from the bottom are subtracted from the stage
// height by the code that places the object.
constexpr double kHeaderY = 8;
// Negative, so that hideOperationButton parks the header buttons above the stage's top edge.
constexpr double kHeaderHiddenY = -56;
constexpr double kBottomBarOffset = 80;
// Adds up to 154: the calculator button's top lies 154 units above the stage's bottom edge, which
// is 74 units above the top of the bottom bar at 80.
constexpr double kCalculatorOffset = 80 + 54 + 20;
constexpr double kLowerRightRight = 8;
// The lower-right slot ends 88 units above the stage's bottom, which leaves 8 units between it and
// the top of the bottom bar at 80.
constexpr double kLowerRightBottom = 88;
constexpr double kShowSeconds = 1;
constexpr double kTableShadowWidth = 874;
constexpr double kTableShadowHeight = 364;
constexpr double kTableShadowY = 80;
constexpr double kRoomInfoWidth = 680;
constexpr double kRoomInfoY = 128;
constexpr double kRoomInfoSize = 24;
constexpr double kNewerTipSize = 20;
constexpr double kNewerTipY = 236;
constexpr double kNewerTipLine = 40;
constexpr double kDealerTipWidth = 156;
constexpr double kDealerTipHeight = 172;
constexpr double kKnockoutTipWidth = 488;
constexpr double kKnockoutTipHeight = 55;
constexpr double kTableGroupBelowSeats = 96;
constexpr double kDealerMenuBelowTable = 20;
constexpr double kBubbleRight = 28;
constexpr double kBubbleAbove = 108;
// A normal table whose tableFlag is 6 or 7 gets the rule dialog of checkRoomRule; kRuleDabi is the
// entry by which shownRules_ remembers that it was shown.
constexpr int kRuleFlagDabi1 = 6;
constexpr int kRuleFlagDabi2 = 7;
constexpr const char* kRuleDabi = "dabi";

// A key without a text gives an empty string, so callers can pass the result on without testing
// it.
std::string textOf(const std::string& key, const framework::List& args = {}) {
    return framework::Localization::getText(key, args).value_or("");
}

double scaled(double units) {
    return framework::layoutScale(units);
}

double stageWidth() {
    return framework::RuntimeInfo::currentStageWidth();
}

double stageHeight() {
    return framework::RuntimeInfo::currentStageHeight();
}

// The balance may be stored as a number or as text. Text is read up to the first character that is
// no longer part of a number, so "1200" gives 1200; text without a leading number, a missing field
// and a value that is not finite all count as 0.
double userMoney() {
    const Value user = model().getData(ModelKeys::USER_DATA);
    const Value& money = user["money"];
    if (money.isText()) {
        char* end = nullptr;
        const double n = std::strtod(money.asText().c_str(), &end);
        // strtod leaves end at the start of the text when it read nothing, which tells an
        // unreadable balance from a real zero; both give 0 here.
        return end != money.asText().c_str() && std::isfinite(n) ? n : 0;
    }
    const double n = money.asNumber(0);
    return std::isfinite(n) ? n : 0;
}

// Reads another field of the user record by the same rules as userMoney. Callers therefore can't
// tell a missing field from a zero, and checkToHighLevelTable takes 0 as a limit that is not
// known.
double userNumber(const char* field) {
    const Value user = model().getData(ModelKeys::USER_DATA);
    const Value& value = user[field];
    if (value.isText()) {
        char* end = nullptr;
        const double n = std::strtod(value.asText().c_str(), &end);
        return end != value.asText().c_str() && std::isfinite(n) ? n : 0;
    }
    const double n = value.asNumber(0);
    return std::isfinite(n) ? n : 0;
}

// A whole number within 32 bits, as the visit summary keeps its values.
std::int32_t toInt32(double value) {
    // NaN has no place in the clamp below and would reach the cast unchanged, so values that are
    // not finite leave as 0 first.
    if (!std::isfinite(value)) {
        return 0;
    }
    // Casting a double outside the target's range is undefined, so the value is cut to the range
    // before the cast: 3000000000 becomes 2147483647, and -2.7 becomes -2 because trunc drops the
    // fraction toward zero.
    const double clamped = std::clamp(std::trunc(value), double(std::numeric_limits<std::int32_t>::min()),
                                      double(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(clamped);
}

framework::ICookieService* cookies() {
    return framework::ServiceLocator::cookieService();
}

// Null while no application is running; slideTo then places objects directly, and the code that
// removes tweens skips that step.
platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

std::string activeScreenId() {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    return navigator ? navigator->activeScreenID() : std::string();
}

std::shared_ptr<HeaderSmallButton> headerButton(const char* up, const char* down) {
    return std::make_shared<HeaderSmallButton>(MainAtlas::texture(up), MainAtlas::texture(down));
}

std::shared_ptr<platform::Image> atlasImage(const char* name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}

}  // namespace

// ---- construction and initialization ------------------------------------------------------------------

GameRoomScreen::GameRoomScreen() {
    setName(ScreenNames::GAME_ROOM);
    // The two stage handlers are registered under this as owner. They can fire many times in the
    // screen's life, as it joins and leaves the stage, while initialize builds the children.
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { addToStageHandler(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { removeFromStageHandler(); }, this);
    PokerCard::init();
    UserSeat::init();
    BetInZone::init();
    SeatTimer::init();
    _userPlayGameData = std::make_shared<UserPlayGameData>();
    // The gate asks on demand whether the deal timer is still running, so it reads the current
    // state and not the one at construction. The lambda keeps a bare this, which holds because the
    // gate is a member and goes with the screen.
    turnGate_ = std::make_unique<CardsShownGate>([this] { return dealTimer_.isActive(); });
}

// Cuts the ties that would outlive the screen: model watchers, bus and application listeners, and
// tweens. These hold a bare this or a child of the screen, so a new long-lived registration needs
// its counterpart here.
GameRoomScreen::~GameRoomScreen() {
    // Before any child goes: the panel listens to its siblings.
    if (calculatorPanel_) {
        calculatorPanel_->detach();
    }
    if (knockoutResult_) {
        knockoutResult_->forgetScreen();
    }
    model().clearWatchersOf(this);
    // The hand's watchers are registered under the address of _gameStartData and not under this,
    // so the call above does not reach them.
    model().clearWatchersOf(&_gameStartData);
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->removeEventListenersOf(this);
    }
    if (platform::Application* app = platform::Application::current()) {
        app->removeEventListenersOf(this);
    }
    if (platform::Juggler* j = juggler()) {
        // These are the objects that slideTo animates. A tween holds a shared pointer to its
        // target, so without this step the juggler would go on moving objects of a screen that is
        // gone.
        for (const auto& object :
             {static_cast<platform::DisplayObject*>(returnButton_.get()),
              static_cast<platform::DisplayObject*>(standUpButton_.get()),
              static_cast<platform::DisplayObject*>(switchButton_.get()),
              static_cast<platform::DisplayObject*>(addCashHolder_.get()),
              static_cast<platform::DisplayObject*>(chatButtonGroup_.get()),
              static_cast<platform::DisplayObject*>(calculatorButton_.get()),
              static_cast<platform::DisplayObject*>(lowerRightAct_.get()),
              static_cast<platform::DisplayObject*>(OperationManager::buttonContainer())}) {
            if (object) {
                j->removeTweens(object);
            }
        }
    }
}

// Forgets what is remembered across table visits: that the higher-table offer was made and which
// table rules were explained. Cleaning up a table leaves both alone, so they are not repeated on
// each new table.
void GameRoomScreen::resetRunState() {
    toHighLevelOffered_ = false;
    shownRules_.clear();
}

// The order matters. The tips need the header buttons as anchors, the manager layers are counted
// from the children added so far, the lower-right slot goes into AnimationManager's layer, and the
// table's height is taken from SeatManager's seat positions, so the last two steps come after the
// managers are initialized.
void GameRoomScreen::initialize() {
    buildBackground();
    buildTableGroup();
    buildHeader();
    registerNewerTips();
    loadDealerPhrases();
    buildSignalAndClock();
    buildCalculator();
    buildKnockoutTip();
    addTableAndManagerLayers();
    buildLowerRightSlot();
    buildChatButtons();
    buildLoadingOverlay();
    placePublicCardsAndTable();
    watchTableVisit();
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

// The background takes the touches of the table's empty area.
void GameRoomScreen::buildBackground() {
    gameBackground_ = std::make_shared<GameBackground>();
    gameBackground_->setTouchable(true);
    addChild(gameBackground_);
}

// The table group: shadow, table, dealer and room information; it joins the screen with the managers.
void GameRoomScreen::buildTableGroup() {
    tableGroup_ = std::make_shared<platform::Sprite>();
    tableGroup_->setName("tableGroup");
    tableShadow_ = atlasImage("room-table-shadow");
    tableShadow_->setWidth(scaled(kTableShadowWidth));
    tableShadow_->setHeight(scaled(kTableShadowHeight));
    tableShadow_->setY(scaled(kTableShadowY));
    tableShadow_->setTouchable(false);
    pokerTable_ = std::make_shared<PokerTable>();
    pokerTable_->setTouchable(false);
    // Centres the shadow under the table. Children are drawn in the order they are added, so the
    // shadow has to join the group before the table to lie beneath it.
    tableShadow_->setX((pokerTable_->tableWidth() - tableShadow_->width()) / 2);
    tableGroup_->addChild(tableShadow_);
    tableGroup_->addChild(pokerTable_);
    tableGroup_->setX((stageWidth() - pokerTable_->tableWidth()) / 2);
    dealer_ = std::make_shared<platform::Image>(DealerUtil::getDealerTexture(DealerUtil::deafaultId(), true));
    dealer_->setName("dealer");
    tableGroup_->addChild(dealer_);
    // Positions the dealer by the table's width and its own width, so both objects must exist
    // before this call.
    placeDealer(DealerUtil::deafaultId());
    buildRoomInfoLabel();
}

// The label starts hidden because its text depends on the table; resetRoomInfo fills and shows it
// after a login, and cleanUpGameRoom hides it again. It is as wide as kRoomInfoWidth with centred
// text, so centring the box centres the text whatever its length.
void GameRoomScreen::buildRoomInfoLabel() {
    roomInfoLabel_ = std::make_shared<platform::Label>();
    roomInfoLabel_->setName("roomInfo");
    auto format = std::make_shared<AnyTextFormat>(
        BitmapFontTextFormat{TextFormatManager::BITMAP_FONT_NAME, scaled(kRoomInfoSize),
                             TextFormatManager::LIGHT_TEXT_COLOR, "center"});
    TextFormatManager::instance().tryUseBitmapFont(*roomInfoLabel_, format);
    roomInfoLabel_->setWidth(scaled(kRoomInfoWidth));
    roomInfoLabel_->setX((pokerTable_->tableWidth() - scaled(kRoomInfoWidth)) / 2);
    roomInfoLabel_->setY(scaled(kRoomInfoY));
    roomInfoLabel_->setTouchable(false);
    roomInfoLabel_->setVisible(false);
    tableGroup_->addChild(roomInfoLabel_);
}

// The header: return, stand-up and switch-table buttons, and the add-chips button with its discount label.
void GameRoomScreen::buildHeader() {
    // The header's x positions are left to draw, since they depend on the buttons' validated
    // sizes. Stand-up and switch share one place there, and setStandUpButton decides which of them
    // shows.
    returnButton_ = headerButton("common-return-icon-up", "common-return-icon-down");
    returnButton_->setName("returnButton");
    standUpButton_ = headerButton("common-stand-up-icon-up", "common-stand-up-icon-down");
    standUpButton_->setName("standUpButton");
    switchButton_ = headerButton("common-switch-icon-up", "common-switch-icon-down");
    switchButton_->setName("switchButton");
    addChild(returnButton_);
    addChild(standUpButton_);
    addChild(switchButton_);
    addCashButton_ = std::make_shared<DynamicHitAreaButton>(atlasImage("add-cash-btn-up"),
                                                            atlasImage("add-cash-btn-down"));
    addCashButton_->setName("addCashButton");
    addCashButton_->setDefaultIcon(atlasImage("common-add-cash-icon-up"));
    addCashButton_->setDownIcon(atlasImage("common-add-cash-icon-down"));
    // The touch area is the skin's size plus 32 units each way, so it reaches past the picture.
    // Without a skin it is 32 units square.
    const platform::DisplayObject* skin = addCashButton_->normalSkin();
    addCashButton_->setMinTouchWidth((skin ? skin->width() : 0) + scaled(32));
    addCashButton_->setMinTouchHeight((skin ? skin->height() : 0) + scaled(32));
    // The button and its discount label move as one through this holder. Slides and layout
    // therefore work on addCashHolder_, while the trigger listener sits on addCashButton_.
    addCashHolder_ = std::make_shared<platform::Sprite>();
    addCashHolder_->setName("addCashHolder");
    addCashHolder_->setY(scaled(kHeaderY));
    addCashHolder_->addChild(addCashButton_);
    discountLabel_ = std::make_shared<DiscountLabel>(DiscountLabel::TYPE_SMALL);
    addCashHolder_->addChild(discountLabel_);
    addChild(addCashHolder_);
}

// The newbie tips of this screen whose anchors exist now; the calculator's comes with its button.
void GameRoomScreen::registerNewerTips() {
    // The dealer tip has no anchor object and gets a rectangle instead: 156 units wide, centred on
    // the stage, from the top edge down to 172. The other two follow their buttons, which is why
    // buildHeader has to come first.
    auto& tips = NewerTipManager::instance();
    tips.registerNewerTip(ScreenNames::GAME_ROOM, "changeDealer", "LEFT", nullptr,
                          platform::Rectangle{(stageWidth() - scaled(kDealerTipWidth)) / 2, 0,
                                              scaled(kDealerTipWidth), scaled(kDealerTipHeight)});
    tips.registerNewerTip(ScreenNames::GAME_ROOM, "switchRoom", "UP", switchButton_);
    tips.registerNewerTip(ScreenNames::GAME_ROOM, "buyChip", "UP", addCashButton_);
}

// A missing list becomes an empty one, and onShowDealerAction then shows no bubble.
void GameRoomScreen::loadDealerPhrases() {
    dealerPhrases_ = framework::Localization::getStringArray("ROOM.DEALER_SPEEK_ARRAY")
                         .value_or(std::vector<std::string>{});
}

// The network signal left of the top centre, the clock right of it.
void GameRoomScreen::buildSignalAndClock() {
    const double W = stageWidth();
    signalLabel_ = std::make_shared<SignalLabel>();
    // The label's own width is subtracted so that its right edge stays 60 units left of the
    // centre, however wide it is; the clock grows to the right from 52 units beyond the centre.
    signalLabel_->setX(W / 2 - scaled(60) - signalLabel_->width());
    signalLabel_->setY(scaled(10));
    addChild(signalLabel_);
    timeLabel_ = std::make_shared<TimeLabel>();
    timeLabel_->setX(W / 2 + scaled(52));
    timeLabel_->setY(scaled(8));
    addChild(timeLabel_);
}

// The calculator button at the lower left, with its panel and its newbie tip.
void GameRoomScreen::buildCalculator() {
    calculatorButton_ = std::make_shared<DynamicHitAreaButton>(atlasImage("calculator-btn-up"),
                                                               atlasImage("calculator-btn-down"));
    calculatorButton_->setName("calculatorButton");
    calculatorButton_->setY(stageHeight() - scaled(kCalculatorOffset));
    addChild(calculatorButton_);
    // The panel keeps hold of the button and the screen and listens to them, hence the detach at
    // the start of the destructor. It has to be built after the button it is given.
    calculatorPanel_ = std::make_shared<CalculatorPanel>(*calculatorButton_, *this);
    NewerTipManager::instance().registerNewerTip(ScreenNames::GAME_ROOM, "calculator", "LEFT",
                                                 calculatorButton_);
}

// The knockout banner, centred on the stage; added when a knockout table waits for its players.
void GameRoomScreen::buildKnockoutTip() {
    // Placed here but not added: redrawMatchStatus adds and removes it as the match's state
    // changes.
    knockoutTip_ = std::make_shared<KnockoutTip>();
    knockoutTip_->setX((stageWidth() - scaled(kKnockoutTipWidth)) / 2);
    knockoutTip_->setY((stageHeight() - scaled(kKnockoutTipHeight)) / 2);
}

// The table group, then the managers' layers at consecutive depths above everything built so far. The
// table picture reaches past the stage's edges on narrow stages, so the group lies right above the
// background: the header, the calculator button and the odds summary beside it stay on top of the table's
// rail.
void GameRoomScreen::addTableAndManagerLayers() {
    addChildAt(tableGroup_, getChildIndex(gameBackground_.get()) + 1);
    // The background, the table group and the header's buttons rarely change: they are kept as one picture
    // beneath the hand. The signal and the clock above them change on their own (the clock every minute)
    // and are drawn with the hand, so that they never make the whole picture be drawn again.
    setStaticLayers(addCashHolder_);
    // Counted after the table group has joined, since that raises the number. With 10 children the
    // public cards go to depth 10, the seats to 11 and so on up to the operations at 15; a later
    // number lies above an earlier one, so changing the order changes what covers what.
    const int n = numChildren();
    PublicCardManager::initialize(*this, n);
    SeatManager::initialize(*this, n + 1);
    DealCardManager::initialize(*this, n + 2);
    ChipManager::initialize(*this, n + 3);
    AnimationManager::initialize(*this, n + 4);
    OperationManager::initialize(*this, n + 5);
}

// The lower-right slot in the effect layer, and its candidates: the treasure box and the lotto button (with
// the lotto's details popup, kept for the run).
void GameRoomScreen::buildLowerRightSlot() {
    lowerRightAct_ = std::make_shared<platform::Sprite>();
    lowerRightAct_->setName("lowerRightAct");
    // The slot has no content yet and so no size of its own; the two fixed size constants stand in
    // for it to keep its right and bottom edges in place. setLowerRightAct picks the content after
    // a login.
    lowerRightAct_->setX(stageWidth() - scaled(kLowerRightRight + LOWER_RIGHT_ACT_WIDTH));
    lowerRightAct_->setY(stageHeight() - scaled(kLowerRightBottom + LOWER_RIGHT_ACT_HEIGHT));
    AnimationManager::addChild(lowerRightAct_);
    treasureBox_ = std::make_shared<TreasureBox>();
    superLottoIcon_ = std::make_shared<SuperLottoIcon>(*this);
    superLotto_ = std::make_shared<SuperLotto>();
}

void GameRoomScreen::buildChatButtons() {
    chatButtonGroup_ = std::make_shared<ChatButtonGroup>(*this);
    chatButtonGroup_->setY(stageHeight() - scaled(kBottomBarOffset));
    addChild(chatButtonGroup_);
}

// The loading overlay, on top and entering at once.
void GameRoomScreen::buildLoadingOverlay() {
    // Stays until roomLoginSuccHandler removes it. The same object is added again, with its
    // entering or leaving state, whenever a table is left or switched.
    labelLoading_ = std::make_shared<LabelLoading>(true);
    labelLoading_->enterRoom();
    addChild(labelLoading_);
}

// The public cards' place, and the table group's height below the top seats.
void GameRoomScreen::placePublicCardsAndTable() {
    PublicCardManager::setContainerPosition();
    const auto& seats = SeatManager::seatPositionV();
    // The table hangs a fixed distance below the first seat position. With no seat positions it is
    // measured from the stage's top instead.
    tableGroup_->setY((seats.empty() ? 0 : seats[0].y) + scaled(kTableGroupBelowSeats));
}

// The flag of the table login and what stays for the screen's life: the watchers of the login records, the
// passive leave and the table link's close, and the back key.
void GameRoomScreen::watchTableVisit() {
    // Cleared before the watchers are set up, so that a flag from an earlier visit does not make
    // addToStageHandler take the player for logged in.
    model().setData(ModelKeys::USER_LOGINED_ROOM, false);
    framework::watchRecord<RequestLoginData>(model(), ModelKeys::ROOM_REQUEST_LOGIN_DATA, this,
                                             &GameRoomScreen::onRequestLoginData, true,
                                             framework::OnNone::PassNull);
    framework::watchRecord<LoginSuccData>(model(), ModelKeys::ROOM_LOGIN_SUCC_DATA, this,
                                          &GameRoomScreen::roomLoginSuccHandler, true);
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->addEventListener(UIEventNames::ROOM_PASSIVE_LEAVE_ROOM,
                              {this, &GameRoomScreen::passiveLeaveRoom});
        // The close ends a pending leave or switch; without one it is a lost link.
        bus->addEventListener(UIEventNames::ROOM_SOCKET_CLOSE, {this, &GameRoomScreen::onRoomSocketClose});
    }
    if (platform::Application* app = platform::Application::current()) {
        app->addEventListener(
            platform::Event::KEY_DOWN,
            [this](platform::Event& e) {
                // The pointer form of any_cast gives null for data of another type, so such an
                // event is ignored. The back key works only from a login until the screen leaves
                // the stage or the table is left passively, because backKeyActive_ is set and
                // cleared at those points.
                const auto* key = std::any_cast<platform::KeyEventData>(&e.data());
                if (key && key->key == platform::KeyCode::Back && backKeyActive_ && stage()) {
                    onBackKey();
                }
            },
            this);
    }
}

// ---- stage phases ---------------------------------------------------------------------------------------

void GameRoomScreen::addToStageHandler() {
    onStage_ = true;
    if (!model().getData(ModelKeys::USER_LOGINED_ROOM).asFlag()) {
        labelLoading_->enterRoom();
        if (!contains(labelLoading_.get())) {
            addChild(labelLoading_);
        }
        hideOperationButton();
    }
    model().setData(ModelKeys::USER_IN_ROOM, true);
    // Button listeners live only while the screen is on the stage; removeFromStageHandler takes
    // them off again.
    hookStageListeners();
}

void GameRoomScreen::removeFromStageHandler() {
    onStage_ = false;
    if (labelLoading_ && contains(labelLoading_.get())) {
        removeChild(labelLoading_.get());
    }
    backKeyActive_ = false;
    unhookStageListeners();
}

// Unhooks first, so that calling it twice in a row does not make a button fire twice. The listener
// ids are collected in one list for unhookStageListeners; a listener added here without its id
// would stay behind after the screen leaves the stage.
void GameRoomScreen::hookStageListeners() {
    unhookStageListeners();
    stageListeners_.push_back(returnButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { returnButtonTriggeredHandler(); }, this));
    stageListeners_.push_back(standUpButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { standUpButtonTriggeredHandler(); }, this));
    stageListeners_.push_back(switchButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { switchButtonTriggeredHandler(); }, this));
    stageListeners_.push_back(addCashButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { addCashButtonTriggeredHandler(); }, this));
    stageListeners_.push_back(dealer_->addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            if (auto* touch = dynamic_cast<platform::TouchEvent*>(&e)) {
                onDealerTouch(*touch);
            }
        },
        this));
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->addEventListener(UIEventNames::SHOW_DEALER_ACTION, {this, &GameRoomScreen::onShowDealerAction});
        bus->addEventListener(UIEventNames::CONFIRM_DEALER_INFO,
                              {this, &GameRoomScreen::onConfirmDealerInfo});
    }
    OperationManager::addEvents();
    calculatorPanel_->addListener();
}

void GameRoomScreen::unhookStageListeners() {
    // The buttons are built by initialize, so a screen that was never initialized has nothing to
    // unhook here.
    if (returnButton_) {
        for (platform::DisplayObject* object : {static_cast<platform::DisplayObject*>(returnButton_.get()),
                                                static_cast<platform::DisplayObject*>(standUpButton_.get()),
                                                static_cast<platform::DisplayObject*>(switchButton_.get()),
                                                static_cast<platform::DisplayObject*>(addCashButton_.get()),
                                                static_cast<platform::DisplayObject*>(dealer_.get())}) {
            // The list does not say which object issued an id, so each id is tried on each of the
            // five objects. This relies on ids not repeating between objects.
            for (const platform::ListenerId id : stageListeners_) {
                object->removeEventListener(id);
            }
        }
    }
    stageListeners_.clear();
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->removeEventListener(UIEventNames::SHOW_DEALER_ACTION,
                                 {this, &GameRoomScreen::onShowDealerAction});
        bus->removeEventListener(UIEventNames::CONFIRM_DEALER_INFO,
                                 {this, &GameRoomScreen::onConfirmDealerInfo});
    }
    // The dealer menu's stage listener is registered under the address of stageListening_, so it
    // has to be removed by that owner. Clearing the flag afterwards lets the next opening of the
    // menu register it again.
    if (stageListening_ && stage()) {
        stage()->removeEventListenersOf(&stageListening_);
    }
    stageListening_ = false;
    // The panel exists once initialize has got that far, so it also serves as the guard for
    // OperationManager's events. Both removals mirror the last two calls of hookStageListeners.
    if (calculatorPanel_) {
        OperationManager::removeEvents();
        calculatorPanel_->removeListener();
    }
}

// Moves an object to y over one second, slowing toward the end. The tween takes a shared pointer
// from the object, so the object must be owned by one; without a juggler it jumps to y at once.
void GameRoomScreen::slideTo(platform::DisplayObject& object, double y) {
    platform::Juggler* j = juggler();
    if (!j) {
        object.setY(y);
        return;
    }
    // A slide still running would go on writing y against the new one, so it is dropped first.
    j->removeTweens(&object);
    auto tween = std::make_shared<platform::Tween>(object.shared_from_this(), kShowSeconds, "easeOut");
    tween->animate("y", y);
    j->add(tween);
}

// Brings in the controls after a login. Header parts slide down from above the stage and the lower
// parts slide up from below it, from wherever hideOperationButton or an unfinished slide left
// them. OperationManager's bar is skipped when there is none.
void GameRoomScreen::showOperationButton() {
    const double H = stageHeight();
    for (platform::DisplayObject* header : {static_cast<platform::DisplayObject*>(returnButton_.get()),
                                            static_cast<platform::DisplayObject*>(standUpButton_.get()),
                                            static_cast<platform::DisplayObject*>(switchButton_.get()),
                                            static_cast<platform::DisplayObject*>(addCashHolder_.get())}) {
        slideTo(*header, scaled(kHeaderY));
    }
    if (platform::Sprite* bar = OperationManager::buttonContainer()) {
        slideTo(*bar, H - scaled(kBottomBarOffset));
    }
    slideTo(*chatButtonGroup_, H - scaled(kBottomBarOffset));
    slideTo(*calculatorButton_, H - scaled(kCalculatorOffset));
    lowerRightAct_->setVisible(true);
    slideTo(*lowerRightAct_, H - scaled(kLowerRightBottom + LOWER_RIGHT_ACT_HEIGHT));
}

// Unlike the showing, this happens at once, without a slide. Lower objects get y = H, which puts
// their top on the stage's bottom edge.
void GameRoomScreen::hideOperationButton() {
    const double H = stageHeight();
    platform::Juggler* j = juggler();
    std::vector<platform::DisplayObject*> top = {returnButton_.get(), standUpButton_.get(),
                                                 switchButton_.get(), addCashHolder_.get()};
    std::vector<platform::DisplayObject*> bottom = {chatButtonGroup_.get(), calculatorButton_.get(),
                                                    lowerRightAct_.get()};
    if (platform::Sprite* bar = OperationManager::buttonContainer()) {
        bottom.push_back(bar);
    }
    for (auto* object : top) {
        // Without this a slide begun by showOperationButton would pull the object back into view
        // after it was moved away.
        if (j) {
            j->removeTweens(object);
        }
        object->setY(scaled(kHeaderHiddenY));
    }
    for (auto* object : bottom) {
        if (j) {
            j->removeTweens(object);
        }
        object->setY(H);
    }
    lowerRightAct_->setVisible(false);
    superLottoIcon_->setChecked(false, false);
}

// ---- drawing ------------------------------------------------------------------------------------------

void GameRoomScreen::draw() {
    const double W = stageWidth();
    // Only x is set here; y belongs to slideTo and hideOperationButton, and setting it here would
    // break a running slide.
    if (isInvalid(INVALIDATION_FLAG_LAYOUT)) {
        // Measured before they are placed by their sizes.
        returnButton_->validate();
        addCashButton_->validate();
        returnButton_->setX(scaled(8));
        const double besideReturn = returnButton_->x() + returnButton_->width() + scaled(24);
        // Both buttons get the same x on purpose, as setStandUpButton never shows the two together
        // once a login record is present.
        standUpButton_->setX(besideReturn);
        switchButton_->setX(besideReturn);
        addCashHolder_->setX(W - addCashButton_->width() - scaled(8));
        // Centres the label on the left edge of the add-chips button, since x is counted from the
        // holder.
        discountLabel_->setX(-discountLabel_->width() / 2);
        chatButtonGroup_->setX(scaled(8));
        calculatorButton_->setX(scaled(8));
    }
    // Handles text changes in the table group. The labels are validated first so that their sizes
    // and glyphs are final before the group is flattened into one picture.
    if (isInvalid(INVALIDATION_FLAG_STYLES)) {
        roomInfoLabel_->validate();
        if (newerTipLabel_) {
            newerTipLabel_->validate();
            // Centres the tip in a band of 40 units that starts at 236. At scale 1 a label 24 high
            // lands at 236 + (40 - 24) / 2 = 244.
            newerTipLabel_->setY(scaled(kNewerTipY) + (scaled(kNewerTipLine) - newerTipLabel_->height()) / 2);
        }
        // The flattening runs later, when the group may be gone, so the task holds it weakly and
        // does nothing once it has expired.
        std::weak_ptr<platform::DisplayObject> group = tableGroup_;
        framework::TaskExecutor::instance().callLater(
            framework::FrameCallback(this,
                                     [group] {
                                         if (auto g = group.lock()) {
                                             std::static_pointer_cast<platform::Sprite>(g)->flatten();
                                         }
                                     }),
            1);
    }
    if (isInvalid(INVALIDATION_FLAG_MATCH_STATUS)) {
        redrawMatchStatus();
    }
}

// Works out the stand-up button and the knockout banner anew from the current seats and match
// state, so code that changes either only has to raise the flag. A match that has not started
// hides the stand-up button even for a seated player.
void GameRoomScreen::redrawMatchStatus() {
    const bool matchWaiting = isMatch() && !_isMatchStart;
    setStandUpButton(SeatManager::selfInSeat && !matchWaiting);
    const bool showBanner = _loginSuccData && _loginSuccData->roomType == LoginSuccData::ROOM_TYPE_KNOCKOUT &&
                            !_isMatchStart && model().getData(ModelKeys::USER_LOGINED_ROOM).asFlag();
    if (showBanner) {
        if (!contains(knockoutTip_.get())) {
            addChild(knockoutTip_);
        }
        // The banner shows how many players are still missing: with 9 seats and 6 taken it says 3.
        // The count is held at 0 in case more seats are reported taken than the record allows.
        const int taken = static_cast<int>(SeatManager::sitDownSeatV().size());
        knockoutTip_->setData(std::max(0, _loginSuccData->maxSeatCount - taken));
        knockoutTip_->validate();
    } else {
        knockoutTip_->remove();
    }
}

// Shows either stand-up or switch in their shared place. A match never offers the switch, so at a
// match with visible false both are hidden. Before the first login the room type is unknown and
// the switch button is left as it is.
void GameRoomScreen::setStandUpButton(bool visible) {
    if (!standUpButton_) {
        return;
    }
    standUpButton_->setVisible(visible);
    if (_loginSuccData) {
        switchButton_->setVisible(!isMatch() && !visible);
    }
}

// ---- public members -------------------------------------------------------------------------------------

platform::DisplayObject* GameRoomScreen::gameBackground() const {
    return gameBackground_.get();
}

// Adds the bets still lying in front of the seats to the pots already gathered. With 300 in the
// pots and bets of 50 and 100 it gives 450. Empty seats have no seat data and add nothing.
double GameRoomScreen::getTotalChipsInTable() const {
    double total = _totalPrizePoolChips;
    for (const auto& seat : SeatManager::userSeatV()) {
        if (seat && seat->seatData()) {
            total += seat->seatData()->betInChips;
        }
    }
    return total;
}

// A login sets both counters to the record's round count, so this is true right after one. It
// turns false when the two counters drift apart.
bool GameRoomScreen::handledGameOver() const {
    return _currentRoundCount == _tempRoundCount;
}

// Compares what was won with what was staked in the hand: getting back exactly the stake is no
// win, and neither is the state after a reset, where both are 0.
bool GameRoomScreen::selfTrueWin() const {
    return _totalWinChips > _totalBetChips;
}

void GameRoomScreen::invalidSelfTrueWin() {
    _totalWinChips = 0;
    _totalBetChips = 0;
}

// Gives the requested id for a normal table and the login record's id for a match or when no
// request is known; without a login record the latter two give 0.
int GameRoomScreen::shownTableId() const {
    // A knockout match logs in with table 0 and plays at the table its server picks, which the table-id
    // message names.
    if (isMatch() || !_requestLoginData) {
        return _loginSuccData ? _loginSuccData->tableId : 0;
    }
    return _requestLoginData->tid;
}

// False until the first login record arrives, so code that runs earlier treats the table as a
// normal one.
bool GameRoomScreen::isMatch() const {
    return _loginSuccData && LoginSuccData::isMatch(_loginSuccData->roomType);
}

bool GameRoomScreen::labelLoadingShown() const {
    return labelLoading_ && contains(labelLoading_.get());
}

DynamicHitAreaButton* GameRoomScreen::returnButton() const {
    return returnButton_.get();
}

DynamicHitAreaButton* GameRoomScreen::standUpButton() const {
    return standUpButton_.get();
}

DynamicHitAreaButton* GameRoomScreen::switchButton() const {
    return switchButton_.get();
}

DynamicHitAreaButton* GameRoomScreen::addCashButton() const {
    return addCashButton_.get();
}

DynamicHitAreaButton* GameRoomScreen::calculatorButton() const {
    return calculatorButton_.get();
}

// ---- table login ----------------------------------------------------------------------------------------

void GameRoomScreen::onRequestLoginData(const std::shared_ptr<RequestLoginData>& record) {
    // Stored as it comes, null included, so the code that uses _requestLoginData tests it first
    // and falls back to defaults.
    _requestLoginData = record;
}

void GameRoomScreen::roomLoginSuccHandler(const std::shared_ptr<LoginSuccData>& record) {
    if (!record) {
        return;
    }
    // The table is ours.
    if (contains(labelLoading_.get())) {
        removeChild(labelLoading_.get());
    }
    showOperationButton();
    model().setData(ModelKeys::USER_LOGINED_ROOM, true);
    // A login may be handled while the screen is off the stage; the back key then stays off.
    backKeyActive_ = onStage_;
    // Must be set before the calls below: setStandUpButton, resetRoomInfo, isMatch and
    // checkRoomRule all read the stored record and not the parameter.
    _loginSuccData = record;
    // A game start seen before this login belongs to another table or to a hand we missed the start of:
    // a small blind that follows deals nothing.
    _gameStartData = nullptr;
    _currentRoundCount = record->roundCount;
    _tempRoundCount = record->roundCount;
    setStandUpButton(false);

    // The default buy-in: none below the table's minimum; else all of a balance below half the maximum,
    // or half the maximum, but never less than the minimum (a table whose half maximum is below it).
    const double money = userMoney();
    double buyIn = 0;
    // With limits of 1000 and 10000, a balance of 3000 is taken whole, 20000 gives 5000, and 800
    // gives none. With limits of 1000 and 1500, a balance of 5000 gives 750 at first, which the
    // last line raises to 1000.
    if (money >= record->minBuyIn) {
        buyIn = money < record->maxBuyIn * 0.5 ? money : record->maxBuyIn * 0.5;
        buyIn = std::max(buyIn, record->minBuyIn);
    }
    // With no affordable buy-in the previous selfBuyInChips is left as it stands.
    if (buyIn > 0) {
        SeatManager::selfBuyInChips = buyIn;
    }

    resetRoomInfo();
    // Binding releases the earlier watchers first, so logging in again, as a table switch does,
    // does not leave two sets that play each record twice.
    bindWatchData();
    // The seats take the record before selfSeatId and selfInGame are read below; the sit-down
    // buttons, the action bar and the players' placing all depend on them.
    SeatManager::handleLoginSucc(*record);
    if (isMatch() || SeatManager::selfSeatId >= 0) {
        SeatManager::hideAllSitDownButton();
    } else {
        SeatManager::showAllSitDownButton();
    }
    // A card of 0 marks a place not dealt yet. It is still stored, so that cards of an earlier
    // table don't stay in the array, but it is not shown. The array has to be filled before
    // placeLoginPlayers works out the hand's type from it.
    for (int i = 0; i < PublicCardManager::CARD_COUNT; ++i) {
        const int card = record->publicCards[static_cast<std::size_t>(i)];
        _publicCardArr[static_cast<std::size_t>(i)] = card;
        if (card != 0) {
            PublicCardManager::showPublicCard(i, static_cast<std::uint16_t>(card));
        }
    }
    setUpActionBar(*record);
    // Counted anew from the record's pots, so a second login does not add to an old sum. A record
    // without pots leaves the total at 0.
    _totalPrizePoolChips = 0;
    if (record->chipsPots) {
        const int count = static_cast<int>(record->chipsPots->size());
        for (int i = 0; i < count; ++i) {
            const double amount = (*record->chipsPots)[static_cast<std::size_t>(i)];
            ChipManager::modifyPot(i, amount);
            ChipManager::refreshPot(i, amount);
            _totalPrizePoolChips += amount;
        }
    }
    placeLoginPlayers(*record);
    offerSeating(*record);
    // The played and won counts cover one table visit; dispatchLeaveRoomScreen puts them into the
    // visit summary.
    _userPlayGameCounts = 0;
    _userPlayGameWinCounts = 0;
    invalidate(INVALIDATION_FLAG_MATCH_STATUS);
    checkRoomRule();
    setLowerRightAct();
}

// Puts the buttons in the state they would have had if the player had watched the hand from the
// start. A player without a seat or outside the hand gets the disabled state, as does everyone
// when no seat is to act, which a negative betInSeatId says.
void GameRoomScreen::setUpActionBar(const LoginSuccData& record) {
    OperationManager::handleLoginSucc(record);
    UserSeat* self = SeatManager::getSelfSeat();
    if (!self || !SeatManager::selfInGame) {
        OperationManager::showDisabledCase();
        return;
    }
    const double seatChips = self->seatData() ? self->seatData()->seatChips : 0;
    if (record.betInSeatId == SeatManager::selfSeatId) {
        // The player is to act. With 500 chips at the seat, nothing to call gives case 1, a call
        // of 200 gives case 3, and a call of 500 or more gives case 2, since no chips would be
        // left after it.
        if (record.callNeedChips == 0) {
            OperationManager::showEnabledCase1();
        } else if (seatChips > record.callNeedChips) {
            OperationManager::showEnabledCase3();
        } else {
            OperationManager::showEnabledCase2();
        }
    } else if (record.betInSeatId >= 0) {
        // Someone else is to act. A player in the hand with no chips left has nothing more to
        // decide, so the all-in flag is restored too, as the moment it was set was missed.
        if (seatChips == 0) {
            _selfAllIn = true;
            OperationManager::showDisabledCase();
        } else {
            OperationManager::showEnabledCase4();
        }
    } else {
        OperationManager::showDisabledCase();
    }
}

// Rebuilds bets and cards from the record for a hand already running. It relies on the public
// cards stored by the caller and on the seats that SeatManager has just set up.
void GameRoomScreen::placeLoginPlayers(const LoginSuccData& record) {
    if (!record.playerList) {
        return;
    }
    for (const auto& player : *record.playerList) {
        if (!player) {
            continue;
        }
        UserSeat* seat = SeatManager::getUserSeat(player->seatId);
        // A seat id that matches no seat is logged and skipped, so one bad entry does not stop the
        // others from being placed.
        if (!seat) {
            log().error("login record names a seat outside the table:", player->seatId);
            continue;
        }
        if (player->betInChips > 0) {
            ChipManager::modifyBet(seat->positionId(), player->betInChips);
            ChipManager::refreshBet(player->seatId, player->betInChips);
        }
        if (player->seatId == SeatManager::selfSeatId) {
            OperationManager::myBetInChips = player->betInChips;
            // Own cards are taken only when the record flags them and brings at least two;
            // otherwise _handCardArr keeps what it had.
            if (record.handCardFlag && record.handCard && record.handCard->size() >= 2) {
                _handCardArr = {(*record.handCard)[0], (*record.handCard)[1]};
                const auto& hand = seat->handCard();
                hand->setHandCard(static_cast<std::uint16_t>(_handCardArr[0]),
                                  static_cast<std::uint16_t>(_handCardArr[1]));
                hand->visibleHandCard();
                hand->setVisible(true);
                if (SeatManager::selfInGame) {
                    raise(CommandEventNames::USER_CALCULATE_POKER,
                          Value::list({_handCardArr[0], _handCardArr[1]}));
                    // The first public card stands for the whole flop: before it is dealt there is
                    // no combination to name, only the two hand cards.
                    if (_publicCardArr[0] != 0) {
                        CalculateCardType::Cards cards{};
                        for (std::size_t i = 0; i < cards.size() && i < _publicCardArr.size(); ++i) {
                            cards[i] = static_cast<std::uint16_t>(_publicCardArr[i]);
                        }
                        const int type = CalculateCardType::calculateType(
                            static_cast<std::uint16_t>(_handCardArr[0]),
                            static_cast<std::uint16_t>(_handCardArr[1]), cards);
                        const auto names = framework::Localization::getStringArray("ROOM.CARD_TYPE");
                        // The name list runs opposite to the type numbers: type 11 is entry 0 and
                        // type 1 is entry 10. A type that falls outside the list leaves the label
                        // unchanged.
                        const int entry = 11 - type;
                        if (names && entry >= 0 && entry < static_cast<int>(names->size())) {
                            SeatManager::setCurrentCardType((*names)[static_cast<std::size_t>(entry)]);
                        }
                    }
                } else {
                    // The player holds cards in the record but is not in the hand, so the hand and
                    // its single cards, made visible above, are hidden again. The values stay set.
                    hand->setVisible(false);
                    for (const auto& card : hand->handCardV()) {
                        card->setVisible(false);
                    }
                }
            }
            if (!SeatManager::selfInGame) {
                SeatManager::showWaitNotice();
            }
        } else if (player->operationStatus != TableUserData::SEAT_WAIT &&
                   player->operationStatus != TableUserData::SEAT_FLOD && record.gameStatus != 0) {
            DealCardManager::showDealCard(seat->positionId());
        }
    }
    // A second pass, because the list may name other players before the own seat; myBetInChips has
    // to be known before the bets are passed on. It is skipped when the player has no bet.
    if (OperationManager::myBetInChips != 0) {
        for (const auto& player : *record.playerList) {
            if (player) {
                OperationManager::setCurrentMaxBetInChips(player->betInChips);
            }
        }
    }
}

// Chooses how the player gets a seat. Auto-sit counts as on when the setting was never stored or
// there is no cookie service. A free seat leads to sitting down by itself or, for someone unseated
// at a normal table with auto-sit off, to the quick sit-down button.
void GameRoomScreen::offerSeating(const LoginSuccData& record) {
    const bool playNowAsked = _requestLoginData && _requestLoginData->playNow;
    auto* cookie = cookies();
    const bool autoSit = cookie ? cookie->readBoolean(CookieKeys::AUTO_SIT_DOWN, true) : true;
    const bool seatFree = SeatManager::getEmptySeatId() != -1;
    const bool seated = SeatManager::selfSeatId >= 0;
    if ((playNowAsked || autoSit) && seatFree) {
        // The delay lets the table appear first. cleanUpGameRoom cancels this timer, so leaving in
        // the meantime does not seat the player.
        after(autoSitTimer_, AUTO_SIT_DOWN_DELAY_MS, [this] { autoSitDown(); });
    } else if (!playNowAsked && !autoSit && seatFree && !seated && !isMatch()) {
        OperationManager::showQuickSitdownBtn(record.minBuyIn, record.maxBuyIn);
    } else if (!seatFree && !seated && !isMatch()) {
        OperationManager::showRoomTip();
    }
    // Asked in addition to the tip above and in matches too: at a full table the player either
    // moves to another table or stays and watches.
    if (!seatFree && !seated) {
        openDialog(
            "ROOM.ROOM_QUICK_CHANGE_TABLE_DESC", "ROOM.ROOM_QUICK_CHANGE_TABLE",
            "ROOM.ROOM_CONTINUE_TO_WATCH",
            [this](const std::string& result) {
                if (result == DialogCallback::CONFIRM) {
                    switchRoom([this] { playNowEnterRoom(); });
                }
            },
            true);
    }
}

void GameRoomScreen::autoSitDown() {
    SeatManager::playNowSitDown();
}

// Fills the texts inside the table group. The group is unflattened first because a flattened group
// is a fixed picture in which the change would not show; the styles flag at the end has draw
// flatten it again.
void GameRoomScreen::resetRoomInfo() {
    if (!_loginSuccData) {
        return;
    }
    const LoginSuccData& record = *_loginSuccData;
    tableGroup_->unflatten();
    roomInfoLabel_->setVisible(true);
    const double small = record.smallBlind;
    if (record.roomType == LoginSuccData::ROOM_TYPE_NORMAL) {
        // The big blind is taken as twice the small one, so a small blind of 50 shows as 50 and
        // 100. Matches show the ranking in place of the table id.
        roomInfoLabel_->setText(
            textOf("ROOM.ROOM_INFO", {shownTableId(), Formatter::formatBigNumber(small, true),
                                      Formatter::formatBigNumber(small * 2, true)}));
    } else {
        roomInfoLabel_->setText(
            textOf("ROOM.ROOM_INFO_MATCH", {Formatter::formatBigNumber(small, true),
                                            Formatter::formatBigNumber(small * 2, true), _userRanking}));
    }
    if (record.tableLevel == LoginSuccData::ROOM_LEVEL_NEWER && !isMatch()) {
        // The label is built at the first beginner table and then kept: cleanUpGameRoom only takes
        // it out of the group, and the next beginner table adds the same object again.
        if (!newerTipLabel_) {
            newerTipLabel_ = std::make_shared<platform::Label>();
            newerTipLabel_->setName("newerTipLabel");
            auto format = std::make_shared<AnyTextFormat>(TextFieldFormat{});
            auto& field = std::get<TextFieldFormat>(*format);
            field.font = TextFormatManager::instance().fontNames;
            field.size = scaled(kNewerTipSize);
            field.color = TextFormatManager::LIGHT_TEXT_COLOR;
            field.align = "center";
            TextFormatManager::instance().tryUseTextField(*newerTipLabel_, format);
            newerTipLabel_->setWordWrap(true);
            newerTipLabel_->setWidth(scaled(kRoomInfoWidth));
            newerTipLabel_->setTouchable(false);
            std::string caption;
            // The caption comes from the first page entry of the help text; without that resource
            // the tip stays empty.
            if (const auto help = framework::Localization::getXml("SETTING.HELP_CONTENT")) {
                caption = help->xml().child("page").child("caption").text().get();
            }
            newerTipLabel_->setText(caption);
        }
        newerTipLabel_->setX(roomInfoLabel_->x());
        tableGroup_->addChild(newerTipLabel_);
    }
    OperationManager::setRoomInfoLabel(shownTableId(), small);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void GameRoomScreen::checkRoomRule() {
    if (!_loginSuccData || _loginSuccData->roomType != LoginSuccData::ROOM_TYPE_NORMAL) {
        return;
    }
    if (_loginSuccData->tableFlag != kRuleFlagDabi1 && _loginSuccData->tableFlag != kRuleFlagDabi2) {
        return;
    }
    // insert reports false for an entry already present, so this one step both tests and marks the
    // rule, and it is explained once until resetRunState clears the set.
    if (!shownRules_.insert(kRuleDabi).second) {
        return;
    }
    if (framework::Localization::hasText("ROOM.ROOM_RULE_DA_BI")) {
        // The text names ten small blinds: a small blind of 50 gives 500.
        openDialog("ROOM.ROOM_RULE_DA_BI", "COMMON.CONFIRM", "", nullptr, false,
                   {Formatter::formatBigNumber(_loginSuccData->smallBlind * 10)});
    }
}

// The slot holds one thing at a time, so it is emptied first. The lotto is asked before the
// treasure box and wins if both are enabled; if neither is, the slot stays empty.
void GameRoomScreen::setLowerRightAct() {
    AnimationManager::addChild(lowerRightAct_);
    lowerRightAct_->removeChildren();
    if (!_loginSuccData) {
        return;
    }
    if (SuperLotto::checkEnabled(*_loginSuccData)) {
        lowerRightAct_->addChild(superLottoIcon_);
    } else if (TreasureBox::checkEnabled(*_loginSuccData)) {
        lowerRightAct_->addChild(treasureBox_);
    }
}

void GameRoomScreen::bindWatchData() {
    releaseWatchData();
    // The hand's side records go straight to the seat ring; they are watched by a separate owner so that
    // the clean-up releases exactly these.
    const void* owner = &_gameStartData;
    bindHandWatchData(owner);
    auto& m = model();
    // T is deduced from the SeatManager function passed in, so the model entry under key has to
    // hold that same record type. The friend record is a plain value and is watched directly
    // instead.
    const auto seatRing = [&]<typename T>(const char* key, void (*play)(const T&)) {
        framework::watchRecord<T>(
            m, key, owner, [play](const std::shared_ptr<T>& d) { play(*d); }, false);
    };
    seatRing(ModelKeys::ROOM_EXPRESSION_DATA, &SeatManager::playExpression);
    seatRing(ModelKeys::ROOM_SEND_GIFT_DATA, &SeatManager::sendGift);
    seatRing(ModelKeys::ROOM_HDDJ_DATA, &SeatManager::startHddj);
    m.watchData(ModelKeys::ROOM_ADD_FRIEND_DATA,
                {owner, [](const Value& v) { SeatManager::startAddFriend(v); }}, false);
    seatRing(ModelKeys::ROOM_SEND_CHIPS_DATA, &SeatManager::startSendChip);
    seatRing(ModelKeys::ROOM_CHAT_DATA, &SeatManager::chatBubble);
}

void GameRoomScreen::releaseWatchData() {
    model().clearWatchersOf(&_gameStartData);
}

// ---- refresh and clean-up -------------------------------------------------------------------------------

void GameRoomScreen::resetHandState() {
    _handCardArr = {0, 0};
    _publicCardArr = {};
    _publicCardIndexArr = {};
    _currentDealPublicCard = -1;
    _allAllIn = false;
    _selfAllIn = false;
    _lastRaiseSeatId = -1;
    _canShowSelfHandCard = false;
    _totalPrizePoolChips = 0;
    _totalBetChips = 0;
    _totalWinChips = 0;
}

// Clears the table between hands while the visit goes on, so seats and login stay in force.
// cleanUpGameRoom uses it as its middle part.
void GameRoomScreen::refreshGameRoom() {
    resetHandState();
    raise(UIEventNames::ROOM_CLEAR_CALCULATOR);
    model().setData(ModelKeys::LOTTO_IS_CURRENT_BUY, false);
    // The delayed steps of the old hand are stopped before the managers are refreshed; otherwise
    // one could still run and move chips or cards on a table that is already cleared.
    splitTimer_.cancel();
    gatherTimer_.cancel();
    allInTimer_.cancel();
    dealTimer_.cancel();
    turnGate_->cancel();
    PublicCardManager::refresh();
    SeatManager::refresh();
    ChipManager::refresh();
    DealCardManager::refresh();
    AnimationManager::refresh();
    OperationManager::refresh();
    _gameRefresh = true;
}

// Ends the visit and leaves the screen as it was before a login. _loginSuccData is deliberately
// still there afterwards, as dispatchLeaveRoomScreen needs it for the visit summary.
void GameRoomScreen::cleanUpGameRoom() {
    // Goes first so that a record arriving during the clean-up does not put anything back on the
    // table.
    releaseWatchData();
    releaseBlindStep();
    autoSitTimer_.cancel();
    highLevelTimer_.cancel();
    splitTimer_.cancel();
    refreshTimer_.cancel();
    gatherTimer_.cancel();
    refreshGameRoom();
    // Comes before the managers' cleanUp, as it takes the action bar from OperationManager in
    // order to move it away.
    hideOperationButton();
    PublicCardManager::cleanUp();
    SeatManager::cleanUp();
    ChipManager::cleanUp();
    DealCardManager::cleanUp();
    AnimationManager::cleanUp();
    OperationManager::cleanUp();
    SoundManager::cleanUp();
    bubbleTimer_.cancel();
    roomInfoLabel_->setVisible(false);
    if (newerTipLabel_ && newerTipLabel_->parent()) {
        newerTipLabel_->parent()->removeChild(newerTipLabel_.get());
    }
    // Flattened only after the labels are hidden or taken out, or the kept picture would still
    // show the old table's texts.
    tableGroup_->flatten();
    knockoutTip_->remove();
    resetKnockoutState();
    // refreshGameRoom above has set this to true; after a departure it must not stay so.
    _gameRefresh = false;
}

// ---- leaving ----------------------------------------------------------------------------------------------

void GameRoomScreen::returnButtonTriggeredHandler() {
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_RETURN);
    returnFlow();
}

void GameRoomScreen::onBackKey() {
    // One thing a press, the top-most first; the return flow only over a bare table.
    if (!closeTopmost()) {
        returnFlow();
    }
}

// Tries the open things from the top down and stops at the first one it closes. The result tells
// onBackKey whether the press was used up; the final call reports whether a raise panel was there
// to close.
bool GameRoomScreen::closeTopmost() {
    if (UIControl::instance().removeTopPopup()) {
        return true;
    }
    if (dealerButtonGroup_ && dealerButtonGroup_->stage()) {
        dealerButtonGroup_->dealerButtonGroupHide();
        return true;
    }
    if (chatButtonGroup_ && chatButtonGroup_->panelOpen()) {
        chatButtonGroup_->closePanel();
        return true;
    }
    if (calculatorPanel_ && calculatorPanel_->close()) {
        return true;
    }
    if (superLottoIcon_ && superLottoIcon_->checked()) {
        superLottoIcon_->setChecked(false, true);
        return true;
    }
    return OperationManager::closeRaisePanel();
}

void GameRoomScreen::returnToHall() {
    returnFlow();
}

void GameRoomScreen::returnFlow() {
    if (!_loginSuccData) {
        return;
    }
    // A modal popup takes the action first: it is closed and the player has to ask again to leave,
    // so no second dialog is stacked on top of it.
    if (platform::PopUpManager::topModalPopUp().first) {
        UIControl::instance().removeTopPopup();
        return;
    }
    const int roomType = _loginSuccData->roomType;
    const bool seated = SeatManager::selfSeatId >= 0;
    const char* question = nullptr;
    // What is at stake decides the question. A seated knockout player is asked about the match; at
    // a normal table, being in the hand and merely sitting have different texts. A watcher, for
    // example, matches none of the three and leaves without a question.
    if (roomType == LoginSuccData::ROOM_TYPE_KNOCKOUT && seated) {
        question = "ROOM.LEAVE_MATCH_CONFIRM";
    } else if (roomType == LoginSuccData::ROOM_TYPE_NORMAL && SeatManager::selfInGame) {
        question = "ROOM.LEAVE_TABLE_CONFIRM";
    } else if (roomType == LoginSuccData::ROOM_TYPE_NORMAL && seated) {
        question = "ROOM.LEAVE_TABLE_CONFIRM2";
    }
    if (!question) {
        confirmReturn(DialogCallback::CONFIRM);
        return;
    }
    openDialog(question, "COMMON.CONFIRM", "COMMON.CANCEL",
               [this](const std::string& result) { confirmReturn(result); });
}

// Starts the departure and does not finish it: onLeaveSocketClose does that when the link closes,
// or leaveRoomTimeout if the close does not come in time. USER_IN_ROOM is tested again because the
// table may have been left while the dialog was open.
void GameRoomScreen::confirmReturn(const std::string& result) {
    if (result != DialogCallback::CONFIRM || !model().getData(ModelKeys::USER_IN_ROOM).asFlag()) {
        return;
    }
    cleanUpGameRoom();
    model().setData(ModelKeys::USER_LOGINED_ROOM, false);
    labelLoading_->leaveRoom();
    if (!contains(labelLoading_.get())) {
        addChild(labelLoading_);
    }
    // A switch still waiting for its close is replaced by this departure.
    switchPending_ = false;
    pendingEntry_ = nullptr;
    switchTimeout_.cancel();
    // Set, with the timeout armed, before the command is raised, so a close reported while the
    // command is still running is recognized as the end of this departure.
    leavePending_ = true;
    after(leaveTimeout_, LEAVE_TIMEOUT_MS, [this] { leaveRoomTimeout(); });
    raise(CommandEventNames::LEAVE_GAME_ROOM);
}

void GameRoomScreen::onLeaveSocketClose() {
    leavePending_ = false;
    leaveTimeout_.cancel();
    model().setData(ModelKeys::USER_IN_ROOM, false);
    model().setData(ModelKeys::USER_LOGINED_ROOM, false);
    // The delay keeps the leaving overlay up for a moment; the flags are already cleared, so the
    // rest of the program sees the room as left.
    after(moveBackTimer_, MOVE_BACK_DELAY_MS, [this] { dispatchLeaveRoomScreen(); });
}

// Serves both a leave and a switch whose close did not arrive. Both pending marks and the stored
// entry are dropped, so a late close does not start an entry from a screen that was left.
void GameRoomScreen::leaveRoomTimeout() {
    leavePending_ = false;
    switchPending_ = false;
    pendingEntry_ = nullptr;
    leaveTimeout_.cancel();
    switchTimeout_.cancel();
    dispatchLeaveRoomScreen();
    model().setData(ModelKeys::USER_IN_ROOM, false);
    model().setData(ModelKeys::USER_LOGINED_ROOM, false);
}

void GameRoomScreen::dispatchLeaveRoomScreen() {
    // The money change compares the chips in the login record with the balance now: 5000 at login
    // and 7500 at the end give 2500, a loss gives a negative number. Without a login there was no
    // visit to sum up.
    if (_loginSuccData) {
        auto& summary = *_userPlayGameData;
        summary.userPlayGameCounts = _userPlayGameCounts;
        summary.userPlayGameWinCounts = _userPlayGameWinCounts;
        summary.userBeforeOwnMoney = toInt32(_loginSuccData->userChips);
        summary.userCurrentOwnMoney = toInt32(userMoney());
        summary.userOwnMoneyChange = toInt32(summary.userCurrentOwnMoney - summary.userBeforeOwnMoney);
        model().setData(ModelKeys::ROOM_USER_PLAY_GAME_DATA, Value(_userPlayGameData));
    }
    // The player goes back to where the visit began; an unknown request or another origin leads to
    // the main page.
    const int origin = _requestLoginData ? _requestLoginData->enterFrom : RequestLoginData::MAIN_PAGE;
    switch (origin) {
        case RequestLoginData::NORMAL_HALL:
            dispatchEventWith(ScreenNavEventNames::GAME_ROOM_2_NORMAL_HALL);
            break;
        case RequestLoginData::MATCH_HALL:
            dispatchEventWith(ScreenNavEventNames::GAME_ROOM_2_MATCH_HALL);
            break;
        default:
            dispatchEventWith(ScreenNavEventNames::GAME_ROOM_2_MAIN_PAGE);
            break;
    }
    model().setData(ModelKeys::ROOM_CHAT_HISTORY, Value());
}

// Handles a departure the player did not ask for, and also the first half of switchRoom, which
// passes true.
void GameRoomScreen::passiveLeaveRoom(const framework::BusEvent& event) {
    cleanUpGameRoom();
    if (!contains(labelLoading_.get())) {
        addChild(labelLoading_);
    }
    model().setData(ModelKeys::USER_LOGINED_ROOM, false);
    backKeyActive_ = false;
    // The mark of a switch: the overlay shows entering, no screen change is scheduled, and
    // USER_IN_ROOM stays true, which playNowEnterRoom uses to keep the origin. An event without a
    // flag is a real departure.
    if (event.data.isFlag() && event.data.asFlag()) {
        labelLoading_->enterRoom();
        return;
    }
    labelLoading_->leaveRoom();
    model().setData(ModelKeys::USER_IN_ROOM, false);
    after(moveBackTimer_, MOVE_BACK_DELAY_MS, [this] { dispatchLeaveRoomScreen(); });
}

void GameRoomScreen::onRoomSocketClose(const framework::BusEvent&) {
    if (switchPending_) {
        onSwitchSocketClose();
        return;
    }
    if (leavePending_) {
        onLeaveSocketClose();
        return;
    }
    // Reached when neither a switch nor a leave is waiting. The passive leave clears
    // USER_LOGINED_ROOM, so a second report of the same close does nothing.
    if (model().getData(ModelKeys::USER_LOGINED_ROOM).asFlag()) {
        // The table closed the link on its own: leave as a lost link does.
        log().error("the table connection closed while at the table");
        raise(UIEventNames::ROOM_PASSIVE_LEAVE_ROOM);
        raise(UIEventNames::SHOW_TOP_TIP, textOf("COMMON.BAD_NETWORK"));
    }
}

// ---- switching
// ----------------------------------------------------------------------------------------------

void GameRoomScreen::switchRoom(std::function<void()> enterRoom) {
    if (activeScreenId() != ScreenNames::GAME_ROOM) {
        if (enterRoom) {
            enterRoom();
        }
        return;
    }
    switchTimeout_.cancel();
    pendingEntry_ = std::move(enterRoom);
    raise(UIEventNames::ROOM_PASSIVE_LEAVE_ROOM, true);
    raise(CommandEventNames::LEAVE_GAME_ROOM);
    switchPending_ = true;
    after(switchTimeout_, LEAVE_TIMEOUT_MS, [this] { onSwitchTimeout(); });
}

void GameRoomScreen::onSwitchSocketClose() {
    switchPending_ = false;
    switchTimeout_.cancel();
    // Moved into a local before the call, because the entry may begin another switch that stores
    // its own entry; clearing the member after the call would lose that one.
    auto entry = std::move(pendingEntry_);
    pendingEntry_ = nullptr;
    if (entry) {
        entry();
    }
}

void GameRoomScreen::onSwitchTimeout() {
    switchPending_ = false;
    pendingEntry_ = nullptr;
    leaveRoomTimeout();
}

// The origin is kept in a member because the entry may run only after the link has closed. A
// negative value means the caller named none.
void GameRoomScreen::playNow(int enterFrom) {
    playNowEnterFrom_ = enterFrom;
    switchRoom([this] { playNowEnterRoom(); });
}

void GameRoomScreen::playNowEnterRoom() {
    int origin = 0;
    // An origin named by the caller wins, then that of the table being left, then the one
    // CommonFunction finds for the current screen. So a player who came from the normal hall and
    // switches tables twice still returns to the normal hall.
    if (playNowEnterFrom_ >= 0) {
        origin = playNowEnterFrom_;
    } else if (model().getData(ModelKeys::USER_IN_ROOM).asFlag() && _requestLoginData) {
        origin = _requestLoginData->enterFrom;
    } else {
        origin = CommonFunction::getEnterFrom();
    }
    // Used up by one entry, so that the next switch does not inherit this origin.
    playNowEnterFrom_ = -1;
    if (activeScreenId() != ScreenNames::GAME_ROOM) {
        CommonFunction::gotoScreen(ScreenNames::GAME_ROOM, 1);
    }
    raise(CommandEventNames::PREPARE_LOGIN_ROOM, Value::record({{"playNow", true}, {"enterFrom", origin}}));
}

void GameRoomScreen::playAgain() {
    switchRoom([this] { playAgainEnterRoom(); });
}

void GameRoomScreen::playAgainEnterRoom() {
    if (activeScreenId() != ScreenNames::GAME_ROOM) {
        CommonFunction::gotoScreen(ScreenNames::GAME_ROOM, 1);
    }
    // Goes back to the server of the last request and asks for table 0, which leaves the choice of
    // table to that server. Without an earlier request the address is empty and the port 0.
    const std::string ip = _requestLoginData ? _requestLoginData->ip : std::string();
    const int port = _requestLoginData ? _requestLoginData->port : 0;
    raise(CommandEventNames::PREPARE_LOGIN_ROOM,
          Value::record({{"playNow", false},
                         {"enterFrom", RequestLoginData::MATCH_HALL},
                         {"roomInfo", Value::record({{"tid", 0}, {"ip", ip}, {"port", port}})}}));
}

// Suggests a higher table to a player whose balance has outgrown this one. It is limited twice:
// toHighLevelOffered_ allows one offer until resetRunState, and a counter in the cookies caps the
// total. Without a cookie service only the first limit holds.
void GameRoomScreen::checkToHighLevelTable() {
    if (toHighLevelOffered_ || !_loginSuccData ||
        _loginSuccData->roomType != LoginSuccData::ROOM_TYPE_NORMAL) {
        return;
    }
    auto* cookie = cookies();
    const int offers = cookie ? cookie->readInteger(CookieKeys::TO_HIGH_LEVEL_TABLE, 0) : 0;
    const double limit1 = userNumber("tableLimit1");
    const double limit2 = userNumber("tableLimit2");
    if (offers >= MAX_HIGH_LEVEL_OFFERS || limit1 == 0 || limit2 == 0) {
        return;
    }
    const double money = userMoney();
    const int level = _loginSuccData->tableLevel;
    bool offer = false;
    // With limits of 10000 and 100000, a balance of 150000 brings the offer at each level but
    // senior, 50000 brings it at the newer and primary levels, and 5000 brings none.
    if (money >= limit2) {
        offer = level != LoginSuccData::ROOM_LEVEL_SENIOR;
    } else if (money >= limit1) {
        offer = level == LoginSuccData::ROOM_LEVEL_NEWER || level == LoginSuccData::ROOM_LEVEL_PRIMARY;
    }
    if (!offer) {
        return;
    }
    // Marked when the question is asked and not when it is accepted, so a refusal also uses up the
    // offer.
    toHighLevelOffered_ = true;
    if (cookie) {
        cookie->writeInteger(CookieKeys::TO_HIGH_LEVEL_TABLE, offers + 1);
    }
    openDialog("ROOM.TO_HIGH_LEVEL_TABLE", "COMMON.CONFIRM", "COMMON.CANCEL",
               [this](const std::string& result) {
                   if (result == DialogCallback::CONFIRM) {
                       playNow();
                   }
               });
}

// ---- header buttons
// -----------------------------------------------------------------------------------------

void GameRoomScreen::standUpButtonTriggeredHandler() {
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_STAND_UP);
    if (!_loginSuccData) {
        return;
    }
    // The state is tested when the answer comes, since the player may have left the room while the
    // dialog was open.
    const auto confirm = [](const std::string& result) {
        if (result == DialogCallback::CONFIRM && model().getData(ModelKeys::USER_IN_ROOM).asFlag()) {
            raise(CommandEventNames::USER_STAND_UP);
        }
    };
    // Asks only when standing up costs something: a seat in a knockout match or a hand in play at
    // a normal table. In the other cases it acts as if confirmed.
    if (_loginSuccData->roomType == LoginSuccData::ROOM_TYPE_KNOCKOUT && SeatManager::selfSeatId >= 0) {
        openDialog("ROOM.LEAVE_MATCH_CONFIRM", "COMMON.CONFIRM", "COMMON.CANCEL", confirm);
    } else if (_loginSuccData->roomType == LoginSuccData::ROOM_TYPE_NORMAL && SeatManager::selfInGame) {
        openDialog("ROOM.LEAVE_TABLE_CONFIRM", "COMMON.CONFIRM", "COMMON.CANCEL", confirm);
    } else {
        confirm(DialogCallback::CONFIRM);
    }
}

void GameRoomScreen::switchButtonTriggeredHandler() {
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_CHANGE_TABLE);
    playNow();
}

void GameRoomScreen::addCashButtonTriggeredHandler() {
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_STORE);
    raise(CommandEventNames::OPEN_STORE_POPUP);
}

// ---- dealer
// -------------------------------------------------------------------------------------------------

void GameRoomScreen::placeDealer(int dealerId) {
    auto texture = DealerUtil::getDealerTexture(dealerId, true);
    // A dealer without a picture keeps the previous one. The size is readjusted before width is
    // read below, since the new picture may be wider or narrower than the old one.
    if (texture) {
        dealer_->setTexture(texture);
        dealer_->readjustSize();
    }
    dealer_->setX((pokerTable_->tableWidth() - dealer_->width()) / 2);
    dealer_->setY(DealerUtil::getRoomDealerY(dealerId));
}

void GameRoomScreen::onDealerTouch(platform::TouchEvent& event) {
    NewerTipManager::instance().finishNewerTip(ScreenNames::GAME_ROOM, "changeDealer");
    event.stopPropagation();
    const bool menuShown = dealerButtonGroup_ && dealerButtonGroup_->stage();
    // The tip above is finished by a touch in whatever phase, but the menu opens only when the
    // finger lifts, only at a table that is not a match, and not while it is already open.
    if (menuShown || isMatch() || !event.getTouch(dealer_.get(), platform::TouchPhase::Ended)) {
        return;
    }
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_DEALER);
    // Built at the first use and kept afterwards. Its listener then runs each time the menu joins
    // a stage.
    if (!dealerButtonGroup_) {
        dealerButtonGroup_ = std::make_shared<DealerButtonGroup>();
        dealerButtonGroup_->setX(stageWidth() / 2);
        dealerButtonGroup_->setY(tableGroup_->y() + scaled(kDealerMenuBelowTable));
        dealerButtonGroup_->addEventListener(
            platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onDealerMenuAdded(); }, this);
    }
    dealerButtonGroup_->dealerButtonGroupShow();
}

void GameRoomScreen::onDealerMenuAdded() {
    platform::Stage* s = dealerButtonGroup_ ? dealerButtonGroup_->stage() : nullptr;
    // The menu can also be closed by the back key, which leaves the stage listener in place; the
    // flag keeps the next opening from adding a second one.
    if (!s || stageListening_) {
        return;
    }
    stageListening_ = true;
    s->addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            if (auto* touch = dynamic_cast<platform::TouchEvent*>(&e)) {
                onStageTouch(*touch);
            }
        },
        &stageListening_);
}

void GameRoomScreen::onStageTouch(platform::TouchEvent& event) {
    // Null while the menu is closed, in which case a listener left in place ignores the touch. The
    // pointer is also taken before the menu is hidden, as the menu may no longer know its stage
    // after that.
    platform::Stage* s = dealerButtonGroup_ ? dealerButtonGroup_->stage() : nullptr;
    if (!s) {
        return;
    }
    const auto began = event.getTouch(s, platform::TouchPhase::Began);
    if (!began) {
        return;
    }
    const auto target = began->target.lock();
    const platform::DisplayObject* hit = target.get();
    // Walks from the touched object up through its parents, so a touch on a button inside the menu
    // counts as the menu. Touches on the dealer or the menu leave it open; others, including one
    // without a target, close it.
    for (const platform::DisplayObject* at = hit; at; at = at->parent()) {
        if (at == dealer_.get() || at == dealerButtonGroup_.get()) {
            return;
        }
    }
    dealerButtonGroup_->dealerButtonGroupHide();
    stageListening_ = false;
    s->removeEventListenersOf(&stageListening_);
}

void GameRoomScreen::onConfirmDealerInfo(const framework::BusEvent& event) {
    // The dealer is part of the flattened table group, so the group is opened before the change
    // and the styles flag has it flattened again at the next draw.
    tableGroup_->unflatten();
    // An event without a whole number selects the default dealer.
    placeDealer(static_cast<int>(event.data.asInteger(DealerUtil::deafaultId())));
    invalidate(INVALIDATION_FLAG_STYLES);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void GameRoomScreen::onShowDealerAction(const framework::BusEvent& event) {
    if (dealerPhrases_.empty()) {
        return;
    }
    const Value& data = event.data;
    const long long count = static_cast<long long>(dealerPhrases_.size());
    long long index = -1;
    if (data.has("textIndex")) {
        index = data["textIndex"].asInteger(-1);
    }
    // With 5 phrases, an index of 2 takes the third one, while 7 or a missing index leads to a
    // random pick. The list is known not to be empty here, which keeps count - 1 a valid upper
    // bound.
    if (index < 0 || index >= count) {
        // No phrase named, or one the list does not have: any phrase.
        static std::mt19937 random{std::random_device{}()};
        index = std::uniform_int_distribution<long long>(0, count - 1)(random);
    }
    const std::string name =
        data["userName"].isText() ? data["userName"].asText() : data["userName"].toString();
    const std::string text = dealerPhrases_[static_cast<std::size_t>(index)] + name;
    // One bubble serves all phrases: later ones only change its text, so its place is fixed at the
    // first use.
    if (!dealerBubble_) {
        dealerBubble_ = std::make_shared<ChatBubble>(MainAtlas::texture("chat-left-message-bubble"), text);
        dealerBubble_->setX(stageWidth() / 2 + scaled(kBubbleRight));
        dealerBubble_->setY(tableGroup_->y() - scaled(kBubbleAbove));
    } else {
        dealerBubble_->setChatText(text);
    }
    AnimationManager::addChild(dealerBubble_);
    // Starting the timer again cancels the earlier one, so a new phrase gets its full time and is
    // not removed by the timer of the phrase before it.
    after(bubbleTimer_, DEALER_BUBBLE_MS, [this] { AnimationManager::removeChild(dealerBubble_.get()); });
}

// ---- helpers
// ------------------------------------------------------------------------------------------------

void GameRoomScreen::openDialog(const std::string& messageKey, const std::string& confirmKey,
                                const std::string& cancelKey,
                                std::function<void(const std::string&)> callback, bool cancelSP,
                                const framework::List& args) {
    Value data = Value::record({{"message", textOf(messageKey, args)}, {"confirm", textOf(confirmKey)}});
    // An empty cancel key leaves the entry out altogether, so a dialog such as the table rule's
    // brings only a confirm text. The args are used for the message and not for the button texts.
    if (!cancelKey.empty()) {
        data.set("cancel", textOf(cancelKey));
    }
    if (cancelSP) {
        data.set("cancelSP", true);
    }
    if (callback) {
        // The dialog may outlive the screen (the table closed under it): its answer then does nothing.
        const std::weak_ptr<platform::DisplayObject> screen = weak_from_this();
        data.set("callback", Value(std::make_shared<DialogCallbackFn>(
                                 [screen, callback = std::move(callback)](const std::string& result) {
                                     if (!screen.expired()) {
                                         callback(result);
                                     }
                                 })));
    }
    raise(UIEventNames::OPEN_DIALOG, data);
}

// Each timer holds at most one waiting call: starting it again replaces the earlier one. Without
// an application nothing is scheduled and fn does not run.
void GameRoomScreen::after(platform::Timer& timer, double ms, std::function<void()> fn) {
    timer.cancel();
    if (platform::Application* app = platform::Application::current()) {
        timer.setTimeout(app->timers(), ms, std::move(fn));
    }
}

}  // namespace game
