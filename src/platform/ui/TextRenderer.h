#pragma once

#include <memory>
#include <string>
#include <variant>

#include "platform/geom/Point.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextFormat.h"

namespace platform {

// A style value handed to a text renderer by name.
using StyleValue = std::variant<bool, double, std::string, TextFormat>;

// What every text renderer offers the controls that own one: the text, the size it wants, the baseline and
// style properties applied by name. Owners apply their styles through setStyle and skip names the renderer
// does not have. Renderers are made by factories, which are plain functions so that two factories can be
// compared: a control keeps its renderer while the same factory is set again.
class TextRenderer : public Control {
  public:
    using Factory = std::shared_ptr<TextRenderer> (*)();

    const std::string& text() const { return text_; }
    void setText(std::string text);

    // The size the renderer wants for its text within its maximum width; (0, 0) before initialize.
    virtual Point measureText() = 0;
    // The distance from the top to the first line's baseline.
    virtual double baseline() = 0;
    // Applies a style ("textFormat", "wordWrap", …). Returns false when the renderer has no such style.
    // Every renderer takes "textFormat" and "wordWrap"; renderers with more styles extend this.
    virtual bool setStyle(const std::string& name, const StyleValue& value);
    const TextFormat& textFormat() const { return format_; }
    bool wordWrap() const { return wordWrap_; }

    // The factory controls use when none is set for them.
    static Factory defaultFactory();
    static void setDefaultFactory(Factory factory);

  protected:
    TextFormat format_;
    bool wordWrap_ = false;

  private:
    std::string text_;
};

using TextRendererPtr = std::shared_ptr<TextRenderer>;

}  // namespace platform
