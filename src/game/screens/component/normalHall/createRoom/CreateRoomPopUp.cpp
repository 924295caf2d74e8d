/*
 * Turns three choices into a lookup in the store's room list. initialize() builds the controls, so
 * until it has run the store is merely kept and the other methods must cope with null controls.
 * start() reads the blind from the selector and the states of the two filter buttons, translates
 * them into room fields, and passes them to findRoom(). Its result is either a room record, which
 * is sent out as an event before the pop-up closes, or an empty value, which leads to the notice.
 */
#include "game/screens/component/normalHall/createRoom/CreateRoomPopUp.h"

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/util/Layout.h"
#include "game/events/UIEventNames.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/PopUpManager.h"

namespace game {

using framework::layoutScale;
using framework::Value;

namespace {

// Both ends are included, so 1 to 3 yields three labels. The label for element i lands at state i
// - first, which makes element 1 state 0.
std::vector<std::string> entries(const char* key, std::size_t first, std::size_t last) {
    std::vector<std::string> labels;
    for (std::size_t i = first; i <= last; ++i) {
        labels.push_back(HallText::element(key, i));
    }
    return labels;
}

}  // namespace

CreateRoomPopUp::CreateRoomPopUp() : DefaultPopUp(640, 420, DEFAULT_HEADER_HEIGHT) {
    setName("CreateRoomPopUp");
}

CreateRoomPopUp::~CreateRoomPopUp() = default;

void CreateRoomPopUp::initialize() {
    DefaultPopUp::initialize();
    title_ = addTitleLabel(HallText::text("HALL.TEXAS_EMPTY_TABLE"));
    caption_ = HallText::label(HallText::bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 24, 0xFFFFFF));
    caption_->setText(HallText::text("HALL.BLIND_SELECT"));
    addChild(caption_);
    blinds_ = std::make_shared<BlindSelector>();
    addChild(blinds_);
    // The order of these texts must match SEATS_BY_STATE, since only the state number reaches
    // start(). The two speed texts likewise stand for flags 1 and 2.
    seats_ = std::make_shared<FilterButton>(MainAtlas::texture("hall-player-icon"),
                                            entries("HALL.PLAYER_SELECT_TEXT_ARR", 1, 3));
    seats_->setName("seatSelector");
    speed_ = std::make_shared<FilterButton>(MainAtlas::texture("hall-speed-icon"),
                                            entries("HALL.SPEED_SELECT_TEXT_ARR", 1, 2));
    speed_->setName("speedSelector");
    start_ = std::make_shared<DynamicHitAreaButton>(
        DefaultPopUp::threeSliceSkin(DefaultPopUp::greenUpScale3Textures, "common-green-btn-up"),
        DefaultPopUp::threeSliceSkin(DefaultPopUp::greenDownScale3Textures, "common-green-btn-down"),
        HallText::text("HALL.START_NOW"));
    start_->setName("startButton");
    TextFormatManager::instance().tryUseBitmapFont(
        *start_, HallText::bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 28, 0xFFFFFF));
    // The font is set and the button validated before its width is read, so the size follows the
    // translated text: at least 200, or the measured width plus 32.
    start_->validate();
    start_->setSize(std::max(layoutScale(200), start_->width() + layoutScale(32)),
                    layoutScale(FilterButton::HEIGHT));
    start_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { start(); }, this);
    for (const auto& child : std::initializer_list<platform::DisplayObjectPtr>{seats_, speed_, start_}) {
        addChild(child);
    }
    // Picks up a store that was set before the controls existed.
    blinds_->setRoomListDataProvider(store_);
}

void CreateRoomPopUp::draw() {
    const double W = POPUP_WIDTH;
    const double H = POPUP_HEIGHT;
    title_->validate();
    title_->setPosition((W - title_->width()) / 2, (HEADER_HEIGHT - title_->height()) / 2);
    blinds_->validate();
    const double bodyTop = HEADER_HEIGHT;
    const double rowHeight = layoutScale(FilterButton::HEIGHT);
    const double rowY = H - layoutScale(24) - rowHeight;
    // Centres the selector between the header and the bottom row, then moves it down 16 to make
    // room for the caption, which is placed from selectorY just above it.
    const double selectorY = bodyTop + (rowY - bodyTop - blinds_->height()) / 2 + layoutScale(16);
    blinds_->setPosition((W - blinds_->width()) / 2, selectorY);
    caption_->validate();
    caption_->setPosition((W - caption_->width()) / 2, selectorY - caption_->height() - layoutScale(8));
    seats_->validate();
    speed_->validate();
    start_->validate();
    // The leftover width is split into four equal gaps: two at the edges and two between the
    // buttons. With W = 640 and widths 160, 160 and 200, each gap is 30 and the buttons start at
    // 30, 220 and 410. Buttons too wide for the row get gaps of 0, never negative ones.
    const double free = std::max(0.0, W - seats_->width() - speed_->width() - start_->width()) / 4;
    seats_->setPosition(free, rowY);
    speed_->setPosition(seats_->x() + seats_->width() + free, rowY);
    start_->setPosition(speed_->x() + speed_->width() + free, rowY);
}

void CreateRoomPopUp::setRoomListDataProvider(RoomListDataProviderPtr store) {
    store_ = std::move(store);
    if (blinds_) {
        blinds_->setRoomListDataProvider(store_);
    }
}

// Refilling on every addition to the stage picks up changes in the room list and resets the
// selector to its first blind. Before initialize() has run there is nothing to refill, and
// initialize() does it itself.
void CreateRoomPopUp::addToStageHandler(platform::Event& e) {
    DefaultPopUp::addToStageHandler(e);
    if (blinds_) {
        blinds_->setRoomListDataProvider(store_);
    }
}

// A value that is not a list gives an empty result, and entries that are not records are skipped.
// The small blind is compared exactly, so pass the number from the selector, not one read back
// from its shortened text.
Value CreateRoomPopUp::findRoom(const Value& roomInfoList, double smallBlind, int seats, int flag) {
    const auto rooms = roomInfoList.asList();
    if (!rooms) {
        return {};
    }
    for (const Value& room : *rooms) {
        if (!room.isRecord()) {
            continue;
        }
        auto n = [&](const char* key) { return RoomListDataProvider::numberOf(room, key); };
        if (n("all") == 0 && n("sb") == smallBlind && n("pc") == seats && n("flag") == flag) {
            return room;
        }
    }
    return {};
}

void CreateRoomPopUp::start() {
    const auto smallBlind = blinds_ ? blinds_->currentSmallBlind() : std::nullopt;
    // Stays a non-record when a control, the store or the blind is absent, so those cases end in
    // the same notice as a search without a match.
    Value room;
    if (smallBlind && store_ && seats_ && speed_) {
        // Seat state 1 with speed state 0, for example, looks for 5 seats and flag 1. The clamp
        // keeps the index inside the three-entry table.
        const int seats = SEATS_BY_STATE[std::clamp(seats_->statusFlag(), 0, 2)];
        room = findRoom(store_->currentRoomInfoList(), *smallBlind, seats, speed_->statusFlag() + 1);
    }
    if (!room.isRecord()) {
        if (auto* bus = framework::FrameworkGlobal::context()) {
            bus->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false,
                                   HallText::text("HALL.CAN_NOT_FIND_TABLE"));
        }
        return;
    }
    dispatchEventWith(UIEventNames::START_ENTER_ROOM, false, room);
    // Checked after the event, since a listener may already have closed the pop-up.
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
}

}  // namespace game
