/*
 * Shows one tip at a time and swaps it with an interval timer that runs only between show() and
 * hide(). The constructor builds the label and picks the starting index; each text change
 * invalidates the layout, and draw() then centres the label again.
 */
#include "game/screens/component/room/RoomTip.h"

#include <cmath>
#include <random>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/ui/Scale3Image.h"

namespace game {

RoomTip::RoomTip(double spriteWidth) {
    setTouchable(false);
    auto background =
        std::make_shared<platform::Scale3Image>(MainAtlas::texture("room-operation-tip-bg"), 8, 4);
    background->setWidth(spriteWidth);
    background->setHeight(framework::layoutScale(HEIGHT));
    background_ = background;
    addChild(background_);

    TextFormatManager& formats = TextFormatManager::instance();
    TextFieldFormat field;
    field.font = formats.fontNames;
    field.size = framework::layoutScale(TEXT_SIZE);
    field.color = TextFormatManager::LIGHT_TEXT_COLOR;
    field.align = "center";
    auto format = formats.getPerfectTextFormat(std::make_shared<AnyTextFormat>(field));
    label_ = std::make_shared<platform::Label>();
    if (isBitmapFontFormat(format)) {
        formats.tryUseBitmapFont(*label_, format);
    } else {
        formats.tryUseTextField(*label_, format);
    }
    label_->setWordWrap(true);
    label_->setWidth(spriteWidth);
    addChild(label_);
    setSize(spriteWidth, framework::layoutScale(HEIGHT));

    if (auto texts = framework::Localization::getStringArray("COMMON.TIPS_TEXT_ARR")) {
        tips_ = *texts;
    }
    // An empty list would give the distribution an upper bound of -1, so the index stays 0 and
    // showTip() sets an empty text.
    if (!tips_.empty()) {
        std::random_device seed;
        std::uniform_int_distribution<int> pick(0, static_cast<int>(tips_.size()) - 1);
        tipIndex_ = pick(seed);
    }
}

RoomTip::~RoomTip() {
    // The timer's callback captures this object, so it must not outlive it.
    stopTimer();
}

void RoomTip::show() {
    setVisible(true);
    showTip();
    // A repeated show() restarts the full interval.
    stopTimer();
    if (platform::Application* app = platform::Application::current()) {
        timer_.setInterval(app->timers(), ROTATE_MS, [this] { next(); });
    }
}

void RoomTip::hide() {
    setVisible(false);
    stopTimer();
}

void RoomTip::next() {
    if (tips_.empty()) {
        return;
    }
    // Wraps round: with five tips, index 4 is followed by 0.
    tipIndex_ = (tipIndex_ + 1) % static_cast<int>(tips_.size());
    showTip();
}

void RoomTip::showTip() {
    label_->setText(tips_.empty() ? std::string() : tips_[static_cast<std::size_t>(tipIndex_)]);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void RoomTip::draw() {
    // The label's height is known only after wrapping. A 30-unit text in the 72-unit panel lands
    // at 21.
    label_->validate();
    label_->setY(std::trunc((framework::layoutScale(HEIGHT) - label_->height()) / 2));
}

void RoomTip::stopTimer() {
    timer_.cancel();
}

}  // namespace game
