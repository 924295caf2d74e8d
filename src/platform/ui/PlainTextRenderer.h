#pragma once

#include "platform/ui/TextRenderer.h"

namespace platform {

// A text renderer that measures text by its format's size alone (an average glyph advance of 0.55 em and a
// line height of 1.2 em) and draws nothing: the renderer of headless runs and the fallback default.
class PlainTextRenderer : public TextRenderer {
  public:
    static std::shared_ptr<TextRenderer> create();

    Point measureText() override;
    double baseline() override;

  protected:
    void draw() override;

  private:
};

}  // namespace platform
