/*
 * Builds the hall's labels, language strings and stretchable pictures, with no state of its own.
 * Sizes given to bitmapFormat are design units and are scaled here, so callers must not scale them
 * first.
 */
#include "game/screens/component/normalHall/HallText.h"

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"

namespace game {

TextFormatPtr HallText::bitmapFormat(const std::string& font, double size, std::uint32_t color,
                                     const char* align) {
    BitmapFontTextFormat format;
    format.font = font;
    format.size = framework::layoutScale(size);
    format.color = color;
    format.align = align;
    return std::make_shared<AnyTextFormat>(format);
}

std::shared_ptr<platform::Label> HallText::label(const TextFormatPtr& format) {
    auto label = std::make_shared<platform::Label>();
    label->setTouchable(false);
    if (format) {
        // The format's kind decides the text renderer; a null format leaves the label without one
        // set here.
        if (isBitmapFontFormat(format)) {
            TextFormatManager::instance().tryUseBitmapFont(*label, format);
        } else {
            TextFormatManager::instance().tryUseTextField(*label, format);
        }
    }
    return label;
}

std::string HallText::text(const std::string& key) {
    return framework::Localization::getText(key).value_or("");
}

std::string HallText::element(const std::string& key, std::size_t index) {
    const auto items = framework::Localization::getStringArray(key);
    // A missing array and an index past its end both give an empty string.
    return items && index < items->size() ? (*items)[index] : std::string();
}

std::shared_ptr<platform::Scale9Image> HallText::nineSlice(const char* name) {
    auto texture = MainAtlas::texture(name);
    const double w = texture ? texture->width() : 0;
    const double h = texture ? texture->height() : 0;
    // The cut is a third of the shorter side, used on all four edges: a 90 × 60 picture gives cut
    // 20 and a centre of 50 × 20. A missing texture gives a zero rectangle.
    const double cut = std::min(w, h) / 3;
    return std::make_shared<platform::Scale9Image>(texture,
                                                   platform::Rectangle{cut, cut, w - 2 * cut, h - 2 * cut});
}

}  // namespace game
