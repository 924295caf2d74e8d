#pragma once

#include "platform/ui/TextFieldTextRenderer.h"

namespace game {

// The right-to-left capable renderer of render types 2 and 3: a text field whose paragraphs run right to
// left (a format without its own alignment is right-aligned). Styles beyond the text field's: "embedFonts",
// "isHTML" (the text is always set as plain text here) and "snapToPixels".
class RichTextFieldTextRenderer : public platform::TextFieldTextRenderer {
  public:
    bool setStyle(const std::string& name, const platform::StyleValue& value) override;

    bool wordWrap() const { return wordWrap_; }
    bool embedFonts() const { return embedFonts_; }
    bool isHTML() const { return isHTML_; }
    bool snapToPixels() const { return snapToPixels_; }

  private:
    bool wordWrap_ = false;
    bool embedFonts_ = false;
    bool isHTML_ = false;
    bool snapToPixels_ = true;
};

}  // namespace game
