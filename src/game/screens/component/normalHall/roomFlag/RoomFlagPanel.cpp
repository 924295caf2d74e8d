#include "game/screens/component/normalHall/roomFlag/RoomFlagPanel.h"

#include "framework/util/Layout.h"
#include "game/screens/component/normalHall/roomFlag/RoomFlagItemRenderer.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"
#include "platform/tween/Transitions.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/Scale9Image.h"

namespace game {

using framework::layoutScale;

RoomFlagPanel::RoomFlagPanel(std::vector<RoomFlagVO> flags, std::shared_ptr<platform::DisplayObject> button)
    : flags_(std::move(flags)), button_(std::move(button)) {
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
}

RoomFlagPanel::~RoomFlagPanel() {
    if (platform::Application* app = platform::Application::current()) {
        app->juggler().removeTweens(this);
    }
}

double RoomFlagPanel::listHeight() const {
    return static_cast<double>(flags_.size()) * layoutScale(RoomFlagItemRenderer::ICON_HEIGHT) +
           layoutScale(32);
}

void RoomFlagPanel::initialize() {
    background_ = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("setting-panel-background"),
        platform::Rectangle{layoutScale(48), layoutScale(24), layoutScale(4), layoutScale(4)});
    addChild(background_);
    list_ = std::make_shared<platform::List>();
    list_->setItemRendererFactory([] { return std::make_shared<RoomFlagItemRenderer>(); });
    list_->setHasVariableItemDimensions(true);
    list_->setSelectable(false);
    list_->setScrollBarDisplayMode(platform::ScrollBarDisplayMode::None);
    list_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    list_->setClipContent(true);
    std::vector<std::any> items(flags_.begin(), flags_.end());
    list_->setDataProvider(std::make_shared<platform::ListCollection>(std::move(items)));
    list_->setY(layoutScale(16));
    addChild(list_);
    setY(layoutScale(TOP));
}

void RoomFlagPanel::draw() {
    const double inset = layoutScale(16);
    // Every row is as wide as the widest; rows are measured at their own width first.
    double width = 0;
    list_->setSize(std::max(1.0, list_->actualWidth()), listHeight());
    list_->validate();
    for (int row = 0; row < static_cast<int>(flags_.size()); ++row) {
        if (auto* renderer = list_->rendererForRow(row)) {
            renderer->validate();
            width = std::max(width, renderer->actualWidth());
        }
    }
    list_->setSize(width, listHeight());
    list_->validate();
    (void)inset;
    background_->setWidth(width);
    background_->setHeight(listHeight() + layoutScale(16));
    setSizeInternal(width, background_->height(), false);
}

void RoomFlagPanel::onAddedToStage() {
    validate();
    setY(layoutScale(TOP));
    platform::Application* app = platform::Application::current();
    const double width = background_ ? background_->width() : 0;
    setX(-width);
    if (!app) {
        setX(layoutScale(8));
        return;
    }
    app->juggler().removeTweens(this);
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), SLIDE_SECONDS,
                                                   std::string(platform::Transitions::EASE_OUT));
    tween->animate("x", layoutScale(8));
    app->juggler().add(tween);
}

}  // namespace game
