#pragma once

#include "platform/display/TextField.h"
#include "platform/ui/TextRenderer.h"

namespace platform {

// The text renderer that draws with a TTF text field. Styles: "textFormat" (TextFormat) and "wordWrap"
// (bool; wraps at the renderer's width, or its maximum width while it measures itself).
class TextFieldTextRenderer : public TextRenderer {
  public:
    static std::shared_ptr<TextRenderer> create();

    Point measureText() override;
    double baseline() override;

    TextField* textField() const { return field_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void commit();

    std::shared_ptr<TextField> field_;
};

}  // namespace platform
