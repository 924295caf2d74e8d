/*
 * Drives the banner's visible height through its clip rectangle alone: a zero-height clip on the
 * centre line hides it, and tweens of the clip's y and height open and close it. Reaching the
 * stage starts the opening, so the text may be set before or after that. An absent clip means the
 * banner stands fully open, a state the other methods test for. hideCardType() puts the clip back,
 * closes it and then removes the banner from its parent.
 */
#include "game/screens/component/room/BiggestCardTypeTip.h"

#include <optional>
#include <utility>

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/tween/TweenEngine.h"

namespace game {

namespace {

constexpr const char* kBackground = "knockout-tip-background";
constexpr double kLabelRaise = 2;

TextFormatPtr bitmapFormat(double designSize) {
    return makeBitmapFontFormat(TextFormatManager::BITMAP_FONT_NAME, framework::layoutScale(designSize));
}

}  // namespace

BiggestCardTypeTip::BiggestCardTypeTip()
    : background_(std::make_shared<platform::Image>(MainAtlas::texture(kBackground), kBackground)),
      label_(std::make_shared<platform::Label>()) {
    setName("BiggestCardTypeTip");
    setTouchable(false);
    background_->setTouchable(false);
    background_->setPosition(-background_->imageWidth() / 2, -background_->imageHeight() / 2);
    addChild(background_);
    label_->setTouchable(false);
    TextFormatManager::instance().tryUseBitmapFont(*label_, bitmapFormat(FONT_SIZE));
    addChild(label_);
    setClip(0, 0);
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
}

BiggestCardTypeTip::~BiggestCardTypeTip() {
    // The tweens' getters, setters and end callbacks capture this, so none may outlive the banner.
    platform::TweenEngine::killTweensOf(this);
}

void BiggestCardTypeTip::setCardType(const std::string& text) {
    label_->setText(text);
    invalidate(INVALIDATION_FLAG_DATA);
    // Validating now runs draw(), which measures the label; labelFits() needs the width of the new
    // text.
    validate();
    // An open banner that gets a label wider than its background needs the full clip again to cut
    // the overhang. A clip already present is left to its tween.
    if (!clipRect() && !labelFits()) {
        setClip(-background_->imageHeight() / 2, background_->imageHeight());
    }
}

void BiggestCardTypeTip::draw() {
    label_->validate();
    label_->setPosition(-label_->width() / 2, -label_->height() / 2 - framework::layoutScale(kLabelRaise));
}

double BiggestCardTypeTip::clipY() const {
    return clipRect() ? clipRect()->y : 0;
}

double BiggestCardTypeTip::clipHeight() const {
    return clipRect() ? clipRect()->height : 0;
}

bool BiggestCardTypeTip::labelFits() const {
    return label_->width() <= background_->imageWidth();
}

void BiggestCardTypeTip::setClip(double y, double height) {
    setClipRect(platform::Rectangle{background_->x(), y, background_->imageWidth(), height});
}

void BiggestCardTypeTip::onAddedToStage() {
    platform::TweenEngine::killTweensOf(this);
    setClip(0, 0);
    const double height = background_->imageHeight();
    auto self = std::static_pointer_cast<BiggestCardTypeTip>(shared_from_this());
    platform::TweenOptions options;
    // Open, the clip would cut nothing of a label that fits: without it the banner draws in the runs of its
    // atlas instead of splitting them.
    options.onComplete = [this] {
        if (labelFits()) {
            setClipRect(std::nullopt);
        }
    };
    // For a background 60 high the clip goes from y 0, height 0 to y -30, height 60, growing
    // evenly up and down.
    platform::TweenEngine::to(
        self, OPEN_SECONDS,
        {{[this] { return clipY(); }, [this](double v) { setClip(v, clipHeight()); }, -height / 2},
         {[this] { return clipHeight(); }, [this](double v) { setClip(clipY(), v); }, height}},
        std::move(options));
}

void BiggestCardTypeTip::hideCardType() {
    if (stage() == nullptr) {
        return;
    }
    platform::TweenEngine::killTweensOf(this);
    const double height = background_->imageHeight();
    // clipY() and clipHeight() return 0 without a clip, so the open rectangle must be restored
    // before the tween reads them.
    if (!clipRect()) {
        setClip(-height / 2, height);
    }
    auto self = std::static_pointer_cast<BiggestCardTypeTip>(shared_from_this());
    platform::TweenOptions options;
    options.onComplete = [this] { removeFromParent(); };
    platform::TweenEngine::to(
        self, OPEN_SECONDS,
        {{[this] { return clipY(); }, [this](double v) { setClip(v, clipHeight()); }, clipY() + height / 2},
         {[this] { return clipHeight(); }, [this](double v) { setClip(clipY(), v); }, 0.0}},
        std::move(options));
}

}  // namespace game
