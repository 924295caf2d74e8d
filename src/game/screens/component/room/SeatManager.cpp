/*
 * Runs the ring of seats around the table and what hangs on it: the dealer button, turn timer,
 * buy-in, hand-type tip and own-seat arrow. A seat id is fixed, while its position id is the place
 * on screen, and turnToFrontView() shifts the position ids so that the player's own seat comes to
 * the front. The objects live in one static State, next to static members such as selfSeatId.
 * initialize() builds the ring, handleLoginSucc() fills it for a table, refresh() clears it
 * between hands, cleanUp() empties it for the next table, and reset() drops everything.
 */
#include "game/screens/component/room/SeatManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/data/room/BasicRoomData.h"
#include "game/data/room/RequestBuyInData.h"
#include "game/data/room/RequestLoginData.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/screens/component/common/TopTip.h"
#include "game/screens/component/room/AddFriendEffect.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/BuyInPopUp.h"
#include "game/screens/component/room/CardTypeTip.h"
#include "game/screens/component/room/ChatBubbleEffect.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/ExpChangeEffect.h"
#include "game/screens/component/room/ExpressionEffect.h"
#include "game/screens/component/room/HddjEffect.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/RoomScreenContext.h"
#include "game/screens/component/room/SeatTimer.h"
#include "game/screens/component/room/SendChipEffect.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/CalculateCardType.h"
#include "game/util/MainAtlas.h"
#include "game/util/TouchHelper.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PopUpManager.h"
#include "platform/util/Guard.h"

namespace game {
namespace {

using framework::layoutScale;

// The dealer button glides for as long as the seats turn, so both arrive together.
constexpr double kDefaultEasingDuration = SeatManager::TURN_SEAT_DURATION;
constexpr const char* kDefaultEasing = "easeOutQuad";
constexpr double kWaitNoticeMs = 1000;
// The wait notice's text, and its key on the notice bar, so that being dealt in takes it off.
constexpr const char* kWaitNoticeKey = "ROOM.WAIT_NEXT_ROUND";
constexpr double kCardTypeDelayMs = 1000;
// Design units the arrow rises above its resting line before it turns back.
constexpr double kArrowBand = 20;

// The seats vector owns the seats and is indexed by seat id; the other lists hold plain pointers
// or ids into it. The position vectors for seats, bets and dealt cards are looked up by position
// id instead.
struct State {
    RoomScreenContext* screen = nullptr;
    std::shared_ptr<platform::Sprite> layer;
    std::vector<std::shared_ptr<UserSeat>> seats;
    // Shared because the model is handed the same list at login and so sees players come and go
    // without another update.
    std::shared_ptr<std::vector<UserSeat*>> sitDown = std::make_shared<std::vector<UserSeat*>>();
    std::shared_ptr<BuyInPopUp> buyIn;
    std::shared_ptr<RequestBuyInData> request = std::make_shared<RequestBuyInData>();
    std::vector<platform::Point> seatPositions;
    std::vector<platform::Point> chipPositions;
    std::vector<platform::Point> potPositions;
    std::vector<platform::Point> dealCardPositions;
    std::vector<ShowHandCardAnimationData> showHandCardData;

    LoginSuccData loginData;
    bool hasLogin = false;
    int tableSize = 0;
    int dealerSeatId = -1;
    // Seats that were open when the table was entered; they alone are hidden or shown as sit-down
    // places.
    std::vector<int> tableSeats;
    int actingSeatId = -1;

    // In the three timer ids 0 means that nothing is pending.
    platform::TimerId waitTimer = 0;
    platform::TimerId shakeTimer = 0;
    platform::TimerId cardTypeTimer = 0;
    // Bumped whenever the pending hand-type display is cancelled: an earlier display still due then
    // belongs to a street or a hand that is over and shows nothing.
    unsigned cardTypeEpoch = 0;

    platform::ImagePtr dealerButton;
    std::shared_ptr<platform::Tween> dealerGlide;
    platform::ImagePtr arrow;
    int arrowDirection = 1;
    int arrowBounce = 0;
    std::shared_ptr<CardTypeTip> cardTypeTip;
    std::array<int, SeatManager::SEAT_COUNT> dealerTips{};
    // Where the touch on a seat began, by seat id, kept from the begin event until the end event.
    std::array<double, SeatManager::SEAT_COUNT> touchStartX{};
};

State& state() {
    static State s;
    return s;
}

framework::ILogger& logger() {
    static const auto log = framework::Logger::getLogger<SeatManager>();
    return *log;
}

platform::Application* app() {
    return platform::Application::current();
}

// Null without an application. Callers that animate then put things straight into their final
// place.
platform::Juggler* juggler() {
    platform::Application* a = app();
    return a ? &a->juggler() : nullptr;
}

// The id is zeroed even when no application is left to cancel it, so a stale id is never used
// again.
void cancelTimer(platform::TimerId& id) {
    if (id != 0) {
        if (platform::Application* a = app()) {
            a->timers().cancel(id);
        }
        id = 0;
    }
}

// Cancels the pending hand-type display and every earlier one still due.
void cancelCardTypeDisplays(State& s) {
    cancelTimer(s.cardTypeTimer);
    ++s.cardTypeEpoch;
}

// Without a framework context the event is dropped.
void raise(const char* name, framework::Value data = {}) {
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(name, false, std::move(data));
    }
}

std::string text(const char* id) {
    return framework::Localization::getText(id).value_or("");
}

double userMoney() {
    return framework::Model::instance().getData(ModelKeys::USER_DATA)["money"].asNumber();
}

void storeSelfSeatId(int seatId) {
    framework::Model::instance().setData(ModelKeys::USER_SELF_SEAT_ID, static_cast<double>(seatId));
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Lays out the table from design coordinates. Seats sit in a 928 by 616 block centred on the
// stage; bets and pots share an origin 8 units under the top seats, and dealt cards start 40 units
// above that. It runs once per initialize(), from the stage size at that moment. Entries keep the
// order of the position ids for seats, bets and dealt cards, so reordering one table alone would
// part them.
void computeGeometry(State& s) {
    const double width = framework::RuntimeInfo::currentStageWidth();
    const double height = framework::RuntimeInfo::currentStageHeight();
    // The seat's size is added as it is, while the design values go through layoutScale().
    const double W = UserSeat::SEAT_WIDTH, H = UserSeat::SEAT_HEIGHT;
    const double ox = (width - layoutScale(928)) / 2, oy = (height - layoutScale(616)) / 2;
    const double bx = (width - layoutScale(688)) / 2, by = oy + H + layoutScale(8);
    const double dx = (width - layoutScale(696)) / 2, dy = by - layoutScale(40);
    static constexpr double kSeats[9][2] = {{632, 0},   {820, 64}, {820, 288}, {632, 372}, {410, 372},
                                            {188, 372}, {0, 288},  {0, 64},    {188, 0}};
    static constexpr double kChips[9][2] = {{566, 24},  {616, 74}, {566, 124}, {514, 172}, {406, 200},
                                            {102, 172}, {50, 124}, {0, 74},    {50, 24}};
    static constexpr double kPots[9][2] = {{308, 24}, {232, 24}, {384, 24}, {156, 24}, {460, 24},
                                           {270, 0},  {346, 0},  {192, 0},  {424, 0}};
    static constexpr double kDeals[10][2] = {{472, 0},  {660, 64}, {660, 156}, {632, 240}, {250, 240},
                                             {28, 240}, {0, 156},  {0, 64},    {188, 0},   {336, 40}};
    auto fill = [](std::vector<platform::Point>& out, const auto& table, double x0, double y0) {
        // Cleared first, so laying out again replaces the points instead of appending to them.
        out.clear();
        for (const auto& p : table) {
            out.push_back({x0 + layoutScale(p[0]), y0 + layoutScale(p[1])});
        }
    };
    fill(s.seatPositions, kSeats, ox, oy);
    fill(s.chipPositions, kChips, bx, by);
    fill(s.potPositions, kPots, bx, by);
    fill(s.dealCardPositions, kDeals, dx, dy);
    // Shown pairs: a turn and a target relative to the seat; "half" stands for half the seat's width.
    struct Spread {
        double degrees;
        double x;
        bool half;
        double y;
    };
    static constexpr Spread kSpreads[9] = {
        {180, 0, true, 204},  {-125, -64, false, 164}, {-60, -64, false, 24},
        {0, 32, false, -36},  {0, 0, true, -36},       {0, 76, false, -36},
        {60, 172, false, 24}, {125, 172, false, 164},  {180, 0, true, 204}};
    s.showHandCardData.clear();
    for (const Spread& spread : kSpreads) {
        // Half the seat's width needs no scaling, unlike the design offsets, which are scaled and
        // rounded to whole units.
        const int x =
            spread.half ? static_cast<int>(W / 2) : static_cast<int>(std::lround(layoutScale(spread.x)));
        s.showHandCardData.emplace_back(radians(spread.degrees), x,
                                        static_cast<int>(std::lround(layoutScale(spread.y))));
    }
}

void placeSeat(UserSeat& seat) {
    const auto& places = state().seatPositions;
    const int place = seat.positionId();
    // A position id outside the layout leaves the seat where it is.
    if (place >= 0 && place < static_cast<int>(places.size())) {
        seat.setPosition(places[static_cast<std::size_t>(place)].x,
                         places[static_cast<std::size_t>(place)].y);
    }
}

bool isEmpty(const UserSeat& seat) {
    // A uid of -1 marks an empty seat. The record itself is expected to exist for empty seats too.
    return seat.seatData()->uid == -1;
}

void appendSitDown(UserSeat* seat) {
    auto& list = *state().sitDown;
    // Keeps the list free of duplicates, so a seat reported twice is still one entry.
    if (std::find(list.begin(), list.end(), seat) == list.end()) {
        list.push_back(seat);
    }
}

void removeSitDown(UserSeat* seat) {
    auto& list = *state().sitDown;
    list.erase(std::remove(list.begin(), list.end(), seat), list.end());
}

void removeArrow() {
    State& s = state();
    // The address of the arrow's slot in State identifies the callback. It stays the same whether
    // or not an arrow exists, so removal works in either case.
    framework::TaskExecutor::instance().removeEnterframeCallbacksOf(&s.arrow);
    if (s.arrow) {
        // Only taken off the display; the image is kept for the next showing.
        AnimationManager::removeChild(s.arrow.get());
    }
}

void onArrowFrame() {
    State& s = state();
    if (!s.arrow || s.seatPositions.size() < 5) {
        removeArrow();
        return;
    }
    // The resting line puts the arrow's lower edge on the top of the front seat.
    const double rest = s.seatPositions[SeatManager::FRONT_POSITION].y - s.arrow->height();
    // One step below the line turns the arrow upward and counts a bounce; the next step brings it
    // back to the line, so a pass is counted once. More than 20 units above the line it turns down
    // again.
    if (s.arrow->y() > rest) {
        s.arrowDirection = -1;
        ++s.arrowBounce;
    } else if (s.arrow->y() < rest - layoutScale(kArrowBand)) {
        s.arrowDirection = 1;
    }
    s.arrow->setY(s.arrow->y() + layoutScale(1) * s.arrowDirection);
    // The fourth bounce ends the show and takes the frame callback off with it.
    if (s.arrowBounce >= 4) {
        removeArrow();
    }
}

void showSelfSeatArrow() {
    State& s = state();
    if (s.seatPositions.size() < 5) {
        return;
    }
    if (!s.arrow) {
        s.arrow = std::make_shared<platform::Image>(MainAtlas::texture("room-self-seat-arrow"),
                                                    "room-self-seat-arrow");
        s.arrow->setTouchable(false);
    }
    const platform::Point front = s.seatPositions[SeatManager::FRONT_POSITION];
    s.arrow->setPosition(front.x + (UserSeat::SEAT_WIDTH - s.arrow->width()) / 2,
                         front.y - s.arrow->height());
    AnimationManager::addChild(s.arrow);
    s.arrowBounce = 0;
    framework::TaskExecutor& executor = framework::TaskExecutor::instance();
    // A callback left from an earlier showing would move the arrow twice per frame.
    executor.removeEnterframeCallbacksOf(&s.arrow);
    executor.addEnterframeCallback(framework::FrameCallback(&s.arrow, [] { onArrowFrame(); }));
}

// Brings back at the seat's new place what turnToFrontView() hid for the turn: the dealt-card
// picture of another player in the hand and the bet. The own seat gets the arrow instead of a
// dealt-card picture. It runs per seat, at the end of its glide or at once when there is none.
void turnCompleteHandler(UserSeat& seat) {
    if (seat.inGame() && !seat.isSelf()) {
        DealCardManager::showDealCard(seat.positionId());
    }
    if (seat.seatData()->betInChips != 0) {
        ChipManager::modifyBet(seat.positionId(), seat.seatData()->betInChips);
    }
    if (seat.isSelf()) {
        showSelfSeatArrow();
    }
}

void turnSeatAnimation(const std::shared_ptr<UserSeat>& seat, const std::vector<int>& track) {
    const auto& places = state().seatPositions;
    std::vector<platform::Point> points;
    for (int place : track) {
        // The path goes through each place in between, so a seat follows the ring instead of
        // cutting across the table. The duration is the same however many places it passes.
        points.push_back(places[static_cast<std::size_t>(place)]);
    }
    platform::Juggler* j = juggler();
    if (!j) {
        // turnToFrontView() has already stored the new position id, so placing the seat puts it at
        // the end of the track.
        placeSeat(*seat);
        turnCompleteHandler(*seat);
        return;
    }
    j->removeTweens(seat.get());
    auto tween = std::make_shared<platform::Tween>(seat, SeatManager::TURN_SEAT_DURATION, kDefaultEasing);
    // The completion handler does not keep the seat alive; if the seat is gone by then, nothing is
    // done.
    std::weak_ptr<UserSeat> weak = seat;
    tween->moveAlongPath(std::move(points)).setOnComplete([weak] {
        if (auto s = weak.lock()) {
            turnCompleteHandler(*s);
        }
    });
    j->add(tween);
}

// Not enough chips to sit: buy chips, or go to another table.
void openNotEnoughMoneyDialog() {
    auto callback = std::make_shared<DialogCallbackFn>([](const std::string& result) {
        // The answer comes some time after the dialog opened, and the player may have left the
        // room by then.
        if (!framework::Model::instance().getData(ModelKeys::USER_IN_ROOM).asFlag()) {
            return;
        }
        if (result == "CONFIRM") {
            raise(CommandEventNames::OPEN_STORE_POPUP, 0.0);
        } else if (result == "CANCEL" && state().screen) {
            state().screen->switchRoom([] {
                // Read after the old table has been left. Without a stored request the origin
                // falls back to 0.
                const auto request = SeatManager::requestLoginData().as<RequestLoginData>();
                raise(CommandEventNames::PREPARE_LOGIN_ROOM,
                      framework::Value::record(
                          {{"playNow", true},
                           {"enterFrom", static_cast<double>(request ? request->enterFrom : 0)}}));
            });
        }
    });
    raise(UIEventNames::OPEN_DIALOG,
          framework::Value::record({{"message", text("ROOM.NOT_ENOUGH_MONEY")},
                                    {"confirm", text("ROOM.BUY_CHIPS")},
                                    {"cancel", text("ROOM.SWITCH_TABLE")},
                                    {"callback", framework::Value(std::move(callback))},
                                    {"cancelSP", true}}));
}

void onSeatTapped(UserSeat& seat) {
    State& s = state();
    if (isEmpty(seat)) {
        // Having exactly the minimum buy-in is enough to sit down.
        if (userMoney() >= s.loginData.minBuyIn) {
            // The seat is set first, so a pop-up that is already open is pointed at the new seat
            // instead of being added again.
            s.buyIn->seatId(seat.seatId());
            if (!platform::PopUpManager::isPopUp(s.buyIn.get())) {
                platform::PopUpManager::addPopUp(s.buyIn, true, true);
            }
        } else {
            openNotEnoughMoneyDialog();
        }
        return;
    }
    framework::AnalysisUtil::onEvent(seat.isSelf() ? "ROOM_MY_HEAD" : "ROOM_OTHER_HEAD");
    NewerTipManager::instance().finishNewerTip("gameRoom", "userInfo");
    raise(UIEventNames::SHOW_USER_INFO, framework::Value(seat.seatData()));
}

// Accepts a tap that begins and ends inside the seat and moves sideways by less than the cancel
// distance. Vertical movement is limited only by the seat's rectangle.
void userSeatTouchHandler(UserSeat& seat, platform::TouchEvent& event) {
    auto touch = event.getTouch(&seat);
    if (!touch) {
        return;
    }
    // Only while the point lies strictly inside the seat's rectangle (which follows the seat as it moves).
    const platform::Point corner = seat.localToGlobal({0, 0});
    const bool inside = touch->globalX > corner.x && touch->globalX < corner.x + UserSeat::SEAT_WIDTH &&
                        touch->globalY > corner.y && touch->globalY < corner.y + UserSeat::SEAT_HEIGHT;
    if (!inside) {
        return;
    }
    double& startX = state().touchStartX[static_cast<std::size_t>(seat.seatId())];
    if (touch->phase == platform::TouchPhase::Began) {
        startX = touch->globalX;
        return;
    }
    if (touch->phase != platform::TouchPhase::Ended) {
        return;
    }
    if (std::abs(touch->globalX - startX) >= TouchHelper::cancelDistance()) {
        return;
    }
    auto target = touch->target.lock();
    // A touch that landed on another child of the seat is not a tap on the seat itself.
    if (target.get() != seat.background() && target.get() != &seat) {
        return;
    }
    onSeatTapped(seat);
}

// The owner of the ring's bus listeners.
const void* busOwner() {
    // Only the address matters: it is unique and constant for the whole run, so all listeners
    // added under it can be removed in one call.
    static const int token = 0;
    return &token;
}

// The gift the player has just put on: on the own seat, without a flight.
void selfUseGift(const framework::BusEvent& event) {
    // Without a seat there is nowhere to put the gift on, and the event is ignored.
    UserSeat* self = SeatManager::getSelfSeat();
    if (!self) {
        return;
    }
    const auto id = ValueReading::numberOf(event.data);
    // The range is checked before the cast, because converting a double that does not fit into an
    // int is undefined.
    if (!id || *id < 0 || *id > std::numeric_limits<int>::max()) {
        logger().error("a gift put on with the id ", toLogText(event.data), " that is no gift");
        return;
    }
    self->addGift(static_cast<int>(*id));
}

// The table's "userInfo" tip points at the first seat of another player.
void newerTipHandler(const framework::BusEvent& event) {
    // The event is shared by the tips of other screens, so both the screen and the tip id must
    // match.
    if (event.data["screenName"].asText() != "gameRoom" || event.data["id"].asText() != "userInfo") {
        return;
    }
    // With no such seat the id is -1, getUserSeat() turns that into null, and no tip is
    // registered.
    const int seatId = SeatManager::getNotEmptySeatId();
    const UserSeat* seat = SeatManager::getUserSeat(seatId);
    const auto& places = state().seatPositions;
    if (!seat || seat->positionId() < 0 || seat->positionId() >= static_cast<int>(places.size())) {
        return;
    }
    // Taken from the layout and not from the seat, so the tip marks the final place even while the
    // seat is still gliding.
    const platform::Point corner = places[static_cast<std::size_t>(seat->positionId())];
    NewerTipManager::instance().registerNewerTip(
        "gameRoom", "userInfo", "VERTICAL", nullptr,
        platform::Rectangle{corner.x, corner.y, static_cast<double>(UserSeat::SEAT_WIDTH),
                            static_cast<double>(UserSeat::SEAT_HEIGHT)});
}

void listenToBus() {
    auto* context = framework::FrameworkGlobal::context();
    if (!context) {
        return;
    }
    // Makes a second initialize() harmless: listeners are replaced, not doubled.
    context->removeEventListenersOf(busOwner());
    context->addEventListener(CommandEventNames::GIFT_NOTIFY_GIFT_USED,
                              {busOwner(), [](const framework::BusEvent& e) {
                                   platform::guarded("[SeatManager] gift put on: ", [&] { selfUseGift(e); });
                               }});
    context->addEventListener(UIEventNames::SHOW_NEWER_TIP, {busOwner(), [](const framework::BusEvent& e) {
                                                                 platform::guarded(
                                                                     "[SeatManager] newbie tip: ",
                                                                     [&] { newerTipHandler(e); });
                                                             }});
}

}  // namespace

std::vector<int> SeatManager::seatListFor(int maxSeatCount) {
    return BasicRoomData::seatList(maxSeatCount);
}

// Lists the places a seat passes when the own seat moves to the front, ending with its new place.
// With nine places and the front at 4, an own place of 2 moves place 7 through 8 and 0. An own
// place of 6 moves place 1 backwards through 0 and 8. It is empty when the own seat is already in
// front.
std::vector<int> SeatManager::turnTrack(int place, int ownPlace) {
    std::vector<int> track;
    if (ownPlace < FRONT_POSITION) {
        for (int step = 1; step <= FRONT_POSITION - ownPlace; ++step) {
            track.push_back((place + step) % SEAT_COUNT);
        }
    } else if (ownPlace > FRONT_POSITION) {
        for (int step = 1; step <= ownPlace - FRONT_POSITION; ++step) {
            // The remainder of a negative number is negative in C++, so a turn is added and
            // reduced again: -1 becomes 8 in a ring of nine.
            track.push_back(((place - step) % SEAT_COUNT + SEAT_COUNT) % SEAT_COUNT);
        }
    }
    return track;
}

void SeatManager::initialize(RoomScreenContext& screen, int childrenIndex) {
    auto& s = state();
    s.screen = &screen;
    s.layer = std::make_shared<platform::Sprite>();
    s.layer->setName("SeatManager");
    // The index is capped at the number of children, so the layer goes on top when fewer layers
    // exist than expected.
    screen.layers().addChildAt(s.layer, std::min(childrenIndex, screen.layers().numChildren()));
    computeGeometry(s);
    s.seats.clear();
    // Created in id order, which lets getUserSeat() use the id as an index.
    for (int i = 0; i < SEAT_COUNT; ++i) {
        auto seat = std::make_shared<UserSeat>(i);
        placeSeat(*seat);
        seat->setVisible(false);
        // A shared pointer captured here would make the seat's own listener keep it alive for
        // ever.
        UserSeat* raw = seat.get();
        seat->addTouchListener([raw](platform::TouchEvent& e) { userSeatTouchHandler(*raw, e); }, raw);
        s.layer->addChild(seat);
        s.seats.push_back(std::move(seat));
    }
    s.dealerButton =
        std::make_shared<platform::Image>(MainAtlas::texture("room-table-dealer"), "room-table-dealer");
    s.dealerButton->setTouchable(false);
    s.dealerButton->setVisible(false);
    // Added after the seats and therefore drawn over them.
    s.layer->addChild(s.dealerButton);
    s.buyIn = std::make_shared<BuyInPopUp>();
    s.request = std::make_shared<RequestBuyInData>();
    s.dealerTips.fill(0);
    listenToBus();
}

// Fills the ring for a table just entered. It expects the seats in their unturned, emptied state,
// as initialize() and cleanUp() leave them. The players come before the turn timer and the
// sit-down places, since both depend on whether and where the player sits.
void SeatManager::handleLoginSucc(const LoginSuccData& data) {
    State& s = state();
    s.loginData = data;
    // Set before setDealerPosition() below, which shows the button only after a login.
    s.hasLogin = true;
    roomType = data.roomType;
    // A table that sends no turn time keeps the default one.
    countdown = data.betInExpire > 0 ? data.betInExpire : DEFAULT_COUNTDOWN;
    SeatTimer::setCountdown(countdown);
    s.tableSize = data.maxSeatCount;

    if (s.dealerButton) {
        s.dealerButton->setVisible(true);
    }
    // A new list for each table; the model gets it while still empty and sees the players added
    // further down.
    s.sitDown = std::make_shared<std::vector<UserSeat*>>();
    framework::Model::instance().setData(ModelKeys::ROOM_SAT_DOWN_USERS, framework::Value(s.sitDown));
    setDealerPosition(data.dealerSeatId, 0);

    s.tableSeats.clear();
    for (int seatId : seatListFor(s.tableSize)) {
        UserSeat* seat = getUserSeat(seatId);
        // At this point the seats are still empty, so the list covers those the table size allows.
        if (seat && isEmpty(*seat)) {
            seat->setVisible(true);
            s.tableSeats.push_back(seatId);
        }
    }

    if (data.playerList) {
        for (const auto& entry : *data.playerList) {
            UserSeat* seat = entry ? getUserSeat(entry->seatId) : nullptr;
            if (!seat) {
                if (entry) {
                    logger().error("a player on seat ", entry->seatId, " that the table does not have");
                }
                continue;
            }
            seat->setVisible(true);
            seat->setSeatData(entry);
            seat->fadeSeat();
            seat->sitDownAnimation(0);
            seat->setIsStanded(false);
            // A lone player has nobody to play against and is set to waiting, whatever status the
            // table sent.
            if (data.playerCount == 1) {
                entry->operationStatus = TableUserData::SEAT_WAIT;
            }
            if (entry->operationStatus > TableUserData::SEAT_READY) {
                auto names = framework::Localization::getArray("ROOM.OPERATION_TYPE");
                // The status is the index of its text; one beyond the list shows no text.
                if (names && entry->operationStatus < static_cast<int>(names->size())) {
                    seat->showStatu(
                        (*names)[static_cast<std::size_t>(entry->operationStatus)].text.value_or(""));
                }
            }
            // Each player was faded above. Only those taking part in the current hand, neither
            // waiting nor folded, are brought back to full strength and marked as in the game.
            if (data.playerCount > 1 && entry->operationStatus != TableUserData::SEAT_WAIT &&
                entry->operationStatus != TableUserData::SEAT_FLOD) {
                seat->setInGame(true);
                seat->cancelFadeSeat();
                if (seat->isSelf()) {
                    selfInGame = true;
                }
            }
            if (seat->isSelf()) {
                // Must be set before turnToFrontView(), which finds the own seat through it.
                selfSeatId = seat->seatId();
                selfInSeat = true;
                // The seats start turning while the list is still being read. With a juggler,
                // players further down are filled in during the glide, and turnCompleteHandler()
                // reads their data at its end.
                turnToFrontView();
                storeSelfSeatId(selfSeatId);
                if (s.screen) {
                    s.screen->setStandUpButton(roomType != LoginSuccData::ROOM_TYPE_KNOCKOUT);
                }
            }
            appendSitDown(seat);
        }
    }
    // Comes after the loop because startSeatTimer() compares the seat with selfSeatId to decide on
    // the card shake.
    if (data.betInSeatId != -1) {
        startSeatTimer(data.betInSeatId);
        AnimationManager::showTableLight(data.betInSeatId, 0);
        if (UserSeat* acting = getUserSeat(data.betInSeatId)) {
            acting->showName();
        }
    }
    // A seated player cannot take another seat, so the open places disappear.
    if (selfInSeat) {
        hideAllSitDownButton();
    }
    if (s.buyIn) {
        s.buyIn->minBuyInChips(data.minBuyIn);
        s.buyIn->maxBuyInChips(data.maxBuyIn);
    }
}

// Moves the button beside the dealer's present place. The id is stored even when there is no
// button or dealer, since turnToFrontView() calls again with it after the places have changed.
void SeatManager::setDealerPosition(int dealerSeatId, double duration) {
    State& s = state();
    s.dealerSeatId = dealerSeatId;
    if (!s.dealerButton) {
        return;
    }
    if (platform::Juggler* j = juggler()) {
        // An unfinished glide would pull the button away from its new target.
        j->removeTweens(s.dealerButton.get());
    }
    UserSeat* dealer = getUserSeat(dealerSeatId);
    if (!dealer) {
        // No dealer yet (−1): the button has no place until the next hand names one.
        s.dealerButton->setVisible(false);
        return;
    }
    s.dealerButton->setVisible(s.hasLogin);
    const int place = dealer->positionId();
    const platform::Point corner = s.seatPositions[static_cast<std::size_t>(place)];
    const double W = UserSeat::SEAT_WIDTH, H = UserSeat::SEAT_HEIGHT;
    const double bw = s.dealerButton->width(), bh = s.dealerButton->height();
    platform::Point to;
    // The button goes under the seat at places 1 and 7, and beside it, level with its lower edge,
    // at 0 and 8. Elsewhere it lies 36 units below the dealt cards: place 4 has them at y 240,
    // which puts the button at 276.
    switch (place) {
        case 1:
            to = {corner.x, corner.y + H + layoutScale(8)};
            break;
        case 7:
            to = {corner.x + W - bw, corner.y + H + layoutScale(8)};
            break;
        case 0:
            to = {corner.x + W + layoutScale(8), corner.y + H - bh};
            break;
        case 8:
            to = {corner.x - bw - layoutScale(8), corner.y + H - bh};
            break;
        default: {
            const platform::Point deal = s.dealCardPositions[static_cast<std::size_t>(place)];
            to = {deal.x, deal.y + layoutScale(36)};
            break;
        }
    }
    platform::Juggler* j = juggler();
    if (duration == 0 || !j) {
        s.dealerButton->setPosition(to.x, to.y);
        return;
    }
    s.dealerGlide = std::make_shared<platform::Tween>(s.dealerButton, duration, kDefaultEasing);
    s.dealerGlide->moveTo(to.x, to.y);
    j->add(s.dealerGlide);
}

// The first empty seat in the order of the table's seat list, or -1 when the table is full or no
// login has set its size.
int SeatManager::getEmptySeatId() {
    for (int seatId : seatListFor(state().tableSize)) {
        if (UserSeat* seat = getUserSeat(seatId); seat && isEmpty(*seat)) {
            return seatId;
        }
    }
    return -1;
}

// The first taken seat in the same order, or -1. With `excludeSelf` the player's own seat is
// passed over.
int SeatManager::getNotEmptySeatId(bool excludeSelf) {
    for (int seatId : seatListFor(state().tableSize)) {
        UserSeat* seat = getUserSeat(seatId);
        if (seat && !isEmpty(*seat) && !(excludeSelf && seat->isSelf())) {
            return seatId;
        }
    }
    return -1;
}

void SeatManager::playNowSitDown() {
    State& s = state();
    if (selfInSeat) {
        return;
    }
    const int seatId = getEmptySeatId();
    // A full table is no error: the player simply stays a spectator.
    if (seatId == -1) {
        return;
    }
    if (userMoney() >= s.loginData.minBuyIn) {
        // One request object is filled anew for each attempt; both fields are set before the
        // command goes out.
        s.request->seatId = seatId;
        s.request->buyinChips = s.buyIn ? s.buyIn->getDefaultBuyInChips() : 0;
        raise(CommandEventNames::USER_BUY_IN, framework::Value(s.request));
    } else {
        openNotEnoughMoneyDialog();
    }
}

// An empty seat is itself the sit-down button, so hiding the button means hiding the seat. Taken
// seats are left alone.
void SeatManager::hideAllSitDownButton() {
    for (int seatId : state().tableSeats) {
        if (UserSeat* seat = getUserSeat(seatId); seat && isEmpty(*seat)) {
            seat->setVisible(false);
        }
    }
}

void SeatManager::showAllSitDownButton() {
    for (int seatId : state().tableSeats) {
        if (UserSeat* seat = getUserSeat(seatId); seat && isEmpty(*seat)) {
            seat->setVisible(true);
        }
    }
}

void SeatManager::setUserSitDown(const UserSitDownData& data) {
    State& s = state();
    UserSeat* seat = getUserSeat(data.seatId);
    if (!seat) {
        logger().error("a sit-down on seat ", data.seatId, " that the table does not have");
        return;
    }
    if (!isEmpty(*seat)) {
        seat->playBuyinAnimation(data.seatChips);  // chips added to a taken seat
        return;
    }
    // Filled in place, field by field. What is not listed here, such as the current bet, keeps its
    // value.
    TableUserData& record = *seat->seatData();
    record.seatId = data.seatId;
    record.uid = data.uid;
    record.name = data.name;
    record.gender = data.gender;
    record.totalChips = data.totalChips;
    record.exp = data.exp;
    record.vip = data.vip;
    record.photoUrl = data.photoUrl;
    record.winRound = data.winRound;
    record.loseRound = data.loseRound;
    record.currentPlace = data.currentPlace;
    record.homeTown = data.homeTown;
    record.giftId = data.giftId;
    record.seatChips = data.seatChips;
    // Passes the seat its own record again, because writing the fields directly bypasses
    // setSeatData().
    seat->setSeatData(seat->seatData());
    seat->setVisible(true);
    seat->fadeSeat();
    // Asked only now, since the seat can tell its owner only once the new uid is in the record.
    if (seat->isSelf()) {
        hideAllSitDownButton();
        OperationManager::showDisabledCase();
        selfSeatId = seat->seatId();
        storeSelfSeatId(selfSeatId);
        selfInSeat = true;
        selfBuyInChips = data.seatChips;
        // Away from the front the entry is immediate, because the turn to the front already moves
        // the seat.
        seat->sitDownAnimation(seat->positionId() == FRONT_POSITION ? 0.5 : 0);
        turnToFrontView();
        // Sitting down again within the second must not leave two notices pending.
        cancelTimer(s.waitTimer);
        if (platform::Application* a = app()) {
            s.waitTimer = a->timers().setTimeout(kWaitNoticeMs, [] {
                state().waitTimer = 0;
                // Checked when the timer fires: a player dealt in during that second gets no
                // notice.
                if (!selfInGame) {
                    showWaitNotice();
                }
            });
        }
    } else {
        seat->sitDownAnimation(0.5);
    }
    appendSitDown(seat);
}

// Empties a seat. For the player's own seat it also undoes what sitting down set up: the shared
// ids and flags, the operation bar, the shake and hand-type timers and the arrow.
void SeatManager::setUserStandUp(int seatId) {
    State& s = state();
    UserSeat* seat = getUserSeat(seatId);
    if (!seat) {
        logger().error("a stand-up from seat ", seatId, " that the table does not have");
        return;
    }
    if (seat->isSelf()) {
        // Puts the hand back to the seat's centre from the place turnToFrontView() gave it, ready
        // for the next occupant.
        seat->handCard()->setPosition(UserSeat::SEAT_WIDTH / 2.0, UserSeat::SEAT_HEIGHT / 2.0);
        seat->handCard()->resetHandCardPosition();
        OperationManager::showDisabledCase();
        selfSeatId = -1;
        storeSelfSeatId(-1);
        selfInGame = false;
        selfInSeat = false;
        // The seat must count as empty before showAllSitDownButton() runs, or it would be left
        // out; cleanUp() follows only later.
        seat->seatData()->uid = -1;
        // In a match a free place cannot be taken, so no sit-down places appear.
        if (!LoginSuccData::isMatch(roomType)) {
            showAllSitDownButton();
        }
        cancelTimer(s.shakeTimer);
        cancelCardTypeDisplays(s);
        hideCardType();
        raise(UIEventNames::ROOM_CLEAR_CALCULATOR);
        removeArrow();
    } else {
        DealCardManager::hideDealCard(seat->positionId());
    }
    seat->cleanUp();
    removeSitDown(seat);
}

void SeatManager::startSeatTimer(int seatId) {
    State& s = state();
    // One seat acts at a time: the previous timer, with its shake, ends before the next one
    // starts.
    stopSeatTimer();
    UserSeat* seat = getUserSeat(seatId);
    if (!seat) {
        return;
    }
    seat->startTimer();
    s.actingSeatId = seatId;
    if (seatId == selfSeatId) {
        if (platform::Application* a = app()) {
            // Three quarters of the turn, in milliseconds: a countdown of 20 s shakes the cards
            // after 15000 ms.
            s.shakeTimer = a->timers().setTimeout(countdown * 750.0, [] {
                state().shakeTimer = 0;
                // Looked up when the timer fires, since the player may have stood up since.
                if (UserSeat* self = getSelfSeat()) {
                    for (const auto& card : self->handCard()->handCardV()) {
                        card->shakeCard();
                    }
                }
            });
        }
    }
}

void SeatManager::stopSeatTimer() {
    State& s = state();
    // Nothing runs, so repeated calls have no effect.
    if (s.actingSeatId == -1) {
        return;
    }
    if (UserSeat* seat = getUserSeat(s.actingSeatId)) {
        seat->stopTimer();
        if (s.actingSeatId == selfSeatId) {
            for (const auto& card : seat->handCard()->handCardV()) {
                card->stopShakeCard();
            }
        }
    }
    cancelTimer(s.shakeTimer);
    // Cleared last, because the steps above need to know which seat was acting.
    s.actingSeatId = -1;
}

// Null for an id outside the ring and for any id before initialize(). The pointer stays owned by
// the ring and must not be kept past reset().
UserSeat* SeatManager::getUserSeat(int seatId) {
    const auto& seats = state().seats;
    if (seatId < 0 || seatId >= static_cast<int>(seats.size())) {
        return nullptr;
    }
    return seats[static_cast<std::size_t>(seatId)].get();
}

UserSeat* SeatManager::getSelfSeat() {
    return selfSeatId < 0 ? nullptr : getUserSeat(selfSeatId);
}

void SeatManager::fadeAllHandCard() {
    for (const auto& seat : state().seats) {
        // Limited to the hands that are being shown face up by force.
        if (seat->compulsoryShowHandCard()) {
            seat->handCard()->fadeHandCard();
        }
    }
}

// Turns the whole ring so that the own seat comes to the front, and takes bets, dealer button and
// table light along. Without an own seat it does nothing. If the seat is already in front, no seat
// moves, but the arrow still appears.
void SeatManager::turnToFrontView() {
    State& s = state();
    UserSeat* self = getSelfSeat();
    if (!self) {
        return;
    }
    self->handCard()->setPosition(layoutScale(148), layoutScale(96));
    self->handCard()->setHandCardShowingPosition();
    const int ownPlace = self->positionId();
    // With the front at 4 and the own seat at 7 the shift is -3, so place 1 becomes 7 after
    // wrapping round a ring of nine.
    const int shift = FRONT_POSITION - ownPlace;
    if (ownPlace != FRONT_POSITION) {
        // The bets would otherwise lie at the old places during the turn; turnCompleteHandler()
        // sets them again.
        ChipManager::hideAllBet();
    }
    for (const auto& seat : s.seats) {
        const int place = seat->positionId();
        // Computed before the position id changes, because the track starts from the old place.
        const std::vector<int> track = turnTrack(place, ownPlace);
        seat->setPositionId(((place + shift) % SEAT_COUNT + SEAT_COUNT) % SEAT_COUNT);
        if (ownPlace != FRONT_POSITION) {
            // The shift only permutes the places, so by the end of the loop the dealt cards of
            // every seat's place are hidden, although this is the new place of the seat.
            DealCardManager::hideDealCard(seat->positionId());
            if (seat->showedHandCard()) {
                seat->handCard()->setVisible(false);
            }
        }
        if (!track.empty()) {
            turnSeatAnimation(seat, track);
            // The bet follows the same track in the same time as its seat.
            ChipManager::moveBetZoneSprite(track, TURN_SEAT_DURATION, seat->seatId());
        } else if (seat->positionId() == FRONT_POSITION) {
            turnCompleteHandler(*seat);
        }
    }
    // Repeated with the stored id, because the dealer's seat now has another place.
    setDealerPosition(s.dealerSeatId, kDefaultEasingDuration);
    if (s.actingSeatId != -1) {
        AnimationManager::showTableLight(s.actingSeatId, TURN_SEAT_DURATION);
    }
}

void SeatManager::showWaitNotice() {
    raise(UIEventNames::SHOW_TOP_TIP,
          framework::Value::record({{"message", text(kWaitNoticeKey)}, {"key", kWaitNoticeKey}}));
}

void SeatManager::withdrawWaitNotice() {
    TopTip::instance().withdraw(kWaitNoticeKey);
}

void SeatManager::setCurrentCardType(const std::string& text) {
    // A timer would hold the text back while the app is inactive, so the tip is set at once.
    if (appDeactivate()) {
        delaySetCardType(text);
        return;
    }
    if (platform::Application* a = app()) {
        // Only the latest one is the pending display that hiding cancels; an earlier one still fires and
        // leaves the latest one pending.
        auto id = std::make_shared<platform::TimerId>(0);
        *id = a->timers().setTimeout(kCardTypeDelayMs, [text, id, epoch = state().cardTypeEpoch] {
            if (state().cardTypeTimer == *id) {
                state().cardTypeTimer = 0;
            }
            if (state().cardTypeEpoch == epoch) {
                delaySetCardType(text);
            }
        });
        state().cardTypeTimer = *id;
    }
}

void SeatManager::delaySetCardType(const std::string& text) {
    State& s = state();
    if (!s.layer) {
        return;
    }
    if (!s.cardTypeTip) {
        s.cardTypeTip = std::make_shared<CardTypeTip>();
        // Falls back to the stage's top edge when no layout has been computed.
        const double frontTop =
            s.seatPositions.size() > FRONT_POSITION ? s.seatPositions[FRONT_POSITION].y : 0;
        s.cardTypeTip->setPosition(framework::RuntimeInfo::currentStageWidth() / 2,
                                   frontTop - layoutScale(36));
        // Index 0 puts the tip behind the seats.
        s.layer->addChildAt(s.cardTypeTip, 0);
    }
    s.cardTypeTip->setVisible(true);
    s.cardTypeTip->setCardType(text);
    // The overlays of the previous hand type come off all cards first, or cards that no longer
    // belong to the type would stay marked.
    const auto& board = PublicCardManager::publicCardV();
    for (const auto& card : board) {
        card->removeCardOverlay();
    }
    UserSeat* self = getSelfSeat();
    if (self) {
        for (const auto& card : self->handCard()->handCardV()) {
            card->removeCardOverlay();
        }
    }
    // Read at display time, so the marks follow the latest calculation. A code of 0 is an unused
    // place.
    for (auto code : CalculateCardType::keyCardArray()) {
        if (code == 0) {
            continue;
        }
        PublicCardManager::hightLightPublicCard(static_cast<std::uint16_t>(code));
        // Each code is offered to both the board and the own hand, as the list does not say where
        // a card lies.
        if (self) {
            self->handCard()->hightLightHandCard(static_cast<std::uint16_t>(code));
        }
    }
}

void SeatManager::hideCardType() {
    State& s = state();
    if (s.cardTypeTip) {
        s.cardTypeTip->setVisible(false);
    }
    // Hiding alone would not be enough: a display still due would bring the tip back.
    cancelCardTypeDisplays(s);
}

void SeatManager::expChangeAnimation(int exp) {
    ExpChangeEffect::expChangeAnimation(exp);
}

void SeatManager::startHddj(const HddjData& data) {
    HddjEffect::startHddj(data);
}

void SeatManager::playExpression(const ExpressionData& data) {
    ExpressionEffect::playExpression(data);
}

void SeatManager::sendGift(const SendGiftsData& data) {
    if (!data.userArr) {
        return;
    }
    for (const SendGiftsData::Receiver& entry : *data.userArr) {
        // A seat that changed hands in the meantime keeps what it wears.
        UserSeat* seat = getUserSeat(entry.seatId);
        if (seat && !isEmpty(*seat) && seat->seatData()->uid == entry.seatUid) {
            seat->addGift(data.giftId, data.sendSeatId);
        }
    }
}

void SeatManager::startAddFriend(const framework::Value& data) {
    AddFriendEffect::startAddFriend(data);
}

void SeatManager::startSendChip(const SendChipsData& data) {
    SendChipEffect::startSendChip(data, [](int seatId, const std::string& name) {
        // The seat id indexes the tip counters, so one outside the ring is ignored.
        if (seatId < 0 || seatId >= SEAT_COUNT) {
            return;
        }
        // The 1st, 5th, 10th, … tip from a seat since the table was entered.
        const int count = ++state().dealerTips[static_cast<std::size_t>(seatId)];
        if (count == 1 || count % 5 == 0) {
            raise(UIEventNames::SHOW_DEALER_ACTION,
                  framework::Value::record({{"seatId", static_cast<double>(seatId)}, {"userName", name}}));
        }
    });
}

void SeatManager::chatBubble(const ChatData& data) {
    ChatBubbleEffect::chatBubble(data);
}

// Prepares the ring for the next hand. Players keep their seats and places; bets, shown hands, the
// hand type and pending timers go.
void SeatManager::refresh() {
    State& s = state();
    selfInGame = false;
    for (const auto& seat : s.seats) {
        seat->refresh();
        seat->seatData()->betInChips = 0;
        seat->setCompulsoryShowHandCard(false);
    }
    if (UserSeat* self = getSelfSeat()) {
        hideCardType();
        const auto& hand = self->handCard();
        // Tweens are stopped before the hand is put back, or a running one would move it away
        // again.
        if (platform::Juggler* j = juggler()) {
            j->removeTweens(hand.get());
            for (const auto& card : hand->handCardV()) {
                j->removeTweens(card.get());
            }
        }
        hand->setPosition(layoutScale(148), layoutScale(96));
        hand->setScale(1);
        // A hand always holds two card views, so both can be addressed directly.
        hand->handCardV()[0]->setX(0);
        hand->handCardV()[1]->setX(HandCard::card1X);
    }
    cancelTimer(s.waitTimer);
    cancelTimer(s.shakeTimer);
    cancelCardTypeDisplays(s);
}

// Empties the ring when the table is left but keeps the seat objects, the layer and the bus
// listeners for the next login.
void SeatManager::cleanUp() {
    State& s = state();
    platform::Juggler* j = juggler();
    for (const auto& seat : s.seats) {
        // Undoes the turn: seat and place numbers are equal again, as the next login expects.
        seat->setPositionId(seat->seatId());
        placeSeat(*seat);
        seat->cleanUp();
        seat->setVisible(false);
        if (j) {
            // A seat leaving in mid-turn would otherwise glide on from the place it was just
            // given.
            j->removeTweens(seat.get());
        }
    }
    if (s.dealerButton) {
        s.dealerButton->setVisible(false);
        if (j) {
            j->removeTweens(s.dealerButton.get());
        }
    }
    selfSeatId = -1;
    selfInSeat = false;
    selfBuyInChips = 0;
    storeSelfSeatId(-1);
    cancelTimer(s.waitTimer);
    cancelTimer(s.shakeTimer);
    cancelCardTypeDisplays(s);
    stopSeatTimer();
    hideCardType();
    removeArrow();
    s.dealerTips.fill(0);
}

// Takes the ring down completely; initialize() must run before it can be used again.
void SeatManager::reset() {
    auto& s = state();
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->removeEventListenersOf(busOwner());
    }
    ExpChangeEffect::reset();
    // Arrow and timers go before the state is replaced, because their handles are lost with it.
    removeArrow();
    cancelTimer(s.waitTimer);
    cancelTimer(s.shakeTimer);
    cancelCardTypeDisplays(s);
    if (s.layer && s.layer->parent()) {
        s.layer->parent()->removeChild(s.layer.get());
    }
    // Assigned in place, so references to the State object stay valid while its seats, pop-up and
    // images are released.
    s = State{};
    // These are static members outside State and have to be put back one by one.
    selfSeatId = -1;
    selfInSeat = false;
    selfInGame = false;
    selfBuyInChips = 0;
    countdown = DEFAULT_COUNTDOWN;
    roomType = LoginSuccData::ROOM_TYPE_NORMAL;
}

const std::vector<platform::Point>& SeatManager::seatPositionV() {
    return state().seatPositions;
}

const std::vector<platform::Point>& SeatManager::chipPositionV() {
    return state().chipPositions;
}

const std::vector<platform::Point>& SeatManager::potPositionV() {
    return state().potPositions;
}

const std::vector<platform::Point>& SeatManager::dealCardPositionV() {
    return state().dealCardPositions;
}

const std::vector<ShowHandCardAnimationData>& SeatManager::showHandCardAnimationDataV() {
    return state().showHandCardData;
}

const std::vector<std::shared_ptr<UserSeat>>& SeatManager::userSeatV() {
    return state().seats;
}

// The reference belongs to the current table: a login replaces the list, so callers should fetch
// it again.
std::vector<UserSeat*>& SeatManager::sitDownSeatV() {
    return *state().sitDown;
}

BuyInPopUp* SeatManager::buyInPopUp() {
    return state().buyIn.get();
}

platform::Sprite* SeatManager::layer() {
    return state().layer.get();
}

const std::vector<int>& SeatManager::tableSeats() {
    return state().tableSeats;
}

int SeatManager::actingSeatId() {
    return state().actingSeatId;
}

int SeatManager::dealerSeatId() {
    return state().dealerSeatId;
}

platform::DisplayObject* SeatManager::dealerButton() {
    return state().dealerButton.get();
}

// Stays set after the arrow has been taken off the display, so a non-null result does not mean
// that it is showing.
platform::DisplayObject* SeatManager::selfSeatArrow() {
    return state().arrow.get();
}

// Null until a hand type has been displayed for the first time.
CardTypeTip* SeatManager::cardTypeTip() {
    return state().cardTypeTip.get();
}

// Read from the model on every call, so changes there show at once.
framework::Value SeatManager::userData() {
    return framework::Model::instance().getData(ModelKeys::USER_DATA);
}

framework::Value SeatManager::requestLoginData() {
    return framework::Model::instance().getData(ModelKeys::ROOM_REQUEST_LOGIN_DATA);
}

bool SeatManager::appDeactivate() {
    return framework::Model::instance().getData(ModelKeys::APP_DEACTIVATE).asFlag();
}

}  // namespace game
