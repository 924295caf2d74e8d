#include "game/util/RichTextFieldTextRenderer.h"

namespace game {

bool RichTextFieldTextRenderer::setStyle(const std::string& name, const platform::StyleValue& value) {
    const bool* flag = std::get_if<bool>(&value);
    if (name == "embedFonts" && flag) {
        embedFonts_ = *flag;
        return true;
    }
    if (name == "isHTML" && flag) {
        isHTML_ = *flag;
        return true;
    }
    if (name == "snapToPixels" && flag) {
        snapToPixels_ = *flag;
        return true;
    }
    if (name == "wordWrap" && flag) {
        wordWrap_ = *flag;
    }
    if (name == "textFormat") {
        if (const auto* format = std::get_if<platform::TextFormat>(&value)) {
            platform::TextFormat rtl = *format;
            if (rtl.align == platform::TextAlign::Left) {
                rtl.align = platform::TextAlign::Right;
            }
            return TextFieldTextRenderer::setStyle(name, rtl);
        }
    }
    return TextFieldTextRenderer::setStyle(name, value);
}

}  // namespace game
