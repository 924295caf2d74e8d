/*
 * Builds a popup from one stretched frame picture and a close button, and ties its bookkeeping to
 * the stage. The constructor fixes the size and subscribes to the stage events, and initialize
 * creates the visuals. Entering the stage raises HAS_POP_UP and starts listening for the passive
 * leave event; leaving it undoes both. The close button and the passive leave each end in
 * PopUpManager::removePopUp.
 */
#include "game/screens/component/common/CommonPopUp.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"
#include "platform/ui/PopUpManager.h"

namespace game {

CommonPopUp::CommonPopUp(double popUpWidth, double popUpHeight)
    : POPUP_WIDTH(static_cast<int>(framework::layoutScale(popUpWidth))),
      POPUP_HEIGHT(static_cast<int>(framework::layoutScale(popUpHeight))) {
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event& e) { addToStageHandler(e); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event& e) { removeFromStageHandler(e); }, this);
}

CommonPopUp::~CommonPopUp() {
    framework::detachOwner(this);
}

void CommonPopUp::initialize() {
    background = std::make_shared<platform::Sprite>();
    auto frame = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("common-popup-content"),
        platform::Rectangle{framework::layoutScale(100), framework::layoutScale(80),
                            framework::layoutScale(24), framework::layoutScale(28)});
    frame->setSize(POPUP_WIDTH, POPUP_HEIGHT);
    background->addChild(frame);
    background->flatten();
    addChild(background);

    // Only the pressed state has a picture: the close mark is part of the frame.
    auto down = std::make_shared<platform::Image>(MainAtlas::texture("common-close-btn-old-down"),
                                                  "common-close-btn-old-down");
    // The transparent picture is stretched to the pressed picture's size, so both states cover the
    // same area over the mark drawn in the frame.
    auto up = std::make_shared<platform::Image>(MainAtlas::texture("common-transparent-skin"),
                                                "common-transparent-skin", down->width(), down->height());
    closeButton = std::make_shared<DynamicHitAreaButton>(up, down);
    closeButton->setSize(down->width(), down->height());
    closeButton->setX(POPUP_WIDTH - down->width());
    closeButton->setY(0);
    closeButton->setAutoFlatten(true);
    addChild(closeButton);
    closeListener_ = closeButton->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event& e) { closeButtonHandler(e); }, this);
    setSize(POPUP_WIDTH, POPUP_HEIGHT);
}

void CommonPopUp::addToStageHandler(platform::Event&) {
    // A zero closeListener_ means that nothing is attached. On a first showing initialize may
    // already have attached the listener, and the test prevents a second one; after a removal the
    // id is zero again, so a popup shown anew gets its listener back.
    if (closeButton && !closeListener_) {
        closeListener_ = closeButton->addEventListener(
            platform::Event::TRIGGERED, [this](platform::Event& e) { closeButtonHandler(e); }, this);
    }
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->addEventListener(
            UIEventNames::ROOM_PASSIVE_LEAVE_ROOM,
            framework::FrameworkContext::Listener(this, &CommonPopUp::onPassiveLeaveEvent));
    }
    framework::Model::instance().setData(ModelKeys::HAS_POP_UP, true);
}

void CommonPopUp::removeFromStageHandler(platform::Event&) {
    if (closeButton && closeListener_) {
        closeButton->removeEventListener(closeListener_);
        closeListener_ = 0;
    }
    if (auto* context = framework::FrameworkGlobal::context()) {
        // The Listener is built afresh from the same object and method as in addToStageHandler, so
        // the two places must change together.
        context->removeEventListener(
            UIEventNames::ROOM_PASSIVE_LEAVE_ROOM,
            framework::FrameworkContext::Listener(this, &CommonPopUp::onPassiveLeaveEvent));
    }
    framework::Model::instance().setData(ModelKeys::HAS_POP_UP, false);
}

// Fixed target for the bus; subclasses change the reaction by overriding onPassiveLeaveRoom and
// leave the subscription alone.
void CommonPopUp::onPassiveLeaveEvent(const framework::BusEvent&) {
    onPassiveLeaveRoom();
}

void CommonPopUp::onPassiveLeaveRoom() {
    platform::PopUpManager::removePopUp(this);
}

void CommonPopUp::closeButtonHandler(platform::Event&) {
    platform::PopUpManager::removePopUp(this);
}

}  // namespace game
