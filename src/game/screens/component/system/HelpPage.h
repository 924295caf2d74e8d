#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/component/common/Panel.h"
#include "game/util/TextFormats.h"

namespace pugi {
class xml_node;
}
namespace platform {
class DisplayObject;
class Label;
class ScrollContainer;
class Sprite;
}  // namespace platform

namespace game {

class TabHeaderRenderer;

// The help tab of the system page: one long scrolling text of four sections from "SETTING.HELP_CONTENT" —
// the hand ranks, each beside its five cards; titled texts with a pictured showdown; two more sections of
// titled texts. Each section's header stays pinned to the top of the view while its section scrolls under
// it. Built once at its first display; only what can be seen is drawn.
class HelpPage : public Panel {
  public:
    static constexpr int SECTION_COUNT = 4;
    static constexpr int HAND_PICTURES = 10;
    // A header is pushed up this far before the next section's top.
    static constexpr double HEADER_PUSH = 32;

    HelpPage();
    ~HelpPage() override;

    platform::ScrollContainer* scroller() const { return scroller_.get(); }
    // The section tops in content coordinates and, last, the content's end.
    const std::array<double, SECTION_COUNT + 1>& sectionTops() const { return tops_; }
    TabHeaderRenderer* header(int section) const {
        return headers_.at(static_cast<std::size_t>(section)).get();
    }
    // The showdown example's pictures, or nullptr when the content has none.
    platform::Sprite* example() const { return example_.get(); }
    // Every text of the page, in building order (for views that inspect it).
    const std::vector<std::shared_ptr<platform::Label>>& texts() const { return texts_; }
    // Places the pinned headers and hides what lies outside the view; run at every scroll.
    void updateView();

  protected:
    void initialize() override;
    void draw() override;

  private:
    void build();
    double addHeader(int section, double y);
    double addText(const std::string& text, const TextFormatPtr& format, double x, double y, double width);
    double addHandEntry(int entry, const pugi::xml_node& section, double y);
    double addPlainEntry(const pugi::xml_node& section, double y);
    double addExample(const pugi::xml_node& content, double y);
    std::shared_ptr<platform::Sprite> cardRow(const std::vector<int>& codes, double step);
    std::shared_ptr<platform::Label> caption(const std::string& text, const TextFormatPtr& format);

    std::shared_ptr<platform::DisplayObject> viewport_;
    std::shared_ptr<platform::ScrollContainer> scroller_;
    std::shared_ptr<platform::Sprite> pictures_, textLayer_, headerLayer_, example_;
    std::array<std::shared_ptr<TabHeaderRenderer>, SECTION_COUNT> headers_{};
    std::array<double, SECTION_COUNT + 1> tops_{};
    std::vector<std::shared_ptr<platform::Label>> texts_;
    double contentWidth_ = 0;
    bool built_ = false;
};

}  // namespace game
