/*
 * Turns one room record into a small table. All parts are built once in the constructor and then
 * only shown, hidden or refilled, so a list can reuse a table for another room. setData and
 * setIndex merely mark a redraw as pending; it runs in draw, or earlier through settle when the
 * carousel asks for photos or labels. A redraw puts every seated player back to the small default
 * picture, and addUserPhoto then replaces these with large photos that pop in and may start
 * downloads. The static places must be filled by init before the first table is built.
 */
#include "game/screens/component/normalHall/tableMode/TableRender.h"

#include <algorithm>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "framework/util/PhotoCache.h"
#include "game/data/room/BasicRoomData.h"
#include "game/events/UIEventNames.h"
#include "game/module/normalHall/RoomListDataProvider.h"
#include "game/screens/component/common/PokerTable.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/util/DealerUtil.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "game/util/UserDataUtil.h"
#include "game/util/ValueReading.h"
#include "game/util/ViewParts.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Scale3Image.h"

namespace game {

using framework::layoutScale;
using framework::Value;

namespace {

// Design units: the marker corners of the nine seat places, clockwise from the top right.
constexpr std::array<platform::Point, 9> kPlaces{{{92, -152},
                                                  {216, -92},
                                                  {216, 20},
                                                  {92, 80},
                                                  {-36, 80},
                                                  {-164, 80},
                                                  {-288, 20},
                                                  {-288, -92},
                                                  {-164, -152}}};
// Half of LARGE_PHOTO_SIZE: markers are placed by their corner and photos by their centre, so a
// marker corner at (92, -152) gives a photo centre at (126, -118).
constexpr double kPhotoOffset = 34;
constexpr double kFeltTop = 128;
constexpr double kBarWidth = 306;
constexpr double kBarHeight = 16;
constexpr double kBarInset = 4;
constexpr double kRoomIdY = -32;
constexpr double kBlindsY = 28;
constexpr double kFlagGap = 2;
constexpr const char* kNumberFont = "NUMBER_FONT";
constexpr std::uint32_t kTextColor = 0xFFFFFF;

// Any sex other than "m", an empty one included, gets the female picture.
platform::TexturePtr defaultPhoto(const std::string& sex, bool dark) {
    const std::string name = sex == "m" ? "hall-default-male-photo" : "hall-default-female-photo";
    return MainAtlas::texture(dark ? name + "-dark" : name);
}

// Cuts to whole pixels, since the photo box is set in ints.
int photoBox(double units) {
    return static_cast<int>(layoutScale(units));
}

}  // namespace

// All zero until init runs; build copies these values into each table's parts, so a later init
// does not move tables already made.
std::array<platform::Point, 9> TableRender::SIT_DOWN_ICON_POSITION{};

void TableRender::init() {
    for (std::size_t p = 0; p < kPlaces.size(); ++p) {
        SIT_DOWN_ICON_POSITION[p] = {layoutScale(kPlaces[p].x), layoutScale(kPlaces[p].y)};
    }
}

std::vector<int> TableRender::seatPlaces(int pc) {
    return BasicRoomData::seatList(pc);
}

// Reads the seated players leniently: no record or no user list gives an empty result, and a bad
// entry is skipped without losing the others.
std::vector<TableRender::Seat> TableRender::seatsOf(const Value& record) {
    std::vector<Seat> seats;
    const auto users = record.isRecord() ? record["users"].asList() : nullptr;
    if (!users) {
        return seats;
    }
    for (const Value& user : *users) {
        if (!user.isRecord()) {
            continue;
        }
        const auto id = ValueReading::numberOf(user["id"]);
        // A seat id outside 1 to 9 has no place on any table.
        if (!id || *id < 1 || *id > 9 || *id != static_cast<int>(*id)) {
            continue;
        }
        Seat seat;
        // Seat ids count from 1 and places from 0, so seat id 9 becomes place 8, the last index of
        // markers_ and photos_.
        seat.place = static_cast<int>(*id) - 1;
        seat.uid = ValueReading::textOf(user["uid"]);
        seat.img = ValueReading::textOf(user["img"]);
        seat.nick = ValueReading::textOf(user["nick"]);
        seat.sex = ValueReading::textOf(user["sex"]);
        seats.push_back(std::move(seat));
    }
    return seats;
}

// Built-in avatars and empty fields come back unchanged; other values become a large-photo address
// that depends on the configured location.
std::string TableRender::photoAddressOf(const std::string& img) {
    if (UserDataUtil::isBuiltInAvatar(img) || img.empty()) {
        return img;
    }
    return UserDataUtil::largePhotoUrl(img, framework::RuntimeInfo::instance().getConfigText("location"));
}

TableRender::TableRender() {
    build();
    // With no framework context the table still works but does not follow dealer changes.
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->addEventListener(UIEventNames::CONFIRM_DEALER_INFO,
                              {this, [this](const framework::BusEvent& e) {
                                   // Event data that does not read as a number leaves the dealer
                                   // as it is.
                                   if (const auto id = ValueReading::numberOf(e.data)) {
                                       showDealer(static_cast<int>(*id));
                                       redrawPending_ = true;
                                       invalidate(INVALIDATION_FLAG_DATA);
                                   }
                               }});
    }
}

TableRender::~TableRender() {
    framework::detachOwner(this);
    for (const auto& photo : photos_) {
        // A pop-in's completion holds a bare pointer to its photo and could start a download for a
        // table that is gone.
        platform::TweenEngine::killTweensOf(photo.get());
    }
}

// Makes the parts in layer order, felt first and labels last. Seats and labels start hidden,
// because which of them show depends on the record and on whether the table is centred.
void TableRender::build() {
    felt_ = std::make_shared<PokerTable>();
    felt_->setScale(FELT_SCALE);
    // Centres the scaled felt on x = 0: a width of 900 at scale 0.65 is 585, so x is -292.5.
    felt_->setPosition(-felt_->tableWidth() * FELT_SCALE / 2, -layoutScale(kFeltTop));
    addChild(felt_);

    // Made with the dealer's picture, which showDealer may change: an image made without one would warn of
    // it.
    dealer_ = std::make_shared<platform::Image>(DealerUtil::getDealerTexture(DealerUtil::deafaultId(), true));
    dealer_->setTouchable(false);
    addChild(dealer_);
    showDealer(DealerUtil::deafaultId());

    bar_ = std::make_shared<platform::ProgressBar>();
    bar_->setTouchable(false);
    bar_->setBackgroundSkin(ViewParts::barSkin("hall-progressbar-background"));
    greenFill_ = ViewParts::barSkin("hall-progressbar-green-fill");
    yellowFill_ = ViewParts::barSkin("hall-progressbar-yellow-fill");
    noFill_ = ViewParts::barSkin("common-transparent-skin");
    bar_->setFillSkin(greenFill_);
    bar_->setFillDisabledSkin(noFill_);
    bar_->setPadding(0, layoutScale(kBarInset), 0, layoutScale(kBarInset));
    bar_->setSize(layoutScale(kBarWidth), layoutScale(kBarHeight));
    bar_->setPosition(-layoutScale(kBarWidth) / 2, 0);
    addChild(bar_);

    const double markerSize = layoutScale(LARGE_PHOTO_SIZE);
    for (std::size_t p = 0; p < markers_.size(); ++p) {
        auto marker = std::make_shared<platform::Image>(MainAtlas::texture("hall-sitdown-default"),
                                                        "hall-sitdown-default", markerSize, markerSize);
        marker->setTouchable(false);
        marker->setPosition(SIT_DOWN_ICON_POSITION[p].x, SIT_DOWN_ICON_POSITION[p].y);
        // redraw shows the markers that suit the room's table size.
        marker->setVisible(false);
        markers_[p] = marker;
        addChild(marker);
    }
    for (std::size_t p = 0; p < photos_.size(); ++p) {
        auto photo = std::make_shared<HallImageLoader>();
        photo->setImageSize(photoBox(LARGE_PHOTO_SIZE), photoBox(LARGE_PHOTO_SIZE));
        photo->setSource(MainAtlas::texture("hall-default-male-photo"));
        photo->setPosition(SIT_DOWN_ICON_POSITION[p].x + layoutScale(kPhotoOffset),
                           SIT_DOWN_ICON_POSITION[p].y + layoutScale(kPhotoOffset));
        photo->setVisible(false);
        photos_[p] = photo;
        addChild(photo);
    }

    roomId_ = HallText::label(HallText::bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 24, kTextColor));
    players_ = HallText::label(HallText::bitmapFormat(kNumberFont, 20, kTextColor));
    blinds_ = HallText::label(HallText::bitmapFormat(kNumberFont, 24, kTextColor));
    for (const auto& label : {roomId_, players_, blinds_}) {
        // Stays hidden until addLabels; the texts are filled for every table all the same.
        label->setVisible(false);
        addChild(label);
    }
}

platform::DisplayObject* TableRender::felt() const {
    return felt_.get();
}

// Keeps the id even when there is no picture for it, so dealerId reports what was asked for.
void TableRender::showDealer(int id) {
    dealerId_ = id;
    const platform::TexturePtr texture = DealerUtil::getDealerTexture(id, true);
    dealer_->setVisible(texture != nullptr);
    if (!texture) {
        return;  // no picture for this dealer: the table shows none
    }
    dealer_->setTexture(texture);
    // The new picture may differ in size from the last one, so the image is resized before its
    // width is used to centre it.
    dealer_->readjustSize();
    dealer_->setScale(DEALER_SCALE);
    dealer_->setPosition(-dealer_->imageWidth() * DEALER_SCALE / 2, DealerUtil::getHallDealerY(id));
}

void TableRender::setData(std::any data) {
    const Value* value = std::any_cast<Value>(&data);
    // Anything but a record becomes an empty Value, which redraw shows as a table without seats or
    // texts.
    const Value next = value && value->isRecord() ? *value : Value();
    ListItemRenderer::setData(std::move(data));
    // Setting the same record again must not redraw, as that would turn a centred table's large
    // photos back into default ones.
    if (next.same(record_) && next.isRecord() == record_.isRecord()) {
        return;
    }
    // Needs both the old and the new record, so it comes before record_ is overwritten.
    flag_.follow(*this, record_, next);
    record_ = next;
    redrawPending_ = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void TableRender::setIndex(int index) {
    if (index == this->index()) {
        return;
    }
    ListItemRenderer::setIndex(index);
    // A table moved to another position goes back to default pictures even if its record stays the
    // same.
    redrawPending_ = true;
    invalidate(INVALIDATION_FLAG_DATA);
    if (onIndexChange) {
        // Told last, when the new index is stored and the redraw is already marked.
        onIndexChange(*this);
    }
}

void TableRender::draw() {
    settle();
}

// The public photo and label methods call this first. Otherwise a redraw still pending would run
// after them and put default pictures over the photos they had just set.
void TableRender::settle() {
    if (redrawPending_) {
        redrawPending_ = false;
        redraw();
    }
}

void TableRender::redraw() {
    const double all = RoomListDataProvider::numberOf(record_, "all");
    const double pc = RoomListDataProvider::numberOf(record_, "pc");
    // A missing or zero seat count gives 0 rather than a division by zero. With 9 of 9 players the
    // value is 1 and the fill yellow; with 3 of 9 it is about 0.33 and green.
    const double value = pc > 0 ? all / pc : 0;
    fullFill_ = record_.isRecord() && value == 1;
    bar_->setValue(std::clamp(value, 0.0, 1.0));
    bar_->setFillSkin(fullFill_ ? yellowFill_ : greenFill_);
    // An empty room disables the bar, which swaps its fill for the transparent skin.
    bar_->setEnabled(all != 0);
    bar_->validate();

    const std::vector<int> places =
        record_.isRecord() ? seatPlaces(static_cast<int>(pc)) : std::vector<int>{};
    // First every place of this table size gets its marker and every photo is hidden;
    // showDefaultPhotos then swaps marker for photo where somebody sits.
    for (std::size_t p = 0; p < markers_.size(); ++p) {
        markers_[p]->setVisible(std::find(places.begin(), places.end(), static_cast<int>(p)) != places.end());
        photos_[p]->setVisible(false);
    }
    showDefaultPhotos();
    fillTexts();
    layoutLabels();
}

void TableRender::addDefaultPhoto() {
    settle();
    showDefaultPhotos();
}

void TableRender::showDefaultPhotos() {
    const int box = photoBox(SMALL_PHOTO_SIZE);
    for (const Seat& seat : seatsOf(record_)) {
        HallImageLoader& photo = *photos_[static_cast<std::size_t>(seat.place)];
        markers_[static_cast<std::size_t>(seat.place)]->setVisible(false);
        // Ends a running pop-in first: it would go on changing the scale, and its completion could
        // replace the default picture with a download.
        platform::TweenEngine::killTweensOf(&photo);
        photo.setScale(1);
        photo.setVisible(true);
        // The photo's origin is its centre, so the small box stays centred where the large one
        // was.
        photo.setImageSize(box, box);
        photo.frame()->setVisible(false);
        photo.removeNameLabel();
        photo.setSource(defaultPhoto(seat.sex, true));
    }
}

// Starts each seat with a picture that is at hand: a built-in face, a cached photo or the default
// one. Missing photos are fetched only after the pop-in, so the animation never waits for the
// network.
void TableRender::addUserPhoto() {
    settle();
    const int box = photoBox(LARGE_PHOTO_SIZE);
    framework::PhotoCache& cache = framework::PhotoCache::instance();
    for (const Seat& seat : seatsOf(record_)) {
        HallImageLoader& photo = *photos_[static_cast<std::size_t>(seat.place)];
        // An empty field counts neither as an address nor as a face, so it ends at the default
        // picture.
        const bool isAddress = !UserDataUtil::isBuiltInAvatar(seat.img) && !seat.img.empty();
        const std::string address = isAddress ? photoAddressOf(seat.img) : std::string();
        markers_[static_cast<std::size_t>(seat.place)]->setVisible(false);
        platform::TweenEngine::killTweensOf(&photo);
        photo.setScale(POP_IN_SCALE);
        photo.setVisible(true);
        photo.setImageSize(box, box);
        photo.frame()->setVisible(true);
        photo.addNameLabel(seat.nick, seat.place);
        if (!isAddress) {
            const platform::TexturePtr face =
                seat.img.empty() ? nullptr : MainAtlas::texture("imgface_" + seat.img);
            // A built-in avatar without a texture in the atlas falls back to the default picture
            // of the sex.
            photo.setSource(face ? face : defaultPhoto(seat.sex, false));
        } else if (cache.hasCache(seat.uid)) {
            photo.setSource(cache.getCache(seat.uid));
        } else {
            photo.setSource(defaultPhoto(seat.sex, false));
        }
        popIn(photo, seat, address);
    }
}

void TableRender::popIn(HallImageLoader& photo, const Seat& seat, const std::string& address) {
    platform::TweenOptions options;
    options.ease = "linear";
    // Copied because the seat belongs to a list in addUserPhoto that is gone long before the tween
    // ends.
    const std::string uid = seat.uid;
    HallImageLoader* target = &photo;
    options.onComplete = [target, uid, address] {
        // No address means nothing to fetch, and a uid the cache holds by now needs no download.
        if (address.empty() || framework::PhotoCache::instance().hasCache(uid)) {
            return;
        }
        int numericUid = 0;
        try {
            std::size_t used = 0;
            numericUid = std::stoi(uid, &used);
            // stoi stops at the first character that is no digit: "12ab" gives 12 with 2 of 4
            // characters used, and is turned down here.
            if (used != uid.size()) {
                return;  // the photo cache keys photos by a numeric uid
            }
        } catch (const std::exception&) {
            // stoi throws when the uid has no leading number or is too large for an int; the
            // picture shown then stays.
            return;
        }
        target->setSource(std::make_shared<PhotoLoader::UrlData>(PhotoLoader::UrlData{numericUid, address}));
    };
    platform::TweenEngine::to(std::static_pointer_cast<platform::DisplayObject>(photo.shared_from_this()),
                              POP_IN_SECONDS, {{"scaleX", 1.0}, {"scaleY", 1.0}}, std::move(options));
}

void TableRender::fillTexts() {
    if (!record_.isRecord()) {
        // Clears the texts so that a reused table does not keep those of its former room.
        for (auto* label : {roomId_.get(), players_.get(), blinds_.get()}) {
            label->setText("");
        }
        return;
    }
    auto n = [&](const char* key) { return RoomListDataProvider::numberOf(record_, key); };
    const std::string currency = HallText::text("COMMON.CURRENCY_LABEL");
    roomId_->setText(HallText::text("COMMON.ROOM_ID") + ValueReading::textOf(record_["tid"]));
    players_->setText(ValueReading::textOf(Value(n("all"))) + " / " + ValueReading::textOf(Value(n("pc"))));
    blinds_->setText(currency + Formatter::formatBigNumber(n("sb")) + "/" + currency +
                     Formatter::formatBigNumber(n("bb")));
}

// Runs after fillTexts, since each label is centred by the width of its new text.
void TableRender::layoutLabels() {
    auto centre = [](platform::Label& label, double y) {
        label.validate();
        label.setPosition(-label.width() / 2, y);
    };
    centre(*roomId_, layoutScale(kRoomIdY));
    roomId_->validate();
    players_->validate();
    // Centres the count on the bar's height: a bar of 16 and a label of 20 give y = -2, as the
    // bar's top is at 0.
    centre(*players_, (layoutScale(kBarHeight) - players_->height()) / 2);
    centre(*blinds_, layoutScale(kBlindsY));
    // The icon sits above the room id, so that label must be placed first; without a flag there is
    // no image to place.
    if (platform::Image* icon = flag_.image()) {
        icon->setPosition(-icon->width() / 2, roomId_->y() - icon->height() - layoutScale(kFlagGap));
    }
}

void TableRender::addLabels() {
    // Makes sure the labels carry the current record's texts before they appear.
    settle();
    labelsShown_ = true;
    for (auto* label : {roomId_.get(), players_.get(), blinds_.get()}) {
        label->setVisible(true);
    }
}

void TableRender::removeLabels() {
    if (!labelsShown_) {
        return;
    }
    labelsShown_ = false;
    for (auto* label : {roomId_.get(), players_.get(), blinds_.get()}) {
        label->setVisible(false);
    }
}

}  // namespace game
