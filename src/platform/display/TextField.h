#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/PixelBuffer.h"
#include "platform/display/TextAlign.h"
#include "platform/display/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// A box of text drawn with a bundled TTF font (FontRegistry). The text is laid out into lines (explicit
// "\n", and with word wrap at spaces, a word wider than the box broken between characters), rendered in
// white into one picture, and drawn as one textured quad tinted with the colour. The picture is rendered
// again only after a change to what it shows (the colour and alpha only tint it); it covers the text's
// own rectangle cut to the box, so text outside the box is clipped.
//
// Sizes are pixels and may hold a fraction. Fonts snap their glyphs to whole pixel sizes, so the text is
// laid out and rendered at the nearest whole size and the result scaled by size / whole size: every
// measure is exact for the fractional size, the picture is stretched by that small factor when drawn.
// Malformed UTF-8 shows as replacement characters.
class TextField : public DisplayObject {
  public:
    TextField(double width, double height, std::string_view text = "", std::string fontNames = "",
              double fontSize = 12, std::uint32_t color = 0x000000);
    ~TextField() override;

    // The text as shown: valid UTF-8 (malformed sequences already replaced), cut after
    // DisplayText::MAX_CHARS characters.
    const std::string& text() const { return text_; }
    void setText(std::string_view utf8);
    // A comma-separated font list; the first bundled one is used, else the default font.
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string names);
    double fontSize() const { return fontSize_; }
    void setFontSize(double pixels);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);
    bool bold() const { return bold_; }
    void setBold(bool v);
    bool italic() const { return italic_; }
    void setItalic(bool v);
    bool underline() const { return underline_; }
    void setUnderline(bool v);
    // Extra pixels between lines (may be negative).
    double leading() const { return leading_; }
    void setLeading(double px);
    // Extra pixels between characters; when non-zero the text is set glyph by glyph.
    double letterSpacing() const { return letterSpacing_; }
    void setLetterSpacing(double px);
    HAlign hAlign() const { return hAlign_; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return vAlign_; }
    void setVAlign(VAlign a);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    TextAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextAutoSize a);

    // The box, after auto-size has made it follow the text.
    double boxWidth() const;
    double boxHeight() const;
    void setBoxSize(double width, double height);
    // Width and height of a text field set its box (its scale stays).
    void setWidth(double w) override;
    void setHeight(double h) override;

    // Measuring, without drawing: the text's rectangle in local space (aligned in the box), its size, the
    // number of lines (0 for an empty text) and the first line's baseline from the top of the box.
    Rectangle textBounds() const;
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    double baseline() const;

    // The rendered picture (white text, straight alpha; rendered now when out of date) and where it sits
    // in local space (its pixels are fontSize / round(fontSize) local units wide). Empty when there is
    // nothing to draw.
    const PixelBuffer& picture();
    Rectangle pictureRect();
    // How many times the picture has been rendered.
    long pictureRenders() const { return pictureRenders_; }
    // The texture last drawn, or nullptr.
    const TexturePtr& texture() const { return texture_; }

    // Draws the field as it looks (tinted, with its alpha) into `dest`; `m` maps this field's local space
    // into dest pixels. Nearest sampling, or bilinear with `smoothing`.
    void drawToPixels(PixelBuffer& dest, const Matrix& m, bool smoothing = false);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(RenderSupport& support, double parentAlpha) override;
    void dispose() override;

  private:
    struct Line {
        std::u32string text;
        double x = 0, y = 0, width = 0;
    };

    void layoutChanged();
    // True when the layout must be made again (a change, or the registry closed its fonts).
    bool layoutStale() const;
    void updateLayout() const;
    double measure(TTF_Font* font, const std::u32string& line) const;
    void renderPicture();
    void drawLine(TTF_Font* font, const Line& line, int originX, int originY);

    std::string text_;
    std::string fontName_;
    double fontSize_;
    std::uint32_t color_;
    bool bold_ = false, italic_ = false, underline_ = false;
    double leading_ = 0, letterSpacing_ = 0;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    bool wordWrap_ = false;
    TextAutoSize autoSize_ = TextAutoSize::None;
    double boxWidth_, boxHeight_;

    // Layout, made on demand after a change. Lines, ascent, line height and spacing are in font pixels
    // (the whole size the font is opened at); `fontScale_` turns them into local units.
    mutable bool layoutDirty_ = true;
    mutable long fontGeneration_ = -1;
    mutable TTF_Font* font_ = nullptr;
    mutable double fontScale_ = 1, spacingInFont_ = 0;
    mutable std::vector<Line> lines_;
    mutable double ascent_ = 0, lineHeight_ = 0;
    mutable Rectangle fontBounds_;  // the text's rectangle in font pixels
    mutable double textWidth_ = 0, textHeight_ = 0, shownWidth_ = 0, shownHeight_ = 0;

    bool pictureDirty_ = true;
    bool textureStale_ = true;
    PixelBuffer picture_;
    Rectangle pictureRect_;  // in local units
    long pictureRenders_ = 0;
    TexturePtr texture_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace platform
