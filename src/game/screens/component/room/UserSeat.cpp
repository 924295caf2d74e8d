/*
 * Builds and drives the display of a table seat: photo, name or status line, chips, gift, cards,
 * win frame and turn border. initialize() builds the parts and a frame later finishSetUp() turns
 * the sit-down drawing into a texture. setSeatData() then feeds a player's record to the labels,
 * the gift and the photo loader, and sitDownAnimation() attaches the layers that an empty seat
 * lacks. refresh() ends a hand; cleanUp() empties the record and detaches those layers again. A
 * record uid of −1 means an empty seat throughout, and late callbacks test it before they touch
 * the picture.
 */
#include "game/screens/component/room/UserSeat.h"

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "framework/util/PhotoCache.h"
#include "game/events/CommandEventNames.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/screens/component/gift/GiftLoader.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/UserDataUtil.h"
#include "game/util/Utils.h"
#include "platform/app/Application.h"
#include "platform/tween/Juggler.h"

namespace game {

// Both stay 0 until init() runs. The constructor copies them into the control's size, so a seat
// made earlier would be 0 × 0.
int UserSeat::SEAT_WIDTH = 0;
int UserSeat::SEAT_HEIGHT = 0;

namespace {

using framework::layoutScale;

// Design units of the seat.
constexpr double kWidth = 108;
// The height is the sum of a 32-unit band, the 100-unit photo and a second 32-unit band: 32 + 100
// + 32 = 164. Across, 4 units remain on either side of the photo: (108 − 100) / 2 = 4. Change
// these values together.
constexpr double kHeight = 164;
constexpr double kPhotoX = 4;
constexpr double kPhotoY = 32;
constexpr double kPhotoSize = 100;
constexpr double kBandHeight = 32;
// Negative, so that the win frame starts 8 units above and to the left of the seat's corner.
constexpr double kTimerOffset = -8;
constexpr double kSlideSeconds = 0.5;
constexpr double kGiftScale = 0.6;

constexpr std::uint32_t kLightGrey = 0xDDDDDD;
constexpr std::uint32_t kGold = 0xF2B233;

std::string text(const std::string& id) {
    return framework::Localization::getText(id).value_or("");
}

// A missing array, an index outside it or an entry without text gives an empty string, so callers
// can pass a computed index without checking it.
std::string arrayText(const char* id, int index) {
    auto array = framework::Localization::getArray(id);
    if (!array || index < 0 || index >= static_cast<int>(array->size())) {
        return {};
    }
    return (*array)[static_cast<std::size_t>(index)].text.value_or("");
}

// Takes the size in design units and scales it here; a caller that passes an already scaled size
// would have it scaled twice.
TextFormatPtr bitmapFormat(const char* font, double size, std::uint32_t color) {
    BitmapFontTextFormat format;
    format.font = font;
    format.size = layoutScale(size);
    format.color = color;
    format.align = "center";
    return std::make_shared<AnyTextFormat>(format);
}

std::shared_ptr<platform::Label> label() {
    auto l = std::make_shared<platform::Label>();
    l->setTouchable(false);
    return l;
}

platform::ImagePtr picture(const std::string& name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}

// "Sit down" over the sit-down icon, centred in the window; a text too long for it is set smaller. The
// label must have been validated on the stage, so that it can be measured.
void fitSitDownText(platform::Label& line, double windowWidth) {
    const TextFormatManager& formats = TextFormatManager::instance();
    line.validate();
    const double room = windowWidth - layoutScale(4);
    if (line.width() > room) {
        // The ratio of two pixel widths has no unit, so the result is again a design size for
        // bitmapFormat(). With 96 pixels of room and a text 120 wide, 22 × 96 / 120 gives 17.6.
        // The label is validated again afterwards because the centring below needs its new width.
        const double size = 22 * room / line.width();
        formats.tryUseBitmapFont(line, bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, size, kLightGrey));
        line.validate();
    }
    line.setPosition((windowWidth - line.width()) / 2, layoutScale(4));
}

// Null while there is no running application. Callers test for it and then skip the motion or go
// straight to its end state.
platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

}  // namespace

// The casts drop the fraction, so the seat's size is in whole pixels: a scaled width of 145.8 is
// stored as 145.
void UserSeat::init() {
    SEAT_WIDTH = static_cast<int>(layoutScale(kWidth));
    SEAT_HEIGHT = static_cast<int>(layoutScale(kHeight));
}

UserSeat::UserSeat() : UserSeat(-1) {}

// The ring place starts out equal to the seat id and moves away from it only through
// setPositionId(). The hand cards exist from here on, before the other parts, which is why
// refresh() and cleanUp() can use them on a seat that was never set up.
UserSeat::UserSeat(int seatId)
    : _seatData(std::make_shared<TableUserData>()), _seatId(seatId), _positionId(seatId) {
    HandCard::init();
    _handCard = std::make_shared<HandCard>();
    _handCard->refresh();
    setSize(SEAT_WIDTH, SEAT_HEIGHT);
}

UserSeat::~UserSeat() {
    *_alive = false;
    // The slide's completion handler and the listeners on the fading borders hold a bare pointer
    // to this seat. The juggler and the borders can outlive the seat, so both links are cut here.
    stopSlide();
    for (const auto& timer : _fadingTimers) {
        timer->removeEventListenersOf(this);
    }
    if (platform::Juggler* j = juggler()) {
        if (_giftFlight) {
            j->remove(_giftFlight.get());
        }
    }
}

std::string UserSeat::defaultPhotoName(const std::string& gender) {
    return gender == "m" ? "room-default-male-photo" : "room-default-female-photo";
}

// Before the set-up the number is just stored, and buildParts() places the gift from it.
void UserSeat::setPositionId(int value) {
    _positionId = value;
    if (_setUp) {
        placeGift();
    }
}

void UserSeat::initialize() {
    buildParts();
    _setUp = true;
    if (_seatData->uid != -1) {
        setSeatData(_seatData);  // a record given before the parts existed
    }
    // The last step waits a frame because the sit-down text has to be on the stage to be measured
    // before it is drawn into a texture.
    later(1, &UserSeat::finishSetUp);
}

// Creates the parts but attaches just the background and the slide box. finishSetUp() adds the
// seat picture, while the status, animation and gift containers stay loose until
// sitDownAnimation(), since an empty seat shows none of them. setSeatData() and draw() test for
// parts made here, so they can be called earlier.
void UserSeat::buildParts() {
    const double photoX = layoutScale(kPhotoX), photoY = layoutScale(kPhotoY);
    const double photoSize = layoutScale(kPhotoSize);

    _contentContaier = std::make_shared<platform::Sprite>();
    _background = picture("room-seat-background");
    _background->setSize(SEAT_WIDTH, SEAT_HEIGHT);
    _contentContaier->addChild(_background);
    addChild(_contentContaier);

    // Shows the player's photo or the sit-down picture once the set-up ends; the default photo until then.
    _sitdownImage = std::make_shared<platform::Image>(MainAtlas::texture("room-default-male-photo"),
                                                      "room-default-male-photo", photoSize, photoSize);
    _sitdownImage->setTouchable(false);

    _statusContainer = std::make_shared<platform::Sprite>();
    _statusContainer->setTouchable(false);
    _vipImage = picture("icon_vip_enabled");
    _vipImage->setPosition(photoX, photoY);
    const TextFormatManager& formats = TextFormatManager::instance();
    _nameLabel = label();
    formats.tryUseTextField(*_nameLabel, formats.tinyLightTextFormat);
    _statusContainer->addChild(_nameLabel);
    _chipLabel = label();
    formats.tryUseBitmapFont(*_chipLabel, bitmapFormat("NUMBER_FONT", 22, kLightGrey));
    _statusContainer->addChild(_chipLabel);
    _statusLabel = label();
    formats.tryUseBitmapFont(
        *_statusLabel, formats.scaleFontSize(bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 20, kGold)));
    _statusLabel->setVisible(false);
    _statusContainer->addChild(_statusLabel);
    _photoOverlay = std::make_shared<platform::Quad>(photoSize, photoSize, 0x000000);
    _photoOverlay->setAlpha(0.6);
    _photoOverlay->setPosition(photoX, photoY);
    _photoOverlay->setTouchable(false);

    // The slide box: the photo with the sit-down picture hanging below it, seen through a 100 × 100 window.
    _sitdownContainer = std::make_shared<platform::Sprite>();
    _sitdownContainer->setTouchable(false);
    _sitdownContainer->setPosition(photoX, photoY);
    _sitdownContainer->setClipRect(platform::Rectangle{0, 0, photoSize, photoSize});
    _photoLoader = std::make_shared<PhotoLoader>(static_cast<int>(photoSize), static_cast<int>(photoSize));
    _photoLoader->setData(MainAtlas::texture("room-default-male-photo"));
    // The loader's y decides what the window shows. At −100 units the photo lies above the window
    // and its child, placed at +100, lands at −100 + 100 = 0 and fills it with the sit-down
    // picture. At 0 the photo fills the window and the child lies below it. Both slides animate
    // this one value.
    _photoLoader->setY(-photoSize);
    _sitdownSprite = std::make_shared<platform::Sprite>();
    auto icon = picture("room-sitdown-icon");
    icon->setPosition((photoSize - icon->width()) / 2, (photoSize - icon->height()) / 2 + layoutScale(16));
    _sitdownSprite->addChild(icon);
    _sitdownText = label();
    formats.tryUseBitmapFont(*_sitdownText,
                             bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 22, kLightGrey));
    _sitdownText->setText(text("COMMON.SIT_DOWN"));
    _sitdownSprite->addChild(_sitdownText);
    _sitdownSprite->setY(photoSize);
    _photoLoader->addChild(_sitdownSprite);
    _sitdownContainer->addChild(_photoLoader);
    addChild(_sitdownContainer);

    _animationContainer = std::make_shared<platform::Sprite>();
    _animationContainer->setTouchable(false);
    _handCard->setPosition(SEAT_WIDTH / 2.0, SEAT_HEIGHT / 2.0);
    _animationContainer->addChild(_handCard);

    _giftContainer = std::make_shared<platform::Sprite>();
    _giftButton = picture("room-gift-btn-default");
    _giftSprite = std::make_shared<platform::Sprite>();
    _giftSprite->setScale(kGiftScale);
    for (platform::DisplayObject* gift : {static_cast<platform::DisplayObject*>(_giftButton.get()),
                                          static_cast<platform::DisplayObject*>(_giftSprite.get())}) {
        // One handler serves both pictures, as the gift replaces the button in the container;
        // onGiftTouch() finds out which of them is attached.
        gift->addTouchListener([this](platform::TouchEvent& e) { onGiftTouch(e); }, this);
    }
    _giftContainer->addChild(_giftButton);
    placeGift();
    _contentContaier->flatten();
}

// Draws the sit-down sprite into a texture once, so that an empty seat needs a single image in the
// cached content. The slide box was on the seat only to have its text measured; it now gives way
// to the seat picture at index 1, directly above the background. Photos that completed earlier
// were ignored because isSliding() was true, so the picture is chosen here from the record.
void UserSeat::finishSetUp() {
    if (_sitdownRenderTexture == nullptr) {
        if (platform::Application* app = platform::Application::current()) {
            const double size = layoutScale(kPhotoSize);
            _sitdownRenderTexture =
                platform::RenderTexture::create(app->backend().renderDevice(), size, size);
        }
        if (_sitdownRenderTexture) {
            fitSitDownText(*_sitdownText, layoutScale(kPhotoSize));
            Utils::cloneTexture(_sitdownSprite.get(), *_sitdownRenderTexture);
        }
    }
    _sitdownContainer->removeFromParent();
    _contentContaier->addChildAt(_sitdownImage, 1);
    if (_seatData->uid != -1) {
        showPlayerPicture();
    } else {
        showSitDownPicture();
    }
}

// Runs a step of this seat some frames later. The task holds a weak pointer to _alive, so if the
// seat is destroyed in the meantime the lock fails, or finds false, and the step is skipped
// instead of running on a dead object.
void UserSeat::later(int frames, void (UserSeat::*step)()) {
    std::weak_ptr<bool> alive = _alive;
    framework::TaskExecutor::instance().callLater(framework::FrameCallback(this,
                                                                           [this, alive, step] {
                                                                               if (auto a = alive.lock();
                                                                                   a && *a) {
                                                                                   (this->*step)();
                                                                               }
                                                                           }),
                                                  frames);
}

// Keeps the caller's own record, not a copy: the photo address adjusted here, and later changes to
// chips, gift and uid, are visible to whoever else holds it. Null becomes a new empty record, so
// _seatData is never null.
void UserSeat::setSeatData(std::shared_ptr<TableUserData> data) {
    _seatData = data ? std::move(data) : std::make_shared<TableUserData>();
    TableUserData& record = *_seatData;
    // A listener id of 0 means that none is registered, which keeps repeated calls from adding a
    // second one; cleanUp() sets it back to 0. It is registered before the setData() calls below
    // so that a COMPLETE raised by one of them is heard.
    if (_photoLoader && _photoListener == 0) {
        _photoListener = _photoLoader->addEventListener(
            PhotoLoader::COMPLETE, [this](platform::Event&) { later(2, &UserSeat::onPhotoComplete); }, this);
    }
    if (_nameLabel) {
        Formatter::spliceSingleLineLongString(record.name, static_cast<int>(layoutScale(kPhotoSize)),
                                              *_nameLabel);
        _chipLabel->setText(text("COMMON.CURRENCY_LABEL") + Formatter::formatBigNumber(record.seatChips));
    }
    // A gift id of 0 leaves the container as it is; cleanUp() is what brings the button back for
    // the next player.
    if (record.giftId != 0 && _giftContainer) {
        _giftButton->removeFromParent();
        _giftContainer->addChild(_giftSprite);
        GiftLoader::loadAndSetGift(*_giftSprite, std::to_string(record.giftId));
    }
    // The photo: a cached one, a built-in avatar, or the gender's default while the address loads.
    const std::string uidText = std::to_string(record.uid);
    // Six or more characters count as an address. Anything up to five can only be a built-in
    // avatar's name or no photo, and starts no request.
    const bool isAddress = record.photoUrl.size() > 5;
    std::shared_ptr<framework::PhotoCacheData> cached =
        framework::PhotoCache::instance().hasCache(uidText)
            ? framework::PhotoCache::instance().getCache(uidText)
            : nullptr;
    // The record keeps the adjusted address, so when initialize() replays an early record, that
    // address is passed in again.
    if (isAddress) {
        record.photoUrl = UserDataUtil::largePhotoUrl(
            record.photoUrl, framework::RuntimeInfo::instance().getConfigText("location"));
    }
    if (_photoLoader) {
        if (cached) {
            _photoLoader->setData(cached);
        } else {
            platform::TexturePtr avatar = UserDataUtil::isBuiltInAvatar(record.photoUrl)
                                              ? MainAtlas::texture("imgface_" + record.photoUrl)
                                              : nullptr;
            _photoLoader->setData(avatar ? avatar : MainAtlas::texture(defaultPhotoName(record.gender)));
            if (isAddress) {
                auto request = std::make_shared<PhotoLoader::UrlData>();
                request->uid = record.uid;
                request->url = record.photoUrl;
                _photoLoader->setData(request);
            }
        }
    }
    invalidate();
}

void UserSeat::draw() {
    if (!_nameLabel) {
        return;
    }
    const double band = layoutScale(kBandHeight);
    for (platform::Label* line : {_nameLabel.get(), _chipLabel.get(), _statusLabel.get()}) {
        line->validate();
    }
    _nameLabel->setPosition((SEAT_WIDTH - _nameLabel->width()) / 2, (band - _nameLabel->height()) / 2);
    _chipLabel->setPosition((SEAT_WIDTH - _chipLabel->width()) / 2,
                            layoutScale(kPhotoY + kPhotoSize) + (band - _chipLabel->height()) / 2);
    // A long action name is set smaller to stay inside the seat.
    _statusLabel->fitWidth(SEAT_WIDTH - layoutScale(4));
    _statusLabel->setPosition((SEAT_WIDTH - _statusLabel->width()) / 2, (band - _statusLabel->height()) / 2);
    // Has to come last: the flattened content is a snapshot, and label moves made after it would
    // not show.
    rebuildContent();
}

void UserSeat::rebuildContent() {
    if (_contentContaier) {
        _contentContaier->flatten();
    }
}

platform::TexturePtr UserSeat::photoTexture() const {
    return _photoLoader && _photoLoader->image() ? _photoLoader->image()->texture() : nullptr;
}

// The uid test stops a photo that arrives late from appearing on a seat whose player has left.
void UserSeat::showPlayerPicture() {
    if (_seatData->uid == -1 || !_sitdownImage) {
        return;
    }
    setSeatPicture(photoTexture());
    _showingSitDown = false;
    rebuildContent();
}

void UserSeat::showSitDownPicture() {
    if (!_sitdownImage) {
        return;
    }
    setSeatPicture(_sitdownRenderTexture);
    _showingSitDown = true;
    rebuildContent();
}

// The image keeps its old size when its texture changes, so readjustSize() first takes over the
// new texture's dimensions; fitSeatPicture() then works from those.
void UserSeat::setSeatPicture(const platform::TexturePtr& texture) {
    _sitdownImage->setTexture(texture);
    _sitdownImage->readjustSize();
    fitSeatPicture();
}

void UserSeat::fitSeatPicture() {
    // Into the photo window: 100 units wide, at most 100 high, centred on the seat.
    const double window = layoutScale(kPhotoSize);
    double width = _sitdownImage->imageWidth();
    double height = _sitdownImage->imageHeight();
    // Scales the width to the window, up or down, keeping the proportions: in a 100-pixel window
    // 50 × 40 becomes 100 × 80. A width of 0 is left alone, which avoids a division by zero.
    if (width > 0 && width != window) {
        height *= window / width;
        width = window;
    }
    // A tall picture is reduced a second time. 200 × 300 is 100 × 150 after the first step and
    // about 66.7 × 100 after this one, and so leaves a margin at the sides.
    if (height > window) {
        width *= window / height;
        height = window;
    }
    _sitdownImage->setSize(width, height);
    _sitdownImage->setPosition((SEAT_WIDTH - width) / 2, (SEAT_HEIGHT - height) / 2);
}

bool UserSeat::showsSitDownPicture() const {
    return _showingSitDown;
}

platform::TexturePtr UserSeat::seatPictureTexture() const {
    return _sitdownImage ? _sitdownImage->texture() : nullptr;
}

// The slide box is a child of the seat just while a slide runs, or between the building of the
// parts and finishSetUp(), so its parent serves as the flag.
bool UserSeat::isSliding() const {
    return _sitdownContainer && _sitdownContainer->parent() == this;
}

// During a slide the box already shows the loader itself, and the seat picture is off the content.
// onSitDownComplete() reads the loader's texture at the end, so a photo that arrives meanwhile is
// not lost.
void UserSeat::onPhotoComplete() {
    if (!isSliding()) {
        showPlayerPicture();
    }
}

void UserSeat::setSeatChips(double amount) {
    _seatData->seatChips = amount;
    if (_chipLabel) {
        _chipLabel->setText(text("COMMON.CURRENCY_LABEL") + Formatter::formatBigNumber(amount));
        invalidate();
    }
}

// The dark layer goes on top of the status container and so also dims the VIP mark. The parent
// test makes repeated calls cheap, as the content is redrawn only on a real change.
void UserSeat::fadeSeat() {
    if (_statusContainer && !_photoOverlay->parent()) {
        _statusContainer->addChild(_photoOverlay);
        rebuildContent();
    }
}

void UserSeat::cancelFadeSeat() {
    if (_photoOverlay && _photoOverlay->parent()) {
        _photoOverlay->removeFromParent();
        rebuildContent();
    }
}

// The status takes the name's place in the top band, so one is hidden when the other is shown;
// showName() reverses it.
void UserSeat::showStatu(const std::string& status) {
    if (!_statusLabel) {
        return;
    }
    _statusLabel->setText(status);
    _statusLabel->setVisible(true);
    _nameLabel->setVisible(false);
    invalidate();
}

void UserSeat::showName() {
    if (!_statusLabel) {
        return;
    }
    _statusLabel->setVisible(false);
    _nameLabel->setVisible(true);
    invalidate();
}

// Leaves 40 % of the button over the seat and 60 % outside, on the right for places 3, 6, 7 and 8
// and on the left otherwise. With a seat 108 wide and a button 40 wide, x is 108 − 16 = 92 or −24.
// The gift sprite gets the same corner, since it takes the button's place.
void UserSeat::placeGift() {
    if (!_giftButton) {
        return;
    }
    const double buttonWidth = _giftButton->width();
    const bool right = _positionId == 3 || _positionId == 6 || _positionId == 7 || _positionId == 8;
    const double x = right ? SEAT_WIDTH - 0.4 * buttonWidth : -0.6 * buttonWidth;
    const double y = (SEAT_HEIGHT - buttonWidth) / 2;
    _giftButton->setPosition(x, y);
    _giftSprite->setPosition(x, y);
}

void UserSeat::onGiftTouch(platform::TouchEvent& event) {
    // Keeps the touch from travelling on to the seat's parents, where a tap on the seat itself is
    // handled.
    event.stopPropagation();
    auto* target = _giftSprite->parent() ? static_cast<platform::DisplayObject*>(_giftSprite.get())
                                         : static_cast<platform::DisplayObject*>(_giftButton.get());
    if (_giftTouch.check(event, target) != TouchHelper::CLICK) {
        return;
    }
    SoundManager::playButtonClickSound();
    framework::AnalysisUtil::onEvent("ROOM_GIFT");
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(CommandEventNames::OPEN_GIFT_POPUP, false,
                                   framework::Value::record({{"isInRoom", true},
                                                             {"uid", static_cast<double>(_seatData->uid)},
                                                             {"seatId", static_cast<double>(_seatId)}}));
    }
}

// Puts a gift on the seat and, when the sender's seat is known, lets it fly over from there. An id
// of 0 brings the button back instead. Without a sender, a juggler or a valid sender place, the
// new gift appears with no flight.
void UserSeat::addGift(int giftId, int sendSeatId) {
    if (!_giftContainer) {
        return;
    }
    if (giftId == 0) {
        _giftSprite->removeFromParent();
        _giftContainer->addChild(_giftButton);
        return;
    }
    _seatData->giftId = giftId;
    _giftButton->removeFromParent();
    _giftContainer->addChild(_giftSprite);
    GiftLoader::loadAndSetGift(*_giftSprite, std::to_string(giftId));
    UserSeat* sender = sendSeatId != -1 ? SeatManager::getUserSeat(sendSeatId) : nullptr;
    const auto& places = SeatManager::seatPositionV();
    platform::Juggler* j = juggler();
    if (!sender || !j || sender->positionId() < 0 ||
        sender->positionId() >= static_cast<int>(places.size())) {
        return;
    }
    const platform::Point from = places[static_cast<std::size_t>(sender->positionId())];
    const double offset = layoutScale(28);
    // Starts at the centre of the sender's seat less 28 units, converted from the layer through
    // the stage into this seat's coordinates. At scale 1 a sender at (300, 100) gives (300 + 54 −
    // 28, 100 + 82 − 28) = (326, 154). The result fits the gift sprite because its container lies
    // at the seat's origin.
    const platform::Point start = globalToLocal(
        SeatManager::layer() ? SeatManager::layer()->localToGlobal(
                                   {from.x + SEAT_WIDTH / 2.0 - offset, from.y + SEAT_HEIGHT / 2.0 - offset})
                             : platform::Point{});
    // The target is read from the button, whose position is kept up to date by placeGift() even
    // while detached. The sprite's own position may be halfway through an earlier flight.
    const double endX = _giftButton->x(), endY = _giftButton->y();
    if (_giftFlight) {
        j->remove(_giftFlight.get());
    }
    _giftSprite->setPosition(start.x, start.y);
    _giftFlight = std::make_shared<platform::Tween>(_giftSprite, 1.0);
    _giftFlight->moveTo(endX, endY);
    j->add(_giftFlight);
}

// Takes the slide out of the juggler before it ends, so its completion handler does not run. Both
// slides and cleanUp() call this first, or two tweens would pull at the loader's y.
void UserSeat::stopSlide() {
    if (_slide) {
        if (platform::Juggler* j = juggler()) {
            j->remove(_slide.get());
        }
        _slide.reset();
    }
}

// Needs the player's record to be set already, since the completion step gives up on a uid of −1.
// The order of the addChild() calls is the drawing order: the gift above the cards, and these
// above the slide box. The status container joins the cached content.
void UserSeat::sitDownAnimation(double duration) {
    if (!_setUp) {
        return;
    }
    stopSlide();
    _sitdownImage->removeFromParent();
    addChild(_sitdownContainer);
    addChild(_animationContainer);
    addChild(_giftContainer);
    _contentContaier->addChild(_statusContainer);
    const double photoSize = layoutScale(kPhotoSize);
    platform::Juggler* j = juggler();
    if (duration <= 0 || !j) {
        _photoLoader->setY(0);
        // The photo is already in the window here; the completion step still waits two frames
        // before the box is exchanged for the seat picture.
        later(2, &UserSeat::onSitDownComplete);
        return;
    }
    _photoLoader->setY(-photoSize);
    _slide = std::make_shared<platform::Tween>(_photoLoader, duration, "easeOutBack");
    _slide->animate("y", 0).setOnComplete([this] { onSitDownComplete(); });
    j->add(_slide);
}

void UserSeat::onSitDownComplete() {
    _slide.reset();
    if (_seatData->uid == -1) {
        return;  // stood up meanwhile: the stand-up slide has taken over
    }
    // Parks the loader at its resting place, with the sit-down picture in the window, before the
    // box is taken off.
    _photoLoader->setY(-layoutScale(kPhotoSize));
    _sitdownContainer->removeFromParent();
    if (_seatData->vip != 0 && !_vipImage->parent()) {
        _statusContainer->addChildAt(_vipImage, 0);
    }
    if (!_sitdownImage->parent()) {
        // Index 1 keeps the photo above the background and below the status container. The VIP
        // mark and this image are attached before showPlayerPicture(), because that call redraws
        // the cached content.
        _contentContaier->addChildAt(_sitdownImage, 1);
    }
    showPlayerPicture();
}

// Starts with the photo in the window. cleanUp() does not clear the loader, so the leaving
// player's photo can still slide out after the record was emptied.
void UserSeat::standUpAnimation() {
    if (!_setUp) {
        return;
    }
    stopSlide();
    _sitdownImage->removeFromParent();
    addChild(_sitdownContainer);
    _photoLoader->setY(0);
    platform::Juggler* j = juggler();
    if (!j) {
        onStandUpComplete();
        return;
    }
    _slide = std::make_shared<platform::Tween>(_photoLoader, kSlideSeconds, "easeOutBack");
    _slide->animate("y", -layoutScale(kPhotoSize)).setOnComplete([this] { onStandUpComplete(); });
    j->add(_slide);
}

void UserSeat::onStandUpComplete() {
    _slide.reset();
    // Only now, with the old photo out of the window, is it replaced by the default one for the
    // next player.
    _photoLoader->setData(MainAtlas::texture("room-default-male-photo"));
    _photoLoader->setY(-layoutScale(kPhotoSize));
    _sitdownContainer->removeFromParent();
    if (!_sitdownImage->parent()) {
        _contentContaier->addChildAt(_sitdownImage, 1);
    }
    showSitDownPicture();
    // An empty seat stays visible only while the user has no seat and the room is not a match,
    // that is, while it could be offered to the user.
    setVisible(SeatManager::selfSeatId == -1 && !LoginSuccData::isMatch(SeatManager::roomType));
}

// Does nothing while a border is running, so a second call does not restart it; stopTimer() has to
// come first. Index 0 puts the border beneath the seat's other children.
void UserSeat::startTimer() {
    if (_seatTimer) {
        return;
    }
    // A border still fading from the turn before stays until its fade ends, under the new one.
    _seatTimer = PoolManager::seatTimerPool().retrive();  // placed by the pool, 8 units up and left
    addChildAt(_seatTimer, 0);
}

// Frees _seatTimer at once, so the next turn can start a new border while this one fades. A border
// that is no longer on this seat has nothing to fade and goes straight back to the pool.
void UserSeat::stopTimer() {
    if (!_seatTimer) {
        return;
    }
    auto timer = std::move(_seatTimer);
    if (timer->parent() != this) {
        PoolManager::seatTimerPool().recycle(std::move(timer));
        return;
    }
    SeatTimer* fading = timer.get();
    fading->addEventListener(
        platform::Event::REMOVED, [this, fading](platform::Event&) { onTimerRemoved(fading); }, this);
    // The list must own the border before hide() is called: if hide() removes it immediately,
    // onTimerRemoved() has to find it there.
    _fadingTimers.push_back(std::move(timer));
    fading->hide();
}

void UserSeat::onTimerRemoved(SeatTimer* timer) {
    const auto at = std::find_if(_fadingTimers.begin(), _fadingTimers.end(),
                                 [timer](const auto& held) { return held.get() == timer; });
    if (at == _fadingTimers.end()) {
        return;
    }
    // Keeps the border alive while its list entry is erased. The listeners go before
    // removeFromParent(), which would otherwise call this handler again, and the border returns to
    // the pool only once it is detached, ready for another seat.
    auto held = std::move(*at);
    _fadingTimers.erase(at);
    held->removeEventListenersOf(this);
    if (held->parent()) {
        held->removeFromParent();
    }
    PoolManager::seatTimerPool().recycle(std::move(held));
}

// Turns the cards face up and spreads them towards the spot listed for the seat's ring place. The
// pair starts at scale 0.6, grows to 0.8 in 0.1 s, then shrinks to 0.5 over 0.25 s while the two
// cards move apart; the move itself takes 0.35 s, so everything ends together. With a place
// outside the list the cards are shown without rotation or motion.
void UserSeat::showHandCard(const ShowHandCardData& record) {
    _handCard->setHandCard(static_cast<std::uint16_t>(record.card1),
                           static_cast<std::uint16_t>(record.card2));
    _handCard->visibleHandCard();
    _handCard->setHandCardShowingPosition();
    const auto& spreads = SeatManager::showHandCardAnimationDataV();
    if (_positionId >= 0 && _positionId < static_cast<int>(spreads.size())) {
        const ShowHandCardAnimationData& spread = spreads[static_cast<std::size_t>(_positionId)];
        _handCard->setRotation(spread.rotation);
        _handCard->setScale(0.6);
        if (platform::Juggler* j = juggler()) {
            j->removeTweens(_handCard.get());
            auto grow = std::make_shared<platform::Tween>(_handCard, 0.1);
            grow->scaleTo(0.8);
            auto move = std::make_shared<platform::Tween>(_handCard, 0.35);
            move->moveTo(spread.destX, spread.destY);
            auto shrink = std::make_shared<platform::Tween>(_handCard, 0.25);
            shrink->setDelay(0.1).scaleTo(0.5);
            const auto& cards = _handCard->handCardV();
            auto first = std::make_shared<platform::Tween>(cards[0], 0.25);
            first->setDelay(0.1).animate("x", layoutScale(-36));
            auto second = std::make_shared<platform::Tween>(cards[1], 0.25);
            second->setDelay(0.1).animate("x", layoutScale(76));
            for (const auto& tween : {grow, move, shrink, first, second}) {
                j->add(tween);
            }
        }
    }
    SoundManager::playSound(SoundManager::ShowHandCard);
    // Lets refresh() know that position, scale and rotation have to be put back, and hides another
    // player's gift through the call below.
    _showedHandCard = true;
    showGiftUnlessCardsShown();
}

void UserSeat::playWinAnimation() {
    if (!_animationContainer) {
        return;
    }
    // Types 2 to 11 pick entries 1 to 10 of the name array, so type 2 shows entry 1; other values
    // show the general win text. setCardType() therefore has to be called before this method.
    showStatu(_cardType >= 2 && _cardType <= 11 ? arrayText("ROOM.CARD_TYPE", _cardType - 1)
                                                : text("ROOM.WIN"));
    if (_winAnimation) {
        // A pooled frame is detached before it is recycled, because the pool may hand the same
        // object to another seat.
        _winAnimation->removeFromParent();
        PoolManager::winAnimationPool().recycle(std::move(_winAnimation));
    }
    _winAnimation = PoolManager::winAnimationPool().retrive();
    _winAnimation->setPosition(layoutScale(kTimerOffset), layoutScale(kTimerOffset));
    _animationContainer->addChildAt(_winAnimation, 0);
}

// Also brings the name back, and can be called when no win is running: refresh() does so at the
// end of each hand.
void UserSeat::stopWinAnimation() {
    showName();
    if (_winAnimation) {
        _winAnimation->removeFromParent();
        PoolManager::winAnimationPool().recycle(std::move(_winAnimation));
    }
}

void UserSeat::playBuyinAnimation(double amount) {
    platform::Juggler* j = juggler();
    if (!_animationContainer || !j) {
        return;
    }
    auto band = picture("buyin-action-yellowbackground");
    band->setPosition(0, SEAT_HEIGHT - band->height());
    band->setAlpha(0);
    _animationContainer->addChild(band);
    auto fadeIn = std::make_shared<platform::Tween>(band, 0.7);
    fadeIn->fadeTo(1);
    auto fadeOut = std::make_shared<platform::Tween>(band, 1.3);
    // Starts when the fade-in ends, so the band is gone after 0.7 + 1.3 = 2.0 s, together with the
    // rising amount. The handler holds the band itself and not the seat, so it does not depend on
    // the seat still existing.
    fadeOut->setDelay(0.7).fadeTo(0).setOnComplete([band] { band->removeFromParent(true); });
    j->add(fadeIn);
    j->add(fadeOut);

    auto group = std::make_shared<platform::Sprite>();
    auto icon = picture("buyin-action-icon");
    group->addChild(icon);
    auto amountLabel = label();
    TextFormatManager::instance().tryUseBitmapFont(*amountLabel, bitmapFormat("NUMBER_FONT", 24, kGold));
    amountLabel->setText(text("COMMON.CURRENCY_LABEL") + Formatter::formatBigNumber(amount));
    // The label has no dependable size until it is validated, and both the centring beside the
    // icon and the group's width rely on it.
    amountLabel->validate();
    amountLabel->setPosition(icon->width() + layoutScale(2), (icon->height() - amountLabel->height()) / 2);
    group->addChild(amountLabel);
    group->setPosition((SEAT_WIDTH - group->width()) / 2, band->y() - layoutScale(20) - group->height());
    _animationContainer->addChild(group);
    auto rise = std::make_shared<platform::Tween>(group, 2.0, "easeOut");
    rise->animate("y", layoutScale(kPhotoY)).fadeTo(0.75).setOnComplete([group] {
        group->removeFromParent(true);
    });
    j->add(rise);
}

void UserSeat::playExpressionMinusMoneyAnimation(double amount) {
    platform::Juggler* j = juggler();
    if (!_animationContainer || !j) {
        return;
    }
    auto group = std::make_shared<platform::Sprite>();
    auto icon = picture("play-expression-minus-money-icon");
    auto amountLabel = label();
    TextFormatManager::instance().tryUseBitmapFont(*amountLabel, bitmapFormat("NUMBER_FONT", 24, kGold));
    amountLabel->setText(text("COMMON.CURRENCY_LABEL") + Formatter::formatBigNumber(amount));
    amountLabel->validate();
    // Icon and amount are centred on the taller of the two: with heights of 30 and 24 the amount
    // is moved down by 3.
    const double height = std::max(icon->height(), amountLabel->height());
    icon->setY((height - icon->height()) / 2);
    amountLabel->setPosition(icon->width() + layoutScale(4), (height - amountLabel->height()) / 2);
    group->addChild(icon);
    group->addChild(amountLabel);
    group->setPosition((SEAT_WIDTH - group->width()) / 2,
                       SEAT_HEIGHT - amountLabel->height() - group->height());
    _animationContainer->addChild(group);
    auto move = std::make_shared<platform::Tween>(group, 2.0);
    move->animate("y", layoutScale(kPhotoY + 20)).fadeTo(0.7).setOnComplete([group] {
        group->removeFromParent();
    });
    j->add(move);
}

void UserSeat::setCompulsoryShowHandCard(bool value) {
    _compulsoryShowHandCard = value;
    showGiftUnlessCardsShown();
}

// Either flag hides the gift, except on the user's own seat. refresh() clears just
// _showedHandCard; _compulsoryShowHandCard holds until its setter is called with false.
void UserSeat::showGiftUnlessCardsShown() {
    if (_giftContainer) {
        _giftContainer->setVisible(isSelf() || !(_compulsoryShowHandCard || _showedHandCard));
    }
}

void UserSeat::refresh() {
    if (!isSelf() && _showedHandCard) {
        // The tweens on the pair and on the single cards go first, as they would otherwise carry
        // on and move the cards away from the places restored below.
        if (platform::Juggler* j = juggler()) {
            j->removeTweens(_handCard.get());
            for (const auto& card : _handCard->handCardV()) {
                j->removeTweens(card.get());
            }
        }
        _handCard->setPosition(SEAT_WIDTH / 2.0, SEAT_HEIGHT / 2.0);
        _handCard->setScale(1);
        _handCard->setRotation(0);
        _handCard->resetHandCardPosition();
        _showedHandCard = false;
    }
    _handCard->refresh();
    _seatData->operationStatus = TableUserData::SEAT_READY;
    stopWinAnimation();
    showGiftUnlessCardsShown();
}

void UserSeat::cleanUp() {
    // Runs while the record still holds the player's uid, because refresh() and the test below
    // depend on isSelf(). Once the uid is −1, the user's own seat could no longer be told apart.
    refresh();
    if (isSelf()) {
        _handCard->setPosition(SEAT_WIDTH / 2.0, SEAT_HEIGHT / 2.0);
        _handCard->resetHandCardPosition();
    }
    _inGame = false;
    _isStanded = true;
    // Changes the shared record itself. From here on, pending photo and sit-down steps see an
    // empty seat and stop.
    _seatData->uid = -1;
    if (!_setUp) {
        return;
    }
    if (_giftFlight) {
        if (platform::Juggler* j = juggler()) {
            j->remove(_giftFlight.get());
        }
        _giftFlight.reset();
    }
    _giftSprite->removeFromParent();
    _giftSprite->removeChildren(0, -1, true);
    _giftContainer->addChild(_giftButton);
    _vipImage->removeFromParent();
    // The three containers that sitDownAnimation() attaches come off here; the next player's
    // sit-down puts them back.
    _statusContainer->removeFromParent();
    _animationContainer->removeFromParent();
    _giftContainer->removeFromParent();
    stopSlide();
    // Without the listener a photo still loading for this player triggers nothing; the next
    // setSeatData() registers a new one.
    if (_photoListener != 0) {
        _photoLoader->removeEventListener(_photoListener);
        _photoListener = 0;
    }
    // Comes last so that the redrawn content no longer contains the status lines and the VIP mark.
    // When a slide has taken the image off the content it is left alone, and onStandUpComplete()
    // puts it back with the sit-down picture.
    if (!_showingSitDown && _sitdownImage->parent()) {
        showSitDownPicture();
    }
}

}  // namespace game
