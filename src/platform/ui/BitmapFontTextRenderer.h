#pragma once

#include "platform/display/BitmapFontTextField.h"
#include "platform/ui/TextRenderer.h"

namespace platform {

// The text renderer that draws with a registered bitmap font (one batch of glyph quads). Styles:
// "textFormat" (TextFormat: its font names the bitmap font, its size is in pixels with 0 for the font's
// own size, its colour tints the glyphs) and "wordWrap" (bool; wraps at the renderer's width, or its
// maximum width while it measures itself). A font that is not registered measures and draws nothing.
class BitmapFontTextRenderer : public TextRenderer {
  public:
    static std::shared_ptr<TextRenderer> create();

    Point measureText() override;
    double baseline() override;

    BitmapFontTextField* textField() const { return field_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void commit();

    std::shared_ptr<BitmapFontTextField> field_;
};

}  // namespace platform
