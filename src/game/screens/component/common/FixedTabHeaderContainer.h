#pragma once

#include <memory>
#include <string>

#include "game/screens/component/common/TabHeaderRenderer.h"
#include "platform/ui/Control.h"
#include "platform/ui/List.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/ScrollContainer.h"

namespace game {

// A framed box with a title band across its top and a list or a scroll container below it. The owner gives
// it an explicit width and height and fills `container()`: the list's data and renderers, or the scroll
// container's children. The content is laid out for a band 36 units high.
class FixedTabHeaderContainer : public platform::Control {
  public:
    static constexpr const char* INVALIDATION_FLAG_TITLE = "title";

    // With a list, horizontal scrolling is off; else a scroll container that scrolls vertically only when
    // `isScrollerEnabled`.
    explicit FixedTabHeaderContainer(bool useList = false, bool isScrollerEnabled = false);

    void setTitle(const std::string& title);
    const std::string& title() const { return _title; }
    // The scroll container when there is one, else the list.
    platform::Scroller& container() const;
    const std::shared_ptr<platform::List>& list() const { return _list; }
    const std::shared_ptr<platform::ScrollContainer>& scrollContainer() const { return _content; }
    const TabHeaderRendererPtr& header() const { return _header; }
    const platform::Scale9ImagePtr& background() const { return _background; }

  protected:
    void initialize() override;
    void draw() override;
    platform::DisplayObjectPtr content() const;

    std::shared_ptr<platform::ScrollContainer> _content;
    std::shared_ptr<platform::List> _list;
    TabHeaderRendererPtr _header;
    platform::Scale9ImagePtr _background;
    std::string _title;
};

using FixedTabHeaderContainerPtr = std::shared_ptr<FixedTabHeaderContainer>;

}  // namespace game
