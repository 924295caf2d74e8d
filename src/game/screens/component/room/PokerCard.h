#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/component/room/FlipingImage.h"
#include "game/util/CardType.h"
#include "platform/app/Timer.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/RenderTexture.h"

namespace game {

// The one widget that draws a playing card from a card code (suit × 256 + rank): its face as one batch of
// four pictures of the main atlas, its back, a turn from back to face with a faked perspective, a dark or
// bright overlay and a tremble. Run init() before the first card is made.
class PokerCard : public CardType::Face {
  public:
    static constexpr int VARIETY_DIAMOND = 1;
    static constexpr int VARIETY_CLUB = 2;
    static constexpr int VARIETY_HEART = 3;
    static constexpr int VARIETY_SPADE = 4;

    // The card size in whole pixels, 80 × 108 design units.
    static int CARD_WIDTH;
    static int CARD_HEIGHT;
    // Sets the card size and hands the card to the card strips as their face.
    static void init();

    static int getCardValue(std::uint32_t code) { return static_cast<int>(code & 255u); }
    static int getCardVariety(std::uint32_t code) { return static_cast<int>(code >> 8); }

    PokerCard();
    ~PokerCard() override;

    // Rebuilds the face for a new code; the current code changes nothing. A suit outside 1..4 keeps the
    // previous face's pictures.
    void setCard(std::uint16_t code) override;
    std::uint16_t card() const { return code_; }
    int value() const { return value_; }
    int variety() const { return variety_; }

    // Turns the card from back to face: 500 ms of flat back, then 20 frames of turning. While the app is in
    // the background the face shows at once.
    void flipCard();
    // The face at once; a waiting or running flip goes on unseen.
    void showCard();
    // The back at the current flip position (flat at rest).
    void showCardBack();

    void hightLightCard();
    void fadeCard();
    void removeCardOverlay();

    void shakeCard();
    void stopShakeCard();

    // Both bring the card to rest: no pending flip, no overlay, no tremble. Visibility stays.
    void refresh();
    void cleanUp();

    // What the card shows now (tests and views that look at the card).
    // The four face pictures by name, in drawing order: background, rank, small suit, big picture.
    const std::array<std::string, 4>& faceNames() const { return faceNames_; }
    bool flipping() const { return flipping_; }
    // A flip waits for its start or runs its frames (the face may already show, as showCard allows).
    bool turning() const;
    double flipPosition() const { return flipPosition_; }
    bool showsFace() const { return faceBatch_->parent() == this; }
    // The flip drawing, or none when it is off the card.
    std::shared_ptr<FlipingImage> flipDrawing() const;
    bool flipShowsBack() const { return flipImage_->texture() == backTexture_; }
    // The overlay's picture name, empty without one.
    const std::string& overlayName() const { return overlayName_; }
    bool shaking() const;

  private:
    void rebuildFace();
    void setOverlay(const std::string& name, double offset);
    void onFlipTimer();
    void onFlipFrame();
    void endFlip();
    void onShakeFrame();
    void cancelFlipTimers();
    void renderFacePicture();

    std::uint16_t code_ = 0;
    int value_ = 0;
    int variety_ = 0;
    std::array<std::string, 4> faceNames_;
    platform::QuadBatchPtr faceBatch_;
    platform::RenderTexturePtr facePicture_;
    platform::TexturePtr backTexture_;
    std::shared_ptr<FlipingImage> flipImage_;
    platform::ImagePtr overlay_;
    std::string overlayName_;
    double flipPosition_ = -1;
    int flipStep_ = 0;
    bool flipping_ = false;
    std::deque<platform::Timer> flipTimers_;
    double restX_ = 0;
    double restY_ = 0;
    bool placeholder_ = true;
};

}  // namespace game
