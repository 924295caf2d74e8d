/*
 * Runs the table's action bar: a strip of overlapping controls that shows one set at a time and
 * turns taps, timers and choices ticked in advance into game commands. The objects and timers live
 * in one State reached through state(); the case number, the ticked choice and the bet totals are
 * static fields of the class. Each display starts with resetStrip, so one replaces another. Check,
 * fold and bet all leave through send. initialize must come before addEvents, and reset gives
 * everything up so that initialize can run again.
 */
#include "game/screens/component/room/OperationManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/model/RecordWatcher.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/data/room/RequestBuyInData.h"
#include "game/data/room/UserStandUpData.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/CentredLabel.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationCheck.h"
#include "game/screens/component/room/RaiseButton.h"
#include "game/screens/component/room/RaiseSlider.h"
#include "game/screens/component/room/RoomScreenContext.h"
#include "game/screens/component/room/RoomTip.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/TwoLinesLabelButton.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Transitions.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/ToggleGroup.h"

namespace game {
namespace {

// Everything the bar keeps between calls. Until initialize has run the control pointers are null,
// which is why so many functions test buttonContainer before they touch a control.
struct State {
    RoomScreenContext* screen = nullptr;
    std::shared_ptr<platform::Sprite> layer;
    std::shared_ptr<platform::Sprite> buttonContainer;
    std::shared_ptr<OperationButton> checkButton, foldButton, raiseButton, callButton, confirmButton;
    std::array<std::shared_ptr<OperationCheck>, 4> checks;
    std::unique_ptr<platform::ToggleGroup> toggleGroup;
    std::shared_ptr<DynamicHitAreaButton> showHandCardButton;
    std::shared_ptr<TwoLinesLabelButton> quickSitdownButton, buyInAgainButton;
    std::shared_ptr<CentredLabel> roomInfoLabel;
    std::shared_ptr<RoomTip> roomTip;
    std::shared_ptr<RaiseSlider> raiseSlider;
    // The single record that send fills for each action; the next action overwrites it.
    std::shared_ptr<OperationRequestData> request;
    // The two call needs differ in source: this one is handed in by the login record and the turn
    // data, while selfCallNeedChips is worked out here from the highest bet less the player's own.
    double callNeedChips = 0;
    double selfCallNeedChips = 0;
    platform::TimerId fallbackTimer = 0;
    // When the player's own turn began (application ms), -1 when none is waiting for its case: the
    // fall-back counts from there, so a case shown late still closes before the turn time runs out.
    double turnStartMs = -1;
    platform::TimerId showHandTimer = 0;
    // Buy-in again: the seat left, the wait between the stand-up and the buy-in, the one buy-in record.
    int buyInAgainSeatId = -1;
    platform::TimerId buyInAgainTimer = 0;
    std::shared_ptr<RequestBuyInData> requestBuyIn;
    // The double-tap detector.
    platform::TimerId doubleTapTimer = 0;
    bool waitingSecondTap = false;
    double firstTapMs = 0;
    double touchBeginX = 0;
    double touchBeginY = 0;
    // Not owned. It remembers which object got the touch listener, so that removeEvents detaches
    // from that same one.
    platform::DisplayObject* touchSource = nullptr;
};

State& state() {
    static State s;
    return s;
}

// The owner tag of the bar's listeners on its controls and on the table background.
const char kEventsOwner = 0;

constexpr const char* STAND_UP_KEY = ModelKeys::ROOM_USER_STAND_UP_DATA;
constexpr double BUY_IN_AGAIN_DELAY_MS = 600;
constexpr double SHOW_HAND_CARD_MS = 3500;
// Where the shown pair flies, relative to the seat, and where its cards spread.
constexpr double SHOWN_PAIR_Y = -80;
constexpr double SHOWN_CARD_0_X = -36;
constexpr double SHOWN_CARD_1_X = 76;

framework::ILogger& logger() {
    static const std::unique_ptr<framework::ILogger> log = framework::Logger::getLogger<OperationManager>();
    return *log;
}

double u(double designUnits) {
    return framework::layoutScale(designUnits);
}

std::string text(const std::string& key, const framework::List& args = {}) {
    return framework::Localization::getText(key, args).value_or("");
}

std::string currency() {
    return framework::Localization::getText("COMMON.CURRENCY_LABEL").value_or("$");
}

platform::Application* app() {
    return platform::Application::current();
}

// An id of 0 means no timer. The id goes back to 0 even without an application, so a second cancel
// does nothing and fallbackPending tells the truth.
void cancelTimer(platform::TimerId& timer) {
    if (timer != 0) {
        if (platform::Application* a = app()) {
            a->timers().cancel(timer);
        }
        timer = 0;
    }
}

// Gives 0 when the player has no seat or the seat has no data, which in turn brings a positive
// call amount down to 0.
double seatChips() {
    UserSeat* seat = OperationManager::selfSeat();
    return seat && seat->seatData() ? seat->seatData()->seatChips : 0;
}

// Item is an index into the localized list of action names; with no seat, no list or an index past
// its end nothing is shown.
void showStatus(int item) {
    UserSeat* seat = OperationManager::selfSeat();
    if (!seat) {
        return;
    }
    const auto items = framework::Localization::getStringArray("ROOM.OPERATION_TYPE");
    if (items && item < static_cast<int>(items->size())) {
        seat->showStatu((*items)[static_cast<std::size_t>(item)]);
    }
}

// The common way out for check, fold and bet. Without a framework context the record is still
// filled, but no command goes out.
void send(int operationType, double betMoney) {
    State& s = state();
    s.request->operationType = operationType;
    s.request->betMoney = betMoney;
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(CommandEventNames::PLAY_CARD_OPERATION, false,
                                   framework::Value(s.request));
    }
}

// Hides every control, enables every button and box again and cancels the display timers; the boxes keep
// their selected state.
void resetStrip() {
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    // Enabling matters as much as hiding: cases 0, 2 and 3 can disable buttons, and the next case
    // only makes its own visible.
    for (const auto& button : {s.checkButton, s.foldButton, s.raiseButton, s.callButton, s.confirmButton}) {
        button->setVisible(false);
        button->setEnabled(true);
    }
    for (const auto& check : s.checks) {
        check->setVisible(false);
        check->setEnabled(true);
    }
    s.showHandCardButton->setVisible(false);
    s.showHandCardButton->setEnabled(true);
    s.quickSitdownButton->setVisible(false);
    s.buyInAgainButton->setVisible(false);
    s.roomInfoLabel->setVisible(false);
    s.roomTip->hide();
    s.raiseSlider->hide();
    // A timer left from an earlier display would otherwise put the disabled case over whatever is
    // shown next.
    cancelTimer(s.fallbackTimer);
    cancelTimer(s.showHandTimer);
}

// applyCaseFlag chooses by caseFlag, so each case shown writes its own number back. The show
// methods call this before they test for controls, so the numbers change even when there is no
// strip.
void setCase(int number) {
    OperationManager::caseFlag = number;
    OperationManager::currentCase = number;
}

void armFallback() {
    State& s = state();
    if (platform::Application* a = app()) {
        // With a countdown of 15 s and a case shown 2000 ms after the turn began, the timer gets
        // 15000 - 500 - 2000 = 12500 ms. Without a noted turn start the whole countdown less half
        // a second is used, and a negative rest becomes 0.
        const double shownLate = s.turnStartMs >= 0 ? std::max(0.0, a->nowMs() - s.turnStartMs) : 0;
        // The turn start is used up here, so a later case without new turn data counts from its
        // own showing.
        s.turnStartMs = -1;
        s.fallbackTimer =
            a->timers().setTimeout(std::max(0.0, SeatManager::countdown * 1000.0 - 500 - shownLate), [] {
                // Cleared first, so that the strip reset inside showDisabledCase does not cancel
                // an id that has already fired.
                state().fallbackTimer = 0;
                OperationManager::showDisabledCase();
            });
    }
}

void unselect(int code) {
    state().checks[static_cast<std::size_t>(code)]->setSelected(false);
}

std::string raiseText() {
    return text("ROOM.RAISE");
}

// Sends the fold and then shows it at once, without waiting for an answer: the seat timer stops,
// the hand and the seat fade and the status changes. The bar ends in the disabled case because a
// folded player has no choices left to tick in advance.
void doFold() {
    SoundManager::playSound(SoundManager::Fold);
    SoundManager::cancelAlertSound();
    send(OperationRequestData::OP_TYPE_FOLD, 0);
    OperationManager::isSelfFold = true;
    SeatManager::stopSeatTimer();
    if (UserSeat* seat = OperationManager::selfSeat()) {
        if (seat->handCard()) {
            seat->handCard()->fadeHandCard();
        }
        seat->fadeSeat();
    }
    showStatus(OperationManager::STATUS_FOLD);
    OperationManager::showDisabledCase();
}

// Ends in case 4, so that the player can tick a choice for the next turn straight away.
void doCheck() {
    SoundManager::playSound(SoundManager::Check);
    SoundManager::cancelAlertSound();
    send(OperationRequestData::OP_TYPE_CHECK, 0);
    SeatManager::stopSeatTimer();
    showStatus(OperationManager::STATUS_CHECK);
    OperationManager::showEnabledCase4();
}

// Calls and raises both go out as OP_TYPE_CALL; only the amount tells them apart. The caller must
// have brought the amount within the limits, as nothing is checked here.
void doBet(double amount) {
    SoundManager::cancelAlertSound();
    send(OperationRequestData::OP_TYPE_CALL, amount);
    SeatManager::stopSeatTimer();
    OperationManager::showEnabledCase4();
}

// The call need when below the seat chips, else the seat chips.
double callAmount() {
    // A need of 500 with 300 chips on the seat gives 300, the whole stack.
    const double chips = seatChips();
    return state().callNeedChips < chips ? state().callNeedChips : chips;
}

void onCall() {
    doBet(callAmount());
}

// With equal limits only one amount is possible, so the tap bets it directly. Otherwise the panel
// opens and the confirm button takes the raise button's place in slot 3. The case stays as it was
// and its fall-back timer keeps running.
void onRaise() {
    State& s = state();
    if (s.raiseSlider->minRaiseChips() == s.raiseSlider->maxRaiseChips()) {
        doBet(s.raiseSlider->minRaiseChips());
        return;
    }
    s.raiseSlider->show();
    s.confirmButton->setVisible(true);
    s.raiseButton->setVisible(false);
}

// The panel's amount, when non-zero, brought into the raise limits.
void onConfirm() {
    state().raiseSlider->raiseButtonTriggeredHandler();
}

void onSelectionChange() {
    // The group's index equals the box's code, because initialize adds the boxes in array order; a
    // negative index means that no box is ticked.
    const int index = state().toggleGroup->selectedIndex();
    OperationManager::currentCheckFlag = index < 0 ? OperationManager::AUTO_NOTHING : index;
}

// The first tap opens a window and starts a timer that closes it; a second tap inside the window
// checks. Either way the second tap ends the pair, so a third one counts as a first again.
void onTap(double nowMs) {
    State& s = state();
    if (!s.waitingSecondTap) {
        s.firstTapMs = nowMs;
        s.waitingSecondTap = true;
        cancelTimer(s.doubleTapTimer);
        if (platform::Application* a = app()) {
            s.doubleTapTimer = a->timers().setTimeout(OperationManager::DOUBLE_TAP_MS, [] {
                state().doubleTapTimer = 0;
                state().waitingSecondTap = false;
            });
        }
        return;
    }
    cancelTimer(s.doubleTapTimer);
    s.waitingSecondTap = false;
    // Visible alone is not enough, since the disabled case shows the check button greyed out.
    const bool checkOffered = s.checkButton->visible() && s.checkButton->isEnabled();
    // The times are compared as well, because a late timer may not yet have closed the window when
    // the second tap arrives.
    if (checkOffered && nowMs - s.firstTapMs < OperationManager::DOUBLE_TAP_MS) {
        doCheck();
    }
}

// Takes a touch as a tap when it ends close to where it began. The start point is kept in the
// state, as the beginning and the end arrive as separate events.
void onBackgroundTouch(platform::TouchEvent& event) {
    State& s = state();
    auto touch = event.getTouch(s.touchSource);
    if (!touch) {
        return;
    }
    if (touch->phase == platform::TouchPhase::Began) {
        s.touchBeginX = touch->globalX;
        s.touchBeginY = touch->globalY;
        return;
    }
    if (touch->phase != platform::TouchPhase::Ended) {
        return;
    }
    platform::Application* a = app();
    // The limit is a length in inches times the screen's density, so a finger may slip equally far
    // on coarse and fine screens; 160 dots an inch stands in when there is no application.
    const double limit = OperationManager::TAP_INCHES * (a ? a->deviceInfo().screenDpi : 160);
    if (std::abs(touch->globalX - s.touchBeginX) < limit &&
        std::abs(touch->globalY - s.touchBeginY) < limit) {
        onTap(a ? a->nowMs() : 0);
    }
}

// Raises a framework event by name and has nothing to do with raising a bet. Without a context the
// event is dropped.
void raise(const char* name, framework::Value data = {}) {
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(name, false, std::move(data));
    }
}

void onStandUpRecord(const std::shared_ptr<UserStandUpData>& record);

// One watcher made once, so that ending the watch finds the registration again.
const framework::IModel::Watcher& standUpWatcher() {
    static const framework::IModel::Watcher watcher =
        framework::recordWatcher<UserStandUpData>(STAND_UP_KEY, &kEventsOwner, &onStandUpRecord);
    return watcher;
}

void endStandUpWatch() {
    framework::Model::instance().clearWatcher(STAND_UP_KEY, standUpWatcher());
}

// The first stand-up record after a buy-in-again tap ends the watch; when it is the player leaving the
// remembered seat, the buy-in for that seat follows after a short wait.
void onStandUpRecord(const std::shared_ptr<UserStandUpData>& record) {
    endStandUpWatch();
    State& s = state();
    if (record->seatId != s.buyInAgainSeatId) {
        logger().info("another player stood up first; no buy-in again");
        return;
    }
    // Takes the buy-in-again button away, so that it cannot be tapped again during the wait.
    OperationManager::showDisabledCase();
    // A wait still running from an earlier tap would lead to a second buy-in.
    cancelTimer(s.buyInAgainTimer);
    if (platform::Application* a = app()) {
        s.buyInAgainTimer = a->timers().setTimeout(BUY_IN_AGAIN_DELAY_MS, [] {
            State& st = state();
            st.buyInAgainTimer = 0;
            if (!st.requestBuyIn) {
                return;
            }
            // The remembered seat is used, not the current one, because the player has stood up by
            // now.
            st.requestBuyIn->seatId = st.buyInAgainSeatId;
            st.requestBuyIn->buyinChips = SeatManager::selfBuyInChips;
            raise(CommandEventNames::USER_BUY_IN, framework::Value(st.requestBuyIn));
        });
    }
}

void onBuyInAgain() {
    // Noted before the stand-up command goes out: the stand-up record is matched against this
    // seat, and the buy-in returns to it.
    state().buyInAgainSeatId = SeatManager::selfSeatId;
    raise(CommandEventNames::USER_STAND_UP);
    // Watching again replaces the same watcher: a second tap keeps one watch.
    framework::Model::instance().watchData(STAND_UP_KEY, standUpWatcher(), false);
}

// The own pair rises above the seat and spreads, growing first and settling smaller.
void animateShownPair() {
    UserSeat* seat = OperationManager::selfSeat();
    platform::Application* a = app();
    if (!seat || !seat->handCard() || !a) {
        return;
    }
    const std::shared_ptr<HandCard>& pair = seat->handCard();
    const auto& cards = pair->handCardV();
    platform::Juggler& juggler = a->juggler();
    // Tweens left from dealing or an earlier showing would work against the new ones on the same
    // properties.
    juggler.removeTweens(pair.get());
    // The pair grows to 1.2 during the first 0.1 s, then shrinks to 0.8 over 0.25 s. The shrinking
    // and the card slides wait 0.1 s, so they end at 0.35 s together with the move.
    auto grow = std::make_shared<platform::Tween>(pair, 0.1, platform::Transitions::EASE_OUT);
    grow->scaleTo(1.2);
    auto move = std::make_shared<platform::Tween>(pair, 0.35, platform::Transitions::EASE_OUT);
    move->moveTo(UserSeat::SEAT_WIDTH / 2.0, u(SHOWN_PAIR_Y));
    auto shrink = std::make_shared<platform::Tween>(pair, 0.25, platform::Transitions::EASE_OUT);
    shrink->setDelay(0.1).scaleTo(0.8);
    for (const auto& tween : {grow, move, shrink}) {
        juggler.add(tween);
    }
    const double spread[] = {u(SHOWN_CARD_0_X), u(SHOWN_CARD_1_X)};
    // The spread has two places, so further cards stay where they are.
    for (std::size_t i = 0; i < cards.size() && i < 2; ++i) {
        juggler.removeTweens(cards[i].get());
        auto slide = std::make_shared<platform::Tween>(cards[i], 0.25, platform::Transitions::EASE_OUT);
        slide->setDelay(0.1).animate("x", spread[i]);
        juggler.add(slide);
    }
}

// Going to the disabled case first hides the button and cancels its 3.5 s timer, so one showing
// yields one command.
void onShowHandCard() {
    OperationManager::showDisabledCase();
    animateShownPair();
    SoundManager::playSound(SoundManager::ShowHandCard);
    raise(CommandEventNames::ROOM_SHOW_HAND_CARD);
}

// The room information stands centred on the height of the wide buttons.
void centreRoomInfoLabel() {
    State& s = state();
    if (!s.roomInfoLabel || !s.quickSitdownButton) {
        return;
    }
    // Validating first brings the label's height up to date with its text before it is read; the
    // result is cut to whole pixels.
    s.roomInfoLabel->validate();
    s.roomInfoLabel->setY(std::trunc((s.quickSitdownButton->height() - s.roomInfoLabel->actualHeight()) / 2));
}

// The handlers are plain functions that reach their data through state(), and the shared owner tag
// lets removeEvents take off all the bar's listeners without touching those of others.
void listen(const std::shared_ptr<platform::DisplayObject>& control, void (*handler)()) {
    control->addEventListener(
        platform::Event::TRIGGERED, [handler](platform::Event&) { handler(); }, &kEventsOwner);
}

// An empty key gives a button without text. The button goes straight into the container, which
// must therefore exist already.
std::shared_ptr<OperationButton> actionButton(const std::string& labelKey, double x) {
    auto button = std::make_shared<OperationButton>(labelKey.empty() ? std::string() : text(labelKey));
    button->setX(x);
    state().buttonContainer->addChild(button);
    return button;
}

std::shared_ptr<OperationCheck> box(const std::string& label, double x) {
    auto check = std::make_shared<OperationCheck>(label);
    check->setX(x);
    state().buttonContainer->addChild(check);
    return check;
}

}  // namespace

void OperationManager::initialize(RoomScreenContext& screen, int childrenIndex) {
    // The three init calls come before any control is made, because the constructors read the
    // static textures, formats and widths. OperationButton goes first, as the layout below and the
    // boxes take their slot width from it.
    OperationButton::init();
    OperationCheck::init();
    RaiseButton::init();
    auto& s = state();
    // Only borrowed: the screen has to outlive the bar's use of it, up to reset.
    s.screen = &screen;
    s.request = std::make_shared<OperationRequestData>();
    s.requestBuyIn = std::make_shared<RequestBuyInData>();
    s.layer = std::make_shared<platform::Sprite>();
    s.layer->setName("OperationManager");
    s.buttonContainer = std::make_shared<platform::Sprite>();
    s.buttonContainer->setName("buttonContainer");
    s.layer->addChild(s.buttonContainer);
    // The index fixes the bar's depth among the table's other layers.
    screen.layers().addChildAt(s.layer, childrenIndex);

    const double width = framework::RuntimeInfo::currentStageWidth();
    const double stripX = u(16) + OperationButton::sideWidth();
    s.buttonContainer->setPosition(stripX, framework::layoutBottom(u(STRIP_HEIGHT)));
    // On a 960 pixel stage at one pixel a unit the slots are 210 wide and the strip starts at 304.
    // slotX then gives 2, 220 and 438 in strip coordinates, and the last slot ends at 304 + 438 +
    // 210 = 952.
    const int slot = OperationButton::buttonWidth();
    // Slots 1 to 3 from the left, the last one ending 8 units from the right edge.
    auto slotX = [&](int index) { return width - (4 - index) * (u(OperationButton::GAP) + slot) - stripX; };

    s.raiseSlider = std::make_shared<RaiseSlider>(screen);
    const double panelWidth = s.raiseSlider->background()->width();
    // The panel is centred over slot 3, where the raise button stands, and its lowest 8 units
    // reach below the strip's top edge.
    s.raiseSlider->setPosition(std::trunc(slotX(3) + (slot - panelWidth) / 2),
                               -u(RaiseSlider::PANEL_HEIGHT) + u(8));
    s.buttonContainer->addChild(s.raiseSlider);

    s.checkButton = actionButton("ROOM.CHECK", slotX(1));
    s.foldButton = actionButton("ROOM.FOLD", slotX(2));
    s.raiseButton = actionButton("ROOM.RAISE", slotX(3));
    // Built by hand because its text takes an amount, blank until setCurrentMaxBetInChips fills it
    // in. It shares slot 1 with the check button, and a case shows one or the other.
    s.callButton = std::make_shared<OperationButton>(text("ROOM.CALL", {std::string()}));
    s.callButton->setX(slotX(1));
    s.buttonContainer->addChild(s.callButton);
    // Same slot as the raise button; onRaise and closeRaisePanel swap the two.
    s.confirmButton = actionButton("ROOM.CONFIRM", slotX(3));

    // The array index is the automatic action's code. Auto check and auto call share slot 1, as
    // case 4 offers the first and case 5 the second.
    s.checks[AUTO_CHECK_SELECTED] = box(text("ROOM.AUTO_CHECK"), slotX(1));
    s.checks[AUTO_CHECK_OR_FOLD_SELECTED] = box(text("ROOM.CHECK_OR_FOLD"), slotX(2));
    s.checks[AUTO_CALL_ANY_SELECTED] = box(text("ROOM.CALL_ANY"), slotX(3));
    s.checks[AUTO_CALL_SELECTED] = box(text("ROOM.AUTO_CALL", {std::string()}), slotX(1));
    s.toggleGroup = std::make_unique<platform::ToggleGroup>();
    // No box has to be ticked, so a player can take a choice back and the cases can clear the
    // boxes.
    s.toggleGroup->setSelectionRequired(false);
    // Array order must be kept here, since onSelectionChange takes the group's index as the code.
    for (const auto& check : s.checks) {
        s.toggleGroup->addItem(check);
    }

    const double wideWidth = OperationButton::sideWidth();
    // The show-cards, play-now and buy-in-again buttons share this one place at the right. On the
    // 960 pixel stage it is 960 - 8 - 288 - 304 = 360, so they too end at 952.
    const double wideX = width - u(OperationButton::GAP) - wideWidth - stripX;
    s.showHandCardButton = std::make_shared<DynamicHitAreaButton>(
        OperationButton::threeSliceSkin(OperationButton::blueUpSkinTexture(), wideWidth),
        OperationButton::threeSliceSkin(OperationButton::blueDownSkinTexture(), wideWidth),
        text("ROOM.SHOW_HAND_CARD"));
    s.showHandCardButton->setDefaultIcon(std::make_shared<platform::Image>(
        MainAtlas::texture("room-show-hand-card-icon"), "room-show-hand-card-icon"));
    s.showHandCardButton->setGap(u(8));
    TextFormatManager& formats = TextFormatManager::instance();
    formats.tryUseBitmapFont(*s.showHandCardButton, formats.middleLightTextFormat);
    s.showHandCardButton->setSize(wideWidth, u(OperationButton::MAX_HEIGHT));
    s.showHandCardButton->setX(wideX);
    s.buttonContainer->addChild(s.showHandCardButton);
    s.quickSitdownButton = std::make_shared<TwoLinesLabelButton>(text("ROOM.PLAY_NOW"),
                                                                 MainAtlas::texture("room-quick-sit-icon"));
    s.quickSitdownButton->setX(wideX);
    s.buttonContainer->addChild(s.quickSitdownButton);
    s.buyInAgainButton = std::make_shared<TwoLinesLabelButton>(text("ROOM.BUY_IN_AGAIN"),
                                                               MainAtlas::texture("room-buy-in-again-icon"));
    s.buyInAgainButton->setX(wideX);
    s.buttonContainer->addChild(s.buyInAgainButton);
    s.roomInfoLabel = std::make_shared<CentredLabel>();
    BitmapFontTextFormat infoFormat;
    infoFormat.font = TextFormatManager::BITMAP_FONT_NAME;
    infoFormat.size = u(22);
    infoFormat.color = OperationButton::LABEL_UP_COLOR;
    infoFormat.align = "center";
    formats.tryUseBitmapFont(*s.roomInfoLabel, std::make_shared<AnyTextFormat>(infoFormat));
    // The information gets the room left of the wide buttons; on a very narrow stage wideX could
    // fall below 0, so the width is held at 0 or more.
    s.roomInfoLabel->setArea(0, std::max(0.0, wideX));
    // The label only informs, so it must not catch touches.
    s.roomInfoLabel->setTouchable(false);
    s.buttonContainer->addChild(s.roomInfoLabel);
    s.roomTip = std::make_shared<RoomTip>(width - u(OperationButton::GAP) - stripX);
    s.buttonContainer->addChild(s.roomTip);

    s.waitingSecondTap = false;
    // The bar starts with greyed buttons until a case is chosen.
    showDisabledCase();
}

void OperationManager::addEvents() {
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    // Removing first makes a repeated call harmless; with two sets of listeners a single tap would
    // send its action twice.
    removeEvents();
    listen(s.checkButton, &doCheck);
    listen(s.foldButton, &doFold);
    listen(s.raiseButton, &onRaise);
    listen(s.callButton, &onCall);
    listen(s.confirmButton, &onConfirm);
    listen(s.quickSitdownButton, &SeatManager::playNowSitDown);
    listen(s.buyInAgainButton, &onBuyInAgain);
    listen(s.showHandCardButton, &onShowHandCard);
    s.toggleGroup->addEventListener(
        platform::Event::CHANGE, [](platform::Event&) { onSelectionChange(); }, &kEventsOwner);
    // The table background takes the double tap that checks; a screen without one simply has no
    // such gesture.
    s.touchSource = s.screen ? s.screen->gameBackground() : nullptr;
    if (s.touchSource) {
        s.touchSource->addEventListener(
            platform::Event::TOUCH,
            [](platform::Event& e) {
                if (auto* touch = dynamic_cast<platform::TouchEvent*>(&e)) {
                    onBackgroundTouch(*touch);
                }
            },
            &kEventsOwner);
    }
}

// Takes off the listeners by their owner tag and drops a half-finished double tap, so that a tap
// from before cannot pair with one after the next addEvents.
void OperationManager::removeEvents() {
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    for (const auto& button : {s.checkButton, s.foldButton, s.raiseButton, s.callButton, s.confirmButton}) {
        button->removeEventListenersOf(&kEventsOwner);
    }
    s.quickSitdownButton->removeEventListenersOf(&kEventsOwner);
    s.buyInAgainButton->removeEventListenersOf(&kEventsOwner);
    s.showHandCardButton->removeEventListenersOf(&kEventsOwner);
    s.toggleGroup->removeEventListenersOf(&kEventsOwner);
    if (s.touchSource) {
        s.touchSource->removeEventListenersOf(&kEventsOwner);
        s.touchSource = nullptr;
    }
    cancelTimer(s.doubleTapTimer);
    s.waitingSecondTap = false;
}

platform::Sprite* OperationManager::buttonContainer() {
    return state().buttonContainer.get();
}

// Sets the call need and the raise limits from the login record. Unlike setOperationTurnToData it
// notes no turn start. The call need is kept even before initialize; the limits need the slider.
void OperationManager::handleLoginSucc(const LoginSuccData& record) {
    State& s = state();
    s.callNeedChips = record.callNeedChips;
    if (s.raiseSlider) {
        s.raiseSlider->smallBlind(record.smallBlind);
        s.raiseSlider->setMaxAndMinRaiseChips(record.minRaiseChips, record.maxRaiseChips);
    }
}

// The resting display that folds, timeouts and clean-ups return to: check, fold and raise, all
// greyed out.
void OperationManager::showDisabledCase() {
    resetStrip();
    setCase(0);
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    // The raise button may still carry a fixed amount from the last turn data, so it gets its
    // plain text back.
    s.raiseButton->setLabel(raiseText());
    for (const auto& button : {s.checkButton, s.foldButton, s.raiseButton}) {
        button->setVisible(true);
        button->setEnabled(false);
    }
}

// The player's turn with nothing to call: check, fold or raise. The fall-back greys the bar
// shortly before the time is up.
void OperationManager::showEnabledCase1() {
    resetStrip();
    setCase(1);
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    for (const auto& button : {s.checkButton, s.foldButton, s.raiseButton}) {
        button->setVisible(true);
    }
    armFallback();
}

// The player's turn with a bet to call and no raise open: the raise button stays in its slot,
// greyed and without an amount.
void OperationManager::showEnabledCase2() {
    resetStrip();
    setCase(2);
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    for (const auto& button : {s.callButton, s.foldButton, s.raiseButton}) {
        button->setVisible(true);
    }
    s.raiseButton->setEnabled(false);
    s.raiseButton->setLabel(raiseText());
    armFallback();
}

// The player's turn with a bet to call and a raise open. It compares the raise limits with the
// player's own call need, so setOperationTurnToData and setCurrentMaxBetInChips must have run
// before it.
void OperationManager::showEnabledCase3() {
    resetStrip();
    setCase(3);
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    for (const auto& button : {s.callButton, s.foldButton, s.raiseButton}) {
        button->setVisible(true);
    }
    const double minimum = s.raiseSlider->minRaiseChips();
    // When the limits are both 200 and the call need is 200 too, a raise would be the same bet as
    // the call, so only the call stays open.
    if (minimum == s.selfCallNeedChips && minimum == s.raiseSlider->maxRaiseChips()) {
        s.raiseButton->setEnabled(false);
        s.raiseButton->setLabel(raiseText());
    }
    armFallback();
}

// Offers the choices for the next turn while there is no bet to match. The boxes start unticked,
// so a choice from an earlier round is not carried out unasked. No fall-back is armed, as no turn
// time is running.
void OperationManager::showEnabledCase4() {
    resetStrip();
    setCase(4);
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    for (int code : {AUTO_CHECK_SELECTED, AUTO_CHECK_OR_FOLD_SELECTED, AUTO_CALL_ANY_SELECTED}) {
        unselect(code);
        s.checks[static_cast<std::size_t>(code)]->setVisible(true);
    }
    // Written last, so it stands over anything onSelectionChange stored while the boxes were being
    // cleared.
    currentCheckFlag = AUTO_NOTHING;
}

// Offers the choices for the next turn while there is a bet to match, with auto call in the place
// of auto check.
void OperationManager::showEnabledCase5() {
    resetStrip();
    setCase(5);
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    // These two depend on the bet as it stood, so they are cleared at each showing. A ticked
    // call-any box is left alone, since it holds for any amount, and the flag below takes it over.
    unselect(AUTO_CALL_SELECTED);
    unselect(AUTO_CHECK_OR_FOLD_SELECTED);
    for (int code : {AUTO_CALL_SELECTED, AUTO_CHECK_OR_FOLD_SELECTED, AUTO_CALL_ANY_SELECTED}) {
        s.checks[static_cast<std::size_t>(code)]->setVisible(true);
    }
    currentCheckFlag = s.checks[AUTO_CALL_ANY_SELECTED]->isSelected() ? AUTO_CALL_ANY_SELECTED : AUTO_NOTHING;
}

// Shows the case whose number caseFlag holds; a number outside 0 to 5 changes nothing.
void OperationManager::applyCaseFlag() {
    switch (caseFlag) {
        case 0:
            showDisabledCase();
            break;
        case 1:
            showEnabledCase1();
            break;
        case 2:
            showEnabledCase2();
            break;
        case 3:
            showEnabledCase3();
            break;
        case 4:
            showEnabledCase4();
            break;
        case 5:
            showEnabledCase5();
            break;
        default:
            break;
    }
}

// Carries out the ticked choice when the turn comes. The flag is copied and cleared first, so a
// choice works once, and cleared again at the end because the actions redraw the boxes and may
// have changed it.
void OperationManager::applyAutoOperation() {
    State& s = state();
    const int selection = currentCheckFlag;
    currentCheckFlag = AUTO_NOTHING;
    switch (selection) {
        case AUTO_CHECK_SELECTED:
            // Checks only while no one has bet more: with 200 against the player's 200 it checks,
            // with 400 against 200 the choice lapses and the player decides.
            if (currentMaxBetInChips <= myBetInChips) {
                doCheck();
            }
            break;
        case AUTO_CHECK_OR_FOLD_SELECTED:
            if (currentMaxBetInChips > myBetInChips) {
                doFold();
            } else {
                doCheck();
            }
            break;
        case AUTO_CALL_ANY_SELECTED:
            // Uses the call need from the turn data, capped at the seat chips; an amount of 0
            // sends nothing.
            if (const double amount = callAmount(); amount != 0) {
                doBet(amount);
            }
            break;
        case AUTO_CALL_SELECTED:
            // Uses the need worked out from the highest bet, the same amount that the box's label
            // showed.
            if (s.selfCallNeedChips != 0) {
                doBet(s.selfCallNeedChips);
            }
            break;
        default:
            break;
    }
    currentCheckFlag = AUTO_NOTHING;
}

void OperationManager::setCurrentMaxBetInChips(double value) {
    State& s = state();
    // Only a rise counts, so a repeated or lower value changes nothing; written as a negation, the
    // test turns NaN away as well.
    if (!(value > currentMaxBetInChips)) {
        return;
    }
    // The tick agreed to the old amount, so a higher bet withdraws it and the player has to agree
    // again.
    if (currentCheckFlag == AUTO_CALL_SELECTED) {
        if (s.buttonContainer) {
            unselect(AUTO_CALL_SELECTED);
        }
        currentCheckFlag = AUTO_NOTHING;
    }
    currentMaxBetInChips = value;
    // myBetInChips must be up to date by now. With an own bet of 50, a new highest bet of 200 and
    // 100 chips on the seat, the need is 150 and the cap brings it to 100.
    s.selfCallNeedChips = value - myBetInChips;
    if (s.selfCallNeedChips != 0) {
        s.selfCallNeedChips = std::min(s.selfCallNeedChips, seatChips());
        if (s.buttonContainer) {
            const std::string amount = currency() + Formatter::formatBigNumber(s.selfCallNeedChips);
            s.callButton->setLabel(text("ROOM.CALL", {amount}));
            s.checks[AUTO_CALL_SELECTED]->setLabel(text("ROOM.AUTO_CALL", {amount}));
        }
    }
}

// Keeps the highest value seen until refresh sets it back to 0.
void OperationManager::setCurrentMaxRaiseChips(double value) {
    currentMaxRaiseChips = std::max(currentMaxRaiseChips, value);
}

// Call it before the turn's case is shown: armFallback counts from the start noted here, and case
// 3 compares the limits set here.
void OperationManager::setOperationTurnToData(double callChips, double minRaiseChips, double maxRaiseChips) {
    State& s = state();
    s.callNeedChips = callChips;
    s.turnStartMs = app() ? app()->nowMs() : -1;
    if (!s.buttonContainer) {
        return;
    }
    s.raiseSlider->setMaxAndMinRaiseChips(minRaiseChips, maxRaiseChips);
    // Equal limits put the one possible amount on the button's second line, because onRaise then
    // bets it without opening the panel.
    s.raiseButton->setLabel(minRaiseChips == maxRaiseChips
                                ? raiseText() + "\n" + currency() + Formatter::formatBigNumber(minRaiseChips)
                                : raiseText());
}

void OperationManager::raiseOperation(double raiseChips) {
    doBet(raiseChips);
}

bool OperationManager::takesPresses() {
    State& s = state();
    platform::Application* a = app();
    // The check button speaks for all the controls, as holdPresses gives them the same time. That
    // time is in seconds and the application's clock in milliseconds, hence the division. Without
    // a button or an application presses count as taken.
    return !s.checkButton || !a || s.checkButton->pressesHeldUntil() <= a->nowMs() / 1000.0;
}

// Undoes what onRaise did to the bar and bets nothing. The result tells the caller whether there
// was an open panel to close.
bool OperationManager::closeRaisePanel() {
    State& s = state();
    if (!s.raiseSlider || !s.raiseSlider->visible()) {
        return false;
    }
    s.raiseSlider->hide();
    s.confirmButton->setVisible(false);
    s.raiseButton->setVisible(true);
    return true;
}

void OperationManager::holdPresses(double ms) {
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    platform::Application* a = app();
    // A finite length becomes a point in time: 1500 ms from 10000 ms is 11.5 s. An infinite one is
    // passed on unchanged and holds until the next call, and 0 ends a hold at once.
    const double until = std::isfinite(ms) && a ? (a->nowMs() + ms) / 1000.0 : ms;
    for (const auto& button : {s.checkButton, s.foldButton, s.raiseButton, s.callButton, s.confirmButton}) {
        button->holdPressesUntil(until);
    }
    for (const auto& check : s.checks) {
        check->holdPressesUntil(until);
    }
    s.showHandCardButton->holdPressesUntil(until);
    s.quickSitdownButton->holdPressesUntil(until);
    s.buyInAgainButton->holdPressesUntil(until);
}

// Sets the betting totals back for a new hand and leaves the controls alone.
// setCurrentMaxBetInChips takes only higher values, so without this the last hand's top bet would
// block the new hand's smaller ones.
void OperationManager::refresh() {
    hasRaise = false;
    myBetInChips = 0;
    state().selfCallNeedChips = 0;
    currentMaxBetInChips = 0;
    currentMaxRaiseChips = 0;
    isSelfFold = false;
}

// Brings the bar to rest but keeps its controls and listeners, unlike reset. It lifts a press
// hold, forgets the turn start and drops a buy-in still waiting to be sent.
void OperationManager::cleanUp() {
    state().turnStartMs = -1;
    holdPresses(0);
    showDisabledCase();
    cancelTimer(state().buyInAgainTimer);
    endStandUpWatch();
}

void OperationManager::showQuickSitdownBtn(double minBuyIn, double maxBuyIn) {
    // The strip is cleared without a new case number, so currentCase still names the last case
    // shown.
    resetStrip();
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    s.quickSitdownButton->setVisible(true);
    s.roomInfoLabel->setVisible(true);
    const double money = framework::Model::instance().getData(ModelKeys::USER_DATA)["money"].asNumber();
    double chips = 0;
    // The offer is the player's money, but at most half the highest buy-in. With limits of 1000
    // and 20000, money of 5000 offers 5000, 50000 offers 10000 and 500 offers nothing. An odd half
    // rounds up: a highest buy-in of 25 gives 13.
    if (money >= minBuyIn) {
        const double half = std::floor(maxBuyIn / 2 + 0.5);
        chips = money < maxBuyIn / 2 ? money : half;
    }
    // Nothing to offer, so the button made visible above is taken away again.
    if (chips == 0) {
        showDisabledCase();
        return;
    }
    s.quickSitdownButton->setBuyInChips(chips);
}

void OperationManager::showRoomTip() {
    resetStrip();
    if (state().roomTip) {
        state().roomTip->show();
    }
}

// Offers to show the own cards for 3.5 s and then greys the bar. Any other display in between
// cancels the timer through resetStrip.
void OperationManager::showShowHandCardBtn() {
    resetStrip();
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    s.showHandCardButton->setVisible(true);
    s.roomInfoLabel->setVisible(true);
    if (platform::Application* a = app()) {
        s.showHandTimer = a->timers().setTimeout(SHOW_HAND_CARD_MS, [] {
            state().showHandTimer = 0;
            showDisabledCase();
        });
    }
}

void OperationManager::showBuyInAgainBtn() {
    resetStrip();
    State& s = state();
    if (!s.buttonContainer) {
        return;
    }
    s.buyInAgainButton->setVisible(true);
    s.roomInfoLabel->setVisible(true);
    // The amount shown is the same SeatManager value that the buy-in sends later.
    s.buyInAgainButton->setBuyInChips(SeatManager::selfBuyInChips);
}

void OperationManager::setRoomInfoLabel(int tid, double smallBlind) {
    State& s = state();
    if (!s.roomInfoLabel) {
        return;
    }
    // The last two arguments are the blinds, the big one being twice the small.
    s.roomInfoLabel->setText(
        text("ROOM.MULTILINE_ROOM_INFO", {tid, Formatter::formatBigNumber(smallBlind, true),
                                          Formatter::formatBigNumber(2 * smallBlind, true)}));
    // The centring runs later through the task executor, when reset may already have dropped the
    // controls; centreRoomInfoLabel therefore tests for them itself.
    framework::TaskExecutor::instance().callLater(framework::FrameCallback(&centreRoomInfoLabel), 2);
}

bool OperationManager::quickSitdownBtnVisible() {
    return state().quickSitdownButton && state().quickSitdownButton->visible();
}

bool OperationManager::roomTipVisible() {
    return state().roomTip && state().roomTip->visible();
}

UserSeat* OperationManager::selfSeat() {
    return SeatManager::getSelfSeat();
}

double OperationManager::callNeedChips() {
    return state().callNeedChips;
}

double OperationManager::selfCallNeedChips() {
    return state().selfCallNeedChips;
}

// A reference to the pointer inside the state, so it reads null before initialize and after reset.
const std::shared_ptr<OperationRequestData>& OperationManager::request() {
    return state().request;
}

// This and the getters below lend out controls that the state owns: they give null before
// initialize, and the pointers must not be kept past reset.
OperationButton* OperationManager::checkButton() {
    return state().checkButton.get();
}

OperationButton* OperationManager::foldButton() {
    return state().foldButton.get();
}

OperationButton* OperationManager::raiseButton() {
    return state().raiseButton.get();
}

OperationButton* OperationManager::callButton() {
    return state().callButton.get();
}

OperationButton* OperationManager::confirmButton() {
    return state().confirmButton.get();
}

// A code outside 0 to 3, such as the -1 that reset stores for no choice, gives null instead of
// reading past the array.
OperationCheck* OperationManager::operationCheck(int code) {
    return code >= 0 && code < 4 ? state().checks[static_cast<std::size_t>(code)].get() : nullptr;
}

RaiseSlider* OperationManager::raiseSlider() {
    return state().raiseSlider.get();
}

RoomTip* OperationManager::roomTip() {
    return state().roomTip.get();
}

TwoLinesLabelButton* OperationManager::quickSitdownButton() {
    return state().quickSitdownButton.get();
}

TwoLinesLabelButton* OperationManager::buyInAgainButton() {
    return state().buyInAgainButton.get();
}

platform::Button* OperationManager::showHandCardButton() {
    return state().showHandCardButton.get();
}

platform::Label* OperationManager::roomInfoLabel() {
    return state().roomInfoLabel.get();
}

bool OperationManager::fallbackPending() {
    // The id is cleared both when the timer fires and when it is cancelled, so a value other than
    // 0 means it is still to come.
    return state().fallbackTimer != 0;
}

// Listeners, timers and the stand-up watch end first, while the state still holds the ids and
// pointers needed to find them. Replacing the state earlier would leave callbacks running that
// nothing could cancel.
void OperationManager::reset() {
    auto& s = state();
    removeEvents();
    cancelTimer(s.fallbackTimer);
    cancelTimer(s.showHandTimer);
    cancelTimer(s.buyInAgainTimer);
    endStandUpWatch();
    if (s.roomTip) {
        s.roomTip->hide();
    }
    // The layer is taken from its parent by hand, as the parent would otherwise keep it on the
    // stage after the state lets go.
    if (s.layer && s.layer->parent()) {
        s.layer->parent()->removeChild(s.layer.get());
    }
    s = State{};
    // These fields belong to the class and not to State, so the assignment above does not reach
    // them.
    caseFlag = 0;
    currentCase = 0;
    currentCheckFlag = -1;
    hasRaise = false;
    myBetInChips = 0;
    currentMaxBetInChips = 0;
    currentMaxRaiseChips = 0;
    isSelfFold = false;
}

}  // namespace game
