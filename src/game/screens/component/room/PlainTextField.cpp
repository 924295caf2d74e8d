/*
 * Builds text fields for raw text and restyles them from a format. The new field gets the fallback
 * size and colour first, and applyFormat then overrides what the format states, so the fallbacks
 * survive for anything it leaves out.
 */
#include "game/screens/component/room/PlainTextField.h"

#include <variant>

#include "game/util/TextFormatManager.h"
#include "platform/display/TextField.h"

namespace game {
namespace {

// Tall enough for any wrapped line before the owner fits the box to the text.
constexpr double kStartHeight = 20;

}  // namespace

std::shared_ptr<platform::TextField> PlainTextField::make(const TextFormatPtr& format, double width,
                                                          double fallbackSize, std::uint32_t fallbackColor) {
    auto field = std::make_shared<platform::TextField>(
        width, kStartHeight, "", TextFormatManager::instance().fontNames, fallbackSize, fallbackColor);
    field->setWordWrap(true);
    field->setVAlign(platform::VAlign::Top);
    field->setTouchable(false);
    applyFormat(*field, format);
    return field;
}

void PlainTextField::applyFormat(platform::TextField& field, const TextFormatPtr& format) {
    if (!isTextFieldFormat(format)) {
        return;
    }
    // std::get throws on another kind of format, so the check above must come first.
    const auto& f = std::get<TextFieldFormat>(*format);
    if (f.size) {
        field.setFontSize(*f.size);
    }
    if (f.color) {
        field.setColor(*f.color);
    }
}

}  // namespace game
