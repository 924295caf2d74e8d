#pragma once

#include <map>
#include <string>

#include "platform/ui/TextRenderer.h"

namespace platform {

// A control that shows a text through a text renderer made by its factory (the default factory when none is
// set). Styles set on the label are applied to the renderer by name.
class Label : public Control {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string text);
    TextRenderer::Factory textRendererFactory() const { return factory_; }
    // Setting the same factory again keeps the renderer.
    void setTextRendererFactory(TextRenderer::Factory factory);
    void setTextFormat(const TextFormat& format) { setStyle("textFormat", format); }
    void setWordWrap(bool wrap) { setStyle("wordWrap", wrap); }
    void setStyle(const std::string& name, StyleValue value);
    // A style set on the label, or nullptr.
    const StyleValue* style(const std::string& name) const;
    void setPadding(double padding);

    // The renderer, once the label is initialized.
    TextRenderer* textRenderer() const { return renderer_.get(); }
    double baseline();
    // Validates the label and sets its scale so that it is no wider than `room`: 1 when its text fits, less
    // when it does not, so that a long amount or action shows smaller instead of spilling over its plate.
    void fitWidth(double room);

  protected:
    void initialize() override;
    void draw() override;

  private:
    void createRenderer();

    std::string text_;
    TextRenderer::Factory factory_ = nullptr;
    TextRenderer::Factory rendererMadeBy_ = nullptr;
    std::map<std::string, StyleValue> styles_;
    double padding_ = 0;
    TextRendererPtr renderer_;
};

using LabelPtr = std::shared_ptr<Label>;

}  // namespace platform
