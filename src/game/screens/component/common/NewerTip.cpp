/*
 * Lays out a speech bubble around the tip of its arrow and flattens background and arrow into one
 * texture. Each draw() measures the label, sizes and places the parts, shifts the background onto
 * the stage and then renders container_ into picture_. The container is a child only while it is
 * laid out, or for as long as no picture could be made. The label stays a separate child above
 * either of them.
 */
#include "game/screens/component/common/NewerTip.h"

#include <cmath>
#include <numbers>

#include "framework/util/Layout.h"
#include "game/screens/component/common/NewerTipDirection.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/Stage.h"

namespace game {

using framework::layoutScale;

NewerTip::NewerTip(std::string text) : text_(std::move(text)), direction_(NewerTipDirection::DOWN) {
    setTouchable(false);
}

// Compares contents, so setting the same side again costs no redraw.
void NewerTip::setDirection(const std::string& direction) {
    if (direction != direction_) {
        direction_ = direction;
        invalidate(INVALIDATION_FLAG_DATA);
    }
}

void NewerTip::dispose() {
    // After a successful drawPicture() the container is no longer a child, so it is disposed of
    // here; while it still has a parent it is left to the base class. It is null if initialize()
    // never ran.
    if (container_ && !container_->parent()) {
        container_->dispose();
    }
    pictureTexture_.reset();
    platform::Control::dispose();
}

void NewerTip::initialize() {
    container_ = std::make_shared<platform::Sprite>();
    background_ = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("common-newer-tip-background"),
        platform::Rectangle{layoutScale(12), layoutScale(12), layoutScale(4), layoutScale(10)});
    container_->addChild(background_);
    arrow_ = std::make_shared<platform::Image>(MainAtlas::texture("common-newer-tip-arrows"),
                                               "common-newer-tip-arrows");
    arrow_->setSize(layoutScale(ARROW_WIDTH), layoutScale(ARROW_HEIGHT));
    // Turning about the tip keeps the tip on the bubble's origin for every side.
    arrow_->setPivotX(layoutScale(ARROW_WIDTH) / 2);
    arrow_->setPivotY(layoutScale(ARROW_HEIGHT));
    container_->addChild(arrow_);

    label_ = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseBitmapFont(*label_, TextFormatManager::instance().newerTipTextFormat);
    label_->setText(text_);
    addChild(container_);
    addChild(label_);
}

void NewerTip::draw() {
    // Undoes the swap of the previous redraw: the old picture goes, and the live parts return
    // beneath the label to be laid out again.
    if (picture_) {
        picture_->removeFromParent();
    }
    addChildAt(container_, 0);

    label_->validate();
    const double bgWidth = label_->actualWidth() + 2 * layoutScale(MARGIN_X);
    const double bgHeight = label_->actualHeight() + 2 * layoutScale(MARGIN_Y);
    background_->setSize(bgWidth, bgHeight);
    // A pivot in the middle makes the background's position its centre, which the half sizes in
    // placeParts(), keepOnStage() and backgroundRect_ rely on.
    background_->setPivotX(bgWidth / 2);
    background_->setPivotY(bgHeight / 2);
    placeParts(bgWidth, bgHeight);
    keepOnStage(bgWidth, bgHeight);

    // Taken after the shift onto the stage, so the label moves along with the background.
    backgroundRect_ = {background_->x() - bgWidth / 2, background_->y() - bgHeight / 2, bgWidth, bgHeight};
    label_->setX(backgroundRect_.x + layoutScale(MARGIN_X));
    label_->setY(backgroundRect_.y + layoutScale(MARGIN_Y));
    drawPicture();
}

// The direction is where the arrow points, so UP puts the background below the origin and LEFT
// puts it to the right. The background overlaps the arrow by 6 units vertically or 4 horizontally
// to leave no gap. At scale 1, DOWN with height 30 gives y = -12 - 15 + 6 = -21, a background from
// -36 to -6. Any other direction string is laid out as DOWN.
void NewerTip::placeParts(double bgWidth, double bgHeight) {
    const double arrowLength = layoutScale(ARROW_HEIGHT);
    arrow_->setPosition(0, 0);
    // The parts are reused between redraws, so a half turn left over from UP has to be cleared.
    background_->setRotation(0);
    if (direction_ == NewerTipDirection::UP) {
        arrow_->setRotation(std::numbers::pi);
        background_->setRotation(std::numbers::pi);
        background_->setPosition(0, arrowLength + bgHeight / 2 - layoutScale(6));
    } else if (direction_ == NewerTipDirection::LEFT) {
        arrow_->setRotation(std::numbers::pi / 2);
        background_->setPosition(arrowLength + bgWidth / 2 - layoutScale(4), 0);
    } else if (direction_ == NewerTipDirection::RIGHT) {
        arrow_->setRotation(-std::numbers::pi / 2);
        background_->setPosition(-arrowLength - bgWidth / 2 + layoutScale(4), 0);
    } else {
        arrow_->setRotation(0);
        background_->setPosition(0, -arrowLength - bgHeight / 2 + layoutScale(6));
    }
}

// Moves the background alone, along the axis across the arrow, so the tip stays on its target. On
// a stage 960 wide, a centre at 900 and a width of 200 reach 1000, so x drops by 40. Off the stage
// there are no edges to test and nothing moves.
void NewerTip::keepOnStage(double bgWidth, double bgHeight) {
    const platform::Stage* onStage = stage();
    if (!onStage) {
        return;
    }
    const platform::Point centre = localToGlobal({background_->x(), background_->y()});
    if (direction_ == NewerTipDirection::UP || direction_ == NewerTipDirection::DOWN) {
        const double right = centre.x + bgWidth / 2, left = centre.x - bgWidth / 2;
        if (right > onStage->stageWidth()) {
            background_->setX(background_->x() - (right - onStage->stageWidth()));
        } else if (left < 0) {
            background_->setX(background_->x() - left);
        }
    } else {
        const double bottom = centre.y + bgHeight / 2, top = centre.y - bgHeight / 2;
        if (bottom > onStage->stageHeight()) {
            background_->setY(background_->y() - (bottom - onStage->stageHeight()));
        } else if (top < 0) {
            background_->setY(background_->y() - top);
        }
    }
}

void NewerTip::drawPicture() {
    platform::Application* app = platform::Application::current();
    const platform::Rectangle bounds = container_->getBounds(container_.get());
    if (!app || bounds.width <= 0 || bounds.height <= 0) {
        return;  // no device: the parts themselves stay shown
    }
    // Rounded up so that a fractional last row or column is not cut off: a width of 120.3 needs
    // 121.
    auto texture = platform::RenderTexture::create(app->backend().renderDevice(), std::ceil(bounds.width),
                                                   std::ceil(bounds.height));
    if (!texture) {
        return;
    }
    // The bounds usually start at negative coordinates, as the origin is the arrow's tip. The
    // translation brings their corner to the texture's (0, 0), and the picture's position below
    // puts it back.
    texture->draw(*container_, platform::Matrix::translation(-bounds.x, -bounds.y));
    auto previous = picture_;
    picture_ = std::make_shared<platform::Image>(texture);
    picture_->setPosition(bounds.x, bounds.y);
    picture_->setTouchable(false);
    if (previous) {
        previous->dispose();
    }
    pictureTexture_ = texture;
    addChildAt(picture_, 0);
    // Comes after the rendering, which needs the container's parts; left in place, they would be
    // drawn a second time under the picture.
    container_->removeFromParent();
}

}  // namespace game
