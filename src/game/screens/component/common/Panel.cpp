/*
 * Draws a page background from stretchable atlas pieces: an optional header band in two halves,
 * and a light or dark body. The pieces are cut once per atlas and shared by all panels. The images
 * sit in one layer that is flattened, so a change of size only sets flattenLayer_, and render
 * rebuilds the flat layer once before drawing. Subclasses that override initialize or draw have to
 * call the versions here.
 */
#include "game/screens/component/common/Panel.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"

namespace game {

platform::TextureAtlasPtr Panel::mainAtlas;

namespace {

platform::Rectangle scaled(double x, double y, double w, double h) {
    return {framework::layoutScale(x), framework::layoutScale(y), framework::layoutScale(w),
            framework::layoutScale(h)};
}

}  // namespace

const Panel::Pieces& Panel::pieces() {
    // Cut again when the atlas changes: a page made before the textures arrived (at module start) would
    // otherwise keep the placeholders.
    static Pieces all;
    static const platform::TextureAtlas* cutFrom = nullptr;
    static bool cut = false;
    // The separate flag is needed because the atlas may still be null at the first call; comparing
    // pointers alone would then take the empty pieces as already cut.
    if (cut && cutFrom == MainAtlas::get().get()) {
        return all;
    }
    cut = true;
    cutFrom = MainAtlas::get().get();
    all = [] {
        mainAtlas = MainAtlas::get();
        Pieces p;
        p.headerUp.texture = MainAtlas::texture("panel_header_up");
        // The stretching middle leaves one pixel at the top and bottom: a texture 28 high gives
        // 26. A missing texture counts as 2 high, which gives 0, and the max keeps smaller ones
        // from going negative.
        const double upHeight = p.headerUp.texture ? p.headerUp.texture->height() : 2;
        p.headerUp.grid = {framework::layoutScale(320), 1, framework::layoutScale(4),
                           std::max(0.0, upHeight - 2)};
        p.headerDown = {
            MainAtlas::texture("panel_header_down"),
            {framework::layoutScale(320), 1, framework::layoutScale(4), framework::layoutScale(4)}};
        p.bodyLight = {MainAtlas::texture("panel_body_light"), scaled(300, 20, 40, 52)};
        p.bodyDark = {MainAtlas::texture("panel_body_dark"), scaled(36, 20, 4, 4)};
        p.textBackground = {
            MainAtlas::texture("text_background_blue"),
            {framework::layoutScale(6), framework::layoutScale(8), 1, framework::layoutScale(17)}};
        p.rectViewport = {MainAtlas::texture("panel_viewport_background"), scaled(8, 8, 4, 4)};
        p.roundViewport = {MainAtlas::texture("panel_blue_background"), scaled(20, 20, 4, 4)};
        return p;
    }();
    return all;
}

platform::Scale9ImagePtr Panel::make(const Piece& piece) {
    return std::make_shared<platform::Scale9Image>(piece.texture, piece.grid);
}

Panel::Panel(int headerHeight, bool useLightBody) : headerHeight_(headerHeight), useLightBody_(useLightBody) {
    pieces();
    const framework::RuntimeInfo& info = framework::RuntimeInfo::instance();
    // On a 960 by 640 stage at scale 1 this gives 656 by 548; fractions are cut off.
    setSize(static_cast<int>(info.stageWidth() - framework::layoutScale(304)),
            static_cast<int>(info.stageHeight() - framework::layoutScale(92)));
}

platform::Scale9ImagePtr Panel::createRectViewportBackground() {
    return make(pieces().rectViewport);
}

platform::Scale9ImagePtr Panel::createRoundViewportBackground() {
    return make(pieces().roundViewport);
}

platform::Scale9ImagePtr Panel::createTextBackground() {
    return make(pieces().textBackground);
}

// Only the split between header and body changes, at the next draw. Raising the height from 0
// after initialize adds no band, since its images are made only there.
void Panel::setHeaderHeight(int height) {
    headerHeight_ = height;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Panel::initialize() {
    backgroundLayer = std::make_shared<platform::Sprite>();
    if (headerHeight_ > 0) {
        headerUp = make(pieces().headerUp);
        headerDown = make(pieces().headerDown);
        backgroundLayer->addChild(headerUp);
        backgroundLayer->addChild(headerDown);
    }
    body = make(useLightBody_ ? pieces().bodyLight : pieces().bodyDark);
    backgroundLayer->addChild(body);
    // Index 0 keeps the background under the page's other children, whenever they were added.
    addChildAt(backgroundLayer, 0);
    flattenLayer_ = true;
}

void Panel::draw() {
    if (isInvalid(INVALIDATION_FLAG_SIZE)) {
        const double w = width(), h = height();
        // A page built without a header band stays without one.
        if (headerHeight_ > 0 && headerUp) {
            // The lower half takes what rounding leaves, so the halves always add up: a height of
            // 57 gives 28 and 29, with no gap above the body.
            const int upper = static_cast<int>(headerHeight_ * 0.5);
            headerUp->setPosition(0, 0);
            headerUp->setSize(w, upper);
            headerDown->setPosition(0, upper);
            headerDown->setSize(w, headerHeight_ - upper);
            body->setPosition(0, headerHeight_);
            body->setSize(w, h - headerHeight_);
        } else {
            body->setPosition(0, 0);
            body->setSize(w, h);
        }
        flattenLayer_ = true;
    }
    if (isInvalid(INVALIDATION_FLAG_BACKGROUND_LAYER)) {
        flattenLayer_ = true;
    }
}

// Validation comes first because draw may set flattenLayer_. The old flat copy is dropped before a
// new one is made, so that moved or resized pieces show. Clearing the flag lets later frames reuse
// the result.
void Panel::render(platform::RenderSupport& support, double parentAlpha) {
    validate();
    if (flattenLayer_ && backgroundLayer) {
        backgroundLayer->unflatten();
        backgroundLayer->flatten();
        flattenLayer_ = false;
    }
    Control::render(support, parentAlpha);
}

}  // namespace game
