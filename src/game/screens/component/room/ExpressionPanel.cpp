#include "game/screens/component/room/ExpressionPanel.h"

#include <string>

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "game/screens/component/room/ExpressionButton.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Quad.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/ScrollContainer.h"

namespace game {
namespace {

using framework::layoutScale;

constexpr double kGridInset = 4;
// The stretchable middle of the pane picture, in its own pixels.
const platform::Rectangle kPaneGrid{16, 16, 8, 16};

}  // namespace

ExpressionPanel::ExpressionPanel() {
    setName("ExpressionPanel");
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { build(); }, this);
}

ExpressionPanel::~ExpressionPanel() = default;

const std::vector<std::shared_ptr<ExpressionButton>>& ExpressionPanel::buttons() {
    build();
    return buttons_;
}

platform::ScrollContainer& ExpressionPanel::grid() {
    build();
    return *grid_;
}

void ExpressionPanel::build() {
    if (built_) {
        return;
    }
    built_ = true;
    const double width = layoutScale(PANEL_WIDTH);
    const double height = framework::RuntimeInfo::currentStageHeight() - layoutScale(BELOW_STAGE_HEIGHT);
    background_ =
        std::make_shared<platform::Scale9Image>(MainAtlas::texture("interactive-pane-background"), kPaneGrid);
    background_->setWidth(width);
    background_->setHeight(height);
    addChild(background_);

    grid_ = std::make_shared<platform::ScrollContainer>();
    grid_->setName("expressionGrid");
    grid_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    grid_->setSize(width, height - layoutScale(2 * kGridInset));
    grid_->setY(layoutScale(kGridInset));
    addChild(grid_);

    const double tile = layoutScale(ExpressionButton::TILE_SIZE);
    const int rows = (EXPRESSION_COUNT + PER_ROW - 1) / PER_ROW;
    platform::TexturePtr pressed = MainAtlas::texture("expression-btn-down");
    for (int id = 1; id <= EXPRESSION_COUNT; ++id) {
        const int index = id - 1;
        const int row = index / PER_ROW;
        // Each row centred: the last one may hold fewer tiles.
        const int inRow = row == rows - 1 ? EXPRESSION_COUNT - row * PER_ROW : PER_ROW;
        const double left = (width - inRow * tile) / 2;
        auto button = std::make_shared<ExpressionButton>(
            id, MainAtlas::texture("expression_icon_" + std::to_string(id)), pressed);
        button->setPosition(left + (index % PER_ROW) * tile, layoutScale(kGridInset) + row * tile);
        grid_->addContent(button);
        buttons_.push_back(button);
    }
    // As much room below the last row as above the first.
    auto spacer = std::make_shared<platform::Quad>(1, layoutScale(kGridInset), 0x000000);
    spacer->setAlpha(0);
    spacer->setTouchable(false);
    spacer->setY(layoutScale(kGridInset) + rows * tile);
    grid_->addContent(spacer);
}

}  // namespace game
