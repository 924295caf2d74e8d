#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/room/ShowHandCardData.h"
#include "game/data/room/TableUserData.h"
#include "game/screens/component/common/PhotoLoader.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/SeatTimer.h"
#include "game/screens/component/room/SmallWinAnimation.h"
#include "game/util/TouchHelper.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

// One of the nine seats of the table. Empty, it shows a sit-down picture the player can tap (the seat ring
// handles the tap); occupied, the player's photo, name or last action, chips, VIP mark, gift, hole cards, a
// win frame and the turn-timer border. Background, picture and text lines are drawn as one cached picture
// that is rebuilt after each change; the sit-down and stand-up slides run on a clipped box above it. Run
// init() before the first seat is made.
class UserSeat : public platform::Control {
  public:
    // Whole pixels after init: 108 × 164 design units.
    static int SEAT_WIDTH;
    static int SEAT_HEIGHT;
    static void init();

    UserSeat();
    explicit UserSeat(int seatId);
    ~UserSeat() override;

    int seatId() const { return _seatId; }
    void setSeatId(int value) { _seatId = value; }
    // The seat's current ring place; a change moves the gift to that place's side.
    int positionId() const { return _positionId; }
    void setPositionId(int value);
    // Whether the seat's player is the logged-in player (the record's uid is the user's).
    bool isSelf() const { return _seatData->isSelf(); }
    bool inGame() const { return _inGame; }
    void setInGame(bool value) { _inGame = value; }
    bool isStanded() const { return _isStanded; }
    void setIsStanded(bool value) { _isStanded = value; }
    bool compulsoryShowHandCard() const { return _compulsoryShowHandCard; }
    // While another player's cards lie face up on the seat (turned at the showdown, or shown after the
    // hand), the seat's gift is put away so that it does not lie over them; it comes back with the
    // hand's end.
    void setCompulsoryShowHandCard(bool value);
    bool showedHandCard() const { return _showedHandCard; }
    // The server's hand category of the seat's last pot win.
    int cardType() const { return _cardType; }
    void setCardType(int value) { _cardType = value; }
    const std::shared_ptr<HandCard>& handCard() const { return _handCard; }
    // The seat's player; an empty record (uid −1) while nobody sits.
    const std::shared_ptr<TableUserData>& seatData() const { return _seatData; }
    // Takes the record and redraws name, chips, gift and photo; an address photo is adjusted in the record.
    void setSeatData(std::shared_ptr<TableUserData> data);

    void setSeatChips(double amount);
    void fadeSeat();
    void cancelFadeSeat();
    void showStatu(const std::string& text);
    void showName();
    void startTimer();
    void stopTimer();
    void showHandCard(const ShowHandCardData& record);
    void playWinAnimation();
    void stopWinAnimation();
    void playBuyinAnimation(double amount);
    void playExpressionMinusMoneyAnimation(double amount);
    void addGift(int giftId, int sendSeatId = -1);
    // The photo slides down into the window over `duration` seconds (0: at once).
    void sitDownAnimation(double duration = 0.5);
    // The photo slides up out of the window in 0.5 s, pulling the sit-down picture in.
    void standUpAnimation();
    // The end of a hand.
    void refresh();
    // An empty seat again.
    void cleanUp();

    // What the seat shows (views and tests that look at it).
    bool isFaded() const { return _photoOverlay && _photoOverlay->parent() != nullptr; }
    bool showsStatus() const { return _statusLabel && _statusLabel->visible(); }
    std::string statusText() const { return _statusLabel ? _statusLabel->text() : std::string(); }
    std::string nameText() const { return _nameLabel ? _nameLabel->text() : std::string(); }
    std::string chipText() const { return _chipLabel ? _chipLabel->text() : std::string(); }
    // The seat picture shows the sit-down picture (not a photo).
    bool showsSitDownPicture() const;
    // The texture of the seat picture, once set up.
    platform::TexturePtr seatPictureTexture() const;
    const std::shared_ptr<PhotoLoader>& photoLoader() const { return _photoLoader; }
    // The running turn border, none once it was stopped.
    SeatTimer* seatTimer() const { return _seatTimer.get(); }
    // Borders stopped and still fading out, oldest first.
    const std::vector<std::shared_ptr<SeatTimer>>& fadingTimers() const { return _fadingTimers; }
    SmallWinAnimation* winAnimation() const { return _winAnimation.get(); }
    platform::DisplayObject* giftButton() const { return _giftButton.get(); }
    platform::DisplayObject* giftSprite() const { return _giftSprite.get(); }
    platform::DisplayObject* background() const { return _background.get(); }
    bool isSliding() const;

    // The default photo for a gender: "m" the male one, anything else the female one.
    static std::string defaultPhotoName(const std::string& gender);

  protected:
    void initialize() override;
    void draw() override;

  private:
    void buildParts();
    void finishSetUp();
    void showPlayerPicture();
    void showSitDownPicture();
    void setSeatPicture(const platform::TexturePtr& texture);
    void fitSeatPicture();
    void rebuildContent();
    void placeGift();
    void stopSlide();
    void onSitDownComplete();
    void onStandUpComplete();
    void onPhotoComplete();
    void onGiftTouch(platform::TouchEvent& event);
    void onTimerRemoved(SeatTimer* timer);
    void showGiftUnlessCardsShown();
    void later(int frames, void (UserSeat::*step)());
    platform::TexturePtr photoTexture() const;

    std::shared_ptr<TableUserData> _seatData;
    int _seatId = -1;
    int _positionId = -1;
    int _cardType = 0;
    bool _inGame = false;
    bool _isStanded = true;
    bool _showedHandCard = false;
    bool _compulsoryShowHandCard = false;

    std::shared_ptr<SeatTimer> _seatTimer;
    std::vector<std::shared_ptr<SeatTimer>> _fadingTimers;
    std::shared_ptr<platform::Sprite> _contentContaier;
    platform::ImagePtr _background;
    platform::ImagePtr _sitdownImage;
    platform::RenderTexturePtr _sitdownRenderTexture;
    std::shared_ptr<platform::Sprite> _statusContainer;
    platform::ImagePtr _vipImage;
    std::shared_ptr<platform::Label> _nameLabel;
    std::shared_ptr<platform::Label> _chipLabel;
    std::shared_ptr<platform::Label> _statusLabel;
    platform::QuadPtr _photoOverlay;
    std::shared_ptr<platform::Sprite> _sitdownContainer;
    std::shared_ptr<PhotoLoader> _photoLoader;
    std::shared_ptr<platform::Sprite> _sitdownSprite;
    std::shared_ptr<platform::Label> _sitdownText;
    std::shared_ptr<platform::Sprite> _animationContainer;
    std::shared_ptr<HandCard> _handCard;
    std::shared_ptr<SmallWinAnimation> _winAnimation;
    std::shared_ptr<platform::Sprite> _giftContainer;
    platform::ImagePtr _giftButton;
    std::shared_ptr<platform::Sprite> _giftSprite;
    TouchHelper _giftTouch;
    std::shared_ptr<platform::Tween> _slide;
    std::shared_ptr<platform::Tween> _giftFlight;
    platform::ListenerId _photoListener = 0;
    bool _setUp = false;
    bool _showingSitDown = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

using UserSeatPtr = std::shared_ptr<UserSeat>;

}  // namespace game
