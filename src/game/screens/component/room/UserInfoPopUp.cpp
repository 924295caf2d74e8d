/*
 * Shows one player's record, fitting the left column to it and swapping the right side between a
 * panel for another player and a panel for the player's own record. The widgets are built once in
 * initialize(), while each arrival on stage picks the panel, sets the model watchers and marks the
 * data for redraw. draw() then refills the texts through redrawData(), which also asks for the
 * ranking, and positions whatever depends on measured sizes. Replies come back through the
 * watchers and are matched against seatData_, the record that the actions also read for the target
 * seat or uid. Leaving the stage removes the watchers and the bus listener, so replies are handled
 * only while the popup is shown.
 */
#include "game/screens/component/room/UserInfoPopUp.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "framework/util/PhotoCache.h"
#include "game/data/room/HddjData.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/module/room/RoomServices.h"
#include "game/screens/GameRoomScreenSupport.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/ExpUtil.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/ValueReading.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

using framework::layoutScale;
using framework::Model;
using framework::Value;
using tableview::raise;

// Design units of the layout, from the popup's top-left corner.
constexpr double kColumnLeft = 16;
constexpr double kFrameTop = 30;
constexpr double kFrameSize = 110;
constexpr double kPhotoSize = 100;
constexpr double kCornerInset = 6;
constexpr double kNameTop = 150;
constexpr double kChipsTop = 190;
constexpr double kChipsMinWidth = 164;
constexpr double kChipsHeight = 44;
constexpr double kLinesTop = 250;
constexpr double kLineGap = 4;
constexpr double kLineLeft = 24;
// The home town line gets 260 - 32 = 228 units, which keeps wrapped text inside the left column.
constexpr double kLocationWidth = UserInfoPopUp::LEFT_COLUMN_WIDTH - 32;
// The right area starts where the left column ends, at 16 + 260 = 276 units.
constexpr double kAreaLeft = 16 + UserInfoPopUp::LEFT_COLUMN_WIDTH;
constexpr double kAreaTop = 24;
constexpr double kGridVisible = 296;
// The taller grid is used when there is no chip panel below it to leave room for.
constexpr double kGridVisibleWithoutChips = 428;
constexpr double kGridColumns = 4;
constexpr double kGridGap = 0;
constexpr double kChipPanelGap = 12;
constexpr double kPropGap = 4;
constexpr double kAchievementHaloScale = 0.7;
constexpr double kAchievementTextGap = 12;

// A key without a translation yields an empty string, so callers can join or show the result
// without a check.
std::string text(const std::string& key, const framework::List& args = {}) {
    return framework::Localization::getText(key, args).value_or("");
}

// Gives -1 when the user data holds no numeric uid.
int ownUid() {
    return static_cast<int>(
        ValueReading::numberOr(Model::instance().getData(ModelKeys::USER_DATA)["uid"], -1));
}

// A uid of a list or a reply, a number or its digits, equals the record's uid.
bool sameUid(const Value& value, int uid) {
    // A value that is no number gives an empty optional and so matches no uid, not even 0 or -1.
    const auto number = ValueReading::numberOf(value);
    return number && *number == uid;
}

// A label in a named format drawn by the device's plain text renderer: names and home towns are shown as
// the players wrote them, never read as markup.
platform::LabelPtr plainLabel(const TextFormatPtr& format) {
    auto label = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseTextField(*label, format);
    label->setTextRendererFactory(&textFieldTextRenderFactory);
    label->setTouchable(false);
    return label;
}

// Touch is switched off so that these decorations do not take taps meant for the controls around
// them.
platform::ImagePtr picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}

}  // namespace

// The width is the sum of the parts: 16 of margin, 260 for the left column, 480 for the right area
// and 16 left over at the right edge, 772 in all.
UserInfoPopUp::UserInfoPopUp() : DefaultPopUp(772, 464) {}

UserInfoPopUp::~UserInfoPopUp() {
    // The button listeners are registered with this as their owner and capture the raw pointer, so
    // the owner is detached here, before the members are destroyed.
    framework::detachOwner(this);
}

// Three hands won and five lost make 8 hands, and 3 / 8 * 100 is written as "37.5".
std::string UserInfoPopUp::winRateText(int winRound, int loseRound) {
    const int hands = winRound + loseRound;
    // Without this return, a player with no hands would lead to 0.0 / 0, which is not a number.
    if (hands == 0) {
        return "0";
    }
    char buffer[32];
    // The cast comes before the division; dividing the two ints would give 0 for every rate below
    // 100 percent.
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(winRound) / hands * 100);
    return buffer;
}

std::string UserInfoPopUp::rankingText(const Value& rankMoney) {
    const auto place = ValueReading::numberOf(rankMoney);
    // The limit itself is still shown in full: 10000 stays as received, while 10001 becomes
    // ">10000". A value that is not a number skips this branch and is passed on as text.
    if (place && *place > 10000) {
        return ">10000";
    }
    return ValueReading::textOf(rankMoney);
}

void UserInfoPopUp::setSeatData(std::shared_ptr<TableUserData> seatData) {
    // A null record is replaced by an empty one, so seatData_ can be dereferenced everywhere in
    // this class without a check.
    seatData_ = seatData ? std::move(seatData) : std::make_shared<TableUserData>();
    // draw() refills the texts only when this flag is set; the invalidation alone would just
    // repeat the positioning.
    dataChanged_ = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

HddjButton* UserInfoPopUp::hddjButton(int hddjId) const {
    // Ids count from 1 and the vector from 0, so id 12 is found at index 11. Before initialize()
    // has filled the vector, each id gives null.
    return hddjId >= 1 && hddjId <= static_cast<int>(hddjButtons_.size())
               ? hddjButtons_[static_cast<std::size_t>(hddjId - 1)].get()
               : nullptr;
}

PropItem* UserInfoPopUp::propItem(int propId) const {
    // The three slots exist from construction but stay empty until buildOwnPanel() runs, so a
    // valid id can still give null before that.
    return propId >= 1 && propId <= 3 ? propItems_[static_cast<std::size_t>(propId - 1)].get() : nullptr;
}

// ---- build ------------------------------------------------------------------------------------------------

void UserInfoPopUp::initialize() {
    DefaultPopUp::initialize();
    const auto& runtime = framework::RuntimeInfo::instance();
    // This must be settled before buildOtherPanel(), which reads it for the height of the grid and
    // for whether to create the chip panel. It is false only for the locale "ar_AR" on a platform
    // other than Android.
    hasSendChipPanel_ = !(framework::Localization::currentLocaleId() == "ar_AR" && !runtime.isAndroid());
    buildLeftColumn();
    // Both right panels are built here but not yet added to the popup; addToStageHandler() adds
    // the one that suits the record.
    buildOtherPanel();
    buildOwnPanel();
}

void UserInfoPopUp::buildLeftColumn() {
    TextFormatManager& formats = TextFormatManager::instance();
    const double column = layoutScale(LEFT_COLUMN_WIDTH);
    // Centres the frame in the column: in design units 16 + (260 - 110) / 2 = 91. Rounding puts it
    // on a whole coordinate, and the photo, label and friend button all take their place from it.
    const double frameX = std::round(layoutScale(kColumnLeft) + (column - layoutScale(kFrameSize)) / 2);
    const double frameY = layoutScale(kFrameTop);
    photo_ = std::make_shared<PhotoLoader>(static_cast<int>(layoutScale(kPhotoSize)),
                                           static_cast<int>(layoutScale(kPhotoSize)));
    // The photo is 10 units smaller than the frame, so it is inset by 5 on each side. It is added
    // before the frames, which therefore draw over its edges.
    photo_->setPosition(frameX + layoutScale((kFrameSize - kPhotoSize) / 2),
                        frameY + layoutScale((kFrameSize - kPhotoSize) / 2));
    photo_->setData(MainAtlas::texture("room-default-male-photo"));
    addChild(photo_);
    maleFrame_ = picture("head_image_frame_frame_male");
    femaleFrame_ = picture("head_image_frame_frame_female");
    maleLabel_ = picture("user-info-gender-label-male");
    femaleLabel_ = picture("user-info-gender-label-female");
    const double frameBottom = frameY + layoutScale(kFrameSize);
    // Both frames and both labels share one place; redrawData() shows one of each pair and hides
    // the other.
    for (const platform::ImagePtr& frame : {maleFrame_, femaleFrame_}) {
        frame->setPosition(frameX, frameY);
        addChild(frame);
    }
    for (const platform::ImagePtr& label : {maleLabel_, femaleLabel_}) {
        // Puts the centre of the label 6 units right of and 6 units above the frame's lower left
        // corner, whatever the size of the picture.
        label->setPosition(frameX - label->width() / 2 + layoutScale(kCornerInset),
                           frameBottom - label->height() / 2 - layoutScale(kCornerInset));
        addChild(label);
    }
    auto friendUp = picture("user-info-add-friend-btn-up");
    addFriendButton_ =
        std::make_shared<DynamicHitAreaButton>(friendUp, picture("user-info-add-friend-btn-down"));
    // This skin is for a player who is already a friend, for whom addToStageHandler() disables the
    // button.
    addFriendButton_->setDisabledSkin(picture("user-info-add-friend-btn-disabled"));
    addFriendButton_->setSize(friendUp->width(), friendUp->height());
    // Mirrors the gender label: the centre of the button lies 6 units in from the frame's lower
    // right corner.
    addFriendButton_->setPosition(
        frameX + layoutScale(kFrameSize) - friendUp->width() / 2 - layoutScale(kCornerInset),
        frameBottom - friendUp->height() / 2 - layoutScale(kCornerInset));
    addFriendButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { addFriend(); }, this);
    addChild(addFriendButton_);

    nameLabel_ = plainLabel(formats.roomUserInfoLargeTf);
    nameLabel_->setY(layoutScale(kNameTop));
    addChild(nameLabel_);

    platform::TexturePtr plate = MainAtlas::texture("user-info-chip-bg");
    // The end caps are half the plate's height, 22 units, so rounded ends keep their shape while
    // the middle stretches with the chips text.
    const double cap = layoutScale(kChipsHeight / 2);
    // The stretched middle must keep a positive width. At scale 1 a texture 60 wide leaves 60 - 44
    // = 16, while a missing or narrower one would go to zero or below and is held at 1.
    auto plateSkin = std::make_shared<platform::Scale9Image>(
        plate,
        platform::Rectangle{cap, layoutScale(10), std::max(1.0, (plate ? plate->width() : 0) - 2 * cap),
                            layoutScale(kChipsHeight - 20)});
    chipsPlate_ = std::make_shared<DynamicHitAreaButton>(plateSkin);
    chipsPlate_->setDefaultIcon(picture("user-info-chip-icon"));
    chipsPlate_->setGap(layoutScale(6));
    chipsPlate_->setPadding(0, layoutScale(18), 0, layoutScale(6));
    formats.tryUseTextField(*chipsPlate_, formats.roomUserInfoChipTf);
    // Only a minimum width is set, so a long amount widens the plate; draw() therefore centres it
    // again after measuring.
    chipsPlate_->setMinWidth(layoutScale(kChipsMinWidth));
    chipsPlate_->setHeight(layoutScale(kChipsHeight));
    chipsPlate_->setY(layoutScale(kChipsTop));
    // The plate only answers a tap with the click sound, which the button plays itself.
    addChild(chipsPlate_);

    // Only x is fixed here. The y of these lines is set in draw(), where the height of each line
    // above is known.
    for (platform::LabelPtr* line : {&levelLabel_, &winRateLabel_, &rankingLabel_}) {
        *line = plainLabel(formats.roomUserInfoSmallTf);
        (*line)->setX(layoutScale(kColumnLeft + kLineLeft));
        addChild(*line);
    }
    locationLabel_ = plainLabel(formats.roomUserInfoSmallTf);
    locationLabel_->setX(layoutScale(kColumnLeft + kLineLeft));
    locationLabel_->setWidth(layoutScale(kLocationWidth));
    locationLabel_->setWordWrap(true);
    addChild(locationLabel_);
    // Stands in until the first ranking reply. Later showings start with an empty place instead,
    // because removeFromStageHandler() clears it.
    rankingLabel_->setText(text("ROOM.USERINFO_RANKING", {">10000"}));
}

void UserInfoPopUp::buildOtherPanel() {
    otherPanel_ = std::make_shared<platform::Sprite>();
    otherPanel_->setPosition(layoutScale(kAreaLeft), layoutScale(kAreaTop));
    const double area = layoutScale(RIGHT_AREA_WIDTH);
    hddjGrid_ = std::make_shared<platform::ScrollContainer>();
    hddjGrid_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    hddjGrid_->setScrollBarDisplayMode(platform::ScrollBarDisplayMode::None);
    hddjGrid_->setClipContent(true);
    // Ids run from 1 and the buttons are stored in that order, which hddjButton() relies on when
    // it looks one up by id - 1.
    for (int id = 1; id <= HDDJ_COUNT; ++id) {
        auto button = std::make_shared<HddjButton>(id);
        button->addEventListener(
            platform::Event::TRIGGERED,
            [this](platform::Event& e) {
                // The prop id is taken from the event's data; an event that carries no int is
                // ignored.
                if (const int* hddjId = e.dataAs<int>()) {
                    throwHddj(*hddjId);
                }
            },
            this);
        hddjButtons_.push_back(button);
        hddjGrid_->addContent(button);
    }
    // Four buttons a row, the rows centred in the area.
    const double tile = hddjButtons_.front()->width();
    // Four tiles have three gaps between them. With tiles 110 wide and no gap, a row takes 440 of
    // an area of 480, and each side gets 20 of padding.
    const double rowWidth = kGridColumns * tile + (kGridColumns - 1) * layoutScale(kGridGap);
    auto layout = std::make_shared<platform::TiledRowsLayout>();
    layout->setGap(layoutScale(kGridGap));
    // Rounding down keeps the padding from taking width the fourth tile needs, which would push it
    // to the next row. Tiles wider than the area give no padding rather than a negative one.
    const double side = std::max(0.0, std::floor((area - rowWidth) / 2));
    layout->setPadding(0, side, 0, side);
    hddjGrid_->setLayout(layout);
    // With the chip panel the grid shows 296 units and the panel begins at 296 + 12 = 308; without
    // it the grid takes 428. Rows that do not fit are reached by scrolling.
    hddjGrid_->setSize(area, layoutScale(hasSendChipPanel_ ? kGridVisible : kGridVisibleWithoutChips));
    otherPanel_->addChild(hddjGrid_);

    // Where the gift is not offered, sendChipPanel_ stays null, so users of the accessor must
    // check it.
    if (hasSendChipPanel_) {
        sendChipPanel_ = std::make_shared<SendChipPanel>();
        // The panel and the half of the send button that stands out of it, centred in the area.
        const double outer =
            layoutScale(SendChipPanel::PANEL_WIDTH) + sendChipPanel_->sendButton()->width() / 2;
        sendChipPanel_->setPosition(std::round((area - outer) / 2),
                                    layoutScale(kGridVisible + kChipPanelGap));
        sendChipPanel_->addEventListener(
            SendChipPanel::SEND_BUTTON_TRIGGERD,
            [this](platform::Event& e) {
                // The amount must arrive as a double; data of another type sends nothing.
                if (const double* amount = e.dataAs<double>()) {
                    sendChips(*amount);
                }
            },
            this);
        otherPanel_->addChild(sendChipPanel_);
    }
}

void UserInfoPopUp::buildOwnPanel() {
    ownPanel_ = std::make_shared<platform::Sprite>();
    ownPanel_->setPosition(layoutScale(kAreaLeft), layoutScale(kAreaTop));
    const double area = layoutScale(RIGHT_AREA_WIDTH);
    // Grows by one item and one gap for each row, so after the loop it is the top of the
    // achievement row.
    double y = 0;
    for (int id = 1; id <= 3; ++id) {
        auto item = std::make_shared<PropItem>(id);
        item->setPosition(std::round((area - layoutScale(PropItem::ITEM_WIDTH)) / 2), y);
        y += layoutScale(PropItem::ITEM_HEIGHT + kPropGap);
        propItems_[static_cast<std::size_t>(id - 1)] = item;
        ownPanel_->addChild(item);
    }
    // A frame rate of 0 would divide by zero below, so at least 1 is used. At 30 frames the step
    // is a thirtieth of a full circle, about 0.209 radians.
    const int frameRate = std::max(1, framework::RuntimeInfo::instance().frameRate());
    achievementHalo_ =
        std::make_shared<TurningImage>(MainAtlas::texture("top-tip-turn"), 2 * std::numbers::pi / frameRate);
    achievementHalo_->setScale(kAchievementHaloScale);
    achievementHalo_->setTouchable(false);
    const double haloSize = achievementHalo_->width();
    const double rowTop = y;
    // rowTop counts from the panel's top, not the popup's, so the panel's own offset is taken off
    // along with the bottom band.
    const double rowHeight = POPUP_HEIGHT - layoutScale(kAreaTop) - BOTTOM_HEIGHT - rowTop;
    const double haloX = std::round((area - layoutScale(PropItem::ITEM_WIDTH)) / 2) + haloSize / 2;
    // This is the centre of the halo. If the remaining row is lower than the halo, the halo's size
    // is used instead, so that its top does not rise into the last prop card.
    const double haloY = rowTop + std::max(haloSize, rowHeight) / 2;
    achievementHalo_->setPosition(haloX, haloY);
    ownPanel_->addChild(achievementHalo_);
    achievementIcon_ = picture("glory_1001");
    achievementIconName_ = "glory_1001";
    ownPanel_->addChild(achievementIcon_);
    achievementLabel_ = plainLabel(TextFormatManager::instance().roomUserInfoSmallTf);
    achievementLabel_->setX(haloX + haloSize / 2 + layoutScale(kAchievementTextGap));
    ownPanel_->addChild(achievementLabel_);
    resetAchievement();
}

// ---- showing and the data redraw --------------------------------------------------------------------------

void UserInfoPopUp::addToStageHandler(platform::Event& e) {
    DefaultPopUp::addToStageHandler(e);
    raise(CommandEventNames::GET_USER_HDDJ_NUMBER);
    // Worked out anew at each showing, since the one popup instance is used for different players.
    // An absent friend list leaves it false.
    isFriend_ = false;
    if (const auto friends = Model::instance().getData(ModelKeys::FRIEND_UID_LIST).asList()) {
        for (const Value& uid : *friends) {
            isFriend_ = isFriend_ || sameUid(uid, seatData_->uid);
        }
    }
    // The panel not wanted is taken out before the other is added, because the previous showing
    // may have left either of them in place.
    if (seatData_->isSelf()) {
        addFriendButton_->setVisible(false);
        otherPanel_->removeFromParent();
        addChild(ownPanel_);
        // Clears what an earlier showing left, so an old achievement does not stand there until
        // the ranking reply brings the current one.
        resetAchievement();
        raise(CommandEventNames::ROOM_GET_USER_PROPS);
    } else {
        addFriendButton_->setVisible(true);
        addFriendButton_->setEnabled(!isFriend_);
        ownPanel_->removeFromParent();
        addChild(otherPanel_);
    }
    Model& model = Model::instance();
    // The false means no immediate call: data already in the model from an earlier showing is not
    // replayed, and only later writes reach the handler.
    model.watchData(ModelKeys::ROOM_USER_PROP_DATA,
                    framework::IModel::Watcher(this, &UserInfoPopUp::onPropData), false);
    model.watchData(ModelKeys::ROOM_USER_RANKING_DATA,
                    framework::IModel::Watcher(this, &UserInfoPopUp::onRankingData), false);
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->addEventListener(
            UIEventNames::REMOVE_USER_INFO,
            framework::FrameworkContext::Listener(this, &UserInfoPopUp::onRemoveUserInfo));
    }
    // The close button stays above whichever panel came in.
    addChild(closeButton);
    // The record is shared with the seat and may have changed while the popup was away, so the
    // texts are refilled even if setSeatData() was not called. The refill also requests a fresh
    // ranking.
    dataChanged_ = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void UserInfoPopUp::removeFromStageHandler(platform::Event& e) {
    DefaultPopUp::removeFromStageHandler(e);
    isFriend_ = false;
    // Empties the number so that the next player is not shown with this player's ranking while the
    // reply is awaited.
    rankingLabel_->setText(text("ROOM.USERINFO_RANKING", {""}));
    Model& model = Model::instance();
    // The watcher is named by the same object and method as when it was set; the two lists must be
    // kept in step when one is changed.
    model.clearWatcher(ModelKeys::ROOM_USER_PROP_DATA,
                       framework::IModel::Watcher(this, &UserInfoPopUp::onPropData));
    model.clearWatcher(ModelKeys::ROOM_USER_RANKING_DATA,
                       framework::IModel::Watcher(this, &UserInfoPopUp::onRankingData));
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->removeEventListener(
            UIEventNames::REMOVE_USER_INFO,
            framework::FrameworkContext::Listener(this, &UserInfoPopUp::onRemoveUserInfo));
    }
}

void UserInfoPopUp::draw() {
    // The label check covers a draw before the widgets exist; the flag then stays set, and the
    // data is filled in by a later draw.
    if (dataChanged_ && nameLabel_) {
        // Cleared before the refill, so a record set while redrawData() runs raises the flag again
        // and is not lost.
        dataChanged_ = false;
        redrawData();
    }
    if (!nameLabel_) {
        return;
    }
    const double columnLeft = layoutScale(kColumnLeft);
    const double column = layoutScale(LEFT_COLUMN_WIDTH);
    // Validation comes first because the new text's width is needed for centring. At scale 1, a
    // name 100 wide is placed at 16 + (260 - 100) / 2 = 96.
    nameLabel_->validate();
    nameLabel_->setX(std::round(columnLeft + (column - nameLabel_->width()) / 2));
    chipsPlate_->validate();
    chipsPlate_->setX(std::round(columnLeft + (column - chipsPlate_->width()) / 2));
    // Stacks the lines by their measured heights. Only the placed value is rounded, not the
    // running sum, so rounding errors do not add up. The home town comes last because it may wrap,
    // and nothing has to move below it.
    double y = layoutScale(kLinesTop);
    for (const platform::LabelPtr& line : {levelLabel_, winRateLabel_, rankingLabel_, locationLabel_}) {
        line->validate();
        line->setY(std::round(y));
        y += line->height() + layoutScale(kLineGap);
    }
    if (achievementIcon_) {
        // The halo's x and y are its centre, while the icon is placed by its top left corner,
        // hence the half sizes. This is repeated here because each glory picture may have its own
        // size.
        achievementIcon_->setPosition(std::round(achievementHalo_->x() - achievementIcon_->width() / 2),
                                      std::round(achievementHalo_->y() - achievementIcon_->height() / 2));
        achievementLabel_->validate();
        achievementLabel_->setY(std::round(achievementHalo_->y() - achievementLabel_->height() / 2));
    }
}

void UserInfoPopUp::redrawData() {
    const TableUserData& record = *seatData_;
    // The name has to stay on one line, so it is fitted to the column's width.
    Formatter::spliceSingleLineLongString(record.name, static_cast<int>(layoutScale(LEFT_COLUMN_WIDTH)),
                                          *nameLabel_);
    chipsPlate_->setLabel(text("COMMON.CURRENCY_LABEL") + Formatter::formatBigNumber(record.totalChips));
    winRateLabel_->setText(text("ROOM.USERINFO_WINRATE", {winRateText(record.winRound, record.loseRound)}));
    // The answer arrives later in onRankingData(), which compares its "puid" with the record
    // shown. Each data redraw sends one such request.
    raise(CommandEventNames::ROOM_GET_USER_RANKING, record.uid);
    levelLabel_->setText(text("ROOM.USERINFO_LEVEL", {ExpUtil::instance().getLevelByExp(record.exp)}));
    std::string location;
    // Only when the layout is not left to right and the home town is empty is the colon dropped,
    // as nothing follows it: "From:" becomes "From". Only the first colon is removed.
    if (!RoomServices::leftToRight() && record.homeTown.empty()) {
        location = text("ROOM.USERINFO_LOCATION", {""});
        if (const auto colon = location.find(':'); colon != std::string::npos) {
            location.erase(colon, 1);
        }
    } else {
        location = text("ROOM.USERINFO_LOCATION", {record.homeTown});
    }
    // The width here must equal the one given to the label in buildLeftColumn(), or the text would
    // be cut for a different width than it wraps at.
    Formatter::spliceMultiLineLongString(location, static_cast<int>(layoutScale(kLocationWidth)), 2,
                                         *locationLabel_);
    // Anything other than "m", an empty gender included, gets the female frame and label.
    const bool male = record.gender == "m";
    maleFrame_->setVisible(male);
    maleLabel_->setVisible(male);
    femaleFrame_->setVisible(!male);
    femaleLabel_->setVisible(!male);
    showPhoto();
}

// Tries three sources in order: the photo cache, a built-in face, then the address in the record.
// The first two end the method, so no download is requested for them.
void UserInfoPopUp::showPhoto() {
    const TableUserData& record = *seatData_;
    const std::string uidText = std::to_string(record.uid);
    framework::PhotoCache& cache = framework::PhotoCache::instance();
    if (cache.hasCache(uidText)) {
        photo_->setData(cache.getCache(uidText));
        return;
    }
    const platform::TexturePtr genderPhoto = MainAtlas::texture(UserSeat::defaultPhotoName(record.gender));
    // A text of at most five characters is taken as the ending of a built-in picture's name, not
    // as an address: "12" looks up "imgface_12". If there is no such texture, the default photo
    // for the gender is used.
    if (record.photoUrl.size() <= 5) {
        const platform::TexturePtr face = MainAtlas::texture("imgface_" + record.photoUrl);
        photo_->setData(face ? face : genderPhoto);
        return;
    }
    // The default photo goes in first, so the frame does not keep the previous player's face while
    // the request is under way.
    photo_->setData(genderPhoto);
    auto request = std::make_shared<PhotoLoader::UrlData>();
    request->uid = record.uid;
    request->url = record.photoUrl;
    photo_->setData(request);
}

bool UserInfoPopUp::isShown() const {
    return platform::PopUpManager::isPopUp(this);
}

void UserInfoPopUp::close() {
    // Several paths close the popup, among them the bus event and the actions, so a call when it
    // is no longer shown does nothing.
    if (isShown()) {
        platform::PopUpManager::removePopUp(this);
    }
}

// ---- replies ----------------------------------------------------------------------------------------------

void UserInfoPopUp::onRankingData(const Value& reply) {
    // Only the reply asked for the record shown: a late one for an earlier record is dropped.
    if (!reply.isRecord() || !sameUid(reply["puid"], seatData_->uid)) {
        return;
    }
    rankingLabel_->setText(text("ROOM.USERINFO_RANKING", {rankingText(reply["rankMoney"])}));
    // The achievement row is part of the own panel, so "achi" is ignored for other players.
    if (seatData_->isSelf()) {
        showAchievement(reply["achi"]);
    }
    // The new text may change the line's size, so draw() has to run its positioning again; the
    // data flag stays untouched, which avoids another ranking request.
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void UserInfoPopUp::showAchievement(const Value& achievements) {
    const auto id = ValueReading::numberOf(achievements[0]["id"]);
    // Ids from 4000 up, and a first entry without a numeric id, leave the reset state: an empty
    // text and the picture glory_1001. Id 3999 is still shown.
    if (!id || *id >= 4000) {
        return;
    }
    const int glory = static_cast<int>(*id);
    achievementLabel_->setText(text("ROOM.USERINFO_ACHI", {RoomServices::gloryName(glory)}));
    achievementIconName_ = "glory_" + std::to_string(glory);
    achievementIcon_->setTexture(MainAtlas::texture(achievementIconName_));
    // The image takes the size of its new texture, which draw() needs to centre it on the halo.
    achievementIcon_->readjustSize();
}

void UserInfoPopUp::resetAchievement() {
    achievementLabel_->setText("");
    achievementIconName_ = "glory_1001";
    achievementIcon_->setTexture(MainAtlas::texture(achievementIconName_));
    achievementIcon_->readjustSize();
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void UserInfoPopUp::onPropData(const Value& props) {
    const auto list = props.asList();
    // A reply that is not a list is ignored, and the cards keep what they show.
    if (!list) {
        return;
    }
    for (const Value& entry : *list) {
        const Value& id = entry["a"];
        if (!id.isNumber()) {
            continue;  // an id sent as text fits no row
        }
        const double number = id.asNumber();
        // Only an exact match is accepted, so a fractional or unknown id is skipped. The three
        // constants must stay within 1 to 3, because the number less one is the index into
        // propItems_.
        if (number == PropItem::VIP_CARD || number == PropItem::HDDJ_CARD || number == PropItem::EXP_CARD) {
            propItems_[static_cast<std::size_t>(number) - 1]->setData(entry);
        }
    }
}

void UserInfoPopUp::onRemoveUserInfo(const framework::BusEvent&) {
    close();
}

// ---- actions ----------------------------------------------------------------------------------------------

void UserInfoPopUp::throwHddj(int hddjId) {
    SoundManager::playButtonClickSound();
    const int ownSeat = SeatManager::selfSeatId;
    if (ownSeat == -1) {
        framework::AnalysisUtil::onEvent(
            framework::AnalysisEventIds::ROOM_HDDJ_USE, std::nullopt,
            Value::record({{"id", hddjId}, {"success", false}, {"reason", "not_sit_down"}}));
        raise(UIEventNames::SHOW_TOP_TIP, text("ROOM.SIT_DOWN_PLAY_HDDJ"));
        return;
    }
    const Value count = Model::instance().getData(ModelKeys::USER_HDDJ_NUMBER);
    // A count that is missing or not numeric is read as 0 and leads to the offer to buy.
    if (ValueReading::numberOr(count, 0) > 0) {
        // Kept in a local because it is needed again after close(), for the record written to the
        // model.
        const int receiver = seatData_->seatId;
        raise(CommandEventNames::ROOM_BROADCAST_SEND_HDDJ,
              Value::record({{"sendSeatId", ownSeat}, {"hddjId", hddjId}, {"sendedSeatId", receiver}}));
        close();
        // The throw is published twice: the event above carries the seats and the prop for the
        // broadcast, and this record in the model also carries the player's own uid.
        auto hddj = std::make_shared<HddjData>();
        hddj->sendSeatId = ownSeat;
        hddj->hddjId = hddjId;
        hddj->receiveSeatId = receiver;
        hddj->uid = ownUid();
        Model::instance().setData(ModelKeys::ROOM_HDDJ_DATA, Value(hddj));
        framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_HDDJ_USE, std::nullopt,
                                         Value::record({{"id", hddjId}, {"success", true}}));
        return;
    }
    // The popup stays open behind the dialog; the answer comes back through this callback, and
    // onNoHddjDialog() decides whether to close.
    auto callback =
        std::make_shared<DialogCallbackFn>([this](const std::string& result) { onNoHddjDialog(result); });
    raise(UIEventNames::OPEN_DIALOG, Value::record({{"message", text("ROOM.NOT_ENOUGH_HDDJ")},
                                                    {"confirm", text("COMMON.BUY")},
                                                    {"callback", Value(std::move(callback))}}));
    framework::AnalysisUtil::onEvent(
        framework::AnalysisEventIds::ROOM_HDDJ_USE, std::nullopt,
        Value::record({{"id", hddjId}, {"success", false}, {"reason", "not_enough"}}));
}

void UserInfoPopUp::onNoHddjDialog(const std::string& result) {
    // With any answer but the confirmation the popup stays as it is, so the player can go on from
    // there.
    if (result != DialogCallback::CONFIRM) {
        return;
    }
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_HDDJ_TO_STORE);
    raise(CommandEventNames::OPEN_STORE_POPUP, PropItem::propsTabIndex());
    close();
}

// Works without a seat too: the table broadcast is then left out, while the model record and the
// request itself are still sent.
void UserInfoPopUp::addFriend() {
    const int ownSeat = SeatManager::selfSeatId;
    Value request = Value::record({{"sendSeatId", ownSeat}, {"receiveSeatId", seatData_->seatId}});
    if (ownSeat != -1) {
        framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_ADD_FRIEND, std::nullopt,
                                         Value::record({{"is_in_seat", true}}));
        raise(CommandEventNames::ROOM_BROADCAST_ADD_FRIEND, request);
    } else {
        framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_ADD_FRIEND, std::nullopt,
                                         Value::record({{"is_in_seat", false}}));
        // Without a seat "sendSeatId" is -1, and this extra field marks the case for readers of
        // the record.
        request.set("notInSeat", true);
    }
    Model::instance().setData(ModelKeys::ROOM_ADD_FRIEND_DATA, request);
    // The uid is read before close(), so the request does not depend on the popup's state once it
    // has been removed.
    const int uid = seatData_->uid;
    close();
    raise(CommandEventNames::ROOM_REQUEST_ADD_FRIEND, uid);
}

void UserInfoPopUp::sendChips(double amount) {
    // The record is filled before the checks, but it is handed on only when the room type is 1 and
    // the player is seated.
    sendChipsData_->sendChips = amount;
    sendChipsData_->recieverSeatId = seatData_->seatId;
    sendChipsData_->senderSeatId = SeatManager::selfSeatId;
    // In rooms of another type the tip is the only effect: the method returns before the
    // statistics event at its end.
    if (SeatManager::roomType != 1) {
        raise(UIEventNames::SHOW_TOP_TIP, text("ROOM.MATCH_TABLE_SEND_CHIPS"));
        return;
    }
    if (SeatManager::selfSeatId != -1) {
        raise(CommandEventNames::ROOM_BROADCAST_SEND_CHIP, Value(sendChipsData_));
        close();
    } else {
        // The popup stays open here, unlike after a gift, and the attempt still counts in the
        // event below.
        raise(UIEventNames::SHOW_TOP_TIP, text("ROOM.SIT_DOWN_SEND_CHIPS"));
    }
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_CHIPS_PRESENT);
}

}  // namespace game
