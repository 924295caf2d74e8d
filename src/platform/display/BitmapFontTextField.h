#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/RenderDevice.h"

namespace platform {

// A box of text drawn with a registered bitmap font: each glyph is a textured quad of the font's page, and
// the whole field goes to the GPU in one batch. The layout is made again only after a change; the vertex
// array is reused from frame to frame. The box is used for alignment, wrapping and auto-size; glyphs are
// not clipped to it.
class BitmapFontTextField : public DisplayObject {
  public:
    // `fontName` is a name given to BitmapFont::registerFont; `size` 0 is the font's own size.
    BitmapFontTextField(double width, double height, std::string_view text = "", std::string fontName = "",
                        double size = 0, std::uint32_t color = 0xffffff);

    const std::string& text() const { return text_; }
    void setText(std::string_view utf8);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name);
    // Pixels; 0 or less is the font's own size.
    double fontSize() const { return options_.size; }
    void setFontSize(double size);
    // A tint multiplied with the glyphs' colours (0xffffff keeps them).
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);
    double letterSpacing() const { return options_.letterSpacing; }
    void setLetterSpacing(double px);
    bool kerning() const { return options_.kerning; }
    void setKerning(bool enabled);
    HAlign hAlign() const { return options_.hAlign; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return options_.vAlign; }
    void setVAlign(VAlign a);
    bool wordWrap() const { return options_.wordWrap; }
    void setWordWrap(bool v);
    TextAutoSize autoSize() const { return options_.autoSize; }
    void setAutoSize(TextAutoSize a);

    double boxWidth() const;
    double boxHeight() const;
    void setBoxSize(double width, double height);
    void setWidth(double w) override;
    void setHeight(double h) override;

    // Measuring, without drawing (all zero while the font is not registered).
    Rectangle textBounds() const;
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    double baseline() const;
    // The placed glyphs in local space.
    const std::vector<BitmapGlyph>& glyphs() const;
    // The font in use, or nullptr when no font of that name is registered.
    std::shared_ptr<BitmapFont> font() const;

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(RenderSupport& support, double parentAlpha) override;

  private:
    void layoutChanged();
    void updateLayout() const;

    std::string text_;
    std::string fontName_;
    std::uint32_t color_;
    BitmapTextOptions options_;

    mutable bool layoutDirty_ = true;
    mutable bool warnedMissing_ = false;
    mutable std::shared_ptr<BitmapFont> font_;
    mutable BitmapTextLayout layout_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

using BitmapFontTextFieldPtr = std::shared_ptr<BitmapFontTextField>;

}  // namespace platform
