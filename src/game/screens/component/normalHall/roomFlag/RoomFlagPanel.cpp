/*
 * Lays out the flag legend and slides it in from the left whenever it is added to the stage. The
 * rows are created once from the flags given at construction. draw() stacks them and sizes the
 * background, and onAddedToStage() needs that measured width to choose the starting point of the
 * slide.
 */
#include "game/screens/component/normalHall/roomFlag/RoomFlagPanel.h"

#include "framework/util/Layout.h"
#include "game/screens/component/normalHall/roomFlag/RoomFlagItemRenderer.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"
#include "platform/tween/Transitions.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Scale9Image.h"

namespace game {

using framework::layoutScale;

RoomFlagPanel::RoomFlagPanel(std::vector<RoomFlagVO> flags, std::shared_ptr<platform::DisplayObject> button)
    : flags_(std::move(flags)), button_(std::move(button)) {
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
}

RoomFlagPanel::~RoomFlagPanel() {
    // Ends a slide that is still running for this panel. The application may already be gone at
    // this point, hence the test.
    if (platform::Application* app = platform::Application::current()) {
        app->juggler().removeTweens(this);
    }
}

double RoomFlagPanel::listHeight() const {
    // Counts each row at the icon height, plus 32 for the insets: five flags at scale 1 give 5 *
    // 48 + 32 = 272. Rows that wrap to a greater height do not enlarge the list, so its content
    // can exceed this.
    return static_cast<double>(flags_.size()) * layoutScale(RoomFlagItemRenderer::ICON_HEIGHT) +
           layoutScale(32);
}

RoomFlagItemRenderer* RoomFlagPanel::row(int index) const {
    return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(index)].get()
                                                                : nullptr;
}

void RoomFlagPanel::initialize() {
    background_ = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("setting-panel-background"),
        platform::Rectangle{layoutScale(48), layoutScale(24), layoutScale(4), layoutScale(4)});
    addChild(background_);
    list_ = std::make_shared<platform::ScrollContainer>();
    list_->setScrollBarDisplayMode(platform::ScrollBarDisplayMode::None);
    // Only sideways scrolling is turned off; clipping keeps rows beyond the list's height from
    // being drawn outside it.
    list_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    list_->setClipContent(true);
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        auto row = std::make_shared<RoomFlagItemRenderer>();
        row->setData(std::any(flags_[i]));
        row->setIndex(static_cast<int>(i));
        rows_.push_back(row);
        list_->addContent(row);
    }
    list_->setY(layoutScale(16));
    addChild(list_);
    setY(layoutScale(TOP));
}

void RoomFlagPanel::draw() {
    const double inset = layoutScale(16);
    // Every row is as wide as the widest; the rows stand one below the other between the insets.
    double width = 0;
    double y = inset;
    for (const auto& row : rows_) {
        // A row knows its height and width only after validation, and both are needed to place the
        // next row and find the widest.
        row->validate();
        row->setPosition(0, y);
        y += row->actualHeight();
        width = std::max(width, row->actualWidth());
    }
    list_->setSize(width, listHeight());
    list_->validate();
    background_->setWidth(width);
    // The background is 16 taller than the list because the list itself starts 16 below the
    // panel's top.
    background_->setHeight(listHeight() + layoutScale(16));
    setSizeInternal(width, background_->height(), false);
}

void RoomFlagPanel::onAddedToStage() {
    // Validation must come first: it creates the background and gives it the width read below.
    validate();
    setY(layoutScale(TOP));
    platform::Application* app = platform::Application::current();
    const double width = background_ ? background_->width() : 0;
    // The panel starts one full width to the left, so its right edge lies at x 0.
    setX(-width);
    if (!app) {
        // With no application there is no juggler to run a tween, so the panel goes straight to
        // its final place.
        setX(layoutScale(8));
        return;
    }
    // Adding the panel again during a slide would otherwise leave two tweens moving the same x.
    app->juggler().removeTweens(this);
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), SLIDE_SECONDS,
                                                   std::string(platform::Transitions::EASE_OUT));
    tween->animate("x", layoutScale(8));
    app->juggler().add(tween);
}

}  // namespace game
