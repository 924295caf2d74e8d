/*
 * Draws a playing card as a batch of four pictures and turns it from back to face. Either the face
 * batch or the flip image is on the card: a flip copies the batch into a render texture, swaps the
 * batch for the flip image, waits, then steps the turn once per frame until endFlip puts the batch
 * back. Highlight, fade and shake work on top of this and refresh ends them all. Timers and frame
 * callbacks hold a bare pointer to the card, so they must be gone before it is. init must run
 * before cards are made, as it sets the size they are laid out with.
 */
#include "game/screens/component/room/PokerCard.h"

#include <cmath>
#include <random>

#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/model/ModelKeys.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"

namespace game {

int PokerCard::CARD_WIDTH = 0;
int PokerCard::CARD_HEIGHT = 0;

namespace {

// The face picture and the flip drawing: the card with a margin of 4 units each side.
constexpr double kFaceWidth = 88;
constexpr double kFaceHeight = 116;
constexpr double kFaceOffset = -4;
constexpr int kFlipSteps = 20;
constexpr double kFlipWaitMs = 500;

platform::ImagePtr picture(const std::string& name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}

std::mt19937& shakeRandom() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

platform::Application* app() {
    return platform::Application::current();
}

}  // namespace

// The scaled sizes are cut to whole units. CardType receives the size together with a factory for
// card faces.
void PokerCard::init() {
    CARD_WIDTH = static_cast<int>(framework::layoutScale(80));
    CARD_HEIGHT = static_cast<int>(framework::layoutScale(108));
    CardType::setFaceWiring({[] { return std::make_shared<PokerCard>(); }, static_cast<double>(CARD_WIDTH),
                             static_cast<double>(CARD_HEIGHT)});
}

PokerCard::PokerCard()
    : faceNames_{"poker-background", "poker-red-14", "poker-small-heart", "poker-big-heart"},
      faceBatch_(std::make_shared<platform::QuadBatch>()),
      backTexture_(MainAtlas::texture("poker-back")),
      flipImage_(std::make_shared<FlipingImage>(backTexture_, framework::layoutScale(kFaceWidth),
                                                framework::layoutScale(kFaceHeight))) {
    faceBatch_->setX(framework::layoutScale(kFaceOffset));
    flipImage_->setX(framework::layoutScale(kFaceOffset));
    rebuildFace();
    addChild(faceBatch_);
}

// The pending waits and the flip and shake callbacks all point at this card, so none may outlive
// it.
PokerCard::~PokerCard() {
    cancelFlipTimers();
    framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
}

// Picks the pictures for a code and redraws the face. A heart of value 12 gives "poker-red-12",
// "poker-small-heart" and "poker-character-12"; a value outside 11 to 13 takes the big suit
// picture instead of a character.
void PokerCard::setCard(std::uint16_t code) {
    if (code == code_) {
        return;
    }
    code_ = code;
    value_ = getCardValue(code);
    variety_ = getCardVariety(code);
    static const char* const kSuits[] = {"", "diamond", "club", "heart", "spade"};
    // The suit indexes kSuits, so it must lie in range. With any other suit the names stay as they
    // were and the previous face is drawn again.
    if (variety_ >= VARIETY_DIAMOND && variety_ <= VARIETY_SPADE) {
        const bool red = variety_ == VARIETY_DIAMOND || variety_ == VARIETY_HEART;
        const std::string rank = std::to_string(value_);
        faceNames_[1] = (red ? "poker-red-" : "poker-black-") + rank;
        faceNames_[2] = std::string("poker-small-") + kSuits[variety_];
        faceNames_[3] = value_ >= 11 && value_ <= 13 ? "poker-character-" + rank
                                                     : std::string("poker-big-") + kSuits[variety_];
        placeholder_ = false;
    }
    rebuildFace();
}

void PokerCard::rebuildFace() {
    faceBatch_->reset();
    auto background = picture(faceNames_[0]);
    auto rank = picture(faceNames_[1]);
    rank->setPosition(framework::layoutScale(6), framework::layoutScale(8));
    auto small = picture(faceNames_[2]);
    small->setPosition(framework::layoutScale(8), framework::layoutScale(40));
    auto big = picture(faceNames_[3]);
    // The big picture takes its own size first, because the corner position below is worked out
    // from that size.
    big->readjustSize();
    if (placeholder_) {
        big->setPosition(framework::layoutScale(24), framework::layoutScale(48));
    } else {
        // Puts the picture's bottom right corner on the card's, whatever its size.
        big->setPosition(CARD_WIDTH - big->imageWidth(), CARD_HEIGHT - big->imageHeight());
    }
    for (const auto& image : {background, rank, small, big}) {
        faceBatch_->addImage(*image);
    }
}

// Starts a turn from the back. The face is copied as it is now, so the card must be set
// beforehand: a later setCard changes the batch but not the picture being turned.
void PokerCard::flipCard() {
    flipping_ = true;
    setVisible(true);
    renderFacePicture();
    faceBatch_->removeFromParent();
    removeCardOverlay();
    flipPosition_ = -1;
    flipStep_ = 0;
    flipImage_->setTexture(backTexture_);
    flipImage_->setLocation(-1);
    addChildAt(flipImage_, 0);
    // While the application is deactivated the face shows at once and no wait is started.
    if (framework::Model::instance().getData(ModelKeys::APP_DEACTIVATE).asFlag()) {
        showCard();
        return;
    }
    if (platform::Application* a = app()) {
        flipTimers_.emplace_back().setTimeout(a->timers(), kFlipWaitMs, [this] { onFlipTimer(); });
    }
}

// The render texture is made once and reused by later flips, hence the clear before each drawing.
// If it can't be made, onFlipFrame keeps the back texture for the whole turn.
void PokerCard::renderFacePicture() {
    if (!facePicture_) {
        if (platform::Application* a = app()) {
            facePicture_ = platform::RenderTexture::create(a->backend().renderDevice(),
                                                           framework::layoutScale(kFaceWidth),
                                                           framework::layoutScale(kFaceHeight));
        }
        if (!facePicture_) {
            framework::Logger::getLogger<PokerCard>()->error("no face picture: the flip turns a bare back");
            return;
        }
    }
    facePicture_->drawBundled([this] {
        facePicture_->clear();
        facePicture_->draw(*faceBatch_, platform::Matrix{});
    });
}

void PokerCard::onFlipTimer() {
    // Every wait has the same length, so the one that has just run out is at the front.
    flipTimers_.pop_front();
    const framework::FrameCallback step(this, &PokerCard::onFlipFrame);
    auto& executor = framework::TaskExecutor::instance();
    // A turn already running goes on undisturbed; its step count is not reset.
    if (!executor.hasEnterframeCallback(step)) {
        flipStep_ = 0;
        executor.addEnterframeCallback(step);
    }
}

void PokerCard::onFlipFrame() {
    setVisible(true);
    ++flipStep_;
    if (flipStep_ > kFlipSteps) {
        endFlip();
        return;
    }
    // Steps 1 to 20 move the position from -0.9 to 1. Step 10 reaches 0 and is the last with the
    // back; step 11, at 0.1, is the first with the face. Step 21 ends the flip.
    flipPosition_ = -1 + flipStep_ / 10.0;
    if (flipStep_ <= kFlipSteps / 2) {
        flipImage_->setTexture(backTexture_);
    } else if (facePicture_) {
        flipImage_->setTexture(facePicture_);
    }
    flipImage_->setLocation(flipPosition_);
}

// Returns to the resting state with the face on the card. It also works when no flip runs, which
// refresh relies on, but it leaves pending waits alone.
void PokerCard::endFlip() {
    flipPosition_ = -1;
    flipStep_ = 0;
    flipImage_->setTexture(backTexture_);
    flipImage_->setLocation(-1);
    flipImage_->removeFromParent();
    if (faceBatch_->parent() != this) {
        addChildAt(faceBatch_, 0);
    }
    framework::TaskExecutor::instance().removeEnterframeCallback(
        framework::FrameCallback(this, &PokerCard::onFlipFrame));
    flipping_ = false;
}

void PokerCard::showCard() {
    setVisible(true);
    flipImage_->removeFromParent();
    if (faceBatch_->parent() != this) {
        addChildAt(faceBatch_, 0);
    }
}

// During a flip the current texture and position are kept, so the turn carries on from where it
// was.
void PokerCard::showCardBack() {
    setVisible(true);
    faceBatch_->removeFromParent();
    if (!flipping_) {
        flipImage_->setTexture(backTexture_);
    }
    flipImage_->setLocation(flipPosition_);
    if (flipImage_->parent() != this) {
        addChildAt(flipImage_, 0);
    }
}

// True during the wait as well as the frames: onFlipTimer drops the wait and registers the
// callback in one call. The const_cast only serves to build the callback to look up.
bool PokerCard::turning() const {
    return !flipTimers_.empty() ||
           framework::TaskExecutor::instance().hasEnterframeCallback(
               framework::FrameCallback(const_cast<PokerCard*>(this), &PokerCard::onFlipFrame));
}

std::shared_ptr<FlipingImage> PokerCard::flipDrawing() const {
    return flipImage_->parent() == this ? flipImage_ : nullptr;
}

void PokerCard::hightLightCard() {
    setOverlay("poker-hight-light", 0);
}

void PokerCard::fadeCard() {
    setOverlay("poker-dark-light", framework::layoutScale(-1));
}

// A card has one overlay at a time; a new one replaces the old. No flattening during a flip, since
// the flip image changes with each frame.
void PokerCard::setOverlay(const std::string& name, double offset) {
    if (overlay_) {
        overlay_->removeFromParent();
    }
    overlay_ = picture(name);
    overlay_->readjustSize();
    overlay_->setPosition(offset, offset);
    overlayName_ = name;
    addChild(overlay_);
    if (!flipping_) {
        flatten();
    }
}

void PokerCard::removeCardOverlay() {
    if (!overlay_) {
        return;
    }
    overlay_->removeFromParent();
    overlay_.reset();
    overlayName_.clear();
    unflatten();
}

// Takes the present position as the place to return to when the shake stops.
void PokerCard::shakeCard() {
    restX_ = x();
    restY_ = y();
    const framework::FrameCallback step(this, &PokerCard::onShakeFrame);
    auto& executor = framework::TaskExecutor::instance();
    if (!executor.hasEnterframeCallback(step)) {
        executor.addEnterframeCallback(step);
    }
}

bool PokerCard::shaking() const {
    return framework::TaskExecutor::instance().hasEnterframeCallback(
        framework::FrameCallback(const_cast<PokerCard*>(this), &PokerCard::onShakeFrame));
}

// Each axis moves back by 0 or 1 per frame and restarts from rest once it is more than 1 away.
// From a rest of 100 it may go 99, 98, then 100 or 99, so it never strays more than 2.
void PokerCard::onShakeFrame() {
    std::bernoulli_distribution coin(0.5);
    double nx = std::abs(x() - restX_) > 1 ? restX_ : x();
    double ny = std::abs(y() - restY_) > 1 ? restY_ : y();
    nx -= coin(shakeRandom()) ? 1 : 0;
    ny -= coin(shakeRandom()) ? 1 : 0;
    setPosition(nx, ny);
}

void PokerCard::stopShakeCard() {
    // Without a running shake the stored rest position may be out of date, and restoring it would
    // move the card.
    if (!shaking()) {
        return;
    }
    framework::TaskExecutor::instance().removeEnterframeCallback(
        framework::FrameCallback(this, &PokerCard::onShakeFrame));
    setPosition(restX_, restY_);
}

void PokerCard::cancelFlipTimers() {
    flipTimers_.clear();
}

void PokerCard::refresh() {
    // The waits go first, as endFlip doesn't cancel them and one left over would start a new turn.
    cancelFlipTimers();
    endFlip();
    stopShakeCard();
    removeCardOverlay();
}

void PokerCard::cleanUp() {
    refresh();
}

}  // namespace game
