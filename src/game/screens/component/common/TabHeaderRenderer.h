#pragma once

#include <any>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListItemRenderer.h"

namespace game {

// A title band: the picture "tab_title_background" with a text centred on it. It is the band of the tab
// containers, the group header of grouped lists and a section title. Without a width of its own it spans
// its list's width inside the list's side paddings. Empty, zero and false data show no text.
class TabHeaderRenderer : public platform::Control, public platform::ListItemRenderer {
  public:
    TabHeaderRenderer();

    void setData(std::any data) override;
    int groupIndex() const { return _groupIndex; }
    void setGroupIndex(int index);
    int layoutIndex() const { return _layoutIndex; }
    void setLayoutIndex(int index);
    // The list's rows are headers, not selectable items.
    bool isSelected() const override { return false; }
    void setSelected(bool) override {}

    // The text the data shows ("" for none, an empty text, 0 or false).
    static std::string textOf(const std::any& data);

    const platform::LabelPtr& label() const { return label_; }
    const platform::ImagePtr& band() const { return band_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    platform::LabelPtr label_;
    platform::ImagePtr band_;
    int _groupIndex = -1;
    int _layoutIndex = -1;
    const platform::List* sizedFor_ = nullptr;
};

using TabHeaderRendererPtr = std::shared_ptr<TabHeaderRenderer>;

}  // namespace game
