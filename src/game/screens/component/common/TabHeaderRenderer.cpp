/*
 * Draws a heading as centred text on a stretched band. The setters store their value and mark the
 * data invalid; draw does the work, turning the data into text with textOf and taking the width
 * from the owning list when none is set. Both text and size feed the centring, so a change in
 * either runs it again.
 */
#include "game/screens/component/common/TabHeaderRenderer.h"

#include <cmath>

#include "framework/core/Value.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/List.h"

namespace game {
namespace {

// Looked up once for every band.
const platform::TexturePtr& bandTexture() {
    static platform::TexturePtr texture;
    static const platform::TextureAtlas* from = nullptr;
    // The cached texture is replaced when the current atlas is another object, and the lookup is
    // repeated for as long as it gives null.
    if (!texture || from != MainAtlas::get().get()) {
        from = MainAtlas::get().get();
        texture = MainAtlas::texture("tab_title_background");
    }
    return texture;
}

std::string numberText(double v) {
    if (v == 0 || std::isnan(v)) {
        return {};
    }
    // Whole numbers lose their fraction, 3.0 giving "3"; the limit keeps the cast within long
    // long. A value of 2.5 comes out below as "2.500000" and is stripped to "2.5".
    if (v == std::floor(v) && std::abs(v) < 1e15) {
        return std::to_string(static_cast<long long>(v));
    }
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    return s;
}

}  // namespace

TabHeaderRenderer::TabHeaderRenderer() {
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { invalidate(INVALIDATION_FLAG_DATA); },
        this);
}

std::string TabHeaderRenderer::textOf(const std::any& data) {
    // any_cast matches the exact stored type, so a float or a long falls through to the empty text
    // at the end, as empty data does.
    if (const auto* s = std::any_cast<std::string>(&data)) {
        return *s;
    }
    if (const auto* c = std::any_cast<const char*>(&data)) {
        return *c ? *c : "";
    }
    if (const auto* d = std::any_cast<double>(&data)) {
        return numberText(*d);
    }
    if (const auto* i = std::any_cast<int>(&data)) {
        return *i == 0 ? std::string() : std::to_string(*i);
    }
    if (const auto* b = std::any_cast<bool>(&data)) {
        return *b ? "true" : "";
    }
    if (const auto* v = std::any_cast<framework::Value>(&data)) {
        if (v->isText()) {
            return v->asText();
        }
        if (v->isNumber()) {
            return numberText(v->asNumber());
        }
        if (v->isFlag()) {
            return v->asFlag() ? "true" : "";
        }
    }
    return {};
}

void TabHeaderRenderer::setData(std::any data) {
    // Compared before the base takes the new value. The type counts too, so the text "1" after the
    // int 1 is a change though both read the same.
    const bool changed = textOf(data) != textOf(this->data()) || data.type() != this->data().type();
    ListItemRenderer::setData(std::move(data));
    if (changed) {
        invalidate(INVALIDATION_FLAG_DATA);
    }
}

void TabHeaderRenderer::setGroupIndex(int index) {
    _groupIndex = index;
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabHeaderRenderer::setLayoutIndex(int index) {
    _layoutIndex = index;
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabHeaderRenderer::initialize() {
    label_ = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseTextField(*label_, TextFormatManager::instance().tabTitleFmt);
    band_ = std::make_shared<platform::Image>(bandTexture(), "tab_title_background");
    band_->setTouchable(false);
    addChild(band_);
    addChild(label_);
}

void TabHeaderRenderer::draw() {
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    // A new owning list changes the width the band takes from it.
    const bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE) || sizedFor_ != owner();
    if (dataInvalid) {
        label_->validate();
        label_->setText(textOf(data()));
    }
    if (sizeInvalid) {
        sizedFor_ = owner();
        double width = explicitWidth();
        // NaN means no width was set. A list 600 wide with paddings of 10 on each side gives a
        // band of 580; with neither a width nor a list the band keeps its own.
        if (std::isnan(width) && owner()) {
            const platform::LayoutPtr& layout = owner()->layout();
            width = owner()->actualWidth() - (layout ? layout->paddingLeft() + layout->paddingRight() : 0);
        }
        if (!std::isnan(width)) {
            band_->setSize(width, band_->imageHeight());
        }
        setSizeInternal(band_->imageWidth(), band_->imageHeight(), false);
    }
    if (dataInvalid || sizeInvalid) {
        // Measured again because the text may just have changed. Truncating keeps the label on
        // whole units: one 101 wide on a band of 300 goes to 99, not 99.5.
        label_->validate();
        label_->setX(std::trunc((band_->imageWidth() - label_->actualWidth()) / 2));
        label_->setY(std::trunc((band_->imageHeight() - label_->actualHeight()) / 2));
    }
}

}  // namespace game
