/*
 * Draws a two-layer popup frame with a close button on its corner, and supplies shared button
 * skins to popups. init fills the static skin tables from the atlas; the constructor works out the
 * sizes, and initialize builds the frame from them. While on the stage the popup keeps HAS_POP_UP
 * set and listens for the passive leave event. innerPanelBounds is the one place where the inner
 * panel is computed, both at the first build and in resizeFrame.
 */
#include "game/screens/component/common/DefaultPopUp.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/PopUpManager.h"

namespace game {

// Minus one means not measured yet. The first constructor fills the edge distance and the first
// initialize the close button's size; later popups share those values.
double DefaultPopUp::EDGE_DISTANCE = -1;
double DefaultPopUp::CLOSE_BUTTON_WIDTH = -1;
double DefaultPopUp::CLOSE_BUTTON_HEIGHT = -1;
DefaultPopUp::ButtonSkin DefaultPopUp::greenUpScale3Textures, DefaultPopUp::greyUpScale3Textures,
    DefaultPopUp::blueUpScale3Textures, DefaultPopUp::orangeUpScale3Textures,
    DefaultPopUp::greenDownScale3Textures, DefaultPopUp::greyDownScale3Textures,
    DefaultPopUp::blueDownScale3Textures, DefaultPopUp::orangeDownScale3Textures,
    DefaultPopUp::disabledScale3Textures;
DefaultPopUp::ButtonSkin DefaultPopUp::greenUpScale9Textures, DefaultPopUp::greyUpScale9Textures,
    DefaultPopUp::blueUpScale9Textures, DefaultPopUp::orangeUpScale9Textures,
    DefaultPopUp::greenDownScale9Textures, DefaultPopUp::greyDownScale9Textures,
    DefaultPopUp::blueDownScale9Textures, DefaultPopUp::orangeDownScale9Textures,
    DefaultPopUp::disabledScale9Textures;

// Each row feeds one texture into both a three-slice and a nine-slice skin, so a new button look
// needs one row and two static members. Until this has run the tables hold no textures, which
// threeSliceSkin allows for.
void DefaultPopUp::init() {
    struct Row {
        const char* texture;
        ButtonSkin* three;
        ButtonSkin* nine;
    };
    const Row rows[] = {
        {"common-green-btn-up", &greenUpScale3Textures, &greenUpScale9Textures},
        {"common-grey-btn-up", &greyUpScale3Textures, &greyUpScale9Textures},
        {"common-blue-btn-up", &blueUpScale3Textures, &blueUpScale9Textures},
        {"common-orange-btn-up", &orangeUpScale3Textures, &orangeUpScale9Textures},
        {"common-green-btn-down", &greenDownScale3Textures, &greenDownScale9Textures},
        {"common-grey-btn-down", &greyDownScale3Textures, &greyDownScale9Textures},
        {"common-blue-btn-down", &blueDownScale3Textures, &blueDownScale9Textures},
        {"common-orange-btn-down", &orangeDownScale3Textures, &orangeDownScale9Textures},
        {"common-btn-disabled", &disabledScale3Textures, &disabledScale9Textures},
    };
    for (const Row& row : rows) {
        platform::TexturePtr texture = MainAtlas::texture(row.texture);
        *row.three = {texture, framework::layoutScale(12), framework::layoutScale(6), {}};
        *row.nine = {texture,
                     0,
                     0,
                     {framework::layoutScale(12), framework::layoutScale(16), framework::layoutScale(6),
                      framework::layoutScale(44)}};
    }
}

DefaultPopUp::DefaultPopUp(double popUpWidth, double popUpHeight, double headerHeight, double bottomHeight) {
    // Must come before the header and bottom heights, which fall back on this value.
    if (EDGE_DISTANCE < 0) {
        EDGE_DISTANCE = framework::layoutScale(16);
    }
    POPUP_WIDTH = static_cast<int>(framework::layoutScale(popUpWidth));
    POPUP_HEIGHT = static_cast<int>(framework::layoutScale(popUpHeight));
    // Any negative height asks for the plain edge distance. Zero is a real height and puts the
    // inner panel flush with the frame's edge.
    HEADER_HEIGHT = headerHeight < 0 ? EDGE_DISTANCE : framework::layoutScale(headerHeight);
    BOTTOM_HEIGHT = bottomHeight < 0 ? EDGE_DISTANCE : framework::layoutScale(bottomHeight);
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event& e) { addToStageHandler(e); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event& e) { removeFromStageHandler(e); }, this);
}

DefaultPopUp::~DefaultPopUp() {
    framework::detachOwner(this);
}

void DefaultPopUp::initialize() {
    background = std::make_shared<platform::Sprite>();
    const platform::Rectangle frameGrid{framework::layoutScale(16), framework::layoutScale(16),
                                        framework::layoutScale(8), framework::layoutScale(8)};
    backgroundBack = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("common-pop-up-background-back"), frameGrid);
    backgroundBack->setWidth(POPUP_WIDTH);
    backgroundBack->setHeight(POPUP_HEIGHT);
    // The back panel goes in first so that the inner panel is drawn over it.
    background->addChild(backgroundBack);
    backgroundUp =
        std::make_shared<platform::Scale9Image>(MainAtlas::texture("common-pop-up-background-up"), frameGrid);
    const platform::Rectangle inner = innerPanelBounds();
    backgroundUp->setX(inner.x);
    backgroundUp->setY(inner.y);
    backgroundUp->setWidth(inner.width);
    backgroundUp->setHeight(inner.height);
    background->addChild(backgroundUp);
    addChild(background);

    auto up =
        std::make_shared<platform::Image>(MainAtlas::texture("common-close-btn-up"), "common-close-btn-up");
    auto down = std::make_shared<platform::Image>(MainAtlas::texture("common-close-btn-down"),
                                                  "common-close-btn-down");
    if (CLOSE_BUTTON_WIDTH < 0) {
        CLOSE_BUTTON_WIDTH = up->width();
        CLOSE_BUTTON_HEIGHT = up->height();
    }
    closeButton = std::make_shared<DynamicHitAreaButton>(up, down);
    closeButton->setSize(CLOSE_BUTTON_WIDTH, CLOSE_BUTTON_HEIGHT);
    // Centres the button on the frame's top right corner. In a frame 600 wide, a 48 by 48 button
    // gets x = 576 and y = -24, so half of it sticks out on each side.
    closeButton->setX(POPUP_WIDTH - CLOSE_BUTTON_WIDTH / 2);
    closeButton->setY(-CLOSE_BUTTON_HEIGHT / 2);
    addChild(closeButton);
    closeListener_ = closeButton->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event& e) { closeButtonHandler(e); }, this);
    // Flattened only once both panels are sized and added. The close button is a child of the
    // popup itself, so its changing states do not touch the flattened background.
    background->flatten();
    setSize(POPUP_WIDTH, POPUP_HEIGHT);
}

// Makes a new image on each call, so every button can own its skin; it looks the texture up by
// name and does not depend on init.
platform::Scale9ImagePtr DefaultPopUp::nineSliceSkin(const std::string& textureName) {
    return std::make_shared<platform::Scale9Image>(
        MainAtlas::texture(textureName),
        platform::Rectangle{framework::layoutScale(12), framework::layoutScale(16), framework::layoutScale(6),
                            framework::layoutScale(44)});
}

std::shared_ptr<platform::Scale3Image> DefaultPopUp::threeSliceSkin(const ButtonSkin& skin,
                                                                    const std::string& fallback) {
    // An unfilled skin falls back to the named atlas texture, and its region sizes are then
    // replaced too, since the unfilled entry has no usable ones.
    platform::TexturePtr texture = skin.texture ? skin.texture : MainAtlas::texture(fallback);
    const double first = skin.texture ? skin.firstRegion : framework::layoutScale(12);
    const double second = skin.texture ? skin.secondRegion : framework::layoutScale(6);
    return std::make_shared<platform::Scale3Image>(texture, first, second);
}

// Takes a height that is already scaled, unlike the constructor's design units. Before initialize
// only the number is stored, and the frame is later built with it.
void DefaultPopUp::resizeFrame(int height) {
    POPUP_HEIGHT = height;
    if (!background) {
        return;
    }
    // The flattened background is opened before its panels change and flattened again afterwards,
    // so that it is rebuilt with the new sizes.
    background->unflatten();
    backgroundBack->setHeight(POPUP_HEIGHT);
    const platform::Rectangle inner = innerPanelBounds();
    // Only the inner height follows the frame's height; the panel's position and width depend on
    // the header, the edge and the frame's width.
    backgroundUp->setHeight(inner.height);
    background->flatten();
    setSize(POPUP_WIDTH, POPUP_HEIGHT);
}

// The edge distance is taken off left and right, the header and bottom heights above and below. A
// 600 by 400 popup with an edge of 16, a header of 60 and the default bottom gives x 16, y 60,
// width 568 and height 324.
platform::Rectangle DefaultPopUp::innerPanelBounds() const {
    return {EDGE_DISTANCE, HEADER_HEIGHT, POPUP_WIDTH - 2 * EDGE_DISTANCE,
            POPUP_HEIGHT - BOTTOM_HEIGHT - HEADER_HEIGHT};
}

void DefaultPopUp::addToStageHandler(platform::Event&) {
    // The id is zero before initialize and after each removal from the stage. Testing it gives a
    // popup shown again its close listener back without attaching two on the first showing.
    if (closeButton && !closeListener_) {
        closeListener_ = closeButton->addEventListener(
            platform::Event::TRIGGERED, [this](platform::Event& e) { closeButtonHandler(e); }, this);
    }
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->addEventListener(
            UIEventNames::ROOM_PASSIVE_LEAVE_ROOM,
            framework::FrameworkContext::Listener(this, &DefaultPopUp::onPassiveLeaveEvent));
    }
    framework::Model::instance().setData(ModelKeys::HAS_POP_UP, true);
}

// Mirrors addToStageHandler step by step. An override that skips this base version would leave
// HAS_POP_UP set and the bus subscription in place.
void DefaultPopUp::removeFromStageHandler(platform::Event&) {
    if (closeButton && closeListener_) {
        closeButton->removeEventListener(closeListener_);
        closeListener_ = 0;
    }
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->removeEventListener(
            UIEventNames::ROOM_PASSIVE_LEAVE_ROOM,
            framework::FrameworkContext::Listener(this, &DefaultPopUp::onPassiveLeaveEvent));
    }
    framework::Model::instance().setData(ModelKeys::HAS_POP_UP, false);
}

void DefaultPopUp::onPassiveLeaveEvent(const framework::BusEvent&) {
    onPassiveLeaveRoom();
}

// Clean-up is not done here but in removeFromStageHandler, so it also happens when the popup
// leaves the stage in another way.
void DefaultPopUp::closeButtonHandler(platform::Event&) {
    platform::PopUpManager::removePopUp(this);
}

void DefaultPopUp::onPassiveLeaveRoom() {
    platform::PopUpManager::removePopUp(this);
}

// The label is returned without a position, so the caller has to place it. It is added to the
// popup rather than to the flattened background, which lets its text change later without a
// rebuild. Each call adds a further label.
std::shared_ptr<platform::Label> DefaultPopUp::addTitleLabel(const std::string& text) {
    TextFormatManager& formats = TextFormatManager::instance();
    auto label = std::make_shared<platform::Label>();
    formats.tryUseBitmapFont(*label, formats.titleTextFormat);
    label->setTouchable(false);
    label->setText(text);
    addChild(label);
    return label;
}

}  // namespace game
