#pragma once

#include "platform/ui/Layout.h"
#include "platform/ui/Scroller.h"

namespace platform {

// A scroller over any children: they are added to its content, which is placed by an optional layout and
// measured from its children's bounds.
class ScrollContainer : public Scroller {
  public:
    ScrollContainer();

    DisplayObject* addContent(DisplayObjectPtr child);
    DisplayObjectPtr removeContent(DisplayObject* child, bool dispose = false);
    Sprite& content() { return viewPort(); }
    void setLayout(LayoutPtr layout);

  protected:
    void draw() override;

  private:
    LayoutPtr layout_;
};

using ScrollContainerPtr = std::shared_ptr<ScrollContainer>;

}  // namespace platform
