/*
 * Centres a short text on a background picture and keeps the result cached as one flattened image.
 * setText stores the string and marks the control for redraw; draw then opens the cache, measures
 * the label, centres it and takes over the background's size. The flattening is put off through
 * TaskExecutor, and the alive_ flag guards that late call against a badge destroyed in the
 * meantime.
 */
#include "game/screens/component/ranking/RankingNo.h"

#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"

namespace game {

namespace {

// Looked up once for every badge (again only when the atlas is replaced).
const platform::TexturePtr& badgeTexture() {
    static platform::TextureAtlasPtr atlas;
    static platform::TexturePtr texture;
    // The empty check also repeats the lookup after one that found no texture.
    if (!texture || atlas != MainAtlas::get()) {
        atlas = MainAtlas::get();
        texture = MainAtlas::texture("ranking_num_background");
    }
    return texture;
}

}  // namespace

RankingNo::RankingNo() = default;

RankingNo::~RankingNo() {
    *alive_ = false;
}

void RankingNo::setText(const std::string& text) {
    text_ = text;
    invalidate(INVALIDATION_FLAG_DATA);
}

void RankingNo::initialize() {
    background_ = std::make_shared<platform::Image>(badgeTexture(), "ranking_num_background");
    background_->setTouchable(false);
    background_->setSize(framework::layoutScale(BADGE_WIDTH), framework::layoutScale(BADGE_HEIGHT));
    addChild(background_);
    label_ = std::make_shared<platform::Label>();
    label_->setTouchable(false);
    TextFormatManager::instance().tryUseBitmapFont(*label_, TextFormatManager::instance().rankingNoFmt);
    addChild(label_);
    setTouchable(false);
}

void RankingNo::draw() {
    unflatten();
    label_->setText(text_);
    // The centring below reads the label's size, so the new text is measured first: a label 20
    // wide on a plate 64 wide lands at x 22.
    label_->validate();
    const double w = background_->width();
    const double h = background_->height();
    label_->setPosition((w - label_->width()) / 2, (h - label_->height()) / 2);
    setSizeInternal(w, h, false);
    flattenLater();
}

void RankingNo::flattenLater() {
    // The callback captures this, so it flattens only while the flag still exists and holds true.
    std::weak_ptr<bool> alive = alive_;
    framework::TaskExecutor::instance().callLater(
        framework::FrameCallback(this,
                                 [this, alive] {
                                     if (alive.lock() && *alive.lock()) {
                                         flatten();
                                     }
                                 }),
        2);
}

}  // namespace game
