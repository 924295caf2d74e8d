/*
 * Covers the stage with a veil, a framed status text, moving dots and, on request, a tip. The
 * parts are built once, either on reaching the stage or at the first status, whichever comes
 * first. enterRoom, leaveRoom and loginGame set the status and then call layout, which has to come
 * last because it measures the texts. Reaching and leaving the stage are also announced through
 * the framework context.
 */
#include "game/screens/component/room/LabelLoading.h"

#include <cmath>
#include <random>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/events/UIEventNames.h"
#include "game/screens/component/room/MovingDots.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Quad.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

using framework::layoutScale;

// Without a framework context the event is dropped.
void raise(const char* name) {
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(name);
    }
}

}  // namespace

LabelLoading::LabelLoading(bool needTips) : needTips_(needTips) {
    setName("LabelLoading");
    if (auto texts = framework::Localization::getStringArray("COMMON.TIPS_TEXT_ARR")) {
        tips_ = *texts;
    }
    if (!tips_.empty()) {
        std::random_device seed;
        // Both bounds are inclusive, hence size - 1; the test for an empty list keeps that from
        // wrapping around. Only the first tip is random, the later ones follow in list order.
        std::uniform_int_distribution<std::size_t> pick(0, tips_.size() - 1);
        tipIndex_ = pick(seed);
    }
    addEventListener(
        platform::Event::ADDED_TO_STAGE,
        [this](platform::Event&) {
            // Built before the event is raised, so listeners find the parts in place. Coming back
            // to the stage raises the event again but builds nothing new.
            build();
            raise(UIEventNames::SHOW_LABEL_LOADING);
        },
        this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE,
        [](platform::Event&) { raise(UIEventNames::REMOVE_LABEL_LOADING); }, this);
}

LabelLoading::~LabelLoading() = default;

void LabelLoading::enterRoom() {
    setStatus("ROOM.ENTER_GAME");
    nextTip();
    layout();
}

void LabelLoading::leaveRoom() {
    setStatus("ROOM.LEAVE_GAME");
    nextTip();
    layout();
}

// Unlike entering and leaving a room, this leaves the current tip as it is.
void LabelLoading::loginGame() {
    setStatus("LOGIN.LOGIN_GAME");
    layout();
}

std::string LabelLoading::tipText() const {
    return tipLabel_ ? tipLabel_->text() : std::string();
}

// An index past the end wraps around: with 5 tips, 7 selects tip 2. The tip is shown at the next
// nextTip call, not here.
void LabelLoading::setTipIndex(std::size_t index) {
    tipIndex_ = tips_.empty() ? 0 : index % tips_.size();
}

void LabelLoading::build() {
    // The veil is the first part made and serves as the mark that building has been done.
    if (veil_) {
        return;
    }
    const double width = framework::RuntimeInfo::currentStageWidth();
    const double height = framework::RuntimeInfo::currentStageHeight();
    veil_ = std::make_shared<platform::Quad>(width, height, VEIL_COLOR);
    veil_->setAlpha(VEIL_ALPHA);
    addChild(veil_);

    frame_ = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("room-label-loading-background"),
        platform::Rectangle{layoutScale(8), layoutScale(8), layoutScale(24), layoutScale(20)});
    frame_->setTouchable(false);
    addChild(frame_);

    TextFormatManager& formats = TextFormatManager::instance();
    BitmapFontTextFormat status;
    status.font = TextFormatManager::BITMAP_FONT_NAME;
    status.size = layoutScale(STATUS_SIZE);
    status.color = TextFormatManager::LIGHT_TEXT_COLOR;
    status.align = "center";
    label_ = std::make_shared<platform::Label>();
    formats.tryUseBitmapFont(*label_, std::make_shared<AnyTextFormat>(status));
    label_->setTouchable(false);
    addChild(label_);

    dots_ = std::make_shared<MovingDots>();
    addChild(dots_);

    // Without tips tipLabel_ stays null, so the other methods test it before use.
    if (needTips_) {
        TextFieldFormat tip;
        tip.font = formats.fontNames;
        tip.size = layoutScale(TIP_SIZE);
        tip.color = TIP_COLOR;
        tip.align = "center";
        TextFormatPtr format = formats.getPerfectTextFormat(std::make_shared<AnyTextFormat>(tip));
        tipLabel_ = std::make_shared<platform::Label>();
        // getPerfectTextFormat may return either kind of format, and each kind has its own way
        // onto the label.
        if (isBitmapFontFormat(format)) {
            formats.tryUseBitmapFont(*tipLabel_, format);
        } else {
            formats.tryUseTextField(*tipLabel_, format);
        }
        tipLabel_->setWordWrap(true);
        tipLabel_->setWidth(width - layoutScale(TIP_SIDES));
        tipLabel_->setTouchable(false);
        addChild(tipLabel_);
    }
    layout();
}

void LabelLoading::setStatus(const std::string& key) {
    // A status may be set before the view reaches the stage, so the label is made sure of first.
    build();
    status_ = framework::Localization::getText(key).value_or("");
    label_->setText(status_);
}

void LabelLoading::nextTip() {
    if (!needTips_ || !tipLabel_ || tips_.empty()) {
        return;
    }
    // If the surrounding text is missing, the bare tip is shown.
    tipLabel_->setText(
        framework::Localization::getText("COMMON.SMALL_TIPS", {tips_[tipIndex_]}).value_or(tips_[tipIndex_]));
    // Advances after showing, so tipIndex_ names the next tip; with 5 tips, 4 is followed by 0.
    tipIndex_ = (tipIndex_ + 1) % tips_.size();
}

void LabelLoading::layout() {
    if (!veil_) {
        return;
    }
    const double width = framework::RuntimeInfo::currentStageWidth();
    const double height = framework::RuntimeInfo::currentStageHeight();
    const double middle = height / 2;
    label_->validate();
    const double labelX = std::round((width - label_->width()) / 2);
    const double labelY = std::round(middle - layoutScale(STATUS_ABOVE_MIDDLE) - label_->height() / 2);
    label_->setPosition(labelX, labelY);
    // The frame is wrapped around the measured label with the same margin on opposite sides. With
    // a side margin of 10, a label at 300 and 200 wide gets a frame from 290 to 510.
    frame_->setPosition(labelX - layoutScale(FRAME_SIDE), labelY - layoutScale(FRAME_TOP));
    frame_->setWidth(label_->width() + 2 * layoutScale(FRAME_SIDE));
    frame_->setHeight(label_->height() + 2 * layoutScale(FRAME_TOP));
    // Before the first status there is no text, and an empty frame would show.
    frame_->setVisible(!status_.empty());
    dots_->setPosition(std::round((width - dots_->width()) / 2),
                       std::round(middle + layoutScale(DOTS_BELOW_MIDDLE) - dots_->height() / 2));
    if (tipLabel_) {
        tipLabel_->validate();
        // Placed from the bottom edge by its height, so a tip that wraps to more lines grows
        // upward. Half of TIP_SIDES on the left matches the width set in build and centres the
        // label.
        tipLabel_->setPosition(std::round(layoutScale(TIP_SIDES) / 2),
                               std::round(height - layoutScale(TIP_BOTTOM) - tipLabel_->height()));
    }
}

}  // namespace game
